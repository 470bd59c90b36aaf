// SPDX-License-Identifier: MIT
#pragma once
// Atlas sheets of what the player sees in play, each screen brought about by
// the game's own entries on a game of its own: every monster beside the hero
// in a fight, and the hero's frames over each kind of background.
#include <filesystem>
#include <string>

namespace rozed {

// Each writes its sheet into outDir and returns the number of screens it could not make.
// Each staged game reads its pictures from `dataDir`.
int fightSheet(const std::string& outDir, const std::filesystem::path& dataDir);
int heroSheet(const std::string& outDir, const std::filesystem::path& dataDir);

}  // namespace rozed
