// SPDX-License-Identifier: MIT
#pragma once
// The commands the main loop dispatches (world/mainLoop.cpp), each carried
// out by the feature that owns it. They meet here, beside the dispatcher,
// so that no feature reaches into another's folder for them.
#include <optional>

#include "game/game.h"

namespace rozed {

// Defined in world/doors.cpp: through a door, up and down the stairs.
Next enterDoor(Game& g);
Next climbStairs(Game& g);
Next descendStairs(Game& g);

// Defined in people/talk.cpp: talking to whoever is in the room.
Next talkCommand(Game& g);

// Defined in objects/objects.cpp: searching, the inventory, using an object.
Next searchCommand(Game& g);
Next inventoryCommand(Game& g);
Next useCommand(Game& g);

// Defined in encounters/encounters.cpp: a check that may start a fight
// (returns its first entry) or finds nothing (returns nothing, and the key
// wait goes on).
std::optional<Next> encounterCheck(Game& g);

// Defined in objects/finalFoe.cpp: the final foe in his hall, his approach,
// and his blow once he has spoken.
Next finalFoeApproach(Game& g);
Next finalFoeBlow(Game& g);

}  // namespace rozed
