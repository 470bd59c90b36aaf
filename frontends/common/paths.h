// SPDX-License-Identifier: MIT
#pragma once
// Where a desktop program keeps its files: its data beside it in a build
// tree, else where the install put it; the player's saved games and
// screenshots in a private directory of their own in the user's data
// directory, settings in the user's configuration directory (the XDG base
// directories). An install into ~/.local puts the data in the very
// directory the user's data directory names, so the saves keep out of it.
#include <filesystem>
#include <string>
#include <vector>

#include "errors.h"

namespace rozed {

constexpr std::string_view applicationDirectoryName = "rozed-evoruzod";

// The directory the running program was started from.
std::filesystem::path programDirectory(const char* argv0);
// A program runs from a build tree when CMake's cache stands beside it; an
// installed one never has that.
bool runsFromBuildTree(const std::filesystem::path& programDir);
// Where the install put the data, from the program's directory, as the
// build was configured (../share/games/rozed-evoruzod beside games/).
extern const std::string_view installedDataFromProgram;
// Where the game's data may be, in the order it is looked for (--data aside).
// In a build tree only its "data" beside the program. Installed, never
// there (/usr/games/data is no place of ours), but `installedData` from the
// program's directory, then the two layouts' ../share/games/rozed-evoruzod
// and ../share/rozed-evoruzod, for a tree moved from another install.
std::vector<std::filesystem::path> dataDirectoryCandidates(const std::filesystem::path& programDir, bool buildTree,
                                                           std::string_view installedData);
// The same for the running program: its own kind of place and install.
std::vector<std::filesystem::path> dataDirectoryCandidates(const std::filesystem::path& programDir);
bool holdsGameData(const std::filesystem::path& dir);

// $XDG_DATA_HOME/rozed-evoruzod, else ~/.local/share/rozed-evoruzod; empty
// when neither is known (no HOME). Likewise for the configuration.
std::filesystem::path userDataDirectory();
std::filesystem::path userConfigDirectory();
// The saved games' and screenshots' own directory: "saves" in the user's
// data directory; empty when that is unknown.
std::filesystem::path userSavesDirectory();

// What moving an older build's saved games brought: a sentence for each
// file left where it was (the new directory has one of that name, or the
// file system would not move it), or the error that stopped the move.
struct SavesMove {
    int moved = 0;
    std::vector<std::string> leftBehind;
    ErrorMessage error;
};
// Moves the saved games (gameN.sav, gameN.obj, their commit records and
// the temporaries of a save cut short) and the screenshots (rozed-*.png)
// that builds before this one kept in `from` into `to`, which must exist.
// A file is never moved over one `to` already has, so nothing is lost, and
// the moves are made to last before this returns. Run at every start, it
// finds nothing to move after the first.
SavesMove moveOldSaves(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the directory and any missing parents with mode 0700 (others
// keep out of saved games), each made to last in its parent.
ErrorMessage makePrivateDirectory(const std::filesystem::path& dir);

// Replaces `path` by `contents` in one step: a fresh file beside it, synced,
// then renamed over it (machine/storage/files.h).
ErrorMessage writeFileAtomically(const std::filesystem::path& path, const std::string& contents);

}  // namespace rozed
