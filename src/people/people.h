// SPDX-License-Identifier: MIT
#pragma once
// The people of the land: the talk command dispatches to conversation,
// the services, the priests' riddles and the shops.
#include "game/game.h"

namespace rozed {

Task<Next> plagueHealer(Game& g);
Task<Next> mountainGearSeller(Game& g);
Task<Next> pub(Game& g);
Task<Next> boatman(Game& g);
Task<Next> inn(Game& g);
Task<Next> riddle(Game& g);  // the priest of priestNumber
Task<Next> shop(Game& g);    // the shop of shopKind

}  // namespace rozed
