// SPDX-License-Identifier: MIT
// The world in play: drawing places and their flags, the status panel and
// the key waits' duties, walking and its walls, the screen edges, doors and stairs.
#include <gtest/gtest.h>

#include "game/commands.h"
#include "game/mainLoop.h"
#include "session.h"
#include "shell/shell.h"
#include "world/placeTable.h"
#include "world/scene.h"
#include "world/walking.h"

namespace rozed {
namespace {

// Brings a new game to the state in which a place can be drawn: graphics mode, palette, the
// pictures used in play and a name for the status panel. The location is left to the caller, which
// sets it afterwards.
void enterGame(Game& g) {
    g.m.setGraphicsMode();
    g.m.setPalette(0, 1);
    loadPlayPictures(g);
    g.s.playerName = "Tester";
}

// A game standing at `where`, arrived from `side` (at x for "mid"), in its key wait.
struct At {
    // Place numbers are written as they read, 1.5 or 20.6, and go through place() before they
    // reach the game state.
    double where;
    EntrySide side = EntrySide::left;
    int x = 0;
};
// The preparation is handed to the Session as a function that takes only the game, so the wanted
// arrival travels through this variable.
At nextArrival;
// An arrival from the left or right edge gets its x from the drawing: arrive({19}) writes 0 here,
// yet the player then stands at 5. Only a "mid" arrival keeps the x given.
void prepareArrival(Game& g) {
    enterGame(g);
    g.s.location = place(nextArrival.where);
    g.s.entrySide = nextArrival.side;
    g.s.playerX = nextArrival.x;
}
// nextArrival has to be filled before the Session is built, because prepareArrival reads it. The
// run begins with drawPlace, so the scene and its flags are there before a test presses its first
// key; the fixed default seed makes runs repeatable.
std::unique_ptr<Session> arrive(At at, std::uint64_t seed = 1) {
    nextArrival = at;
    return std::make_unique<Session>(ROZED_DATA_DIR, seed, Next{drawPlace}, &prepareArrival);
}

const KeyValue right = KeyValue::scan(scanCode::right);
const KeyValue left = KeyValue::scan(scanCode::left);
// An empty key stands for a turn of the key wait in which nothing was pressed, so pressing it
// several times lets the wait do its idle duties.
const KeyValue idle{};
KeyValue key(char c) { return KeyValue::character(c); }
void press(Session& s, KeyValue k, int times = 1) {
    for (int i = 0; i < times; ++i) s.press(k);
}
bool endsWith(const std::string& text, std::string_view tail) {
    // The length is compared first: the sizes are unsigned, and the subtraction would wrap round
    // for a text shorter than its tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
// A monster met on the way is fought with bare hands until it dies.
void fightIfAttacked(Session& s) {
    // Only a menu that is the last thing printed counts, so the menu of a fight already over,
    // further up in the transcript, starts nothing.
    if (!endsWith(s.transcript(), "[A]ttack  [F]lee  [W]eapon  [T]alk\n")) return;
    s.press(key('w'));
    s.press(key('1'));
    // The count bounds the fight, so a prompt that never comes cannot hang the test.
    for (int i = 0; i < 200 && !endsWith(s.transcript(), "Press <SPACE BAR> to continue."); ++i) s.press(key('a'));
    s.press(key(' '));
}
// Presses `k` until `done` holds, at most `limit` times; false if it never did.
template <class Done>
bool pressUntil(Session& s, KeyValue k, Done done, int limit = 5000) {
    // The condition is tested before each press, so one that holds already costs no key. A session
    // that has ended takes no more keys.
    for (int i = 0; i < limit && !s.ended(); ++i) {
        if (done()) return true;
        s.press(k);
        // A monster's menu would swallow the next walking key, so a fight is finished before the
        // loop goes on.
        fightIfAttacked(s);
    }
    // Asked once more because the last press, or the one that ended the session, has not been
    // judged yet.
    return done();
}

TEST(Places, EachDrawingSetsTheFlagsOfItsRow) {
    struct Case {
        double where;
        int placeKind, waterKind, skyKind, health;
        bool ground;
    };
    // Health begins at 99, so its column shows what the drawing took: place 98 leaves 98, place
    // 102 leaves 93 and place 105 leaves 49.
    const Case cases[] = {
        {19, 0, 0, 0, 99, true},    {1, 0, 1, 0, 99, true},     {60, 0, 2, 0, 99, true},    {61, 0, 3, 0, 99, true},
        {98, 0, 0, 1, 98, true},    {102, 0, 0, 1, 93, true},   {103, 0, 0, 1, 99, true},   {105, 0, 0, 1, 49, true},
        {110, 0, 1, 2, 99, true},   {115, 0, 0, 2, 99, true},   {1.5, 3, 0, 0, 99, true},   {1.7, 3, 0, 0, 99, false},
        {20.6, 3, 0, 0, 99, false}, {2.5, 1, 0, 0, 99, true},   {27.5, 9, 0, 0, 99, true},  {36.5, 6, 0, 0, 99, false},
        {55.5, 10, 0, 0, 99, true}, {57.5, 11, 0, 0, 99, true}, {62.5, 17, 0, 0, 99, true}, {64.5, 19, 0, 0, 99, true},
        {22.6, 8, 0, 0, 99, false}, {55.1, 1, 0, 0, 99, true},
    };
    for (const Case& c : cases) {
        // Each case gets a session of its own, so neither flags nor lost health carry over from
        // the place before.
        auto run = arrive({c.where});
        SCOPED_TRACE("place " + placeText(place(c.where)));
        ASSERT_EQ(run->failure(), "");
        EXPECT_EQ(run->s().placeKind, c.placeKind);
        EXPECT_EQ(run->s().waterKind, c.waterKind);
        EXPECT_EQ(run->s().skyKind, c.skyKind);
        EXPECT_EQ(run->s().health, c.health);
        EXPECT_EQ(hasGround(place(c.where)), c.ground);
        // Where there is ground its picture fills rows 67 to 89 beside the player.
        const Screen& screen = run->machine().screen();
        BlockSize ground;
        readBlockSize(run->s().groundImage, ground);
        bool groundShown = true;
        for (int x = 60; x < 200 && groundShown; ++x) {
            // Screen row 87 is row 20 of a ground picture that starts at row 67. The picture has 4
            // bytes before its pixels, 80 bytes to a row and four pixels to a byte, the leftmost
            // in the highest bits: x = 61 is in byte 4 + 1600 + 15 = 1619, shifted down by 4.
            const int bit = (run->s().groundImage[4 + 20 * 80 + x / 4] >> (6 - 2 * (x % 4))) & 3;
            groundShown = screen.pixel(x, 87) == bit;
        }
        // The lake band of place 61 lies over its ground.
        if (c.ground) {
            // One differing pixel makes groundShown false, so for water kind 3 it is enough that
            // the band covers part of the row. Places without ground are not compared.
            EXPECT_EQ(groundShown, c.waterKind != 3);
        }
    }
}

TEST(Places, TheDesertHasNoSkyPictureAndItsEmptyPlacesShowOnlyTheSun) {
    auto run = arrive({103});
    const Screen& screen = run->machine().screen();
    BlockSize sun;
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 320; ++x) {
            // The excluded area narrows below row 59: at y = 62 a pixel at x = 60 is skipped,
            // while one at x = 100 must be background.
            if (x >= 50 && x < 150 && (y < 60 || x < 78)) continue;  // the sun, and the saguaro under it
            if (x >= 5 && x <= 30 && y >= 41) continue;              // the player
            ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
        }
    (void)sun;
}

TEST(Places, TheBoatLiesAtTheFarShoreOnlyAfterTheCrossing) {
    auto before = arrive({62});
    struct Across {
        static void prepare(Game& g) {
            enterGame(g);
            g.s.location = place(62);
            // Set before the first drawing, since drawPlace decides then whether the boat belongs
            // in the scene. This is why the test needs a preparation of its own instead of
            // arrive().
            g.s.boatSide = "across";
        }
    };
    Session after(ROZED_DATA_DIR, 1, {drawPlace}, &Across::prepare);
    int differs = 0;
    for (int y = 38; y < 65; ++y)
        for (int x = 3; x < 50; ++x)
            differs += before->machine().screen().pixel(x, y) != after.machine().screen().pixel(x, y);
    // A threshold above a handful of pixels asks for a picture in this corner, not a stray dot.
    EXPECT_GT(differs, 20);
}

TEST(Places, ADrawingAppliesTheDesertHealthChangeEveryTime) {
    // Place 100 takes 3 from 99 when it is drawn. The two commands below find nothing and go back
    // to the main loop without a drawing; a second drawing would leave 93.
    auto run = arrive({100, EntrySide::mid, 150});
    EXPECT_EQ(run->s().health, 96);
    press(*run, key('c'));  // "No stairs here." and back to the main loop
    press(*run, key('e'));  // no door: nothing
    EXPECT_EQ(run->s().health, 96);
}

struct WallCase {
    double where;
    int before, after;
};

TEST(Walls, EachRuleHoldsThePlayerWhereItSays) {
    // A wall sends the player to a fixed x and does not merely undo a step: in place 110 both 49
    // and 44 become 53. Neighbouring cases mark the limit, as in 2.5, where 68 is moved to 71 and
    // 69 stays. The cases for 56.5, 64.5 and 19 are open at both sides.
    const WallCase cases[] = {
        {1, 50, 53},      {1, 53, 53},      {62, 50, 53},     {60, 263, 259},   {60, 262, 259},   {60, 260, 260},
        {110, 49, 53},    {110, 44, 53},    {110, 50, 53},    {115, 289, 287},  {115, 288, 288},  {105, 290, 287},
        {2.5, 68, 71},    {2.5, 236, 233},  {2.5, 69, 69},    {1.5, 188, 185},  {1.5, 80, 83},    {5.5, 17, 20},
        {5.5, 287, 284},  {8.5, 68, 71},    {8.5, 197, 194},  {8.6, 68, 71},    {36.5, 191, 188}, {36.5, 77, 80},
        {22.5, 11, 14},   {22.5, 290, 287}, {22.6, 11, 14},   {22.6, 290, 287}, {27.5, 86, 90},   {27.5, 168, 164},
        {27.5, 87, 87},   {55.5, 9, 13},    {58.5, 290, 287}, {59.5, 22, 20},   {61.5, 285, 281}, {62.5, 49, 53},
        {63.5, 258, 254}, {56.5, 2, 2},     {56.5, 293, 293}, {64.5, 2, 2},     {64.5, 296, 296}, {19, 2, 2},
    };
    // One session serves all the cases, because the walls are judged from the game state alone and
    // nothing has to be drawn.
    auto run = arrive({19});
    for (const WallCase& c : cases) {
        // The flags of the place decide which rules apply.
        const PlaceRow* row = findPlaceRow(place(c.where));
        ASSERT_NE(row, nullptr);
        GameState& s = run->s();
        s.location = place(c.where);
        s.waterKind = row->waterKind;
        // Cleared first, since an outdoor row has no room to overwrite it: place 19 would
        // otherwise keep kind 19 from the case of 64.5 before it.
        s.placeKind = 0;
        for (const PlaceItem& item : row->items)
            if (item.room) s.placeKind = item.room;
        s.playerX = c.before;
        run->finish(applyWalls(run->game()));
        EXPECT_EQ(s.playerX, c.after) << "place " << c.where << " from " << c.before;
    }
}

// The edge is tested on the key after the step that reached it. The step from 5 to 2 stays in
// place 19; the next key, though x does not walk, moves on to place 18 and puts the player at 290.
TEST(Walking, OffTheLeftEdgeAndBackOffTheRightOnTheNextKey) {
    auto run = arrive({19});
    EXPECT_EQ(run->s().playerX, 5);
    EXPECT_EQ(run->s().playerY, 51);
    press(*run, left);
    EXPECT_EQ(run->s().playerX, 2);
    EXPECT_EQ(run->s().location, place(19));
    press(*run, key('x'));
    EXPECT_EQ(run->s().location, place(18));
    EXPECT_EQ(run->s().playerX, 290);
    press(*run, right);
    EXPECT_EQ(run->s().playerX, 293);
    press(*run, key('c'));  // a command at the edge is carried out first
    EXPECT_EQ(run->s().location, place(18));
    EXPECT_TRUE(run->screenShows("No stairs here."));
    press(*run, left);  // any key that reaches the edge test, whatever its direction
    EXPECT_EQ(run->s().location, place(19));
    EXPECT_EQ(run->s().playerX, 5);
    EXPECT_EQ(run->s().entrySide, EntrySide::left);
}

// On the PC keyboard the right and left arrows have the scan codes 77 and 75, which are also the
// character codes of M and K; the small letters have other codes.
TEST(Walking, UpperCaseMAndKWalkLikeTheArrowsAndOtherLettersDoNot) {
    auto run = arrive({19, EntrySide::mid, 150});
    press(*run, key('M'));
    EXPECT_EQ(run->s().playerX, 153);
    EXPECT_EQ(run->s().walkDir, 1);
    press(*run, key('K'));
    EXPECT_EQ(run->s().playerX, 150);
    press(*run, key('m'));
    press(*run, key('k'));
    EXPECT_EQ(run->s().playerX, 150);
}

TEST(Walking, FramesFollowThePhasesAndWalkDirIsSetOnlyInPhaseOne) {
    std::string frames;
    // The phase runs 2, 3, 4, 1 and round again, and the frames go 2, 3, 2, 1: phases 2 and 4
    // share the middle frame. Facing left, the same frames are numbered 3 higher.
    for (int phase = 2, i = 0; i < 8; ++i, phase = phase % 4 + 1)
        frames += static_cast<char>('0' + walkFrame(1, phase));
    EXPECT_EQ(frames, "23212321");
    EXPECT_EQ(walkFrame(-1, 1), 4);
    EXPECT_EQ(walkFrame(-1, 3), 6);
    EXPECT_EQ(walkFrame(-1, 4), 5);
    // An arrival in the middle starts in phase 1, so the first and the fifth step are the ones
    // that may set walkDir.
    auto run = arrive({19, EntrySide::mid, 150});
    press(*run, left);   // phase 1: walkDir 2
    press(*run, right);  // phase 2: left alone
    press(*run, right);
    press(*run, right);
    EXPECT_EQ(run->s().walkDir, 2);
    press(*run, right);  // phase 1 again
    EXPECT_EQ(run->s().walkDir, 1);
}

TEST(Walking, AStepRestoresTheBackgroundAndDrawsTheNextFrame) {
    auto run = arrive({26, EntrySide::mid, 150});
    const auto before = run->machine().screen().pixels;
    press(*run, right);
    press(*run, left);
    // Back at 150 with the frame of phase 2 facing left: the scene outside the sprite is unchanged.
    const Screen& after = run->machine().screen();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 150 || x > 180) {
                ASSERT_EQ(after.pixel(x, y), before[static_cast<std::size_t>(y * 320 + x)]) << x << "," << y;
            }
}

TEST(MainLoop, StatusValuesComeWithTheFirstNonCommandKeyOfPhaseOne) {
    auto run = arrive({19});
    // Coming in from the left starts in phase 2, so these three steps use up phases 2, 3 and 4 and
    // the fourth is the first key of phase 1.
    press(*run, right, 3);
    EXPECT_EQ(run->row(19).size(), 0u);
    press(*run, right);
    EXPECT_EQ(run->row(19), std::string(27, ' ').append(" 99    12"));
    EXPECT_EQ(run->row(13), std::string(16, ' ').append("Tester"));
}

TEST(MainLoop, ThePlagueBitesInPhaseThreeOnAnyNonCommandKey) {
    auto run = arrive({19});
    run->s().plague = "plague";
    press(*run, right);  // now in phase 3
    // A key that does not walk leaves the phase alone, so all three presses fall in phase 3 and
    // each takes 1 health: 99 becomes 96.
    press(*run, key('x'), 3);
    EXPECT_EQ(run->s().health, 96);
    EXPECT_TRUE(run->screenShows("You have the plague."));
    press(*run, key('e'));  // a command: back to phase 1, no bite
    press(*run, key('x'), 3);
    EXPECT_EQ(run->s().health, 96);
}

TEST(MainLoop, WaitingInPhaseThreeEmptiesTheTextWindowAndOtherPhasesKeepIt) {
    auto run = arrive({19, EntrySide::mid, 150});
    press(*run, key('c'));
    // Idle turns do not advance the phase, so all ten pass in the phase 1 that the command left
    // behind.
    press(*run, idle, 10);
    EXPECT_TRUE(run->screenShows("No stairs here."));  // phase 1 keeps it
    press(*run, right);
    press(*run, right);  // phase 3
    press(*run, idle, 6);
    for (int r = 21; r <= 25; ++r) EXPECT_EQ(run->row(r), "") << r;
}

TEST(MainLoop, HealthBelowZeroIsNoticedAtTheNextNonCommandKeyOfPhaseOne) {
    auto run = arrive({19, EntrySide::mid, 150});
    run->s().health = -1;
    press(*run, key('c'));  // a command is carried out, no check
    EXPECT_FALSE(run->screenShows("You're health fails you."));
    // The command has put the phase at 1 and x, though it does not walk, is enough to bring on the
    // check.
    press(*run, key('x'));
    EXPECT_TRUE(run->screenShows("You're health fails you.Press <SPACE BAR> to continue.") ||
                run->screenShows("You're health fails you."));
}

TEST(MainLoop, ArrivingInADesertPlaceBelowZeroTakesThreeStepsBeforeDeath) {
    auto run = arrive({105});
    // Set after the arrival, so the 50 health that drawing place 105 costs has no part in the
    // result. The arrival is from the left, in phase 2, and the check waits for phase 1.
    run->s().health = -1;
    press(*run, right, 3);
    EXPECT_FALSE(run->screenShows("You're health fails you."));
    press(*run, right);
    EXPECT_TRUE(run->screenShows("You're health fails you."));
}

struct DoorCase {
    double from;
    int x;
    double to;  // 0: no door
    int arriveX;
};

TEST(Doors, TheDoorTableWithItsOpenBoundsTheExactDoorAndTheLockedOne) {
    // Both bounds of an interval are shut: in place 1 the door opens at 60 and 70 but not at 59 or
    // 71. The way out of 39.5 ends at 218 in place 76, where the door back in does not open. Place
    // 36 refuses at 185 because the object it wants is not carried.
    const DoorCase cases[] = {
        {1, 59, 0, 0},       {1, 60, 1.5, 95},     {1, 70, 1.5, 95},     {1, 71, 0, 0},       {1.5, 95, 1, 65},
        {34, 128, 20.5, 83}, {34, 125, 0, 0},      {34, 131, 0, 0},      {20.5, 86, 34, 128}, {36, 185, 0, 0},
        {115, 180, 0, 0},    {115, 181, 55.5, 83}, {115, 229, 55.5, 83}, {115, 230, 0, 0},    {1.7, 100, 0, 0},
        {39.5, 40, 76, 218}, {76, 218, 0, 0},      {8, 200, 4.5, 83},    {4.5, 150, 8, 203},  {19, 80, 9.5, 167},
    };
    auto run = arrive({19});
    for (const DoorCase& c : cases) {
        GameState& s = run->s();
        // Place and x are both written anew for each case, since a door that opened in the case
        // before has changed them.
        s.location = place(c.from);
        s.playerX = c.x;
        // enterDoor only names what comes next; the new place is not drawn here, so the checks
        // look at the state and not at the screen.
        const Next next = run->finish(enterDoor(run->game()));
        SCOPED_TRACE("from " + placeText(place(c.from)) + " at " + std::to_string(c.x));
        if (c.to == 0) {
            EXPECT_EQ(next, mainLoop);
            EXPECT_EQ(s.location, place(c.from));
            EXPECT_EQ(s.playerX, c.x);
        } else {
            EXPECT_EQ(next, Next{drawPlace});
            EXPECT_EQ(s.location, place(c.to));
            EXPECT_EQ(s.playerX, c.arriveX);
            // With "mid" the drawing that follows keeps the door's arrival x instead of placing
            // the player at an edge.
            EXPECT_EQ(s.entrySide, EntrySide::mid);
        }
    }
    GameState& s = run->s();
    s.location = place(36);
    s.playerX = 185;
    s.objectSlots[10] = "10>Shadow Key";  // without its trailing blanks it is not the key
    EXPECT_EQ(run->finish(enterDoor(run->game())), mainLoop);
    // Slots are counted from 1 and the list of texts from 0, so slot 10 holds text 9.
    s.objectSlots[10] = objectTexts[9];
    EXPECT_EQ(run->finish(enterDoor(run->game())), Next{drawPlace});
    EXPECT_EQ(s.location, place(27.5));
    EXPECT_EQ(s.playerX, 107);
}

TEST(Stairs, UpThroughThreeFloorsAndDownAgainAlwaysAtX158) {
    // The climb starts from x 86, well away from 158: stairs can be taken from there, and each
    // flight sets x anew.
    auto run = arrive({20.5, EntrySide::mid, 86});
    press(*run, key('C'));
    EXPECT_EQ(run->s().location, place(20.6));
    EXPECT_EQ(run->s().playerX, 158);
    press(*run, key('c'));
    EXPECT_EQ(run->s().location, place(20.7));
    press(*run, key('c'));
    EXPECT_EQ(run->s().location, place(20.7));
    EXPECT_TRUE(run->screenShows("No stairs here."));
    press(*run, key('e'));  // no door on an upper floor
    EXPECT_EQ(run->s().location, place(20.7));
    press(*run, key('D'));
    press(*run, key('d'));
    EXPECT_EQ(run->s().location, place(20.5));
    EXPECT_EQ(run->s().playerX, 158);
    press(*run, key('d'));
    EXPECT_EQ(run->s().location, place(20.5));
    EXPECT_TRUE(run->screenShows("No descending stairs here."));
}

TEST(Stairs, TheWayUnderTheCastleGoesDownByStairsAndOnByWalking) {
    auto run = arrive({58.5, EntrySide::mid, 150});
    // Underground the flight leads to the next whole place, 58.5 to 59.5, and not to a floor
    // numbered .6.
    press(*run, key('c'));
    EXPECT_EQ(run->s().location, place(59.5));
    press(*run, key('d'));
    EXPECT_EQ(run->s().location, place(58.5));
    auto outdoors = arrive({19});
    press(*outdoors, key('d'));
    EXPECT_TRUE(outdoors->screenShows("No descending stairs here."));
}

TEST(Walking, AKeyScriptWalksWestToPlaceOneEastToThirtyAndThroughABuildingWithAnUpperFloor) {
    auto run = arrive({19});
    GameState& st = run->s();
    st.armour = armourChainMail;  // every blow of a monster met on the way is 1
    // Enough health to outlast every fight on a walk of many hundred steps.
    st.health = 9999;
    // West: over the left edge of each place, then 96 steps across the next.
    ASSERT_TRUE(pressUntil(*run, left, [&] { return st.location == place(1); })) << run->failure();
    EXPECT_EQ(st.playerX, 290);
    // Place 1 ends at its lake: the player walks to 53 and stops there.
    press(*run, left, 100);
    EXPECT_EQ(st.playerX, 53);
    // East, entering the tower of place 1 on the way (its door: 59 < x < 71).
    ASSERT_TRUE(pressUntil(*run, right, [&] { return st.playerX >= 62; }));
    press(*run, key('e'));
    EXPECT_EQ(st.location, place(1.5));
    press(*run, key('c'));
    press(*run, key('c'));
    EXPECT_EQ(st.location, place(1.7));
    press(*run, key('d'));
    press(*run, key('d'));
    // The stairs left the player at 158, so 20 steps to the left bring him to 98, where the way
    // out opens.
    ASSERT_TRUE(pressUntil(*run, left, [&] { return st.playerX <= 98; }));
    press(*run, key('e'));
    ASSERT_EQ(st.location, place(1));
    EXPECT_EQ(st.playerX, 65);
    ASSERT_TRUE(pressUntil(*run, right, [&] { return st.location == place(30); })) << run->failure();
    EXPECT_EQ(st.playerX, 5);
    EXPECT_EQ(run->failure(), "");
}

}  // namespace
}  // namespace rozed
