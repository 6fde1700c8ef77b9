#pragma once

#include <string>

// The few file-system steps the program takes, in one place. Paths are
// "/"-separated; folders end in "/".

// Creates `folder` and every missing folder above it. Folders that exist are
// left alone. False when one could not be created.
bool MakeFolders(const std::string& folder);

// Creates the missing folders on the way to the file `path`: every folder
// before the last "/". A path without "/" names a file in the current folder
// and needs none. False when a folder could not be created.
bool CreateDirectoriesFor(const std::string& path);

// The full path of the running executable, or empty when it cannot be read.
std::string ExecutablePath();
