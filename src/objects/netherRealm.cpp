// SPDX-License-Identifier: MIT
// The way into the Nether Realm from the mountain top, and the boat across the lake.
#include "game/mainLoop.h"
#include "objects/objects.h"
#include "shell/shell.h"
#include "world/gameState.h"
#include "world/scene.h"

namespace rozed {

namespace {

// Carries the player across the lake by boat, and from the mountain top into the Nether Realm.
// climbMountain sets mountainFlag, without which useCommand does not call ritualStep; ritualStep
// gathers three flags in the game state and awaits gateOpens once they are all 1. gateOpens and
// crossing both finish by setting location, entrySide and playerX and handing back drawPlace.
// crossing must load the boat into scratchImage before sail draws from it.
Task<Next> gateOpens(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    co_await flashBackground(m, 7);
    m.printText("--- THE GATE IS OPEN ---", true);
    m.drawLine(0, 2, 319, 2, 3);
    m.drawLine(70, 0, 70, 50, 3);
    co_await m.idlePause(3000);
    m.drawCircle(70, 2, 4, 3);
    co_await m.idlePause(2000);
    m.drawCircle(70, 2, 9, 3);
    co_await m.idlePause(2000);
    m.drawCircle(70, 2, 24, 2);
    co_await m.idlePause(2000);
    m.drawCircle(70, 2, 40, 1);
    m.setBackground(7);
    co_await m.idlePause(1000);
    m.setBackground(0);
    co_await m.idlePause(1000);
    m.setBackground(7);
    co_await m.frame();
    m.setBackground(0);
    co_await m.frame();
    m.setBackground(7);
    co_await m.idlePause(8000);  // the screen stays lit
    m.clearScreen();
    m.setBackground(0);
    for (int i = 0; i < 350; ++i) {
        const int x = m.randomBelow(319);
        const int y = m.randomBelow(199);
        const int c = m.randomBelow(4);
        m.drawLine(x, 0, x, 199, c);
        m.drawLine(0, y, 199, y, c);
        // The two lines need a frame on the screen before they are painted over in colour 0, or
        // they would not be seen.
        co_await m.frame();
        m.drawLine(x, 0, x, 199, 0);
        m.drawLine(0, y, 199, y, 0);
        if (c == 1) co_await flashBackground(m, 7);
    }
    s.entrySide = EntrySide::mid;
    s.playerX = 66;
    s.location = place(110);
    m.printText("The Nether Realm.", true);
    co_await m.idlePause(5000);
    co_return Next{drawPlace};
}

// The boat glides along y 38, each position drawn and undrawn in XOR.
Task<> sail(Game& g, int from, int to) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.clearScreen();
    drawLakeBand(g);
    const int step = from < to ? 1 : -1;
    for (int x = from;; x += step) {
        m.putImage(x, 38, s.scratchImage, PutMode::xorMode);
        co_await m.idlePause(200);
        m.putImage(x, 38, s.scratchImage, PutMode::xorMode);
        // Tested after the boat is undrawn, so the last position is shown as well and the loop
        // works in both directions: 0 to 250 gives 251 positions, and so does 250 to 0.
        if (x == to) break;
    }
}

}  // namespace

Task<Next> climbMountain(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    // The climb works from playerX 41 to 129. Elsewhere it ends without a message and mountainFlag
    // keeps its value.
    if (!(40 < s.playerX && s.playerX < 130)) co_return mainLoop;
    m.putImage(s.playerX, s.playerY - 10, s.scratchImage, PutMode::copy);
    m.printText("You are at the Top of", true);
    m.printText("The Mountain.", true);
    s.mountainFlag = onMountainTop;
    co_return mainLoop;
}

Task<Next> ritualStep(Game& g, int slot) {
    Machine& m = g.m;
    GameState& s = g.s;
    if (slot == 7) {
        m.printText("You recite the chants from the book.", true);
        s.bookRecited = 1;
    } else if (slot == 8) {
        m.printText("The sands spill around you...", true);
        s.sandSpilled = 1;
    } else {
        m.printText("The staff glows.", true);
        s.staffGlowed = 1;
    }
    // The three steps may come in any order and may be repeated; the call that sets the last
    // missing flag opens the gate. With the sand spilled and the staff glowing, reciting the book
    // does it.
    if (s.bookRecited == 1 && s.sandSpilled == 1 && s.staffGlowed == 1) co_return co_await gateOpens(g);
    co_return mainLoop;
}

Task<Next> crossing(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.loadPicture("boat.dat", s.scratchImage);
    s.entrySide = EntrySide::mid;
    // Any boatSide other than boatAcross counts as the near shore. It changes together with
    // location, so the next crossing sails the other way.
    if (s.boatSide == boatAcross) {
        co_await sail(g, 250, 0);
        s.playerX = 254;
        s.boatSide.clear();
        s.location = place(60);
    } else {
        co_await sail(g, 0, 250);
        s.playerX = 53;
        s.location = place(62);
        s.boatSide = boatAcross;
    }
    co_return Next{drawPlace};
}

}  // namespace rozed
