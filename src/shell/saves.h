#pragma once
// Saved games, death and the death menu.
#include "game/game.h"

namespace rozed {

void readSavedGame(Game& g, const std::string& number);
Next loadGame(Game& g);
Next saveGame(Game& g);
Next deathSequence(Game& g);
Next deathMenu(Game& g);

}  // namespace rozed
