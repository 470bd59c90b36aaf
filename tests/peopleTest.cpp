// SPDX-License-Identifier: MIT
// Talking, services, riddles and shops, played through the game.
#include <gtest/gtest.h>

#include <limits>

#include "play.h"
#include "world/conversation.h"

namespace rozed {
namespace {

TEST(Talk, EachSpeakerAnswersTheTopicsFromItsOwnEntries) {
    // Every speaker of the conversation source, each asked one topic in turn.
    for (std::size_t k = 0; k < speakers().size(); ++k) {
        // Locations are stored in tenths, so 375 means place 37.5. The topic moves on with the
        // speaker's index: index 9 gives 9 % 7 = 2, which is key 3 and the third entry after and
        // including firstEntry. Seven is the number of topics, as 8 quits.
        const struct {
            double where;
            char topic;
            int entry;
        } c{speakers()[k].location / 10.0, static_cast<char>('1' + k % 7),
            speakers()[k].firstEntry + static_cast<int>(k % 7)};
        auto run = standAt(c.where, 150);
        keys(*run, "t");
        EXPECT_TRUE(has(run->transcript(),
                        "1>who are you         2>about Ruzude\n3>about plague        4>about runes\n"
                        "5>about weapons       6>about objects\n7>about NetherRealm   8>quit\n"));
        // Marks the end of the transcript so far, so that the checks below look at what the answer
        // adds and not at older text.
        const std::size_t from = run->transcript().size();
        keys(*run, std::string(1, c.topic));
        // The two extra characters are the line breaks before and after the answer, so the reply
        // must be exactly this entry from its first character on.
        EXPECT_EQ(since(*run, from).substr(0, run->s().talkLines[static_cast<std::size_t>(c.entry)].size() + 2),
                  "\n" + run->s().talkLines[static_cast<std::size_t>(c.entry)] + "\n")
            << c.where << " topic " << c.topic;
        keys(*run, "9 x {left} {space}");  // ignored until the space bar, then the menu again
        EXPECT_TRUE(has(since(*run, from), "Press <SPACE BAR> to continue.1>who are you") ||
                    has(since(*run, from), "continue.\n1>who are you") || has(since(*run, from), "1>who are you"));
        // Quitting works from the menu that the space bar brought back, which shows that the
        // conversation was still going on after one answer.
        keys(*run, "8");
        EXPECT_TRUE(has(since(*run, from), "Bye...\n"));
    }
}

TEST(Talk, NobodyHereAndTheTwoSayings) {
    // Talking must be refused in these places, among them a half place and the hall of the final
    // foe, rather than fall through to some speaker's entries.
    for (double where : {19.0, 26.0, 9.5, 1.6, 64.5, 110.0}) {
        auto run = standAt(where, 150);
        keys(*run, "T");
        EXPECT_TRUE(run->screenShows("Nobody here.")) << where;
    }
    // The witch and the ghost have one fixed saying each and open no menu of topics, so a single t
    // is the whole script.
    auto witch = standAt(53, 150);
    keys(*witch, "t");
    EXPECT_TRUE(has(witch->transcript(), "The witch says: Jakt marggel nweman     es-ss  'Klleyn'\n"));
    auto ghost = standAt(54, 150);
    keys(*ghost, "t");
    // The run of spaces belongs to the saying. With the 16 characters of "The ghost says: " in
    // front, the text up to the blank after 'HE' fills 40 columns, so IS starts the next row.
    EXPECT_TRUE(has(ghost->transcript(), "The ghost says: USE THE GATE AFTER 'HE' IS      DESTROYED\n"));
    EXPECT_EQ(ghost->row(22), "IS      DESTROYED");  // the saying breaks where the row ends
}

// The drink adds 25, and the limit is tested before it is added: 49 becomes 74, while 50 stays 50.
// Health below zero is raised like the rest, from -5 to 20.
TEST(Talk, TheDrinkAt37_5HealsOnlyBelowFifty) {
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{49, 74}, Case{50, 50}, Case{10, 35}, Case{-5, 20}}) {
        auto run = standAt(37.5, 150, [&](GameState& s) { s.health = c.before; });
        keys(*run, "t 6");
        EXPECT_TRUE(run->screenShows("They give you a drink."));
        EXPECT_EQ(run->s().health, c.after) << c.before;
    }
    // The same topic with another speaker must leave health alone, so the drink belongs to the
    // place and not to the topic.
    auto elsewhere = standAt(38.5, 150, [](GameState& s) { s.health = 10; });
    keys(*elsewhere, "t 6");
    EXPECT_EQ(elsewhere->s().health, 10);
}

