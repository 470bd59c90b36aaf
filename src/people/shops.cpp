// SPDX-License-Identifier: MIT
// The four shops: the blacksmith, the herbalist, the armoury and the
// enchanted object shop that assembles the Staff of Void.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "people/people.h"
#include "shell/shell.h"
#include "world/gameState.h"
#include "world/mainLoop.h"

namespace rozed {

namespace {

struct Ware {
    std::string_view listLine;
    int price;
    std::string_view refusal;
    std::string_view remark;
    std::size_t weaponSlot;
};
constexpr std::array<Ware, 7> blacksmithWares = {{
    {"1>Dagger          12 c.g.", 12, "You cannot afford that!", "Ahh. The perfect defense weapon.", 2},
    {"2>Flesh Hook      25 c.g.", 25, "you can't get that?!??", "A grisly weapon to say the least.", 3},
    {"3>Axe             55 c.g.", 55, "No money, no weapon.", "This 'll put 'em in their place.", 4},
    {"4>Tkachi Blade    99 c.g.", 99, "You can't possibly afford this.", "The best, I see.", 5},
    {"5>Bow             33 c.g.", 33, "Get a few more gelds first.", "Provides a fine shot.", 6},
    {"6>CrossBow       144 c.g.", 144, "You're gonna need money for this.", "A feel sorry for the thing hit by this.",
     7},
    {"7>Blunderbuss    494 c.g.", 494, "No way, you can't pay!", "Be careful with this sucker.", 8},
}};

struct Herb {
    std::string_view listLine;
    int price;
    std::string_view remark;
};
constexpr std::array<Herb, 4> herbs = {{
    {"1>Garlic", 5, "Garlic a good choice"},
    {"2>Oregano", 7, "Now you need some spaghetti"},
    {"3>Yyasben", 10, "Yyasben makes an excellent drink"},
    {"4>Torrig", 5, "Now don't take it all at once its     addictive"},
}};

struct Armour {
    std::string_view listLine;
    int price;
    std::string_view refusal;
    std::string_view remark;
    std::string_view armour;
};
constexpr std::array<Armour, 2> armours = {{
    {"1>Leather Armour  56 c.g.", 56, "Hey what are you trying to pull.", "Be careful out there.", armourLeather},
    {"2>Chain Mail     450 c.g.", 450, "ha ha haaaa. right.", "Nothing can hurt you now!", armourChainMail},
}};

constexpr int staffPrice = 650;
constexpr std::array<std::size_t, 6> staffParts = {1, 2, 3, 4, 5, 6};  // the five runes and the compass
constexpr std::size_t staffSlot = 9;

Task<Next> blacksmith(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    for (;;) {  // the shop stays open until the player answers nothing
        m.clearTextWindow();
        m.printText("", true);
        m.printText("Welcome to the", true);
        m.printText("Blacksmith's", true);
        m.printText("Shop", true);
        co_await pressSpace(g);
        for (int i = 0; i < 4; ++i) m.printText("", true);
        m.printText("We have the following for sale:", true);
        for (std::size_t i = 0; i < 4; ++i) m.printText(blacksmithWares[i].listLine, true);
        m.printText(blacksmithWares[4].listLine, false);
        co_await waitForSpace(g);
        m.printText(blacksmithWares[5].listLine, true);
        m.printText(blacksmithWares[6].listLine, true);
        std::vector<Choice> wares;
        for (const Ware& w : blacksmithWares) addChoices(w.listLine, wares);
        const Ware* ware = nullptr;
        while (!ware) {
            m.printText("", true);
            const std::string answer = co_await m.inputLine("What'll it be, sir>", WaitKind::line, wares);
            if (answer.empty()) {
                m.printText("Bye...", true);
                m.printText("", true);
                co_return mainLoop;
            }
            if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '7')
                ware = &blacksmithWares[static_cast<std::size_t>(answer[0] - '1')];
            else m.printText("Not an option!", true);
        }
        if (s.money < ware->price) {
            m.printText(ware->refusal, true);
        } else {
            addSaturating(s.money, -ware->price);
            m.printText(ware->remark, true);
            s.weaponSlots[ware->weaponSlot] = weaponTexts[ware->weaponSlot - 1];
        }
        co_await pressSpace(g);
    }
}

Task<Next> herbalist(Game& g) {
    Machine& m = g.m;
    for (;;) {
        m.printText("The Herbalist Shop", true);
        m.printText("", true);
        co_await pressSpace(g);
        m.printText("", true);
        const std::string answer =
            co_await m.inputLine("Would you like to buy some herbs? >", WaitKind::line, yesOrNoTyped());
        if (answer == "n" || answer == "no" || answer == "NO") {
            m.printText("Oh well.", true);
            co_return mainLoop;
        }
        if (answer == "y" || answer == "yes" || answer == "YES") break;
    }
    m.printText("We have the following.", true);
    std::vector<Choice> choices;
    for (const Herb& h : herbs) {
        m.printText(h.listLine, true);
        addChoices(h.listLine, choices);
    }
    m.printText("Which do you want>", false);
    const KeyValue key = co_await m.waitKey(WaitKind::menu, choices);
    for (std::size_t i = 0; i < herbs.size(); ++i) {
        if (!key.isChar(static_cast<char>('1' + i))) continue;
        m.printText(herbs[i].remark, true);
        addSaturating(g.s.money, -herbs[i].price);  // the herbalist never asks to see the purse
        m.printText("Use the Box of Mystic Sands", true);
        m.printText("Use the Book of Nhurgle", true);
        m.printText("Use your Staff of Void", true);
        m.printText("On the Mountain by mushrooms", false);
        co_return mainLoop;
    }
    co_return mainLoop;
}

Task<Next> armoury(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    for (;;) {
        m.clearTextWindow();
        m.printText("THE ARMOURY", true);
        m.printText("", true);
        co_await pressSpace(g);
        m.printText("WE HAVE THE FOLLOWING...", true);
        static constexpr std::string_view nothing = "3>NOTHING        free   ";
        m.printText(armours[0].listLine, true);
        m.printText(armours[1].listLine, true);
        m.printText(nothing, false);
        std::vector<Choice> choices;
        for (std::string_view line : {armours[0].listLine, armours[1].listLine, nothing}) addChoices(line, choices);
        const Armour* choice = nullptr;
        for (;;) {
            const KeyValue key = co_await m.readKey(WaitKind::menu, choices);
            if (key.isChar('3')) {
                for (int i = 0; i < 3; ++i) m.printText("", true);
                co_return mainLoop;
            }
            if (key.isChar('1')) choice = &armours[0];
            if (key.isChar('2')) choice = &armours[1];
            if (choice) break;
        }
        if (s.money < choice->price) {
            m.printText(choice->refusal, true);
        } else {
            addSaturating(s.money, -choice->price);
            s.armour = choice->armour;
            m.printText(choice->remark, true);
        }
        co_await pressSpace(g);
    }
}

Task<Next> enchantedObjectShop(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.printText("Mitheral Enchanted Object Shop", true);
    m.printText("you possess it we'll assemble it", true);
    m.printText("", true);
    co_await pressSpace(g);
    m.printText("You show me what you got and", true);
    m.printText("I'll tell you if I can make ", true);
    m.printText("anything out of it. Ok. [Y/N]", true);
    if (!co_await askYesNo(g)) {
        m.printText("all right, then outa my shop", true);
        co_return mainLoop;
    }
    m.printText("Checking...", true);
    co_await m.idlePause(5000);
    int held = 0;
    for (std::size_t slot : staffParts) held += s.hasObject(slot);
    if (held < static_cast<int>(staffParts.size())) {
        m.printText("Sorry, can't do anything with what you    got", true);
        co_return mainLoop;
    }
    m.printText("With what you got I can assemble", true);
    m.printText("and create a STAFF OF VOID", true);
    m.printText("which combined with other magical", true);
    m.printText("objects, would allow you to jump to ", true);
    m.printText("other dimensions.", false);
    co_await waitForSpace(g);
    m.printText("Where you'd go would depend on what", true);
    m.printText("you use with it, and where you are", true);
    m.printText("when you use it.  I can not guarentee", true);
    m.printText("it will work, but its better than having", false);
    co_await waitForSpace(g);
    m.printText("a bunch of useless runes on hand.", true);
    m.printText("By the way, it would cost you 650 cg to ", true);
    m.printText("get it assembled... Do you want it? Y/N", true);
    if (!co_await askYesNo(g)) {
        m.printText("Suit yourself.", true);
        co_return mainLoop;
    }
    if (s.money < staffPrice) {
        m.printText("You don't have the money.", true);
        co_return mainLoop;
    }
    addSaturating(s.money, -staffPrice);
    m.printText("Wait a second, while I assemble it.", true);
    co_await m.idlePause(9999);
    m.printText("There ain't it a beaut.", true);
    s.objectSlots[staffSlot] = objectTexts[staffSlot - 1];
    co_return mainLoop;
}

}  // namespace

Task<Next> shop(Game& g) {
    switch (g.s.shopKind) {
        case 1: co_return co_await blacksmith(g);
        case 2: co_return co_await herbalist(g);
        case 3: co_return co_await armoury(g);
        default: co_return co_await enchantedObjectShop(g);
    }
}

}  // namespace rozed
