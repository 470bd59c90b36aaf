// SPDX-License-Identifier: MIT
#pragma once
// Walking: one step of three pixels with the frame of the walk phase, over a
// restored background, held by the walls.
#include "game/game.h"

namespace rozed {

// direction +1 right, -1 left; phase 1..4. Returns the key wait of the next phase.
Task<Next> walkStep(Game& g, int direction, int phase);
// The footstep, then every wall rule once, in order.
Task<> applyWalls(Game& g);

// Frames of the player by walk phase: right steps use 1-3, left steps 4-6.
int walkFrame(int direction, int phase);

}  // namespace rozed
