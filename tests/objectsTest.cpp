// SPDX-License-Identifier: MIT
// Searching, the inventory, using objects, the mountain, the boat, and the endgame.
#include <gtest/gtest.h>

#include <fstream>

#include "play.h"
#include "scenario.h"

namespace rozed {
namespace {

// Slots count from 1 and objectTexts from 0, so slot 10 receives objectTexts[9]. A slot number of
// 0 would index before the start of the texts.
void give(GameState& s, std::initializer_list<std::size_t> slots) {
    for (std::size_t k : slots) s.objectSlots[k] = objectTexts[k - 1];
}

TEST(Search, EachHidingPlaceAndItsOpenBounds) {
    struct Case {
        double where;
        int x;
        const char* message;  // null: nothing
    };
    // The compass rows pin both ends of a span: 155 and 179 find nothing, while 156 and 178 do.
    // The hook's place is tried at two positions, since being in the right room is not enough.
    const Case cases[] = {
        {1.7, 155, nullptr},
        {1.7, 156, "You find a strange compass"},
        {1.7, 178, "You find a strange compass"},
        {1.7, 179, nullptr},
        {9.5, 201, "You get your dagger"},
        {18.6, 83, "You find an odd box"},
        {20.7, 100, "You find a key"},
        {27.5, 150, "You get a dead man's shroud"},
        {30.6, 80, "You find leather armour."},
        {31.6, 52, "You find an evil book"},
        {41.6, 95, "You find a glowing orb"},
        {8.6, 100, "You find a hook."},
        {8.6, 120, nullptr},
        {19, 150, nullptr},
    };
    for (const Case& c : cases) {
        auto run = standAt(c.where, c.x, [](GameState& s) { s.armour = armourChainMail; });
        keys(*run, "s");
        const std::string& t = run->transcript();
        // A find is printed on the line right after "Searching...", while a failed search leaves a
        // blank line first, so the two checks cannot stand in for each other.
        if (c.message) EXPECT_TRUE(has(t, std::string("Searching...\n") + c.message + "\n")) << c.where << " " << c.x;
        else EXPECT_TRUE(has(t, "Searching...\n\nYou find nothing.\n")) << c.where << " " << c.x;
    }
    auto key = standAt(20.7, 100);
    // Searches twice at the same spot; the slot must still hold the plain key text after the
    // second search.
    keys(*key, "s s");
    EXPECT_EQ(key->s().objectSlots[10], "10>Shadow Key       ");
    // The leather armour replaces what is worn, even chain mail. The capital S shows that the
    // command works in either case.
    auto armour = standAt(30.6, 80, [](GameState& s) { s.armour = armourChainMail; });
    keys(*armour, "S");
    EXPECT_EQ(armour->s().armour, "leather armour");
    // The dagger goes into the weapon slots, not among the objects.
    auto dagger = standAt(9.5, 201);
    keys(*dagger, "s");
    EXPECT_EQ(dagger->s().weaponSlots[2], "2>Dagger        ");
}

TEST(Inventory, AFreshGameShowsBlankSlotsAndItsClothing) {
    auto run = standAt(19, 150);
    keys(*run, "i");
    // One printed line of the list holds two slots, a left column of 19 characters and a right one
    // of 20, with a space between. Empty slots are printed as blanks at full width, so the line is
    // 40 characters long.
    const std::string blankPair = std::string(19, ' ') + " " + std::string(20, ' ');
    EXPECT_TRUE(has(run->transcript(), "OBJECTS\n-------\n" + blankPair + "\n" + blankPair + "\n" + blankPair));
    EXPECT_FALSE(has(run->transcript(), "You are wearing"));
    // The x must not count as a key press that moves on. The clothing appears after the second
    // space bar, so it is still absent here after the first.
    keys(*run, "x {space}");
    EXPECT_FALSE(has(run->transcript(), "You are wearing"));
    keys(*run, "{space}");
    EXPECT_TRUE(has(run->transcript(), "You are wearing Clothing\n"));
}

TEST(Use, EveryRowWithAndWithoutItsCondition) {
    struct Case {
        double where;
        int x;
        // The numbers behind each list live as long as the cases array, because the lists are
        // filled by braces in its own declaration. A list copied out of it would not keep them
        // alive.
        std::initializer_list<std::size_t> held;
        const char* answer;
        const char* printed;
    };
    // The answer is compared as written, so "07" is refused though object 7 is held. A number
    // whose slot is empty is refused the same way. The rows for 10, 13 and 14 stand away from
    // where these objects work, the last by a single pixel: x = 20 here, 21 in the orb's own test.
    const Case cases[] = {
        {19, 150, {1}, "1", "You feel a naseous.\nBut nothing happens.\n"},
        {19, 150, {2}, "2", "You feel a chill.\nBut nothing happens.\n"},
        {19, 150, {3}, "3", "Heat crawls on your flesh.\nBut nothing happens.\n"},
        {19, 150, {4}, "4", "Ouchhh...\nNothing happens.\n"},
        {19, 150, {5}, "5", "You feel empty.\nBut nothing happens.\n"},
        {19, 150, {6}, "6", "The compass spins...\nAnd nothing happens...\n"},
        {19, 150, {}, "6", "\nNo object selected.\n\n"},
        {19, 150, {7}, "07", "\nNo object selected.\n\n"},
        {19, 150, {7}, "7", "Object to use>7\nNothing happens.\n"},
        {19, 150, {8}, "8", "You sneeze...\n"},
        {19, 150, {9}, "9", "The staff does nothing.\n"},
        {115, 319, {10}, "10", "Object to use>10\nNothing happens.\n"},
        {19, 150, {11}, "11", "You are wearing the shroud.\n"},
        {19, 150, {12}, "12", "It blazes before you.\nBut nothing happens.\n"},
        {22, 60, {13}, "13", "Object to use>13\nNothing happens.\n"},
        {103, 20, {14}, "14", "Object to use>14\nNothing happens.\n"},
        {19, 150, {14}, "15", "\nNo object selected.\n\n"},
    };
    for (const Case& c : cases) {
        auto run = standAt(c.where, c.x, [&](GameState& s) { give(s, c.held); });
        keys(*run, std::string("u {space} ") + c.answer + " {enter}");
        EXPECT_TRUE(has(run->transcript(), c.printed)) << c.answer << " at " << c.where;
    }
    // An empty answer leaves the prompt without using anything. The c that follows must then be
    // read as a main loop command, and its reply proves that it was.
    auto cancelled = standAt(19, 150);
    keys(*cancelled, "u {space} {enter} c");
    EXPECT_TRUE(cancelled->screenShows("No stairs here."));  // back in the main loop
}

TEST(Use, TheShadowKeyOpensTheWayUnderTheCastle) {
    auto run = standAt(115, 287, [](GameState& s) { give(s, {10}); });
    keys(*run, "u {space} 10 {enter}");
    // The key takes effect at once: the player is moved to 55.5 and placed at x = 160, with no
    // further key needed.
    EXPECT_EQ(run->s().location, place(55.5));
    EXPECT_EQ(run->s().playerX, 160);
    // Off the walking lattice in room 10: right steps reach 295 and lead on.
    keys(*run, "{right*45}");
    EXPECT_EQ(run->s().playerX, 295);
    keys(*run, "x");
    EXPECT_EQ(run->s().location, place(56.5));
}

TEST(Use, TheOrbFliesAtTheEmptyDesertPlaceAndGrabsTheShaftOfLight) {
    auto run = standAt(103, 21, [](GameState& s) { give(s, {14}); });
    keys(*run, "u {space} 14 {enter}");
    // The shaft is already in slot 12 before the space bar is pressed, so the object is granted
    // during the flight and not on the return to the place.
    EXPECT_EQ(run->s().objectSlots[12], "12>Shaft of Light  ");
    EXPECT_TRUE(has(run->transcript(), "\n\n\n\nYou grab a shaft of light!\n"));
    keys(*run, "{space}");
    // The player comes back to the same place but at x = 71, not at the 21 where the orb was used,
    // and the screen background must be 0 again.
    EXPECT_EQ(run->s().location, place(103));
    EXPECT_EQ(run->s().playerX, 71);
    EXPECT_EQ(run->machine().screen().background, 0);
}

TEST(Mountain, TheClimbOnlyFromItsFootAndTheRitualOverSeveralVisits) {
    // The same place as the climb below but at x = 131 instead of 80: holding the gear is not
    // enough, the player has to stand at the foot.
    auto outside = standAt(23, 131, [](GameState& s) { give(s, {13}); });
    keys(*outside, "u {space} 13 {enter}");
    EXPECT_EQ(outside->s().mountainFlag, 0);
    EXPECT_FALSE(has(outside->transcript(), "Top of"));

    auto run = standAt(23, 80, [](GameState& s) { give(s, {7, 8, 9, 13}); });
    keys(*run, "u {space} 13 {enter}");
    EXPECT_TRUE(has(run->transcript(), "You are at the Top of\nThe Mountain.\n"));
    EXPECT_EQ(run->s().mountainFlag, 1);
    // The book is used twice in a row and then the staff, with the sand left out, so the ritual
    // must stay unfinished. The location remains 23 at the top; mountainFlag alone tells the top
    // from the foot.
    keys(*run, "u {space} 7 {enter} u {space} 7 {enter} u {space} 9 {enter}");
    EXPECT_TRUE(has(run->transcript(), "You recite the chants from the book.\n"));
    EXPECT_TRUE(has(run->transcript(), "The staff glows.\n"));
    EXPECT_EQ(run->s().location, place(23));
    // A left step does not leave the top; a right step in phase 1 does.
    keys(*run, "{left}");
    EXPECT_EQ(run->s().mountainFlag, 1);
    keys(*run, "{right*3} {right}");
    EXPECT_EQ(run->s().mountainFlag, 0);
    EXPECT_TRUE(run->screenShows("You climbed from the mountain."));
    // Away from the top the sand has its ordinary effect and is not used up, since the next climb
    // uses it again.
    keys(*run, "u {space} 8 {enter}");
    EXPECT_TRUE(run->screenShows("You sneeze..."));
    // Back up again: the sand completes the ritual and the gate opens.
    keys(*run, "u {space} 13 {enter} u {space} 8 {enter}");
    // The book and the staff were used on the first visit, and mountainFlag went back to 0 in
    // between. The sand alone finishes the ritual now, so its progress has to outlast a descent.
    EXPECT_TRUE(has(run->transcript(), "The sands spill around you...\n--- THE GATE IS OPEN ---\n"));
    EXPECT_EQ(run->s().location, place(110));
    EXPECT_EQ(run->s().playerX, 66);
    EXPECT_EQ(run->s().placeKind, 0);
    EXPECT_EQ(run->s().skyKind, 2);
}

// In Vaalgerold's hall, with the Shaft of Light (or not), arrived mid-screen in phase 1.
std::unique_ptr<Session> inTheHall(bool shaft, std::initializer_list<std::size_t> more = {}) {
    // Copying more into the lambda copies a view of the numbers, not the numbers themselves. They
    // live until the end of the caller's full expression, so the setup has to run inside standAt
    // and must not be kept for later.
    return standAt(64.5, 150, [=](GameState& s) {
        if (shaft) give(s, {12});
        give(s, more);
    });
}
const std::string toPhase4 = "{right*3} ";  // phases 2, 3 and 4
// Goes after toPhase4. Both strings end in a space because a key script separates its keys by
// spaces, so they can be joined with each other and with further keys.
const std::string throughSpeech = "x {space} {space} ";

TEST(FinalFoe, HeSpeaksInPhaseFourAndAnyMoveButTheShaftEndsInHisBlow) {
    struct Case {
        const char* move;
        const char* alsoPrinted;
    };
    // Each row is one move made after the speech: a step, a talk, a cancelled use, a use of the
    // wrong object and a look at the inventory. Where the move prints something of its own, that
    // text must appear as well as the blow.
    for (const Case c : {Case{"{right}", ""}, Case{"t", ""}, Case{"u {space} {enter}", "Object to use>\n"},
                         Case{"u {space} 1 {enter}", "You feel a naseous.\nBut nothing happens.\n"},
                         Case{"i {space} {space}", "You are wearing Clothing\n"}}) {
        auto run = inTheHall(false, {1});
        keys(*run, "x x x");  // phase 1 keys: nothing special happens
        EXPECT_FALSE(has(run->transcript(), "Vaalgerold"));
        keys(*run, toPhase4 + throughSpeech);
        EXPECT_TRUE(has(run->transcript(), "Vaalgerold approaches you...\nHe says 'I have heard you sought me\n"));
        EXPECT_TRUE(has(run->transcript(), "move before I destroy you."));
        keys(*run, c.move);
        EXPECT_TRUE(has(run->transcript(), c.alsoPrinted)) << c.move;
        EXPECT_TRUE(has(run->transcript(), "Vaalgerold laughs as you pathetically\ntry to do something. With one\n"))
            << c.move;
        // The blow is final: one space bar leads to the end menu, whichever move was made.
        keys(*run, "{space}");
        EXPECT_TRUE(run->screenShows("[R]estart  [L]oad  [Q]uit")) << c.move;
    }
}

TEST(FinalFoe, TheShaftOfLightBeforeHeSpeaksDestroysHimAtOnce) {
    auto run = inTheHall(true);
    // No steps are taken first, so the shaft is used in phase 1, before he has spoken. His
    // approach must be missing from the whole transcript.
    keys(*run, "u {space} 12 {enter}");
    EXPECT_FALSE(has(run->transcript(), "approaches"));
    EXPECT_TRUE(has(run->transcript(), "Vaalgerold is DEAD.\nThe WHITE LIGHT destroys his shadowy     heart\n"));
}

TEST(FinalFoe, TheGateCyclesWithATonePerPassAndBothEndingsReachTheMenu) {
    auto good = inTheHall(true);
    // The gate waits for an answer while time passes. Twenty idle passes must leave at least
    // twenty lines in the sound log, one tone for each.
    keys(*good, toPhase4 + throughSpeech + "u {space} 12 {enter} {space} {idle*20}");
    EXPECT_TRUE(good->screenShows("A strange gate appears!"));
    EXPECT_TRUE(good->screenShows("Do you wish to enter it [Y/N]"));
    const std::string& log = good->host().soundLog();
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 20);
    // The x is no answer and must be ignored, while the Y enters the gate.
    keys(*good, "x Y");
    EXPECT_TRUE(has(good->transcript(), "A new day arrives in Rozed Evoruzod\n"));
    EXPECT_TRUE(has(good->host().soundLog(), "tone 329.63 0.583333\ntone 329.63 0.583333\ntone 349.23 0.583333\n"));
    keys(*good, "{space}");
    EXPECT_TRUE(good->screenShows("And a new age begins, an age"));
    keys(*good, "{space}");
    EXPECT_EQ(good->row(1), "Thy Adventure has ended...");
    EXPECT_EQ(good->row(23), "[R]estart  [L]oad  [Q]uit");