TEST(Services, TheHealerCuresForFifteen) {
    // Exactly the price is enough and leaves 0. The x before the y must be ignored, neither taken
    // as a refusal nor ending the question.
    auto cured = standAt(18.5, 150, [](GameState& s) { s.money = 15; });
    keys(*cured, "t x y");
    EXPECT_EQ(cured->s().money, 0);
    EXPECT_EQ(cured->s().plague, "");
    EXPECT_TRUE(has(cured->transcript(),
                    "I will cure you of the plague for 15       cg.\n[Y/N]\nAdministering...\nYou are cured...\n"));
    // One coin short: the refusal must leave the plague as it was.
    auto poor = standAt(18.5, 150, [](GameState& s) {
        s.money = 14;
        s.plague = "plague";
    });
    keys(*poor, "t Y");
    EXPECT_TRUE(poor->screenShows("Sorry, you can't afford it."));
    EXPECT_EQ(poor->s().plague, "plague");
    auto no = standAt(18.5, 150);
    keys(*no, "t n");
    EXPECT_TRUE(no->screenShows("Live well then."));
    // No purse was set here, so 12 is what the player starts with; declining costs nothing.
    EXPECT_EQ(no->s().money, 12);
}

TEST(Services, MountainGearForNinetyNine) {
    // The price is met exactly, so the purse ends at 0, and the gear lands in slot 13, the number
    // that opens the climb in the Use command.
    auto sold = standAt(8.5, 150, [](GameState& s) { s.money = 99; });
    keys(*sold, "t y");
    EXPECT_TRUE(sold->screenShows("SOLD..."));
    EXPECT_EQ(sold->s().objectSlots[13], "13>Mountain Gear   ");
    EXPECT_EQ(sold->s().money, 0);
    // With 98 the answer is yes but the sale fails, and the slot has to stay empty.
    auto poor = standAt(8.5, 150, [](GameState& s) { s.money = 98; });
    keys(*poor, "t y");
    EXPECT_TRUE(poor->screenShows("You can't afford it"));
    EXPECT_FALSE(poor->s().hasObject(13));
    auto no = standAt(8.5, 150);
    keys(*no, "t N");
    EXPECT_TRUE(no->screenShows("No Sale."));
}

TEST(Services, ThePubTakesEverythingAndLeavesThePlayerOutside) {
    // The purse is set to 0 rather than reduced, so a player in debt comes out of it better off:
    // -20 becomes 0.
    auto robbed = standAt(49.5, 150, [](GameState& s) { s.money = -20; });
    keys(*robbed, "t y {space}");
    EXPECT_TRUE(has(robbed->transcript(),
                    "As you enter a back room with a young,\ngrimy women, you black out as something\n"
                    "hard hits your head.Press <SPACE BAR> to continue."));
    // The first space bar went to the message; the second one puts the player outside, at place
    // 79. The purse and the place are checked after both.
    keys(*robbed, "{space}");
    EXPECT_EQ(robbed->s().money, 0);
    EXPECT_EQ(robbed->s().location, place(79));
    EXPECT_EQ(robbed->s().playerX, 290);
    auto no = standAt(49.5, 150);
    keys(*no, "t n");
    EXPECT_TRUE(no->screenShows("All right man, its your choice"));
}

