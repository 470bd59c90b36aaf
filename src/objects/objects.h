// SPDX-License-Identifier: MIT
#pragma once
// Objects and the endgame: the boat, the climb and the ritual on the
// mountain, the flight with the orb, and the final foe with his gate.
#include "game/game.h"

namespace rozed {

// The boat across the lake, paid to the boatman: out to 62 or back to 60.
Task<Next> crossing(Game& g);
// The mountain gear used at place 23.
Task<Next> climbMountain(Game& g);
// The book, the sand or the staff used on the mountain top (slot 7, 8 or 9).
Task<Next> ritualStep(Game& g, int slot);
// The Orb of Flight used over the empty desert.
Task<Next> flight(Game& g);
// The Shaft of Light used in Vaalgerold's hall.
Task<Next> finalBlow(Game& g);

}  // namespace rozed