    // Reaches the gate by the short way, without the speech, and refuses it with a small n. This
    // ending needs one space bar less than the good one to reach the menu, where q ends the
    // session.
    auto bad = inTheHall(true);
    keys(*bad, "u {space} 12 {enter} {space} n");
    EXPECT_TRUE(has(bad->transcript(), "The gate was your only way\nback to your kingdom.  You wander\n"));
    keys(*bad, "{space}");
    EXPECT_TRUE(bad->screenShows("[R]estart  [L]oad  [Q]uit"));
    keys(*bad, "q");
    EXPECT_TRUE(bad->ended());
}

TEST(Boat, ALoadedFarShoreSailsBack) {
    DataCopy data;
    {
        // Writes saved game 3 by hand, so the boat starts on the far shore without a crossing in
        // this session. The block closes the stream before the session reads the file. The seven
        // blanks after the hands fill the remaining weapon slots.
        std::ofstream sav(data.path() / "game3.sav", std::ios::binary);
        sav << "62,99,50,\"Sailor\",\"Clothing\",\"1>Hands         \"";
        for (int i = 0; i < 7; ++i) sav << ",\"                \"";
        sav << ",\"across\",0,0\r\n";
    }
    std::filesystem::copy_file(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.obj",
                               data.path() / "game3.obj");
    Session run(data.path(), 1, {programStart});
    keys(run, "{space} 4 3 {enter}");
    // These stop the test if the load failed, because the crossing below means nothing without the
    // far shore.
    ASSERT_EQ(run.s().location, place(62));
    ASSERT_EQ(run.s().boatSide, "across");
    keys(run, "t y");
    EXPECT_EQ(run.s().location, place(60));
    EXPECT_EQ(run.s().boatSide, "");
    // The saved purse of 50 pays the fare of 19, which leaves 31.
    EXPECT_EQ(run.s().money, 31);
}

}  // namespace
}  // namespace rozed
