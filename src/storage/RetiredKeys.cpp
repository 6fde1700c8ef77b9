/*
 * Keeps hashes of retired keys in two sorted vectors: Add sorts each batch and merges it into the
 * newer one, Contains binary-searches both, and the newer one replaces the older when it grows
 * past kGenerationSize.
 */
#include "RetiredKeys.h"

#include <algorithm>

std::uint64_t RetiredKeys::Hash(std::string_view key) {
    // FNV-1a: stable across runs and libraries; 64 bits make a false match
    // (an old key taken for a new item's) vanishingly rare.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : key) {
        // Each byte is widened as unsigned so that bytes above 0x7F hash the same whether char is
        // signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void RetiredKeys::Add(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    const std::size_t before = recent_.size();
    for (const std::string& key : keys) recent_.push_back(Hash(key));
    std::sort(recent_.begin() + static_cast<std::ptrdiff_t>(before), recent_.end());
    std::inplace_merge(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(before),
                       recent_.end());
    // After the merge, repeated hashes are adjacent, so a key added twice, in one batch or across
    // batches, is kept once.
    recent_.erase(std::unique(recent_.begin(), recent_.end()), recent_.end());
    if (recent_.size() > kGenerationSize) {
        older_ = std::move(recent_);
        older_.shrink_to_fit();
        recent_ = {};
    }
}

bool RetiredKeys::Contains(std::string_view key) const {
    if (recent_.empty() && older_.empty()) return false;
    const std::uint64_t hash = Hash(key);
    return std::binary_search(recent_.begin(), recent_.end(), hash) ||
           std::binary_search(older_.begin(), older_.end(), hash);
}

void RetiredKeys::Clear() {
    recent_ = {};
    older_ = {};
}
