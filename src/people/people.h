// SPDX-License-Identifier: MIT
#pragma once
// The people of the land: the talk command dispatches to conversation,
// the services, the priests' riddles and the shops.
#include "game/game.h"

namespace rozed {

Next plagueHealer(Game& g);
Next mountainGearSeller(Game& g);
Next pub(Game& g);
Next boatman(Game& g);
Next inn(Game& g);
Next riddle(Game& g);  // the priest of priestNumber
Next shop(Game& g);    // the shop of shopKind

}  // namespace rozed
