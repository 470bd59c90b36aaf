// SPDX-License-Identifier: MIT
#pragma once
// Drawing a place: the panel frames, the sky, the pictures and rooms of the
// place table and the place flags; then the status panel takes over and adds
// the finishing layer (ground, water, sun, moon and stars).
#include "game/game.h"
#include "world/placeTable.h"

namespace rozed {

Task<Next> drawPlace(Game& g);

// Load a scene picture into scratchImage and draw it at (scratchX, scratchY).
void drawScenePicture(Game& g, Pic pic);
void drawRoom(Game& g, int roomNumber);
void drawStars(Game& g);
void drawLakeBand(Game& g);
// Ground, heart and purse, water and the sky objects, in that order.
void drawFinishingLayer(Game& g);

}  // namespace rozed
