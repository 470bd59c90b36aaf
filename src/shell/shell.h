// SPDX-License-Identifier: MIT
#pragma once
// The program shell: start-up and title, the main menu, the text pages,
// and the press-space prompt that every part uses to let a message be read.
#include "game/game.h"

namespace rozed {

Task<Next> restartGame(Game& g);
Task<Next> mainMenu(Game& g);
Task<Next> showIntroduction(Game& g);
Task<Next> showInstructions(Game& g);
Task<Next> showOrderingPage(Game& g);

// The pictures that stay in memory during play: player frames, sky, ground, heart, purse.
void loadPlayPictures(Game& g);

// Prints "Press <SPACE BAR> to continue." without ending the line and waits
// for the space bar, ignoring every other key.
Task<> pressSpace(Game& g);
// Prints `count` empty lines, each ending a line.
void printEmptyLines(Machine& m, int count);
// Waits for the space bar, ignoring every other key and printing nothing.
Task<> waitForSpace(Game& g);
// The background set to a colour, shown for a moment, and back to black.
Task<> flashBackground(Machine& m, int colour);
// One key at a time until y, Y, n or N; other keys are ignored silently.
Task<bool> askYesNo(Game& g);
// The answers of a question answered by typing yes or no and Enter.
std::span<const Choice> yesOrNoTyped();

}  // namespace rozed
