// SPDX-License-Identifier: MIT
#pragma once
// Saved games, death and the death menu.
#include <string>

#include "game/game.h"

namespace rozed {

Next loadGame(Game& g);
Next saveGame(Game& g);
Next deathSequence(Game& g);
Next deathMenu(Game& g);
// Reads the pair of the game number into the state by the load's rules: each
// value checked as it is read, the values before a bad one kept. Throws
// MachineFailure when the pair is missing, damaged or half-saved.
void readSavedGame(Game& g, const std::string& number);
// Writes the state's pair for the game number, replacing the old pair only
// once both files are whole. Throws MachineFailure when it cannot.
void writeSavedGame(Game& g, const std::string& number);

}  // namespace rozed
