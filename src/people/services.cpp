// SPDX-License-Identifier: MIT
// Services instead of conversation: the plague healer, the mountain-gear
// seller, the pub's back room, the boatman and the inn.
#include <string>

#include "game/mainLoop.h"
#include "objects/objects.h"
#include "people/people.h"
#include "shell/shell.h"
#include "world/gameState.h"
#include "world/scene.h"

namespace rozed {

namespace {
// Sells a cure, mountain gear, a boat trip and a night's rest, and robs the player who enters the
// pub's back room. The three priced offers run alike: the price is printed from its constant, a
// refusal or a short purse returns to mainLoop, and only then is the money taken and the service
// given. The boatman hands over to crossing, while the pub and the inn move the player themselves
// and return drawPlace. The inn asks for a length of stay first and works out its price from that.
constexpr int cureCost = 15, gearCost = 99, crossingCost = 19;
// The inn's prompt spells out 0-40, so a change here needs the same change there.
constexpr int maxNights = 40;
constexpr int innHealthCap = 130;
}  // namespace

Task<Next> plagueHealer(Game& g) {
    Machine& m = g.m;
    m.printText(std::string("I will cure you of the plague for ").append(std::to_string(cureCost)).append("       cg."),
                true);
    m.printText("[Y/N]", true);
    if (!co_await askYesNo(g)) {
        m.printText("Live well then.", true);
        co_return mainLoop;
    }
    // Having exactly the price is enough: 15 cg buys the cure and leaves 0.
    if (g.s.money < cureCost) {
        m.printText("Sorry, you can't afford it.", true);
        co_return mainLoop;
    }
    addSaturating(g.s.money, -cureCost);
    // The plague is not looked at before the sale, so a healthy player pays as well.
    g.s.plague.clear();
    m.printText("Administering...", true);
    co_await m.idlePause(5000);
    m.printText("You are cured...", true);
    co_return mainLoop;
}

Task<Next> mountainGearSeller(Game& g) {
    Machine& m = g.m;
    m.printText(std::string("I will sell this mountain gear for      ").append(std::to_string(gearCost)).append(" cg."),
                true);
    m.printText("[Y/N]", true);
    if (!co_await askYesNo(g)) {
        m.printText("No Sale.", true);
        co_return mainLoop;
    }
    if (g.s.money < gearCost) {
        m.printText("You can't afford it", true);
        co_return mainLoop;
    }
    addSaturating(g.s.money, -gearCost);
    // Slot 13 is the one useCommand passes to climbMountain. Buying again takes the price again
    // and writes the same text.
    g.s.objectSlots[13] = objectTexts[12];
    m.printText("SOLD...", true);
    co_return mainLoop;
}

// A yes costs the whole purse, whatever is in it, and the player wakes at place 79; a no changes
// nothing.
Task<Next> pub(Game& g) {
    Machine& m = g.m;
    m.printText("Hey, brother you want a good time", true);
    m.printText("with one of our selected mates", true);
    m.printText("[Y]ea!! or [N]aaa.", true);
    if (!co_await askYesNo(g)) {
        m.printText("All right man, its your choice", true);
        co_return mainLoop;
    }
    m.clearScreen();
    m.printText("As you enter a back room with a young,", true);
    m.printText("grimy women, you black out as something", true);
    m.printText("hard hits your head.", false);
    co_await pressSpace(g);
    m.printText("You wake.  All your money is gone.", true);
    g.s.money = 0;
    co_await pressSpace(g);
    g.s.entrySide = EntrySide::right;
    g.s.location = place(79);
    co_return Next{drawPlace};
}

Task<Next> boatman(Game& g) {
    Machine& m = g.m;
    m.printText(
        std::string("I will sail you across the lake for       ").append(std::to_string(crossingCost)).append(" cg"),
        true);
    m.printText("[y/n]", true);
    if (!co_await askYesNo(g)) {
        m.printText("Find another way then, ha ha haaaa", true);
        co_return mainLoop;
    }
    if (g.s.money < crossingCost) {
        m.printText("You don't have the money.", true);
        co_return mainLoop;
    }
    addSaturating(g.s.money, -crossingCost);
    // The fare is taken here because crossing charges nothing itself. The way back costs another
    // 19.
    co_return Next{crossing};
}

Task<Next> inn(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.clearTextWindow();
    double nights = 0;
    for (;;) {
        nights = co_await m.inputNumber("How long would like to stay [0-40] >");
        // A stay counts whole steps of half a night; a stay that is not such
        // a count, or is negative, is refused like one that is too long.
        const bool wholeSteps = nights * 2 == static_cast<double>(static_cast<long>(nights * 2));
        if (nights >= 0 && nights <= maxNights && wholeSteps) break;
        m.printText("You can't stay that long.", true);
    }
    // A stay of 0 is the way out of the question without paying.
    if (nights == 0) co_return mainLoop;
    // The count of half nights serves three ends: the price in cg, the number of sleeping rounds
    // and the health gained. 2.5 nights make 5 of each.
    const int cost = static_cast<int>(nights * 2);
    // Too little money ends the visit; it does not ask for a shorter stay.
    if (s.money < cost) {
        m.printText("You don't have the money!", true);
        co_return mainLoop;
    }
    addSaturating(s.money, -cost);
    m.clearScreen();
    m.loadPicture("moon.dat", s.scratchImage);
    m.putImage(230, 30, s.scratchImage, PutMode::copy);
    for (int i = 0; i < 200; ++i) {
        const int x = m.randomBelow(315);
        const int y = m.randomBelow(165);
        m.setPoint(x, y, 3);
    }
    for (int i = 0; i < cost; ++i) {
        m.printText("Sleeping...", true);
        co_await m.idlePause(2000);
    }
    m.printText("You have rested.", true);
    co_await pressSpace(g);
    // The sum is made in long long so it cannot overflow an int before the cap is applied. Health
    // 100 with 40 nights gives 180 and is cut to 130; a health already above 130 comes down to 130
    // too.
    s.health = static_cast<int>(std::min<long long>(static_cast<long long>(s.health) + cost, innHealthCap));
    s.playerX = 32;
    s.entrySide = EntrySide::mid;
    s.location = place(21.5);
    co_return Next{drawPlace};
}

}  // namespace rozed
