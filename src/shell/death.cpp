// SPDX-License-Identifier: MIT
// Death: the death picture and its words, and the death menu, which the
// endings and the final foe's blow show too.
#include "shell/death.h"

#include <string_view>
#include <vector>

#include "game/commands.h"
#include "shell/shell.h"

namespace rozed {

// Draws the death picture, prints the last words between timed pauses, and hands over to a menu
// that restarts, loads or quits. The picture goes into fullImage, which the title picture also
// uses; a restart loads the title again before the main menu draws from it.
Task<Next> deathSequence(Game& g) {
    Machine& m = g.m;
    m.loadPicture("death.scr", g.s.fullImage);
    m.putImage(2, 90, g.s.fullImage, PutMode::copy);
    m.printText("Blood clouds your vision. You stumble ", true);
    m.printText("to the ground.  Smoke swirls around your", true);
    m.printText("dying body.  The ground opens as", true);
    m.printText("the void swallows you.", true);
    co_await m.idlePause(35000);
    printEmptyLines(m, 2);
    m.printText("You have died...", true);
    co_await m.idlePause(6000);
    printEmptyLines(m, 6);
    co_return Next{deathMenu};
}

Task<Next> deathMenu(Game& g) {
    static constexpr std::string_view menuLine = "[R]estart  [L]oad  [Q]uit";
    g.m.printText(menuLine, true);
    std::vector<Choice> choices;
    addChoices(menuLine, choices);
    // An empty key is skipped before menuKey is written. Another unlisted key is stored there, but
    // the wait goes on.
    for (;;) {
        const KeyValue key = co_await g.m.readKey(WaitKind::menu, choices);
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('R') || key.isChar('r')) co_return Next{restartGame};
        if (key.isChar('L') || key.isChar('l')) co_return Next{loadGame};
        if (key.isChar('Q') || key.isChar('q')) co_return endProgram;
    }
}

}  // namespace rozed
