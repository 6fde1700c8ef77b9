// Any bytes as a keyword, for every engine, and as an EUC-JP page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "feeds/KeywordEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int engine = 0; engine < kKeywordEngineCount; ++engine) {
        const auto url = KeywordQueryUrl(bytes, engine, size % 100);
        if (url && url->find("http://") != 0) __builtin_trap();
    }
    EucJpToUtf8(bytes);
    Cp932ToEucJp(bytes);
    return 0;
}
