// SPDX-License-Identifier: MIT
#pragma once
// Importing a player's saved games into the saves directory: every pair is
// first read by the game's own load rules, and only when all are sound is
// each saved again by the game's own save, so a bad file replaces nothing.
#include <filesystem>
#include <string>

namespace rozed {

struct ImportResult {
    bool imported = false;
    bool savesTouched = false;  // saving began: on a failure the saves directory needs restoring
    std::string message;        // for the player: what was imported, or why nothing was
};

// `staged` holds the files to import, as their names say (gameN.sav and
// gameN.obj); `dataDir` is the game's data, `savesDir` where saves go. A
// failure while saving leaves the saves directory partly written: the caller
// restores it from its durable copy.
ImportResult importSaves(const std::filesystem::path& staged, const std::filesystem::path& dataDir,
                         const std::filesystem::path& savesDir);

}  // namespace rozed
