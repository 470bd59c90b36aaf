// SPDX-License-Identifier: MIT
#pragma once
// The main loop: the status panel and the four key waits, one for each phase
// of the walking animation. The key wait of walk phase 1 is the main loop
// that every command comes back to.
#include "game/game.h"

namespace rozed {

Next statusPanel(Game& g);
Next keyWait1(Game& g);  // the main loop: health, status values, encounters
Next keyWait2(Game& g);
Next keyWait3(Game& g);  // the plague bites here
Next keyWait4(Game& g);  // the final foe's trigger in his hall

constexpr Next mainLoop{keyWait1};
Next keyWaitOfPhase(int phase);

}  // namespace rozed