TEST(Services, TheBoatmanSailsOutAndBackForNineteen) {
    // One fare each way: 40 - 19 = 21 on the far shore, then 21 - 19 = 2 at home. boatSide is
    // "across" while the player is over the lake and empty again afterwards, so it has to change
    // along with the location.
    auto run = standAt(30.5, 150, [](GameState& s) { s.money = 40; });
    keys(*run, "t y");
    EXPECT_EQ(run->s().location, place(62));
    EXPECT_EQ(run->s().playerX, 53);
    EXPECT_EQ(run->s().boatSide, "across");
    EXPECT_EQ(run->s().money, 21);
    keys(*run, "t y");
    EXPECT_EQ(run->s().location, place(60));
    EXPECT_EQ(run->s().playerX, 254);
    EXPECT_EQ(run->s().boatSide, "");
    EXPECT_EQ(run->s().money, 2);
    // Nothing is checked after this walk; the steps just have to be handled without trouble from
    // where the boat landed.
    keys(*run, "{left*40}");  // back at the house by the lake
    // The lack of money is tried on the far shore and the refusal on the near one, so both ends of
    // the crossing ask and answer.
    auto poor = standAt(62, 150, [](GameState& s) { s.money = 18; });
    keys(*poor, "t y");
    EXPECT_TRUE(poor->screenShows("You don't have the money."));
    auto no = standAt(30.5, 150);
    keys(*no, "t n");
    EXPECT_TRUE(no->screenShows("Find another way then, ha ha haaaa"));
}

TEST(Services, TheInnRestsTwoGeldsANightUpToItsCap) {
    // Forty nights at 2 each take exactly the 80 in the purse. Health starts at 99 and must stop
    // at 130 however long the stay is.
    auto long40 = standAt(21.5, 150, [](GameState& s) {
        s.money = 80;
        s.health = 99;
    });
    keys(*long40, "t 40 {enter} {space}");
    EXPECT_EQ(long40->s().money, 0);
    EXPECT_EQ(long40->s().health, 130);
    std::size_t sleeps = 0;
    // Stepping at forward by one after each match keeps find from returning the same place again.
    // Forty nights print the word twice each, hence 80.
    for (std::size_t at = 0; (at = long40->transcript().find("Sleeping...", at)) != std::string::npos; ++at) ++sleeps;
    EXPECT_EQ(sleeps, 80u);
    EXPECT_EQ(long40->s().location, place(21.5));
    EXPECT_EQ(long40->s().playerX, 32);
    struct Refusal {
        const char* answer;
    };
    // Above the range, below it, not payable in whole coins, and far too large. 1.25 nights would
    // cost 2.5, whereas 1.5 nights cost 3 and are accepted further down.
    for (const char* answer : {"41", "-1", "1.25", "99999"}) {
        auto run = standAt(21.5, 150, [](GameState& s) { s.money = 50; });
        keys(*run, std::string("t ") + answer + " {enter}");
        EXPECT_TRUE(has(run->transcript(), "You can't stay that long.\nHow long would like to stay [0-40] >"))
            << answer;
        EXPECT_EQ(run->s().money, 50) << answer;
        // After a refusal the question is asked again, so the session is still waiting for a
        // number. Zero is a valid answer and costs nothing.
        keys(*run, "0 {enter}");
        EXPECT_EQ(run->s().money, 50);
    }
    auto poor = standAt(21.5, 150, [](GameState& s) { s.money = 1; });
    keys(*poor, "t 1 {enter}");
    EXPECT_TRUE(poor->screenShows("You don't have the money!"));
    // The cap also lowers health that was above it: 140 comes down to 130. One and a half nights
    // cost 3, so 10 leaves 7.
    auto over = standAt(21.5, 150, [](GameState& s) {
        s.money = 10;
        s.health = 140;
    });
    keys(*over, "t 1.5 {enter} {space}");
    EXPECT_EQ(over->s().health, 130);
    EXPECT_EQ(over->s().money, 7);
}

