#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns a filter in the "text|patterns|text|patterns||" form into the
// "text (patterns)" entries of a file dialog, patterns separated by blanks. A
// text that already ends with its patterns in brackets is kept as it is.
std::vector<std::string> TranslateFileFilter(std::string_view filter);
