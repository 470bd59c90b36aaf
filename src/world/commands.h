// SPDX-License-Identifier: MIT
#pragma once
// The commands of the main loop that other parts of the game carry out.
#include "game/game.h"

namespace rozed {

Next enterDoor(Game& g);
Next climbStairs(Game& g);
Next descendStairs(Game& g);
Next talkCommand(Game& g);
Next searchCommand(Game& g);
Next inventoryCommand(Game& g);
Next useCommand(Game& g);

// Encounters: a check that may start a fight (returns its first entry) or
// finds nothing (returns nothing, and the key wait goes on).
std::optional<Next> encounterCheck(Game& g);

// The final foe in his hall: his approach, and his blow once he has spoken.
Next finalFoeApproach(Game& g);
Next finalFoeBlow(Game& g);

}  // namespace rozed
