// SPDX-License-Identifier: MIT
#pragma once
// The main loop: the status panel and the four key waits, one for each phase
// of the walking animation. The key wait of walk phase 1 is the main loop
// that every command comes back to.
#include "game/game.h"

namespace rozed {

Task<Next> statusPanel(Game& g);
Task<Next> keyWait1(Game& g);  // the main loop: health, status values, encounters
Task<Next> keyWait2(Game& g);
Task<Next> keyWait3(Game& g);  // the plague bites here
Task<Next> keyWait4(Game& g);  // the final foe's trigger in his hall

constexpr Next mainLoop{keyWait1};
Next keyWaitOfPhase(int phase);

}  // namespace rozed
