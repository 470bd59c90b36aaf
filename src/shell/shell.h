// SPDX-License-Identifier: MIT
#pragma once
// The program shell: start-up and title, the main menu, the text pages,
// and the press-space prompt that every part uses to let a message be read.
#include "game/game.h"

namespace rozed {

Next restartGame(Game& g);
Next mainMenu(Game& g);
Next showIntroduction(Game& g);
Next showInstructions(Game& g);
Next showOrderingPage(Game& g);

// The pictures that stay in memory during play: player frames, sky, ground, heart, purse.
void loadPlayPictures(Game& g);

// Prints "Press <SPACE BAR> to continue." without ending the line and waits
// for the space bar, ignoring every other key.
void pressSpace(Game& g);
// Waits for the space bar, ignoring every other key and printing nothing.
void waitForSpace(Game& g);
// The background set to a colour, shown for a moment, and back to black.
void flashBackground(Machine& m, int colour);
// One key at a time until y, Y, n or N; other keys are ignored silently.
bool askYesNo(Game& g);

}  // namespace rozed
