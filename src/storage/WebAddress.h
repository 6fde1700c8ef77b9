#pragma once

#include <string_view>

// Whether `text` is a web address: it begins with "http://" or "https://"
// (either case). Only such addresses are fetched, and only such links opened.
bool IsWebAddress(std::string_view text);
