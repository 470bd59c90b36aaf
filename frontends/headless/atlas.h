// SPDX-License-Identifier: MIT
#pragma once
// The atlas: every place as a player arriving from the left sees it, a contact
// sheet of all places, the rooms enlarged, a sheet of every picture file, the
// fights beside the hero and the hero over each kind of background, as PNGs.
#include <filesystem>
#include <string>

#include "game/game.h"

namespace rozed {

// Every place, and the contact sheets, into `outDir`; the game's pictures
// are those of `dataDir`, where `g`'s machine finds its files too.
int writeAtlas(Game& g, BlockingHost& host, const std::string& outDir, const std::filesystem::path& dataDir);

}  // namespace rozed
