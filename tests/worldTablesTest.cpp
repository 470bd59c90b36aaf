// SPDX-License-Identifier: MIT
// The world's tables checked against the rules they must keep: every place
// drawn by exactly one row, every door leading somewhere and back, doors that
// never overlap, stairs that pair one floor with the next, every room that a
// place draws having its strokes, and the sky and the desert where they belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "world/gameState.h"
#include "world/placeTable.h"
#include "world/rules.h"
#include "world/scene.h"

namespace rozed {
namespace {

// Checks the world's tables for agreement with one another, without running the game. Small
// helpers turn the raw rows into plain lists and sets: a place number leads to its row, a door to
// the set of x that open it, the strokes to the rooms they draw. Each group of tests then applies
// general rules to a whole table and compares a few rows with values written out by hand. Places
// are integers in steps of placeStep; a whole-numbered place is outdoors and one with a remainder
// is a building or underground, which is what this function tells apart.
bool isOutdoors(int location) { return location % placeStep == 0; }

// A room item has no picture, so both fields must be tested; an item written as {} counts as
// empty.
bool isEmpty(const PlaceItem& item) { return item.pic == Pic::none && item.room == 0; }

// Counts up to the first empty item, so an item behind a gap is not counted; EveryRowIsWellFormed
// checks that there is none.
std::size_t itemCount(const PlaceRow& row) {
    std::size_t n = 0;
    while (n < row.items.size() && !isEmpty(row.items[n])) ++n;
    return n;
}

// A row's places stand in a fixed array, and the first 0 ends the list.
std::vector<int> placesOf(const PlaceRow& row) {
    std::vector<int> places;
    for (std::int16_t p : row.places) {
        if (p == 0) break;
        places.push_back(p);
    }
    return places;
}

// Searches row by row and gives null for a place that no row lists. The first match is enough
// because EveryPlaceHasExactlyOneRow rules out a second.
const PlaceRow* rowOf(int location) {
    for (const PlaceRow& row : placeRows()) {
        for (int p : placesOf(row)) {
            if (p == location) return &row;
        }
    }
    return nullptr;
}

// Names an item in failure messages. A room is drawn without a position of its own, so only a
// picture shows its x and y.
std::string describe(const PlaceItem& item) {
    std::ostringstream out;
    if (item.room != 0) out << "room " << int(item.room);
    else out << "pic " << int(item.pic) << " at (" << item.x << ", " << item.y << ")";
    if (item.whenBoatAcross) out << " when the boat is across";
    return out.str();
}

// Door intervals as the sets of x that open them.
std::bitset<320> opensAt(const DoorRule& door) {
    std::bitset<320> xs;
    for (int x = 0; x < 320; ++x) {
        // Both limits of an interval are outside it: low 59 and high 71 open at 60 to 70. An exact
        // door opens at low alone, and high is not looked at.
        if (door.exact ? x == door.low : door.low < x && x < door.high) xs.set(x);
    }
    return xs;
}

// Whether any door or stair leads into the place.
bool ledInto(int location) {
    for (const DoorRule& d : doorRules())
        if (d.to == location) return true;
    for (const StairPair& s : stairRules())
        if (s.lower == location || s.upper == location) return true;
    return false;
}

std::set<int> roomsWithStrokes() {
    std::set<int> rooms;
    for (const RoomStroke& s : roomStrokes()) rooms.insert(s.room);
    return rooms;
}

// ---------------------------------------------------------------------------
// Place rows

TEST(PlaceRows, EveryPlaceHasExactlyOneRow) {
    std::map<int, int> rowsPerPlace;
    for (const PlaceRow& row : placeRows()) {
        for (int p : placesOf(row)) ++rowsPerPlace[p];
    }
    for (auto [p, n] : rowsPerPlace) EXPECT_EQ(n, 1) << placeText(p);

    // The outdoor line has no gaps: the land, the desert, the Nether Realm;
    // and the underground way from the castle is walkable from 55.5 to 64.5.
    std::vector<int> chain;
    for (int k = 1; k <= 105; ++k) chain.push_back(place(k));
    for (int k = 110; k <= 115; ++k) chain.push_back(place(k));
    for (int k = 55; k <= 64; ++k) chain.push_back(place(k + 0.5));
    for (int p : chain) EXPECT_TRUE(rowsPerPlace.contains(p)) << placeText(p);
}

TEST(PlaceRows, EveryRowIsWellFormed) {
    const std::set<int> rooms = roomsWithStrokes();
    for (const PlaceRow& row : placeRows()) {
        const std::vector<int> places = placesOf(row);
        ASSERT_FALSE(places.empty());
        const std::string where = placeText(places.front());
        SCOPED_TRACE(where);
        for (std::size_t k = places.size(); k < row.places.size(); ++k) EXPECT_EQ(row.places[k], 0);
        const bool outdoors = isOutdoors(places.front());
        for (int p : places) EXPECT_EQ(isOutdoors(p), outdoors) << placeText(p);

        EXPECT_GE(row.waterKind, 0);
        EXPECT_LE(row.waterKind, 3);
        EXPECT_GE(row.skyKind, 0);
        EXPECT_LE(row.skyKind, 2);
        EXPECT_LE(row.healthChange, 0);
        if (!outdoors) {
            EXPECT_TRUE(row.waterKind == 0 && row.skyKind == 0 && row.healthChange == 0);
        }

        // Items run without gaps; each is a picture or a room, never both.
        const std::size_t n = itemCount(row);
        for (std::size_t k = n; k < row.items.size(); ++k) EXPECT_TRUE(isEmpty(row.items[k])) << "item " << k;
        int roomItems = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const PlaceItem& item = row.items[k];
            SCOPED_TRACE(describe(item));
            if (item.room != 0) {
                ++roomItems;
                EXPECT_EQ(item.pic, Pic::none);
                EXPECT_TRUE(rooms.contains(item.room));
                continue;
            }
            EXPECT_LT(item.pic, Pic::count);
            EXPECT_GE(item.x, 0);
            EXPECT_LE(item.x, 319);
            EXPECT_TRUE(item.y == usualY || (item.y >= 0 && item.y < 90));
            // These four belong to the finishing layer, never to a row.
            for (Pic p : {Pic::sun2, Pic::rlake, Pic::rwat, Pic::moon}) EXPECT_NE(item.pic, p);
            if (item.whenBoatAcross) {
                EXPECT_EQ(item.pic, Pic::boat);
            }
        }
        // Every building and underground place is a line-drawn room; outdoors there are none.
        EXPECT_EQ(roomItems, outdoors ? 0 : 1);
    }
}

TEST(PlaceRows, TheSunShinesOnTheDesertAndTheStarsOnTheNetherRealm) {
    for (const PlaceRow& row : placeRows()) {
        for (int p : placesOf(row)) {
            SCOPED_TRACE(placeText(p));
            const bool desert = p >= place(98) && p <= place(105) && isOutdoors(p);
            const bool nether = p >= place(110) && p <= place(115) && isOutdoors(p);
            EXPECT_EQ(row.skyKind == 1, desert);
            EXPECT_EQ(row.skyKind == 2, nether);
            // Only the desert's heat takes health as a place is drawn.
            if (!desert) {
                EXPECT_EQ(row.healthChange, 0);
            }
        }
    }
}

TEST(PlaceRows, TheBoatThatWaitsForTheCrossingWaitsAtTheFarShore) {
    // The boatman's crossing lands at place 62: only there does a boat wait for it.
    for (const PlaceRow& row : placeRows()) {
        for (const PlaceItem& item : row.items) {
            if (item.whenBoatAcross) {
                EXPECT_EQ(placesOf(row), std::vector<int>{place(62)});
            }
        }
    }
    const PlaceRow* shore = rowOf(place(62));
    ASSERT_NE(shore, nullptr);
    EXPECT_TRUE(
        std::any_of(shore->items.begin(), shore->items.end(), [](const PlaceItem& i) { return i.whenBoatAcross; }));
}

TEST(PlaceRows, PlacesWithoutGroundAreTheUpperFloorsAndOneCellar) {
    const auto list = placesWithoutGround();
    const std::set<int> withoutGround(list.begin(), list.end());
    EXPECT_EQ(withoutGround.size(), list.size()) << "a place is listed twice";
    for (int p : withoutGround) EXPECT_NE(rowOf(p), nullptr) << placeText(p);
    for (const PlaceRow& row : placeRows()) {
        for (int p : placesOf(row)) {
            const bool upperFloor = p % placeStep == 6 || p % placeStep == 7;
            EXPECT_EQ(withoutGround.contains(p), upperFloor || p == place(36.5)) << placeText(p);
        }
    }
}

// ---------------------------------------------------------------------------
// Rooms and stars

TEST(RoomStrokes, EachRoomHasItsStrokesInOneRun) {
    const auto strokes = roomStrokes();
    std::map<int, std::vector<RoomStroke>> byRoom;
    std::set<int> finished;
    int previous = 0;
    for (const RoomStroke& s : strokes) {
        if (s.room != previous) {
            EXPECT_FALSE(finished.contains(s.room)) << "room " << int(s.room) << " is split";
            finished.insert(previous);
            previous = s.room;
        }
        byRoom[s.room].push_back(s);
        SCOPED_TRACE("room " + std::to_string(s.room));
        EXPECT_GE(s.colour, 1);
        EXPECT_LE(s.colour, 3);
        EXPECT_EQ(s.ceiling, s.room == 3 && s.y1 <= 1 && s.y2 <= 1);
        EXPECT_EQ(s.shape == RoomStroke::Shape::circle, s.room == 6 && s.colour == 3);
        if (s.room != 17) {
            EXPECT_EQ(s.style, solidLine);
        }
        if (s.shape == RoomStroke::Shape::line) {
            for (int x : {s.x1, s.x2}) EXPECT_TRUE(x >= 0 && x <= 319) << x;
            for (int y : {s.y1, s.y2}) EXPECT_TRUE(y >= 0 && y <= 67) << y;
        }
    }

    // Every room a place draws has its strokes, and every room with strokes is drawn somewhere.
    std::set<int> drawn;
    for (const PlaceRow& row : placeRows())
        for (const PlaceItem& item : row.items)
            if (item.room != 0) drawn.insert(item.room);
    std::set<int> stroked;
    for (const auto& [room, list] : byRoom) stroked.insert(room);
    EXPECT_EQ(drawn, stroked);
    // Room 3's ceiling is drawn only at the top floors that have one; it must be there to draw.
    EXPECT_TRUE(std::any_of(strokes.begin(), strokes.end(), [](const RoomStroke& s) { return s.ceiling; }));
}

TEST(StarTable, StarsInTheSkyThenTheEndMark) {
    // The stars are drawn pair by pair until the end mark 999.
    const auto stars = starTable();
    ASSERT_GE(stars.size(), 4u);
    ASSERT_EQ(stars.size() % 2, 0u);
    EXPECT_EQ(stars[stars.size() - 2], 999);
    EXPECT_EQ(stars[stars.size() - 1], 999);
    std::set<std::pair<int, int>> distinct;
    for (std::size_t k = 0; k + 2 < stars.size(); k += 2) {
        EXPECT_TRUE(stars[k] >= 0 && stars[k] <= 319 && stars[k + 1] >= 0 && stars[k + 1] < 65)
            << "star " << k / 2 << " at (" << stars[k] << ", " << stars[k + 1] << ")";
        EXPECT_TRUE(distinct.insert({stars[k], stars[k + 1]}).second) << "star " << k / 2 << " is drawn twice";
    }
}

// ---------------------------------------------------------------------------
// Doors, stairs and walls

TEST(DoorRules, EveryDoorLeadsSomewhereAndBack) {
    const auto doors = doorRules();
    std::set<int> buildings;
    std::map<int, int> doorsPerOutdoorPlace;
    for (const DoorRule& d : doors) {
        SCOPED_TRACE(placeText(d.from) + " to " + placeText(d.to));
        EXPECT_NE(rowOf(d.from), nullptr);
        EXPECT_NE(rowOf(d.to), nullptr);
        EXPECT_NE(isOutdoors(d.from), isOutdoors(d.to));
        EXPECT_TRUE(d.arriveX >= 0 && d.arriveX <= 319) << d.arriveX;
        EXPECT_TRUE(opensAt(d).any());
        const bool wayBack = std::any_of(doors.begin(), doors.end(),
                                         [&](const DoorRule& back) { return back.from == d.to && back.to == d.from; });
        if (!isOutdoors(d.from)) {
            // A way out with no way in belongs to a place that nothing leads into.
            if (!wayBack) {
                EXPECT_FALSE(ledInto(d.from)) << "a one-way door out of a place one can reach";
            }
            continue;
        }
        ++doorsPerOutdoorPlace[d.from];
        EXPECT_TRUE(buildings.insert(d.to).second) << "two ways into one building";
        // The way back out leads to the place the door stands in.
        EXPECT_TRUE(wayBack);
    }
    for (auto [p, n] : doorsPerOutdoorPlace) EXPECT_LE(n, 4) << placeText(p);

    // No two doors of one place open at the same x.
    for (std::size_t a = 0; a < doors.size(); ++a) {
        for (std::size_t b = a + 1; b < doors.size(); ++b) {
            if (doors[a].from != doors[b].from) continue;
            EXPECT_TRUE((opensAt(doors[a]) & opensAt(doors[b])).none())
                << placeText(doors[a].from) << ": doors to " << placeText(doors[a].to) << " and "
                << placeText(doors[b].to);
        }
    }

    // A door that wants an object wants one the game has.
    for (const DoorRule& d : doors) EXPECT_LE(d.objectSlot, objectTexts.size()) << placeText(d.from);
}

// Which door opens for a player at x, ignoring the object test.
const DoorRule* doorOpeningAt(int location, int x) {
    // x must be from 0 to 319: test() throws for a position outside the bitset. The first match is
    // the only one, because EveryBuildingHasAWayInAndOut excludes overlaps.
    for (const DoorRule& d : doorRules()) {
        if (d.from == location && opensAt(d).test(x)) return &d;
    }
    return nullptr;
}

TEST(DoorRules, SpotChecks) {
    struct Case {
        double from;
        int x;
        double to;  // 0: no door opens
        int arriveX;
        int objectSlot;
    };
    const Case cases[] = {
        {1, 59, 0, 0, 0},        {1, 60, 1.5, 95, 0},      {1, 70, 1.5, 95, 0},      {1, 71, 0, 0, 0},
        {1.5, 95, 1, 65, 0},     {34, 125, 0, 0, 0},       {34, 128, 20.5, 83, 0},   {34, 131, 0, 0, 0},
        {20.5, 86, 34, 128, 0},  {36, 180, 27.5, 107, 10}, {36, 193, 27.5, 107, 10}, {76, 214, 39.5, 41, 0},
        {76, 218, 0, 0, 0},      {115, 180, 0, 0, 0},      {115, 181, 55.5, 83, 0},  {115, 229, 55.5, 83, 0},
        {55.5, 83, 115, 203, 0}, {79, 296, 50.5, 116, 0},  {46.5, 95, 78, 107, 0},   {52.5, 90, 87, 153, 0},
        {101, 250, 54.5, 89, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(placeText(place(c.from)) + " at x " + std::to_string(c.x));
        const DoorRule* d = doorOpeningAt(place(c.from), c.x);
        if (c.to == 0) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->to, place(c.to));
        EXPECT_EQ(d->arriveX, c.arriveX);
        EXPECT_EQ(d->objectSlot, c.objectSlot);
    }
}

TEST(StairRules, EveryFlightJoinsOneFloorToTheNext) {
    const auto stairs = stairRules();
    std::set<int> lowers, uppers;
    for (const StairPair& s : stairs) {
        SCOPED_TRACE(placeText(s.lower) + " up to " + placeText(s.upper));
        EXPECT_NE(rowOf(s.lower), nullptr);
        EXPECT_NE(rowOf(s.upper), nullptr);
        EXPECT_FALSE(isOutdoors(s.lower) || isOutdoors(s.upper));
        EXPECT_NE(s.lower, s.upper);
        EXPECT_TRUE(lowers.insert(s.lower).second) << "two ways up";
        EXPECT_TRUE(uppers.insert(s.upper).second) << "two ways down";
        // The next floor of the same building, or the next place of the underground way.
        const bool nextFloor = s.upper == s.lower + 1 && s.lower / placeStep == s.upper / placeStep;
        const bool underground = s.upper == s.lower + placeStep && s.lower % placeStep == 5;
        EXPECT_TRUE(nextFloor || underground);
        // An upper floor stands on the one below: it has no ground of its own.
        if (nextFloor) {
            EXPECT_FALSE(hasGround(s.upper));
        }
    }
    // 1.6 and 20.6 are landings: both a way up and a way down.
    EXPECT_TRUE(lowers.contains(place(1.6)) && uppers.contains(place(1.6)));
    EXPECT_TRUE(lowers.contains(place(20.6)) && uppers.contains(place(20.6)));
    EXPECT_TRUE(uppers.contains(place(64.5)));
}

TEST(WallRules, EveryWallBelongsToSomethingThatExists) {
    const auto walls = wallRules();
    const std::set<int> rooms = roomsWithStrokes();
    std::set<int> waterKinds;
    for (const PlaceRow& row : placeRows()) waterKinds.insert(row.waterKind);
    for (std::size_t k = 0; k < walls.size(); ++k) {
        const WallRule& w = walls[k];
        SCOPED_TRACE("wall rule " + std::to_string(k + 1));
        switch (w.when) {
            case WallRule::When::waterKind: EXPECT_TRUE(waterKinds.contains(w.value) && w.value != 0); break;
            case WallRule::When::location:
                EXPECT_NE(rowOf(w.value), nullptr);
                EXPECT_TRUE(isOutdoors(w.value));
                break;
            case WallRule::When::placeKind: EXPECT_TRUE(rooms.contains(w.value)); break;
        }
        EXPECT_TRUE(w.x >= 0 && w.x <= 319 && w.becomes >= 0 && w.becomes <= 319);
        // Rooms 11 and 19 are open at both sides.
        if (w.when == WallRule::When::placeKind) {
            EXPECT_TRUE(w.value != 11 && w.value != 19);
        }
    }
    // The desert's east end holds the player: walking on would ask for a place that does not exist.
    EXPECT_EQ(rowOf(place(106)), nullptr);
    EXPECT_TRUE(std::any_of(walls.begin(), walls.end(), [](const WallRule& w) {
        return w.when == WallRule::When::location && w.value == place(105) && w.test == WallRule::Test::greater;
    }));
}

}  // namespace
}  // namespace rozed
