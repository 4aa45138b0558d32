// Files in the game's folder as the game writes them: whole or not at all, so that a game
// killed in the middle, or two games writing beside each other, never leave half a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// This program's process id: part of the names of the temporary files it writes, which no
// other game running in the same folder writes too.
int ProcessId();

// Puts `from` in place of `to` in one step (a reader sees the old file or the new one).
bool ReplaceFileWhole(const std::string& from, const std::string& to);

// The names of the files in `folder` ("" for the working directory, else ending in a
// separator), in no particular order (on Linux "." and ".." too, and folders).
std::vector<std::string> FolderFiles(const std::string& folder);

// The whole file into `bytes`; false when it cannot be opened or read, or holds more than
// `most` bytes (then `bytes` holds more than `most`).
bool ReadFileWhole(const std::string& path, std::string* bytes, size_t most);
// `bytes` as the whole file, or the file as it was: written beside it and put in its
// place in one step.
bool WriteFileWhole(const std::string& path, const std::string& bytes);
