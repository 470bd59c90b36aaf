// SPDX-License-Identifier: MIT
// Vaalgerold in his hall: his approach and speech, his blow, the final blow
// of the Shaft of Light, the gate, and the two endings.
#include <array>
#include <span>

#include "game/commands.h"
#include "objects/objects.h"
#include "shell/death.h"
#include "shell/shell.h"
#include "world/gameState.h"

namespace rozed {

namespace {

// Plays the last encounter, whose fatal blow and two endings leave through deathMenu.
// finalFoeApproach gives the speech, sets bossState and turns one key into the inventory, the use
// command or finalFoeBlow, which kills outright. Using object 12 in the final foe's room leads to
// finalBlow instead, which flashes the screen and then awaits gateLoop; Y there plays goodEnding
// and N plays badEnding. The pictures pass through the shared fullImage and scratchImage, so
// whatever those held before is lost.
Task<Next> badEnding(Game& g) {
    Machine& m = g.m;
    m.clearScreen();
    for (const char* line :
         {"The gate was your only way", "back to your kingdom.  You wander", "in Vaalgerald's castle for years",
          "growing madder and madder.", "Finally, in a fit of deranged", "thought, you throw yourself to the",
          "waiting shadows below.", "Your death is quick and painful."})
        m.printText(line, true);
    m.moveCursor(25, 1);
    co_await pressSpace(g);
    m.clearScreen();
    co_return Next{deathMenu};
}

Task<Next> goodEnding(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.setTextWindow();
    m.clearScreen();
    m.moveCursor(1, 1);
    m.printText("A new day arrives in Rozed Evoruzod", true);
    co_await m.playMusic("o3 l3 e e f f e l1 b");
    m.loadPicture("final.scr", s.fullImage);
    m.putImage(90, 70, s.fullImage, PutMode::copy);
    m.loadPicture("sun.scr", s.scratchImage);
    m.putImage(151, 85, s.scratchImage, PutMode::copy);
    // The sun climbs: the land is put again over its last image first.
    static constexpr std::array<std::array<int, 2>, 3> sunPath = {{{156, 80}, {161, 75}, {167, 71}}};
    // The sun starts at 151, 85 and takes three steps, ending at 167, 71. Both images must stay
    // loaded until the loop is over, since each step puts the land and the sun again.
    for (const auto& at : sunPath) {
        co_await m.idlePause(7000);
        m.putImage(90, 70, s.fullImage, PutMode::copy);
        m.putImage(at[0], at[1], s.scratchImage, PutMode::copy);
    }
    m.moveCursor(1, 1);
    m.printText("The plague lifts itself from the land.   ", true);
    m.moveCursor(3, 1);
    m.printText("And the world is reborn again.", true);
    m.moveCursor(25, 1);
    co_await pressSpace(g);
    // The screen is not cleared between these pages, so the new lines go over the old ones and
    // their trailing blanks cover what would stick out. On row 3, "And a new age begins, an age"
    // has 28 characters against the 30 of the line it replaces.
    m.moveCursor(1, 1);
    m.printText("You co_return a famous adventurer.          ", true);
    m.moveCursor(3, 1);
    m.printText("And a new age begins, an age     ", true);
    m.moveCursor(5, 1);
    m.printText("of hope and prosperity... ", true);
    m.moveCursor(25, 1);
    co_await pressSpace(g);
    m.clearScreen();
    m.moveCursor(1, 1);
    m.printText("Thy Adventure has ended...", true);
    m.moveCursor(23, 1);
    co_return Next{deathMenu};
}

// Runs until Y or N is read; any other result of readKey goes round again, so the box keeps
// growing while the question stands. Setting the cursor on each pass keeps the question on rows 2
// and 4.
Task<Next> gateLoop(Game& g) {
    Machine& m = g.m;
    int a = 100, b = 100;
    int c = m.randomBelow(4);
    for (;;) {
        co_await m.playTone(m.randomBelow(5000) + 40, 1);
        a += 4;
        b -= 4;
        m.fillBox(b, a, a, b, c);
        // The box grows by 4 on each side per pass: 96 to 104 after the first, 40 to 160 after the
        // fifteenth. 160 is the first value above 156, so that box is still drawn before the size
        // and colour start over.
        if (a > 156) {
            a = b = 100;
            c = m.randomBelow(4);
        }
        m.moveCursor(2, 1);
        m.printText("A strange gate appears!", true);
        m.moveCursor(4, 1);
        m.printText("Do you wish to enter it [Y/N]", true);
        const KeyValue key = co_await m.readKey(WaitKind::yesNo);
        if (key.isChar('y') || key.isChar('Y')) co_return co_await goodEnding(g);
        if (key.isChar('n') || key.isChar('N')) co_return co_await badEnding(g);
    }
}

Task<> flashes(Machine& m, std::span<const int> pauses) {
    int colour = 7;
    for (int counts : pauses) {
        m.setBackground(colour);
        co_await m.idlePause(counts);
        colour = 7 - colour;
    }
    // An odd number of pauses, such as the seven from finalBlow, ends on colour 7, so the
    // background has to be put back to 0 here.
    m.setBackground(0);
}

}  // namespace

Task<Next> finalFoeApproach(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.loadPicture("him.scr", s.fullImage);
    m.putImage(2, 90, s.fullImage, PutMode::copy);
    m.printText("Vaalgerold approaches you...", true);
    m.printText("He says 'I have heard you sought me", true);
    m.printText("But I did not deem you bold enough", true);
    m.printText("to finish your quest.'", false);
    co_await pressSpace(g);
    m.printText("Since you have come so far,", true);
    m.printText("as others have, I will let you make", true);
    m.printText("the first move.  To attack me with ", true);
    m.printText("whatever means you have thought would", false);
    co_await pressSpace(g);
    m.printText("destroy me.  Some archaic weapon or ", true);
    m.printText("outdated potion.  Go ahead make your ", true);
    m.printText("move before I destroy you.", false);
    s.key = co_await m.waitKey();
    // Set before the key is acted on, because the inventory, or an object that does nothing here,
    // leads back to mainLoop, and by then the state must show that he has spoken.
    s.bossState = spokenState;
    if (s.key.isChar('i') || s.key.isChar('I')) co_return co_await inventoryCommand(g);
    if (s.key.isChar('U') || s.key.isChar('u')) co_return co_await useCommand(g);
    co_return co_await finalFoeBlow(g);
}

Task<Next> finalFoeBlow(Game& g) {
    Machine& m = g.m;
    m.printText("Vaalgerold laughs as you pathetically", true);
    m.printText("try to do something. With one", true);
    m.printText("sickening grope he rips your body in", true);
    m.printText("half and flings you to the shadows below", false);
    co_await pressSpace(g);
    co_return Next{deathMenu};
}

Task<Next> finalBlow(Game& g) {
    Machine& m = g.m;
    // The even positions are lit and shrink from 7000 to 5000, 3000 and 1000, with 2000 of dark
    // between them.
    static constexpr std::array<int, 7> flashPauses = {7000, 2000, 5000, 2000, 3000, 2000, 1000};
    co_await flashes(m, flashPauses);
    m.clearTextWindow();
    m.printText("Vaalgerold is DEAD.", true);
    m.printText("The WHITE LIGHT destroys his shadowy     heart", true);
    co_await pressSpace(g);
    m.clearScreen();
    m.setTextWindow();
    co_return co_await gateLoop(g);
}

}  // namespace rozed
