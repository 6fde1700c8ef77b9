/*
 * Checks only the scheme prefix of the text, in any letter case.
 */
#include "WebAddress.h"

#include "AsciiText.h"

bool IsWebAddress(std::string_view text) {
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}
