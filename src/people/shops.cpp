// SPDX-License-Identifier: MIT
// The four shops: the blacksmith, the herbalist, the armoury and the
// enchanted object shop that assembles the Staff of Void.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/mainLoop.h"
#include "people/people.h"
#include "shell/shell.h"
#include "world/gameState.h"

namespace rozed {

namespace {

// A ware's line in a shop's list: its number, its name, and its price
// ending at the name's 18th column, then " c.g.": "3>Axe             55 c.g.".
// The price is written once, in the ware's row, and the line made from it.
std::string priceLine(std::size_t number, std::string_view name, int price) {
    constexpr std::size_t namePriceWidth = 18;
    const std::string figure = std::to_string(price);
    // Name and figure share the 18 columns and the blanks between them fill the rest: "Leather
    // Armour" and "56" use 16, which leaves 2. When they need 18 or more, one blank is still put
    // in and the price moves right; testing first keeps the unsigned subtraction from wrapping.
    const std::size_t used = name.size() + figure.size();
    std::string line = std::to_string(number);
    line.append(">").append(name).append(used < namePriceWidth ? namePriceWidth - used : 1, ' ');
    return line.append(figure).append(" c.g.");
}

// One row holds what the blacksmith needs for a sale: the parts of the list line, the answer to a
// short purse, the words after a purchase and the slot to fill.
struct Ware {
    std::string_view name;
    int price;
    std::string_view refusal;
    std::string_view remark;
    // Counts from 1 and is one more than the number on the list: the Dagger is ware 1 and goes to
    // slot 2.
    std::size_t weaponSlot;
};
// The order of the rows gives the numbers the player types. blacksmith prints them as four, one
// and two lines and accepts 1 to 7, so a ware added here needs changes there too.
constexpr std::array<Ware, 7> blacksmithWares = {{
    {"Dagger", 12, "You cannot afford that!", "Ahh. The perfect defense weapon.", 2},
    {"Flesh Hook", 25, "you can't get that?!??", "A grisly weapon to say the least.", 3},
    {"Axe", 55, "No money, no weapon.", "This 'll put 'em in their place.", 4},
    {"Tkachi Blade", 99, "You can't possibly afford this.", "The best, I see.", 5},
    {"Bow", 33, "Get a few more gelds first.", "Provides a fine shot.", 6},
    {"CrossBow", 144, "You're gonna need money for this.", "A feel sorry for the thing hit by this.", 7},
    {"Blunderbuss", 494, "No way, you can't pay!", "Be careful with this sucker.", 8},
}};

struct Herb {
    // Carries its own number, which must match the row's position because herbalist derives the
    // key from that position.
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
    std::string_view name;
    int price;
    std::string_view refusal;
    std::string_view remark;
    // The text stored as the worn armour, which inventoryCommand prints.
    std::string_view armour;
};
// armoury ties keys 1 and 2 to these rows by hand, and key 3 to leaving.
constexpr std::array<Armour, 2> armours = {{
    {"Leather Armour", 56, "Hey what are you trying to pull.", "Be careful out there.", armourLeather},
    {"Chain Mail", 450, "ha ha haaaa. right.", "Nothing can hurt you now!", armourChainMail},
}};

constexpr int staffPrice = 650;
constexpr std::array<std::size_t, 6> staffParts = {1, 2, 3, 4, 5, 6};  // the five runes and the compass
// The slot useCommand passes to ritualStep as the staff.
constexpr std::size_t staffSlot = 9;

// Each round of the outer loop greets, lists the wares and handles one choice, whether it ends in
// a sale or a refusal. An empty answer is the only way out.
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
        // The finished lines serve both for the printed list and for the choices given to
        // inputLine, so the two cannot differ.
        std::array<std::string, blacksmithWares.size()> lines;
        std::vector<Choice> wares;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i] = priceLine(i + 1, blacksmithWares[i].name, blacksmithWares[i].price);
            addChoices(lines[i], wares);
        }
        for (std::size_t i = 0; i < 4; ++i) m.printText(lines[i], true);
        // Left without a line end because the wait for space follows on it; the last two wares
        // come after that.
        m.printText(lines[4], false);
        co_await waitForSpace(g);
        m.printText(lines[5], true);
        m.printText(lines[6], true);
        // Stays null until a valid number is typed, and so keeps the inner loop asking without
        // printing the list again.
        const Ware* ware = nullptr;
        while (!ware) {
            m.printText("", true);
            const std::string answer = co_await m.inputLine("What'll it be, sir>", WaitKind::line, wares);
            if (answer.empty()) {
                m.printText("Bye...", true);
                m.printText("", true);
                co_return mainLoop;
            }
            // The length is tested first, so "12" is refused and not read as ware 1. The digit
            // less '1' gives the row: '3' reads row 2, the Axe.
            if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '7')
                ware = &blacksmithWares[static_cast<std::size_t>(answer[0] - '1')];
            else m.printText("Not an option!", true);
        }
        // A purse that holds exactly the price can buy. After a refusal the shop goes on with a
        // new round.
        if (s.money < ware->price) {
            m.printText(ware->refusal, true);
        } else {
            addSaturating(s.money, -ware->price);
            m.printText(ware->remark, true);
            // Slots count from 1 and weaponTexts from 0, so the Axe fills slot 4 from
            // weaponTexts[3]. A weapon already held is paid for again and its text rewritten.
            s.weaponSlots[ware->weaponSlot] = weaponTexts[ware->weaponSlot - 1];
        }
        // Without this wait the next round would clear the window before the remark could be read.
        co_await pressSpace(g);
    }
}

