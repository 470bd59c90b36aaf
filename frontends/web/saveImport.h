// SPDX-License-Identifier: MIT
#pragma once
// Importing a player's saved games into the saves directory: every pair is
// first read by the game's own load (readSavedGame), and only when all are
// sound is each written by the game's own save (writeSavedGame), so a bad
// file replaces nothing.
#include <string>

#include "machine/host.h"

namespace rozed {

struct ImportResult {
    bool imported = false;
    bool savesTouched = false;  // saving began: on a failure the saves directory needs restoring
    std::string message;        // for the player: what was imported, or why nothing was
};

// `staged` holds the files to import, as savedGameFiles names them;
// `dataDir` is the game's data, `savesDir` where saves go, `host` the one
// the game runs on. Each pair is written to this machine's disk as a save
// writes it; making them last where the host keeps them is the caller's,
// once for them all. A failure while saving leaves the saves directory
// partly written: the caller restores it from its durable copy.
ImportResult importSaves(const std::string& staged, const std::string& dataDir, const std::string& savesDir,
                         Host& host);

}  // namespace rozed
