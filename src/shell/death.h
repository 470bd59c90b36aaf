// SPDX-License-Identifier: MIT
#pragma once
// Death and the death menu.
#include "game/game.h"

namespace rozed {

// The death picture and its words, then the death menu.
Task<Next> deathSequence(Game& g);
// The menu line and its keys alone: restart, load or quit.
Task<Next> deathMenu(Game& g);

}  // namespace rozed
