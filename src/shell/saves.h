// SPDX-License-Identifier: MIT
#pragma once
// Saved games.
#include <string>

#include "game/commands.h"  // loadGame and saveGame
#include "game/game.h"

namespace rozed {

// A saved game is the pair of files savedGameFiles(number) names
// (machine/savedGameFiles.h); these two are the only code that reads or
// writes one.
// Reads the pair of the game number into the state by the load's rules (one
// readFilePair, so both files come from one save): each value taken as it
// is read, the values before a bad one kept. Throws MachineFailure, naming
// the file and the value, when the pair is missing, damaged or half-saved.
void readSavedGame(Game& g, const std::string& number);
// Writes the state as the pair of the game number, replacing the old pair
// as one on this machine's disk (the save then has the host keep it where
// its storage lives: Machine::keepSaves). Throws MachineFailure when the old
// pair still stands: nothing changed. Durability::uncertain when the disk
// may keep either whole pair (Machine::commitWrites).
Machine::Durability writeSavedGame(Game& g, const std::string& number);

}  // namespace rozed
