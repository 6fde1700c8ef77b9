#pragma once

#include <string>
#include <string_view>

// Where a channel image is cached: the URL without a leading "http://", its
// slashes turned into folders below the sponsor folder ("http://h/a/b.gif" is
// "<sponsor folder>h/a/b.gif"). Empty when the URL is empty after the scheme,
// or when it could lead outside the folder or cannot name a file: a "." or
// ".." component, a control character, an over-long name, or a trailing
// slash. Empty components ("a//b") are dropped. Backslashes count as slashes.
std::string ImageCachePath(std::string_view url);
std::string ImageCachePath(std::string_view url, const std::string& sponsorFolder);
