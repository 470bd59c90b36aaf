// SPDX-License-Identifier: MIT
// Start-up: seed, conversation table, start values, the title sequence with
// its music and slide, the credits, then the main menu.
#include <array>
#include <string_view>

#include "shell/shell.h"

namespace rozed {

namespace {

struct CreditLine {
    int row, column;
    std::string_view text;
};
// Printed after the title has slid up; the first one sits under the title.
constexpr std::array<CreditLine, 7> credits = {{
    {6, 28, "(c) 2026 Team"},
    {10, 1, "A fantasy adventure made by"},
    {11, 1, "the Rozed Evoruzod team, 2026."},
    {13, 1, "Free to play, free to copy:"},
    {14, 1, "pass it on to a friend in need."},
    {16, 1, "May the light go with you,"},
    {17, 1, "traveller. The land is waiting."},
}};

constexpr std::string_view titleMusic = "p2 o2 l4 c c b- c l1 a-";

Task<Next> startUpSequence(Game& g, bool seed) {
    Machine& m = g.m;
    if (seed) m.seedRandomFromClock();
    m.setTextWindow();
    m.openTextFile("data1", false);
    for (std::string& line : g.s.talkLines) line = m.readText();
    m.closeTextFile();
    g.s.startValues();
    m.clearScreen();
    m.setGraphicsMode();
    m.setPalette(0, 0);
    m.loadPicture("title.dat", g.s.fullImage);
    m.putImage(0, 30, g.s.fullImage, PutMode::copy);
    co_await m.playMusic(titleMusic);
    co_await m.playTone(39, 20);
    co_await m.playTone(37, 30);
    for (int y = 30; y >= 0; --y) {
        m.putImage(0, y, g.s.fullImage, PutMode::copy);
        co_await m.frame();
    }
    co_await m.idlePause(4000);
    for (const CreditLine& line : credits) {
        m.moveCursor(line.row, line.column);
        m.printText(line.text, true);
    }
    m.moveCursor(25, 1);
    co_await pressSpace(g);
    m.clearScreen();
    co_return Next{mainMenu};
}

}  // namespace

Task<Next> programStart(Game& g) { co_return co_await startUpSequence(g, true); }

// A restart keeps the running random sequence rather than seeding it anew.
Task<Next> restartGame(Game& g) { co_return co_await startUpSequence(g, false); }

}  // namespace rozed
