// SPDX-License-Identifier: MIT
// Enter, Climb and Descend: the doors between the outdoor places and the
// buildings, and the stairs between floors and down under the castle.
#include "game/commands.h"
#include "game/mainLoop.h"
#include "world/rules.h"
#include "world/scene.h"

namespace rozed {

namespace {
bool opens(const DoorRule& d, const GameState& s) {
    if (d.from != s.location) return false;
    if (d.exact ? s.playerX != d.low : !(d.low < s.playerX && s.playerX < d.high)) return false;
    return d.objectSlot == 0 || s.hasObject(d.objectSlot);
}

Next takeStairs(Game& g, int to) {
    g.s.location = to;
    g.s.entrySide = EntrySide::mid;
    g.s.playerX = 158;
    return {drawPlace};
}
}  // namespace

Task<Next> enterDoor(Game& g) {
    for (const DoorRule& d : doorRules()) {
        if (!opens(d, g.s)) continue;
        g.s.location = d.to;
        g.s.playerX = d.arriveX;
        g.s.entrySide = EntrySide::mid;
        co_return Next{drawPlace};
    }
    co_return mainLoop;
}

Task<Next> climbStairs(Game& g) {
    for (const StairPair& p : stairRules())
        if (p.lower == g.s.location) co_return takeStairs(g, p.upper);
    g.m.printText("No stairs here.", true);
    co_return mainLoop;
}

Task<Next> descendStairs(Game& g) {
    for (const StairPair& p : stairRules())
        if (p.upper == g.s.location) co_return takeStairs(g, p.lower);
    g.m.printText("No descending stairs here.", true);
    co_return mainLoop;
}

}  // namespace rozed