TEST(Riddles, OnlyTheListedFormsOfEachPriestsOwnAnswer) {
    struct Case {
        double where;
        const char* answer;
        // The rune's object slot, 1 to 5.
        std::size_t slot;  // 0: wrong
        const char* reply;
    };
    // The spelling has to be one of a few accepted forms: all capitals pass for the first priest,
    // a capital in the middle does not. "Lozor" is tried on a priest whose answer it is not. The
    // priest at 54.5 has his own words for a wrong answer, so those rows expect a different reply.
    const Case cases[] = {
        {2.5, "Salmaria", 1, "\nYou recieve the Rune of Oblivion.\n"},
        {2.5, "SALMARIA", 1, "You recieve the Rune of Oblivion."},
        {2.5, "SalMaria", 0, "\nThat is the wrong response.\n\n"},
        {2.5, "Lozor", 0, "That is the wrong response."},
        {13.5, "LOZOR", 2, "\nThe priest gives you the Rune of Winter.\n"},
        {13.5, "lozor", 2, "Rune of Winter."},
        {13.5, "LoZor", 0, "That is the wrong response."},
        {29.5, "Elam Dirge", 3, "You are granted the Rune of 9 Hells."},
        {29.5, "", 0, "\nThat is the wrong response.\n\n"},
        {53.5, "yelt bram tobor", 4, "You acheive the Rune of Pain."},
        {53.5, "Yelt bram tobor", 0, "That is the wrong response."},
        {54.5, "Klleyn", 5, "Iouu Fjom Torge  Rune of the Abyss."},
        {54.5, "", 0, "YHTas Sid Myoon Eron--spe.\n\n"},
        {54.5, "Salmaria", 0, "YHTas Sid Myoon Eron--spe."},
    };
    for (const Case& c : cases) {
        auto run = standAt(c.where, 150);
        keys(*run, "t");
        EXPECT_TRUE(has(run->transcript(), "The Priest asks:\n\n"));
        // The quotes keep an answer with spaces together as typed text, since a script splits its
        // keys at spaces. An empty answer is sent as the enter key alone.
        keys(*run, std::string(c.answer[0] ? "\"" + std::string(c.answer) + "\" " : "") + "{enter}");
        EXPECT_TRUE(has(run->transcript(), c.reply)) << c.where << " " << c.answer;
        // Looks at all five runes, not just the expected one, so a rune given in addition would
        // fail. Slot 0 equals no k, which makes a wrong answer require that none is held.
        for (std::size_t k = 1; k <= 5; ++k)
            EXPECT_EQ(run->s().hasObject(k), k == c.slot) << c.where << " " << c.answer;
    }
    // An empty answer to this priest is passed over without the wrong-answer text, unlike the
    // empty answers at 29.5 and 54.5 above.
    auto silent = standAt(2.5, 150);
    keys(*silent, "t {enter}");
    EXPECT_TRUE(has(silent->transcript(), "Who is the god of the seas>\n"));
    EXPECT_FALSE(has(silent->transcript(), "wrong"));
}

TEST(Shops, TheBlacksmithSellsAtExactlyThePriceAndRefusesOneBelow) {
    struct Case {
        char key;
        int money;
        std::size_t slot;
        const char* words;
    };
    // Each purse is either the exact price or one below it. Key n sells weapon slot n + 1, because
    // slot 1 belongs to the hands: key 4 fills slot 5. A slot of 0 marks a refusal, and the words
    // of a refusal differ from weapon to weapon.
    for (const Case c :
         {Case{'1', 12, 2, "Ahh. The perfect defense weapon."}, Case{'1', 11, 0, "You cannot afford that!"},
          Case{'4', 99, 5, "The best, I see."}, Case{'7', 494, 8, "Be careful with this sucker."},
          Case{'7', 493, 0, "No way, you can't pay!"}, Case{'6', 144, 7, "A feel sorry for the thing hit by this."}}) {
        auto run = standAt(14.5, 150, [&](GameState& s) { s.money = c.money; });
        keys(*run, "t {space} {space}");
        EXPECT_TRUE(has(run->transcript(), "5>Bow             33 c.g.6>CrossBow       144 c.g.\n"));
        keys(*run, std::string(1, c.key) + " {enter}");
        EXPECT_TRUE(run->screenShows(c.words)) << c.key << " " << c.money;
        // A sale at the exact price empties the purse, and a refusal leaves it untouched.
        EXPECT_EQ(run->s().money, c.slot ? 0 : c.money);
        // Slot 1 is left out of the check because the player has hands from the start.
        for (std::size_t k = 2; k <= 8; ++k) EXPECT_EQ(run->s().hasWeapon(k), k == c.slot);
        keys(*run, "{space}");  // and the shop begins again
        EXPECT_TRUE(run->screenShows("Welcome to the"));
    }
    // A number past the list and a letter are both refused and the question comes again; an empty
    // answer is the way out of the shop.
    auto other = standAt(14.5, 150);
    keys(*other, "t {space} {space} 8 {enter} x {enter}");
    EXPECT_TRUE(has(other->transcript(), "Not an option!\n\nWhat'll it be, sir>x\nNot an option!\n"));
    keys(*other, "{enter}");
    EXPECT_TRUE(has(other->transcript(), "Bye...\n\n"));
}

