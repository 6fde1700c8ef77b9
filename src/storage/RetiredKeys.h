#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The keys of headlines dropped from a long list, so that a feed that brings
// one back does not announce it as new: 8 bytes a key (a 64-bit hash) in two
// sorted generations. When the newer generation outgrows kGenerationSize it
// becomes the older one and the oldest keys are forgotten, so the set stays
// under about 2 × kGenerationSize keys however long the program runs.
class RetiredKeys {
public:
    static constexpr std::size_t kGenerationSize = 50000;

    // Adds a batch of keys.
    void Add(const std::vector<std::string>& keys);
    bool Contains(std::string_view key) const;
    std::size_t size() const { return recent_.size() + older_.size(); }
    void Clear();

private:
    static std::uint64_t Hash(std::string_view key);

    std::vector<std::uint64_t> recent_;  // sorted, no repeats
    std::vector<std::uint64_t> older_;   // sorted, no repeats
};
