// SPDX-License-Identifier: MIT
// Saved games, death and its menu, encounters and combat.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "encounters/encounters.h"
#include "game/commands.h"
#include "game/mainLoop.h"
#include "play.h"
#include "scenario.h"
#include "shell/saves.h"
#include "shell/shell.h"
#include "world/scene.h"
#include "world/stateFields.h"

namespace rozed {
namespace {

const KeyValue right = KeyValue::scan(scanCode::right);
const KeyValue left = KeyValue::scan(scanCode::left);
KeyValue key(char c) { return KeyValue::character(c); }

// Binary mode keeps the carriage returns, which the save comparisons spell out as \r\n. A file
// that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new game named Hero, standing in place 19 in the main loop.
const std::string newGame = "{space} 3 Hero {enter} ";

// The expected record is built by hand, so a change of field order, padding or line end in the
// writer shows here at once, before old saves stop loading.
TEST(SavedGames, AFreshGameIsSavedByteForByte) {
    DataCopy data;
    Scenario run;
    run.play(newGame + "2 7 {enter} no {enter}", {programStart}, data.path());
    ASSERT_EQ(run.failure, "");
    const std::string blank16(16, ' ');
    // The record runs place, health, money, name, armour, eight weapon slots of 16 characters,
    // boat side, damage and spread. A new game holds only the hands, so the loop adds the seven
    // blank slots that remain.
    std::string sav = "19,99,12,\"Hero\",\"Clothing\",\"1>Hands         \"";
    for (int i = 0; i < 7; ++i) sav += ",\"" + blank16 + "\"";
    sav += ",\"\",0,0\r\n";
    EXPECT_EQ(readFile(data.path() / "game7.sav"), sav);
    std::string obj;
    // The fourteen object slots are blank but keep their widths: 19 characters for odd slots and
    // 20 for even ones.
    for (int k = 1; k <= 14; ++k)
        obj += std::string(k > 1 ? "," : "") + "\"" + std::string(k % 2 ? 19 : 20, ' ') + "\"";
    EXPECT_EQ(readFile(data.path() / "game7.obj"), obj + "\r\n");
    EXPECT_NE(run.transcript.find("Number of Game (to Save) >7\nsaved...\nQuit [yes/no] >no\n"), std::string::npos);
    EXPECT_FALSE(run.ended);
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {  // no temporaries, no record
        const std::string name = entry.path().filename().string();
        if (name.starts_with("game7")) {
            EXPECT_TRUE(name == "game7.sav" || name == "game7.obj") << name;
        }
    }
}

// The files are written by hand here, with values unlike those of a new game, so that a field the
// load skipped or swapped would show.
TEST(SavedGames, ALoadKeepsTrailingBlanksAndPutsThePlayerAtTheRightEdge) {
    DataCopy data;
    {
        std::ofstream sav(data.path() / "game2.sav", std::ios::binary);
        sav << "36,57,-4,\"Wanderer\",\"Chain Mail\",\"1>Hands         \",\"2>Dagger        \"";
        // Six blanks follow the hands and the dagger, which makes the eight weapon slots the
        // record needs.
        for (int i = 0; i < 6; ++i) sav << ",\"                \"";
        sav << ",\"across\",3,5\r\n";
        std::ofstream obj(data.path() / "game2.obj", std::ios::binary);
        // Slots count from 1 and objectTexts from 0, so slot 10 takes objectTexts[9]. The other
        // slots are blanks of their own width.
        for (int k = 1; k <= 14; ++k)
            obj << (k > 1 ? "," : "") << "\""
                << (k == 10 ? std::string(objectTexts[9]) : std::string(k % 2 ? 19 : 20, ' ')) << "\"";
        obj << "\r\n";
    }
    Scenario run;
    run.play("{space} 4 2 {enter} {left*2} {idle}", {programStart}, data.path());
    ASSERT_EQ(run.failure, "");
    GameState& s = run.s();
    EXPECT_EQ(s.location, place(36));
    EXPECT_EQ(s.health, 57);
    EXPECT_EQ(s.money, -4);
    EXPECT_EQ(s.playerName, "Wanderer");
    EXPECT_EQ(s.armour, "Chain Mail");
    EXPECT_TRUE(s.hasWeapon(2));
    EXPECT_EQ(s.boatSide, "across");
    EXPECT_EQ(s.weaponDamage, 3);
    EXPECT_EQ(s.weaponSpread, 5);
    EXPECT_TRUE(s.hasObject(10));  // the key's seven trailing blanks survived
    // A load puts the player at x 290, and the two steps left take 3 each: 290 - 6 = 284.
    EXPECT_EQ(s.playerX, 284);
    EXPECT_EQ(s.entrySide, EntrySide::right);
    EXPECT_EQ(run.m.screen().palette, 1);
}

// Whether two values of one field of the state are the same.
template <class T>
bool sameValue(const T& a, const T& b) {
    // Fields that wrap their values in an items member, such as the slot lists, are compared by
    // that member; plain numbers and texts use their own ==. The branch not taken is discarded for
    // each type, so neither form has to compile for the other.
    if constexpr (requires { a.items; }) return a.items == b.items;
    else return a == b;
}

// Writer and reader are called directly, without the menus, on two separate games that share one
// folder. The second game gets its values from the files alone, so a field that is never written
// cannot pass by still being in memory.
TEST(SavedGames, EveryValuePlayCanReachComesBackFromItsOwnSave) {
    constexpr int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        std::function<void(GameState&)> set;
    };
    const Case cases[] = {
        {"a new game", [](GameState&) {}},
        {"the herbalist's debtor", [](GameState& s) { s.money = -1'000'008; }},
        {"a rich killer", [](GameState& s) { s.money = 1'000'037; }},
        {"money at the ends of its type",
         [](GameState& s) {
             // The lowest and highest int have the longest digits and no room beyond them, so a
             // reader that goes through a narrower type or checks its range one off would fail
             // here.
             s.money = lowest;
             s.health = highest;
         }},
        {"the other ends",
         [](GameState& s) {
             s.money = highest;
             s.health = lowest;
         }},
        {"everything held",
         [](GameState& s) {
             // The comma would split the field if the name were not quoted, and the double and
             // trailing blanks would be lost to a reader that trims.
             s.playerName = "Sir Al, the  Bold ";
             s.armour = armourChainMail;
             // The slots run from 1 up to and including size(), while the text tables start at 0,
             // hence k - 1.
             for (std::size_t k = 1; k <= s.objectSlots.size(); ++k) s.objectSlots[k] = objectTexts[k - 1];
             for (std::size_t k = 1; k <= s.weaponSlots.size(); ++k) s.weaponSlots[k] = weaponTexts[k - 1];
             s.boatSide = boatAcross;
             s.weaponDamage = 100;
             s.weaponSpread = 100;
             s.location = place(115);
         }},
        {"leather, the far place, no weapon chosen",
         [](GameState& s) {
             s.armour = armourLeather;
             // Slot 1 holds the hands in a new game, so blanking it shows that the load takes the
             // slot from the file and does not keep the starting value.
             s.weaponSlots[1] = weaponBlank;
             s.location = place(1);
             s.playerName.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataCopy data;
        Scenario saved, loaded;
        saved.m.setFilePlaces({data.path(), data.path()});
        loaded.m.setFilePlaces({data.path(), data.path()});
        c.set(saved.s());
        writeSavedGame(*saved.game, "5");
        readSavedGame(*loaded.game, "5");
        // Counts the visits, because a walk that reached no field would otherwise pass without
        // having compared anything.
        int compared = 0;
        // The two records together cover both files of a save. forEachSavedField hands over the
        // same field of both states side by side, so a field added to that list is checked here
        // with no change to the test.
        for (const SavedIn record : {SavedIn::gameRecord, SavedIn::objectRecord})
            forEachSavedField(
                record,
                [&](const FieldInfo& info, const auto& a, const auto& b) {
                    ++compared;
                    EXPECT_TRUE(sameValue(a, b)) << info.name;
                },
                saved.s(), loaded.s());
        EXPECT_GT(compared, 0);
    }
}

// The record has no entry for the position within a place. After the save the player walks on
// twelve steps, and the load then gives x 290, the right edge, not the spot where the game was
// saved.
TEST(SavedGames, SaveThenLoadInTheSameRunRestoresTheSavedFields) {
    DataCopy data;
    Scenario run;
    run.play(newGame + "{right*6} 2 5 {enter} no {enter} {right*12} 1 5 {enter}", {programStart}, data.path());
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.s().location, place(19));
    EXPECT_EQ(run.s().playerX, 290);
    EXPECT_EQ(run.s().playerName, "Hero");
}

TEST(SavedGames, DamagedFilesGiveLoadFailedAndTheGameGoesOn) {
    // The cases cut the front off this good record by length: 2 characters are the place, 5 reach
    // through the health and 8 through the money, so the rest of the line stays valid and only the
    // named damage can cause the failure.
    const std::string good = readFile(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.sav");
    struct Case {
        const char* what;
        std::string sav;
    };
    // The numbers beyond the type miss it by one: 2147483648 is one above the highest int and
    // -2147483649 one below the lowest. The text with control bytes is given its length, 16,
    // because it holds a zero byte at which a plain literal would end. The damage case drops the
    // last five characters, 0,0 and the line end, and writes its own.
    const Case cases[] = {
        {"too few values", "19,99,12,\"Hero\"\r\n"},
        {"a text where a number belongs", "\"nineteen\"" + good.substr(2)},
        {"a line of a megabyte", std::string(1'000'000, '9') + good.substr(2)},
        {"bytes that are not text", std::string("19,99,\0\1\2,\"Hero\"", 16) + good.substr(9)},
        {"an unclosed quote", "19,99,12,\"Hero,\"Clothing\r\n"},
        {"a place that does not exist", "106" + good.substr(2)},
        {"money beyond what its type holds", "19,99,2147483648" + good.substr(8)},
        {"health beyond what its type holds", "19,-2147483649" + good.substr(5)},
        {"a place between two rows of the table", "20.4" + good.substr(2)},
        {"health that is no whole number", "19,2.5" + good.substr(5)},
        {"damage beyond what its type holds", good.substr(0, good.size() - 5) + "1e10,0\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        DataCopy data;
        std::ofstream(data.path() / "game1.sav", std::ios::binary) << c.sav;
        std::filesystem::copy_file(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.obj",
                                   data.path() / "game1.obj");
        Scenario run;
        // The step to the right between the two loads shows that the main loop still takes keys
        // after the first failure.
        run.play(newGame + "1 1 {enter} {right} 1 1 {enter}", {programStart}, data.path());
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run.failure, "");
        const std::string& t = run.transcript;
        const auto first = t.find("load failed...");
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(t.find("load failed...", first + 1), std::string::npos);  // and a second load fails the same way
        // No damaged file, not even the one with a million digits, may leave a name longer than
        // 255 characters in the state.
        EXPECT_LE(run.s().playerName.size(), 255u);
    }
    DataCopy data;
    // A folder bearing the save's name exists but cannot be read as a record, which has to count
    // as a failed load as well.
    std::filesystem::create_directory(data.path() / "game9.sav");
    Scenario folder;
    folder.play(newGame + "1 9 {enter}", {programStart}, data.path());
    EXPECT_NE(folder.transcript.find("load failed..."), std::string::npos);
}

// The load takes every text as it stands and any place the table has a row
// for: the rules compare them only where they use them.
TEST(SavedGames, ALoadTakesAnyTextAndAnyPlaceOfTheTable) {
    const std::string good = readFile(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.sav");
    // Replaces the first match only. If the fixture does not hold the text, find gives npos and
    // replace throws, so a case cannot quietly run on an unedited record.
    auto edited = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string sav;
        std::function<void(const GameState&)> check;
    };
    // Each edit changes one field to a value that play itself would not produce, and its check
    // looks at that field after the load. The weapon text is also shorter than the usual 16
    // characters, so a slot must not rely on its width.
    const Case cases[] = {
        {"an armour of its own", edited("\"Clothing\"", "\"Plate of Ages\""),
         [](const GameState& s) { EXPECT_EQ(s.armour, "Plate of Ages"); }},
        {"a boat text of its own", edited(",\"\",0,0", ",\"sideways\",0,0"),
         [](const GameState& s) { EXPECT_EQ(s.boatSide, "sideways"); }},
        {"a weapon text of its own", edited("2>Dagger        ", "2>Cannon"),
         [](const GameState& s) { EXPECT_EQ(s.weaponSlots[2], "2>Cannon"); }},
        {"damage and spread far beyond the weapons'", edited(",0,0\r", ",2147483647,-5\r"),
         [](const GameState& s) {
             EXPECT_EQ(s.weaponDamage, 2147483647);
             EXPECT_EQ(s.weaponSpread, -5);
         }},
        {"an indoor place", "20.5" + good.substr(2),
         [](const GameState& s) {
             EXPECT_EQ(s.location, place(20.5));
             // The kind of place is not in the record, so the load has to work it out from the
             // place; an indoor place gives a kind other than 0.
             EXPECT_NE(s.placeKind, 0);
             EXPECT_EQ(s.entrySide, EntrySide::right);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataCopy data;
        std::ofstream(data.path() / "game1.sav", std::ios::binary) << c.sav;
        // The object record still needs its fourteen values, but their texts are free: one is
        // unknown to the game and thirteen are empty.
        std::string obj = "\"any text at all\"";
        for (int k = 2; k <= 14; ++k) obj += ",\"\"";
        std::ofstream(data.path() / "game1.obj", std::ios::binary) << obj << "\r\n";
        Scenario run;
        run.play(newGame + "1 1 {enter}", {programStart}, data.path());
        EXPECT_EQ(run.failure, "");
        EXPECT_EQ(run.transcript.find("load failed..."), std::string::npos);
        EXPECT_EQ(run.s().objectSlots[1], "any text at all");
        EXPECT_EQ(run.s().objectSlots[2], "");
        c.check(run.s());
    }
}

// The typed number becomes part of a file name, so one with a path in it must be refused both when
// saving and when loading, and must not create a file outside the data folder.
TEST(SavedGames, AGameNumberThatNamesAPathIsNoFile) {
    DataCopy data;
    std::filesystem::create_directories(data.path() / "sub");
    std::filesystem::copy_file(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.sav",
                               data.path() / "sub" / "game1.sav");
    Scenario run;
    run.play(newGame + "2 ../x {enter} 1 /sub/game1 {enter} {left}", {programStart}, data.path() / "sub");
    (void)run;
    Scenario inData;
    inData.play(newGame + "2 ../evil {enter} 1 ../sub/x {enter}", {programStart}, data.path());
    // This is the file that would appear one level up if the typed path were followed.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "evil.sav"));
    EXPECT_NE(inData.transcript.find("save failed..."), std::string::npos);
    EXPECT_NE(inData.transcript.find("load failed..."), std::string::npos);
    // "." and ".." are the directory and its parent, not game numbers.
    for (const char* number : {".", ".."}) {
        Scenario dots;
        dots.play(newGame + "2 " + number + " {enter} 1 " + number + " {enter}", {programStart}, data.path());
        EXPECT_NE(dots.transcript.find("save failed..."), std::string::npos) << number;
        EXPECT_NE(dots.transcript.find("load failed..."), std::string::npos) << number;
        EXPECT_FALSE(std::filesystem::exists(data.path() / ("game" + std::string(number) + ".sav"))) << number;
    }
}

TEST(SavedGames, SavingIndoorsIsRefusedAndQuitWantsExactlyYes) {
    DataCopy data;
    Scenario indoors;
    indoors.play(newGame + "{right*25} e 2", {programStart}, data.path());  // into the hut of place 19
    EXPECT_EQ(indoors.s().location, place(9.5));
    EXPECT_TRUE(indoors.screenShows("Only save outdoors."));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "game.sav"));
    // Mixed case is refused while yes and YES are taken, so the answer is not simply compared
    // without regard to case.
    for (const char* answer : {"Yes", "y", "YEs"}) {
        Scenario run;
        run.play(newGame + "2 3 {enter} " + answer + " {enter}", {programStart}, data.path());
        EXPECT_FALSE(run.ended) << answer;
    }
    for (const char* answer : {"yes", "YES"}) {
        Scenario run;
        run.play(newGame + "2 3 {enter} " + answer + " {enter}", {programStart}, data.path());
        EXPECT_TRUE(run.ended) << answer;
    }
}

// A save is a pair of files, and a new game4.sav beside an old game4.obj would mix two games. The
// failure is therefore forced on the object file, and the test requires that the other one has not
// been replaced either.
TEST(SavedGames, AFailedSaveSaysSoAndLeavesThePreviousSaveWhole) {
    DataCopy data;
    std::filesystem::copy_file(std::filesystem::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.sav",
                               data.path() / "game4.sav");
    std::filesystem::create_directory(data.path() / "game4.obj");  // the new object file cannot take its place
    const std::string before = readFile(data.path() / "game4.sav");
    Scenario run;
    run.play(newGame + "2 4 {enter}", {programStart}, data.path());
    EXPECT_TRUE(run.screenShows("save failed..."));
    EXPECT_EQ(readFile(data.path() / "game4.sav"), before);
    // Looks for names that go on after game4.sav with a dot, such as a half-finished copy left
    // behind by the failed save.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("game4.sav.")) << entry.path();
}

TEST(SavedGames, ACancelledOrFailedLoadFromTheMenuGoesBackToTheMenu) {
    Scenario cancelled;
    cancelled.play("{space} 4 {enter}");
    EXPECT_TRUE(cancelled.screenShows("*** MENU ***"));
    EXPECT_EQ(cancelled.m.screen().palette, 0);
    // This load gets a number but finds no file. The place kind and the load flag must be back at
    // their menu values, or the next choice from the menu would start from a half-done load.
    Scenario failed;
    failed.play("{space} 4 nosuchgame {enter}");
    EXPECT_NE(failed.transcript.find("load failed..."), std::string::npos);
    EXPECT_TRUE(failed.screenShows("*** MENU ***"));
    EXPECT_EQ(failed.s().placeKind, 0);
    EXPECT_EQ(failed.s().loadFlag, "");
    // After a cancelled load, a new game must start at x 5. A trace of the load would show as x
    // 290, the right edge.
    Scenario thenNewGame;
    thenNewGame.play("{space} 4 {enter} 3 Hero {enter}");
    EXPECT_EQ(thenNewGame.s().location, place(19));
    EXPECT_EQ(thenNewGame.s().playerX, 5);
}

// A game standing somewhere, ready to die or to fight.
struct Setup {
    // The tests fill this by position, as in {26, 150, -1}, so the order where, x, health, armour
    // must not change.
    double where = 26;
    int x = 150;
    int health = 99;
    std::string armour{armourClothing};
};
// The state is set through a lambda that copies setup, so it does not depend on this function's
// parameter staying alive. The tests choose with then what runs first: drawing the place by
// default, or the fight. More can prepare the whole Game, not just its state.
std::unique_ptr<Session> standing(Setup setup, std::uint64_t seed = 1, Next then = {drawPlace},
                                  std::function<void(Game&)> more = {}) {
    return standAt(
        setup.where, setup.x,
        [=](GameState& s) {
            s.health = setup.health;
            s.armour = setup.armour;
        },
        seed, then, more);
}

TEST(Death, BelowZeroThePlayerDiesAndTheMenuRestartsLoadsOrQuits) {
    auto run = standing({26, 150, -1});
    run->press(key('x'));
    EXPECT_TRUE(run->screenShows("You're health fails you."));
    run->press(key(' '));
    const std::string& t = run->transcript();
    EXPECT_NE(t.find("Blood clouds your vision. You stumble \nto the ground.  Smoke swirls around your\n"
                     "dying body.  The ground opens as\nthe void swallows you.\n\n\nYou have died...\n\n\n\n\n\n\n"
                     "[R]estart  [L]oad  [Q]uit\n"),
              std::string::npos)
        << t;
    // None of these keys is on the menu, so it must go on waiting; upper and lower case of the
    // offered letters are both tried further down.
    for (char c : std::string("xA {")) run->press(key(c));
    EXPECT_FALSE(run->ended());
    // Load with an empty number: back in the main loop, still dying.
    run->press(key('L'));
    run->press(key('\r'));
    // The cancelled load has not healed the player, so the next key leads through the death scene
    // again to the same menu.
    EXPECT_EQ(run->s().health, -1);
    run->press(key('x'));
    run->press(key(' '));
    run->press(key('r'));
    EXPECT_TRUE(run->screenShows("Press <SPACE BAR> to continue."));
    // Restart goes through the title page and gives a fresh state: full health and palette 0, the
    // one the menu uses.
    EXPECT_EQ(run->s().health, 99);
    EXPECT_EQ(run->machine().screen().palette, 0);
    run->press(key(' '));
    EXPECT_TRUE(run->screenShows("*** MENU ***"));
    auto quits = standing({26, 150, -1});
    quits->press(key('x'));
    quits->press(key(' '));
    quits->press(key('Q'));
    EXPECT_TRUE(quits->ended());
}

// A fight against a chosen monster, started the way an encounter starts it.
struct Foe {
    int health, strength;
    const char* speech;
};
// Starts the session at fightMonster itself, so no random check decides whether there is a fight
// or against whom. The seed then only affects the draws made within the fight.
std::unique_ptr<Session> fighting(Foe foe, Setup setup = {}, std::uint64_t seed = 1) {
    return standing(setup, seed, {fightMonster}, [=](Game& g) {
        g.s.monsterHealth = foe.health;
        g.s.monsterStrength = foe.strength;
        g.s.monsterSpeech = foe.speech;
        g.m.loadPicture("sn.scr", g.s.fullImage);
    });
}

// Damage and spread are both 0 until a weapon is picked from the menu, even though the hands are
// already held, so the monster keeps its 4 health.
TEST(Combat, BeforeAWeaponIsChosenAnAttackHitsForNothing) {
    auto run = fighting({4, 0, "My body is weak, spare me."});
    EXPECT_NE(
        run->transcript().find("\nYou are attacked.\n\nYour health is  99 \n[A]ttack  [F]lee  [W]eapon  [T]alk\n"),
        std::string::npos);
    run->press(key('q'));  // ignored
    run->press(key('a'));
    EXPECT_NE(
        run->transcript().find("You hit for  0 \nYour aggressor is still at large.\nYour aggressor batters you for "),
        std::string::npos);
    EXPECT_EQ(run->s().monsterHealth, 4);
}

TEST(Combat, ALeperHitForItsHealthSurvivesAndDiesBelowZero) {
    auto run = fighting({4, 0, "My body is weak, spare me."});
    run->s().weaponDamage = 4;
    // Spread 0 takes chance out of the hit. It takes exactly 4, and 4 - 4 = 0 leaves the monster
    // standing; the next hit of 1 brings it to -1, and only below zero does it die.
    run->s().weaponSpread = 0;
    run->press(key('A'));
    EXPECT_EQ(run->s().monsterHealth, 0);
    EXPECT_TRUE(run->transcript().find("Your aggressor is still at large.") != std::string::npos);
    run->s().weaponDamage = 1;
    const int money = run->s().money;
    run->press(key('a'));
    EXPECT_NE(run->transcript().find("Blood splatters your body as you make\nthe final blow, killing it.\nYou find"),
              std::string::npos);
    EXPECT_GE(run->s().money, money);
    EXPECT_LE(run->s().money, money + 39);
    // The fight ends in the middle of the place, so the redraw keeps x at 150 and does not move
    // the player to an edge.
    EXPECT_EQ(run->s().entrySide, EntrySide::mid);
    run->press(key(' '));
    EXPECT_EQ(run->s().location, place(26));
    EXPECT_EQ(run->s().playerX, 150);
    // What a kill finds stops at the most money the purse can hold.
    auto rich = fighting({0, 0, "My body is weak, spare me."});
    rich->s().weaponDamage = 1;
    // One below the highest int, so a find of 1 just fills the purse and anything larger would
    // overflow if the sum were not capped.
    rich->s().money = std::numeric_limits<int>::max() - 1;
    rich->press(key('a'));
    EXPECT_EQ(rich->s().money, std::numeric_limits<int>::max());
}

// Leather armour makes each blow 3 and Chain Mail makes it 1, whatever the monster's strength.
// Otherwise a blow is the strength plus 0 to 2: strength 3 gives 3 to 5 and strength 8 gives 8 to
// 10. The armour text must match exactly, so chain mail in small letters protects no better than
// clothing.
TEST(Combat, ArmourFixesEveryBlowAndZeroHealthStillFights) {
    struct Case {
        const char* armour;
        Foe foe;
        int low, high;
    };
    for (const Case c : {Case{"leather armour", {4, 0, "x"}, 3, 3}, Case{"Chain Mail", {50, 8, "x"}, 1, 1},
                         Case{"Clothing", {30, 3, "x"}, 3, 5}, Case{"chain mail", {50, 8, "x"}, 8, 10}}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            auto run = fighting(c.foe, {26, 150, 99, c.armour}, seed);
            run->press(key('a'));
            const int blow = 99 - run->s().health;
            EXPECT_GE(blow, c.low) << c.armour;
            EXPECT_LE(blow, c.high) << c.armour;
        }
    }
    // Chain Mail fixes the blow at 1, so health goes from 1 to 0, where the fight continues, and
    // then to -1, which is death. Talking is used because it costs a blow without hitting the
    // monster.
    auto zero = fighting({50, 8, "x"}, {26, 150, 1, "Chain Mail"});
    zero->press(key('t'));
    EXPECT_EQ(zero->s().health, 0);
    EXPECT_TRUE(zero->screenShows("[A]ttack  [F]lee  [W]eapon  [T]alk"));
    zero->press(key('t'));
    EXPECT_TRUE(zero->screenShows("Blood clouds your vision."));
}

TEST(Combat, NobodyFleesAKwawerEveryoneFleesALeper) {
    // Twenty seeds vary the draw. The outcome must stay the same for each of them, so it depends
    // on the foe and not on luck.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        auto kwawer = fighting({50, 8, "This land is ours."}, {26, 150, 999}, seed);
        kwawer->press(key('f'));
        EXPECT_TRUE(kwawer->screenShows("Your attempt fails.")) << seed;
        auto leper = fighting({4, 0, "My body is weak, spare me."}, {26, 150}, seed);
        leper->press(key('F'));
        EXPECT_TRUE(leper->screenShows("You flee with your life.")) << seed;
        // The key after a flight returns to the same place at the same x, as after a kill.
        leper->press(key(' '));
        EXPECT_EQ(leper->s().location, place(26));
        EXPECT_EQ(leper->s().playerX, 150);
    }
}

TEST(Combat, TheWeaponMenuTakesOnlyWeaponsHeldAndTalkingToALeperGivesThePlague) {
    auto run = fighting({30, 3, "Grrrshhh!!!!!!"});
    run->press(key('w'));
    EXPECT_NE(run->transcript().find("1>Hands            " + std::string(16, ' ') + "\n"), std::string::npos);
    run->press(key('4'));  // no axe: waits on silently
    run->press(key('9'));
    // Neither key closed the menu or changed the weapon: the slot for 4 is blank, and there are
    // only eight slots, so 9 names none.
    EXPECT_EQ(run->s().weaponDamage, 0);
    run->press(key('1'));
    EXPECT_EQ(run->s().weaponDamage, 1);
    EXPECT_EQ(run->s().weaponSpread, 5);
    run->press(key('t'));
    EXPECT_NE(run->transcript().find("\nGrrrshhh!!!!!!\n\nYour aggressor batters you for "), std::string::npos);
    EXPECT_EQ(run->s().plague, "");
    // The earlier foe's talk left the plague text empty, so it is this foe that brings the plague,
    // not talking as such.
    auto leper = fighting({4, 0, "My body is weak, spare me."});
    leper->press(key('T'));
    EXPECT_EQ(leper->s().plague, "plague");
}

// Runs the check itself many times and compares the counts with the odds, without drawing a place
// or starting a fight.
TEST(Encounters, OneCheckInFortyFourAndTheKindsTwoTwoTwoOne) {
    HeadlessHost host;
    Machine m{host};
    auto g = std::make_unique<Game>(m);
    m.setFilePlaces({ROZED_DATA_DIR, ROZED_DATA_DIR});
    // The fixed seed is set ahead of the seeding call, so that the draws, and with them the counts
    // below, do not change from run to run.
    m.fixRandomSeed(2026);
    m.seedRandomFromClock();
    constexpr int checks = 200000;
    int encounters = 0;
    std::array<int, 4> kinds{};
    g->s.location = place(26);
    for (int i = 0; i < checks; ++i) {
        // Position and direction are set again in each round, because an encounter may change the
        // direction. The rounds alternate between directions 1 and 2, so both are covered.
        g->s.playerX = 150;
        g->s.walkDir = 1 + i % 2;
        if (finish(m, host, encounterCheck(*g))) {
            ++encounters;
            // Rolls 1 to 7 fall into pairs: 1 and 2 give kind 0, 3 and 4 kind 1, 5 and 6 kind 2,
            // and 7 alone gives kind 3. That is where the shares 2, 2, 2, 1 come from.
            ++kinds[static_cast<std::size_t>((g->s.encounterRoll - 1) / 2)];
            EXPECT_NE(g->s.encounterRoll, 0);
        }
    }
    // Expected 4545 with a spread of about 66: six spreads either way cannot fail by luck.
    EXPECT_NEAR(encounters, checks / 44.0, 400);
    // For 4545 encounters this expects about 1299 of each of the first three kinds and 649 of the
    // last. Their spreads are about 31 and 24, so the margins of 250 and 200 are roughly eight
    // spreads wide.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(kinds[static_cast<std::size_t>(k)], encounters * 2 / 7.0, 250) << k;
    EXPECT_NEAR(kinds[3], encounters / 7.0, 200);
}

TEST(Encounters, WhereMonstersComeAndWhereTheyNeverDo) {
    HeadlessHost host;
    Machine m{host};
    auto g = std::make_unique<Game>(m);
    m.setFilePlaces({ROZED_DATA_DIR, ROZED_DATA_DIR});
    struct Case {
        double where;
        int x, placeKind;
        bool shroud;
        bool possible;
    };
    // The first four cases pin the ends of the stretch: 40 and 280 still count, 39 and 281 do not.
    // The rest keep x at 150 and vary the place, its kind and the shroud, so each shows one reason
    // for or against an encounter.
    for (const Case c :
         {Case{26, 40, 0, false, true}, Case{26, 280, 0, false, true}, Case{26, 39, 0, false, false},
          Case{26, 281, 0, false, false}, Case{19, 150, 0, false, false}, Case{103, 150, 0, false, false},
          Case{98, 150, 0, false, false}, Case{105, 150, 0, false, false}, Case{2.5, 150, 1, false, false},
          Case{64.5, 150, 19, false, true}, Case{110, 150, 0, false, true}, Case{112, 150, 0, true, false}}) {
        int found = 0;
        // At one chance in 44, 2000 checks without an encounter have a probability of about 1 in
        // 10 to the 20th, so finding none means that none can come.
        for (int i = 0; i < 2000; ++i) {
            g->s.location = place(c.where);
            g->s.playerX = c.x;
            g->s.placeKind = c.placeKind;
            g->s.walkDir = 2;
            // Slot 11 is written in each round, blank or filled, so the shroud of one case cannot
            // carry over into another.
            g->s.objectSlots[11] = c.shroud ? objectTexts[10] : objectBlank(11);
            if (finish(m, host, encounterCheck(*g))) {
                ++found;
                // From place 110 on, the encounter is not one of the usual kinds: it has a fixed
                // speech, 9999 health and turns the walking direction to 4. That change is why the
                // loop sets the direction anew each time.
                if (c.where >= 110) {
                    EXPECT_EQ(g->s.monsterSpeech, "Goodbye intruder.");
                    EXPECT_EQ(g->s.monsterHealth, 9999);
                    EXPECT_EQ(g->s.walkDir, 4);
                }
            }
        }
        EXPECT_EQ(found > 0, c.possible) << c.where << " at " << c.x;
    }
}

}  // namespace
}  // namespace rozed