TEST(Shops, TheHerbalistNeverLooksAtThePurse) {
    // The hint costs 10 and is sold whatever the purse holds, so 3 becomes -7. The first Y brings
    // the shop's heading back, and a full yes is accepted as well.
    auto run = standAt(15.5, 150, [](GameState& s) { s.money = 3; });
    keys(*run, "t {space} Y {enter}");
    EXPECT_TRUE(has(run->transcript(), "Would you like to buy some herbs? >Y\nThe Herbalist Shop\n"));
    keys(*run, "{space} yes {enter} 3");
    EXPECT_EQ(run->s().money, -7);
    EXPECT_TRUE(has(run->transcript(),
                    "Yyasben makes an excellent drink\nUse the Box of Mystic Sands\nUse the Book of Nhurgle\n"
                    "Use your Staff of Void\nOn the Mountain by mushrooms"));
    // Deep in debt, the price stops at the least money the purse can hold.
    auto debtor = standAt(15.5, 150, [](GameState& s) { s.money = std::numeric_limits<int>::min() + 3; });
    // Taking 10 from a purse 3 above the smallest int would overflow, which is undefined for a
    // signed number. The purse has to stop at the smallest value instead.
    keys(*debtor, "t {space} Y {enter} {space} yes {enter} 3");
    EXPECT_EQ(debtor->s().money, std::numeric_limits<int>::min());
    auto five = standAt(15.5, 150);
    // Choice 5 buys nothing: no hint is printed and the starting 12 stay in the purse.
    keys(*five, "t {space} y {enter} 5");
    EXPECT_FALSE(has(five->transcript(), "Use the Box"));
    EXPECT_EQ(five->s().money, 12);
    auto no = standAt(15.5, 150);
    keys(*no, "t {space} NO {enter}");
    EXPECT_TRUE(no->screenShows("Oh well."));
}

TEST(Shops, TheArmouryUntilNothingIsChosen) {
    auto run = standAt(42.5, 150, [](GameState& s) { s.money = 60; });
    // Chain mail costs 450, far more than the 60 in the purse. The laugh takes no money and the
    // shop goes on, as the next purchase shows.
    keys(*run, "t {space} 2 {space}");
    EXPECT_TRUE(has(run->transcript(), "ha ha haaaa. right."));
    keys(*run, "{space} 1 {space}");
    EXPECT_EQ(run->s().armour, "leather armour");
    // 60 less the 56 for leather armour, so the failed try before it was free.
    EXPECT_EQ(run->s().money, 4);
    keys(*run, "{space} 3");
    EXPECT_TRUE(has(run->transcript(), "3>NOTHING        free   \n\n\n"));
}

