/*
 * Checks and repairs UTF-8 one sequence at a time with Utf8SequenceLength, and converts between
 * encodings through iconv. Convert opens one descriptor per call, owned by IconvHandle, so it is
 * closed on every return. The input is fed through a fixed buffer, and bytes iconv rejects are
 * skipped.
 */
#include "TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Owns one iconv conversion descriptor.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (IsOpen()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open reports failure with (iconv_t)-1, so only other values are closed.
    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// The length of the valid UTF-8 sequence at `p` (shortest form, no
// surrogates, at most U+10FFFF), or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = *p;
    if (c < 0x80) return 1;
    int extra;
    unsigned min;
    unsigned cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    // The lead byte needs `extra` bytes after it: E3 with only one byte after it is rejected.
    if (end - p <= extra) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // This rejects overlong forms: C0 80 decodes to 0, below the 0x80 minimum for two bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<std::size_t>(extra) + 1;
}

}  // namespace

namespace TextCodec {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t n = Utf8SequenceLength(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

Utf8Repair RepairUtf8(std::string_view text) {
    Utf8Repair out;
    out.text.reserve(text.size());
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = begin;
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t n = Utf8SequenceLength(p, end);
        if (n == 0) {
            out.text += "\xEF\xBF\xBD";  // U+FFFD
            ++out.invalidBytes;
            ++p;
            continue;
        }
        if (n > 1) ++out.validMultibyte;
        out.text.append(text.substr(static_cast<std::size_t>(p - begin), n));
        p += n;
    }
    return out;
}

std::string Convert(std::string_view text, const char* from, const char* to, bool* ok) {
    // Set first, so every path that does not fail reports success.
    if (ok) *ok = true;
    IconvHandle cd(to, from);
    if (!cd.IsOpen()) {
        if (ok) *ok = false;
        return {};
    }
    std::string out;
    // Leaves room for CP932 double-byte characters, which take three bytes in UTF-8.
    out.reserve(text.size() * 3 / 2 + 16);
    // iconv takes a non-const char** for its input but only reads through it.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        // Output is kept even when iconv stops, since what it converted before stopping is already
        // in the buffer; E2BIG only means the buffer filled.
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): skip one byte.
        if (ok) *ok = false;
        ++in;
        --inLeft;
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // Null input asks iconv to write the sequence that returns a stateful encoding to its initial
    // state.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);  // flush shift states
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
}

std::string Cp932ToUtf8(std::string_view text) {
    return Convert(text, "CP932", "UTF-8");
}

std::string Utf8ToCp932(std::string_view text) {
    return Convert(text, "UTF-8", "CP932");
}

}  // namespace TextCodec
