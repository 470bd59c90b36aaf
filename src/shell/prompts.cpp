// SPDX-License-Identifier: MIT
// Small waits shared by every part of the game.
#include "shell/shell.h"

namespace rozed {

void pressSpace(Game& g) {
    g.m.printText("Press <SPACE BAR> to continue.", false);
    waitForSpace(g);
}

void waitForSpace(Game& g) {
    while (!g.m.readKey().isChar(' ')) {
    }
}

void flashBackground(Machine& m, int colour) {
    m.setBackground(colour);
    m.host().frame(m.screen());
    m.setBackground(0);
}

bool askYesNo(Game& g) {
    for (;;) {
        const KeyValue key = g.m.readKey();
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('y') || key.isChar('Y')) return true;
        if (key.isChar('n') || key.isChar('N')) return false;
    }
}

}  // namespace rozed