TEST(Shops, TheStaffOfVoidNeedsTheFiveRunesAndTheCompass) {
    // Builds a setup that gives the five runes, and the compass in slot 6 if asked. The inner
    // lambda copies money and compass because they are gone once the outer call returns, before
    // the setup runs.
    auto allSix = [](int money, bool compass) {
        return [=](GameState& s) {
            s.money = money;
            for (std::size_t k = 1; k <= 6; ++k)
                if (k < 6 || compass) s.objectSlots[k] = objectTexts[k - 1];
        };
    };
    // The purse of 700 would cover the price, so the missing compass is what stops the sale.
    auto noCompass = standAt(43.5, 150, allSix(700, false));
    keys(*noCompass, "t {space} y");
    EXPECT_TRUE(has(noCompass->transcript(), "Checking...\nSorry, can't do anything with what you    got\n"));
    // With all six parts the price is named and asked about; 649 is one short of it, and no staff
    // may be handed over.
    auto poor = standAt(43.5, 150, allSix(649, true));
    keys(*poor, "t {space} y {space} {space} y");
    EXPECT_TRUE(has(poor->transcript(), "other dimensions.Where you'd go would depend on what") ||
                has(poor->transcript(), "other dimensions."));
    EXPECT_TRUE(poor->screenShows("You don't have the money."));
    EXPECT_FALSE(poor->s().hasObject(9));
    auto bought = standAt(43.5, 150, allSix(650, true));
    keys(*bought, "t {space} Y {space} {space} Y");
    EXPECT_TRUE(bought->screenShows("There ain't it a beaut."));
    EXPECT_EQ(bought->s().objectSlots[9], "9>Staff of Void    ");
    EXPECT_EQ(bought->s().money, 0);
    // The runes and the compass are needed but not taken: all six are still held after the sale.
    for (std::size_t k = 1; k <= 6; ++k) EXPECT_TRUE(bought->s().hasObject(k));
    auto no = standAt(43.5, 150);
    keys(*no, "t {space} n");
    EXPECT_TRUE(no->screenShows("all right, then outa my shop"));
}

}  // namespace
}  // namespace rozed

namespace rozed {
namespace {

// Every price the shops and services print, made from the one number the
// trade takes: the text stays as the players know it.
TEST(Prices, EveryPriceLineReadsAsEver) {
    // Each script goes as far as the price being shown and stops there, so nothing is bought and
    // no purse needs filling.
    struct Case {
        double where;
        std::string script;
        std::vector<std::string> lines;
    };
    // The maker of the staff names his price after he has found the parts, so his case needs the
    // runes and the compass in their slots.
    const auto allParts = [](GameState& s) {
        for (std::size_t k = 1; k <= 6; ++k) s.objectSlots[k] = objectTexts[k - 1];
    };
    const Case cases[] = {
        {14.5,
         "t {space} {space}",
         {"1>Dagger          12 c.g.", "2>Flesh Hook      25 c.g.", "3>Axe             55 c.g.",
          "4>Tkachi Blade    99 c.g.", "5>Bow             33 c.g.", "6>CrossBow       144 c.g.",
          "7>Blunderbuss    494 c.g."}},
        {42.5, "t {space}", {"1>Leather Armour  56 c.g.", "2>Chain Mail     450 c.g.", "3>NOTHING        free   "}},
        {18.5, "t", {"I will cure you of the plague for 15       cg."}},
        {8.5, "t", {"I will sell this mountain gear for      99 cg."}},
        {30.5, "t", {"I will sail you across the lake for       19 cg"}},
        {43.5, "t {space} y {space} {space}", {"By the way, it would cost you 650 cg to "}},
    };
    for (const Case& c : cases) {
        // A lambda and nullptr share no type, so the lambda is wrapped for the conditional to
        // compile; the other cases get an empty function and thus no setup. Comparing with 43.5 is
        // exact, since both sides come from the same literal.
        auto run = standAt(c.where, 150, c.where == 43.5 ? std::function<void(GameState&)>(allParts) : nullptr);
        keys(*run, c.script);
        // The padding inside each line is part of the check, so a price with more or fewer digits
        // has to keep its column.
        for (const std::string& line : c.lines) EXPECT_TRUE(has(run->transcript(), line)) << c.where << ": " << line;
    }
}

}  // namespace
}  // namespace rozed