// Repeats the greeting until one of the listed spellings is typed; "Yes" or an empty line starts
// it over. Unlike the blacksmith, it makes one sale and then returns to mainLoop.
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
    // One key decides here: 1 to 4 buys, and any other key leaves the shop with nothing charged.
    const KeyValue key = co_await m.waitKey(WaitKind::menu, choices);
    for (std::size_t i = 0; i < herbs.size(); ++i) {
        // The key is worked out from the row: i = 2 expects '3', the Yyasben.
        if (!key.isChar(static_cast<char>('1' + i))) continue;
        m.printText(herbs[i].remark, true);
        addSaturating(g.s.money, -herbs[i].price);  // the herbalist never asks to see the purse
        // No herb is stored in the game state; what the money buys is this hint. It names the
        // three things ritualStep waits for, the box in slot 8, the book in slot 7 and the staff
        // in slot 9, and the mountain where they work.
        m.printText("Use the Box of Mystic Sands", true);
        m.printText("Use the Book of Nhurgle", true);
        m.printText("Use your Staff of Void", true);
        m.printText("On the Mountain by mushrooms", false);
        co_return mainLoop;
    }
    co_return mainLoop;
}

// Shows the two suits and a way out, then comes back to the list after a sale or a refusal. Key 3
// is the only way to leave.
Task<Next> armoury(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    for (;;) {
        m.clearTextWindow();
        m.printText("THE ARMOURY", true);
        m.printText("", true);
        co_await pressSpace(g);
        m.printText("WE HAVE THE FOLLOWING...", true);
        // Written out in full because priceLine ends its lines with a number and " c.g.", and this
        // one has no price.
        static constexpr std::string_view nothing = "3>NOTHING        free   ";
        const std::string first = priceLine(1, armours[0].name, armours[0].price);
        const std::string second = priceLine(2, armours[1].name, armours[1].price);
        m.printText(first, true);
        m.printText(second, true);
        m.printText(nothing, false);
        std::vector<Choice> choices;
        for (std::string_view line : {std::string_view(first), std::string_view(second), nothing})
            addChoices(line, choices);
        // Starts at null in each round, so an earlier choice is not sold again.
        const Armour* choice = nullptr;
        // Keys other than 1, 2 and 3 are passed over without a message, and the list stays as it
        // is.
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
            // Only one armour is worn at a time, so this replaces the old one, even chain mail by
            // leather, and nothing is paid back for it.
            s.armour = choice->armour;
            m.printText(choice->remark, true);
        }
        co_await pressSpace(g);
    }
}

// Makes the staff in stages: the player agrees to be checked, must hold the six parts, hears the
// offer, accepts it and must then have the money. Leaving at any stage before the payment changes
// nothing in the game state.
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
    // A held part adds 1 and a missing one 0, so only a count of 6 passes the test below; five
    // runes without the compass are turned away.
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
    m.printText(std::string("By the way, it would cost you ").append(std::to_string(staffPrice)).append(" cg to "),
                true);
    m.printText("get it assembled... Do you want it? Y/N", true);
    if (!co_await askYesNo(g)) {
        m.printText("Suit yourself.", true);
        co_return mainLoop;
    }
    // The purse is looked at only after the player has said yes, so the price is heard even by one
    // who cannot pay it.
    if (s.money < staffPrice) {
        m.printText("You don't have the money.", true);
        co_return mainLoop;
    }
    addSaturating(s.money, -staffPrice);
    m.printText("Wait a second, while I assemble it.", true);
    co_await m.idlePause(9999);
    m.printText("There ain't it a beaut.", true);
    // Fills slot 9 from objectTexts[8]. The runes and the compass are counted but not taken, so
    // they stay in their slots.
    s.objectSlots[staffSlot] = objectTexts[staffSlot - 1];
    co_return mainLoop;
}

}  // namespace

Task<Next> shop(Game& g) {
    switch (g.s.shopKind) {
        case 1: co_return co_await blacksmith(g);
        case 2: co_return co_await herbalist(g);
        case 3: co_return co_await armoury(g);
        // Any shopKind other than 1, 2 or 3 opens the enchanted object shop, so a new kind needs
        // its own case above.
        default: co_return co_await enchantedObjectShop(g);
    }
}

}  // namespace rozed
