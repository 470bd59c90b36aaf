// SPDX-License-Identifier: MIT
#include "world/walking.h"

#include <array>

#include "game/mainLoop.h"
#include "world/rules.h"

namespace rozed {

namespace {
// Moves the player one step. walkStep puts back the background saved in scratchImage, shifts
// playerX, lets applyWalls correct it, then saves the new background and draws the frame walkFrame
// picks from these pairs. Each step relies on the scratchImage left by the one before.
struct PhaseFrames {
    int right, left;
};
// A run of right steps from phase 2 shows frames 2, 3, 2, 1, 2, 3, ...
constexpr std::array<PhaseFrames, 4> phaseFrames = {{{1, 4}, {2, 5}, {3, 6}, {2, 5}}};

bool applies(const WallRule& w, const GameState& s) {
    switch (w.when) {
        case WallRule::When::waterKind: return s.waterKind == w.value;
        case WallRule::When::location: return s.location == w.value;
        case WallRule::When::placeKind: return s.placeKind == w.value;
    }
    return false;
}

bool holds(const WallRule& w, int x) {
    switch (w.test) {
        case WallRule::Test::equals: return x == w.x;
        case WallRule::Test::greater: return x > w.x;
        case WallRule::Test::less: return x < w.x;
    }
    return false;
}
}  // namespace

int walkFrame(int direction, int phase) {
    // Phase must be 1 to 4; phase 4 going left reads index 3 and gives frame 5.
    const PhaseFrames& f = phaseFrames[static_cast<std::size_t>(phase - 1)];
    return direction > 0 ? f.right : f.left;
}

Task<> applyWalls(Game& g) {
    co_await g.m.playTone(90, 0.17);
    // A later rule tests the playerX an earlier one has already changed, so table order matters.
    for (const WallRule& w : wallRules())
        if (applies(w, g.s) && holds(w, g.s.playerX)) g.s.playerX = w.becomes;
}

Task<Next> walkStep(Game& g, int direction, int phase) {
    Machine& m = g.m;
    GameState& s = g.s;
    if (direction > 0 && phase == 1) {
        // Clearing the flag first keeps the message below from appearing beyond place 100.
        if (s.location > place(100)) s.mountainFlag = 0;
        if (s.mountainFlag == onMountainTop) {
            m.clearTextWindow();
            m.printText("You climbed from the mountain.", true);
            s.mountainFlag = 0;
        }
    }
    m.putImage(s.playerX, s.playerY - 10, s.scratchImage, PutMode::copy);
    s.playerX += 3 * direction;
    co_await applyWalls(g);
    // Must come after the walls settle playerX and before the player is drawn, or the saved
    // background would contain the player.
    m.captureRect(s.playerX, s.playerY - 10, s.playerX + 25, s.playerY + 31, s.scratchImage);
    m.putImage(s.playerX, s.playerY, s.playerFrames[static_cast<std::size_t>(walkFrame(direction, phase) - 1)],
               PutMode::orMode);
    // Phase 4 wraps to 1.
    co_return keyWaitOfPhase(phase % 4 + 1);
}

}  // namespace rozed
