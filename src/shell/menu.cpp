// SPDX-License-Identifier: MIT
// The main menu, and the way from it into a new or a saved game.
#include <array>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "world/scene.h"

namespace rozed {

namespace {

// Shows the main menu over the picture already in fullImage and turns a key into the next entry. A
// new game and a load both pass through enterRealm, which loads the play pictures and goes on to
// drawPlace; placeKind tells the two apart. The menu texts feed both the screen and the choices
// given to the key wait, but the keys are tested one by one in mainMenu, so the two must change
// together.
struct MenuLine {
    int row, column;
    std::string_view text;
};
constexpr std::array<MenuLine, 7> menuLines = {{
    {11, 14, "*** MENU ***"},
    {13, 10, "1>Introduction"},
    {14, 10, "2>Instructions"},
    {15, 10, "3>Enter Realm"},
    {16, 10, "4>Load previous game"},
    {17, 10, "5>Registration Info"},
    {18, 10, "6>Quit to Dos"},
}};

}  // namespace

void loadPlayPictures(Game& g) {
    Machine& m = g.m;
    static constexpr std::array<std::string_view, 6> frames = {"m1.dat", "m2.dat", "m3.dat",
                                                               "m4.dat", "m5.dat", "m6.dat"};
    for (std::size_t i = 0; i < frames.size(); ++i) m.loadPicture(frames[i], g.s.playerFrames[i]);
    m.loadPicture("sky.dat", g.s.skyImage);
    m.loadPicture("ground.dat", g.s.groundImage);
    m.loadPicture("heart.", g.s.heartImage);
    m.loadPicture("money.", g.s.moneyImage);
}

namespace {

Task<Next> enterRealm(Game& g) {
    Machine& m = g.m;
    // A load arrives with placeKindLoading set, so it is not asked for a name.
    if (g.s.placeKind != placeKindLoading) {
        m.clearScreen();
        m.printText("8 Characters or less.", true);
        m.printText("", true);
        g.s.playerName = co_await m.inputLine("What is your name>");
    }
    m.clearScreen();
    m.setPalette(0, 1);
    loadPlayPictures(g);
    m.clearScreen();
    co_return Next{drawPlace};
}

}  // namespace

Task<Next> mainMenu(Game& g) {
    Machine& m = g.m;
    m.putImage(0, 0, g.s.fullImage, PutMode::copy);
    m.drawLine(0, 40, 319, 40, 1);
    m.drawBox(40, 70, 280, 160, 3);
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < menuLines.size(); ++i) {
        m.moveCursor(menuLines[i].row, menuLines[i].column);
        // The last entry leaves its line open: at i = 6 the test 7 < 7 is false.
        m.printText(menuLines[i].text, i + 1 < menuLines.size());
        addChoices(menuLines[i].text, choices);
    }
    for (;;) {
        const KeyValue key = co_await m.readKey(WaitKind::menu, choices);
        if (key.empty()) continue;
        g.s.menuKey = key.text();
        if (key.isChar('1')) co_return Next{showIntroduction};
        if (key.isChar('2')) co_return Next{showInstructions};
        if (key.isChar('3')) co_return Next{enterRealm};
        if (key.isChar('4')) {
            g.s.loadFlag = loadChosen;
            // Set before enterRealm runs, which tests it; a load that fails or is left empty also
            // reads it to return to this menu.
            g.s.placeKind = placeKindLoading;
            co_return Next{enterRealm};
        }
        if (key.isChar('5')) co_return Next{showOrderingPage};
        if (key.isChar('6')) co_return endProgram;
    }
}

}  // namespace rozed
