// SPDX-License-Identifier: MIT
// Small waits shared by every part of the game.
#include <array>

#include "shell/shell.h"

namespace rozed {

namespace {
// Holds the small waits: the space bar with or without a prompt, a one-frame flash, and yes or no
// by key or by typing. Both space waits share one loop and differ in the WaitKind passed to
// readKey.
Task<> spaceAlone(Game& g, WaitKind kind) {
    for (;;) {
        const KeyValue key = co_await g.m.readKey(kind);
        if (key.isChar(' ')) co_return;
    }
}
}  // namespace

void printEmptyLines(Machine& m, int count) {
    for (int i = 0; i < count; ++i) m.printText("", true);
}

Task<> pressSpace(Game& g) {
    g.m.printText("Press <SPACE BAR> to continue.", false);
    co_await spaceAlone(g, WaitKind::space);
}

Task<> waitForSpace(Game& g) { co_await spaceAlone(g, WaitKind::silentSpace); }

Task<> flashBackground(Machine& m, int colour) {
    m.setBackground(colour);
    // Without this frame the colour would be replaced before it could be shown.
    co_await m.frame();
    m.setBackground(0);
}

std::span<const Choice> yesOrNoTyped() {
    // Static, because the returned span only points at the array and must outlive the call.
    static const std::array<Choice, 2> answers = {{{"yes", "yes"}, {"no", "no"}}};
    return answers;
}

Task<bool> askYesNo(Game& g) {
    for (;;) {
        const KeyValue key = co_await g.m.readKey(WaitKind::yesNo);
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('y') || key.isChar('Y')) co_return true;
        if (key.isChar('n') || key.isChar('N')) co_return false;
    }
}

}  // namespace rozed
