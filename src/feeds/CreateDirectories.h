#pragma once

#include <string>

// Creates the missing folders on the way to the file `path` ("/" separated):
// every folder before the last "/". Folders that exist are left alone; a path
// without "/" names a file in the current folder and needs none. False when a
// folder could not be created.
bool CreateDirectoriesFor(const std::string& path);
