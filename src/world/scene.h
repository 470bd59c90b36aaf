#pragma once
// Drawing a place: the panel frames, the sky, the pictures and rooms of the
// place table and the place flags; then the status panel takes over.
#include "game/game.h"

namespace rozed {

Next drawPlace(Game& g);

}  // namespace rozed
