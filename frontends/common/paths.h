// SPDX-License-Identifier: MIT
#pragma once
// Where a desktop program keeps its files: its data beside it (in the build
// tree or the install's share directory), the player's saved games and
// screenshots in the user's data directory, settings in the user's
// configuration directory (the XDG base directories).
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"

namespace rozed {

constexpr std::string_view applicationDirectoryName = "rozed-evoruzod";

// The directory the running program was started from.
std::filesystem::path programDirectory(const char* argv0);
// Where the game's data may be, in the order it is looked for (--data aside):
// the build tree's "data" beside the program, then an install's
// ../share/games/rozed-evoruzod (the games layout, beside games/), then
// ../share/rozed-evoruzod (beside bin/, as installs were made before).
std::vector<std::filesystem::path> dataDirectoryCandidates(const std::filesystem::path& programDir);
bool holdsGameData(const std::filesystem::path& dir);

// $XDG_DATA_HOME/rozed-evoruzod, else ~/.local/share/rozed-evoruzod; empty
// when neither is known (no HOME). Likewise for the configuration.
std::filesystem::path userDataDirectory();
std::filesystem::path userConfigDirectory();

// Creates the directory and any missing parents with mode 0700 (others
// keep out of saved games), each made to last in its parent.
ErrorMessage makePrivateDirectory(const std::filesystem::path& dir);

// Replaces `path` by `contents` in one step: a fresh file beside it, synced,
// then renamed over it (machine/storage/files.h).
ErrorMessage writeFileAtomically(const std::filesystem::path& path, const std::string& contents);

}  // namespace rozed
