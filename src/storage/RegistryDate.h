#pragma once

#include <string_view>

#include "DateTime.h"

// Reads a date field of a registry file. Accepted: "yyyy/mm/dd", optionally
// followed by "hh:mm" or "hh:mm:ss", with "/" or "-" between the date's parts,
// one- or two-digit month, day and time parts, blanks around. Anything else
// ("Invalid DateTime", an empty field, garbage, a day that does not exist)
// gives an invalid date.
DateTime ParseRegistryDate(std::string_view text);
