// Any bytes as the contents of "ticker.option".
#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/TextFile.h"
#include "storage/TickerOption.h"

// Reads any bytes as option lines and traps unless the interval stays at or above kMinInterval and
// efxStyle comes out as 1, whatever the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TickerOption option;
    option.ReadLines(
        TextFile::DecodeLines(std::string(reinterpret_cast<const char*>(data), size)).lines);
    if (option.interval < TickerOption::kMinInterval || option.efxStyle != 1) __builtin_trap();
    return 0;
}
