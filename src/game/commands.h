// SPDX-License-Identifier: MIT
#pragma once
// The commands the main loop dispatches (game/mainLoop.cpp), each carried
// out by the feature that owns it. They meet here, beside the dispatcher,
// so that no feature reaches into another's folder for them.
#include <optional>

#include "game/game.h"

namespace rozed {

// Defined in world/doors.cpp: through a door, up and down the stairs.
Task<Next> enterDoor(Game& g);
Task<Next> climbStairs(Game& g);
Task<Next> descendStairs(Game& g);

// Defined in people/talk.cpp: talking to whoever is in the room.
Task<Next> talkCommand(Game& g);

// Defined in objects/objects.cpp: searching, the inventory, using an object.
Task<Next> searchCommand(Game& g);
Task<Next> inventoryCommand(Game& g);
Task<Next> useCommand(Game& g);

// Defined in encounters/encounters.cpp: a check that may start a fight
// (returns its first entry) or finds nothing (returns nothing, and the key
// wait goes on).
Task<std::optional<Next>> encounterCheck(Game& g);

// Defined in shell/saves.cpp: loading a saved game (also from the main
// menu, through drawPlace, and from the death menu) and saving one.
Task<Next> loadGame(Game& g);
Task<Next> saveGame(Game& g);

// Defined in objects/finalFoe.cpp: the final foe in his hall, his approach,
// and his blow once he has spoken.
Task<Next> finalFoeApproach(Game& g);
Task<Next> finalFoeBlow(Game& g);

}  // namespace rozed
