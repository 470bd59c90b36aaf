// SPDX-License-Identifier: MIT
#pragma once
// The game state as JSON, every field under its own name (slot arrays from
// slot 1, place numbers as numbers: 19, 20.5, 55.1).
#include <string>

#include "world/gameState.h"

namespace rozed {

std::string stateJson(const GameState& s);

}  // namespace rozed
