// SPDX-License-Identifier: MIT
// The world's tables checked against themselves: every place drawn by exactly
// one row, every door and stair leading somewhere drawable, doors that never
// overlap, rooms with all their strokes, and a few rows checked by hand.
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

namespace rozed {
namespace {

bool isOutdoors(int location) { return location % placeStep == 0; }

bool isEmpty(const PlaceItem& item) { return item.pic == Pic::none && item.room == 0; }

std::size_t itemCount(const PlaceRow& row) {
    std::size_t n = 0;
    while (n < row.items.size() && !isEmpty(row.items[n])) ++n;
    return n;
}

std::vector<int> placesOf(const PlaceRow& row) {
    std::vector<int> places;
    for (std::int16_t p : row.places) {
        if (p == 0) break;
        places.push_back(p);
    }
    return places;
}

const PlaceRow* rowOf(int location) {
    for (const PlaceRow& row : placeRows()) {
        for (int p : placesOf(row)) {
            if (p == location) return &row;
        }
    }
    return nullptr;
}

std::string describe(const PlaceItem& item) {
    std::ostringstream out;
    if (item.room != 0) out << "room " << int(item.room);
    else out << "pic " << int(item.pic) << " at (" << item.x << ", " << item.y << ")";
    if (item.whenBoatAcross) out << " when the boat is across";
    return out.str();
}

bool same(const PlaceItem& a, const PlaceItem& b) {
    return a.pic == b.pic && a.x == b.x && a.y == b.y && a.room == b.room && a.whenBoatAcross == b.whenBoatAcross;
}

// Door intervals as the sets of x that open them.
std::bitset<320> opensAt(const DoorRule& door) {
    std::bitset<320> xs;
    for (int x = 0; x < 320; ++x) {
        if (door.exact ? x == door.low : door.low < x && x < door.high) xs.set(x);
    }
    return xs;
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
    EXPECT_EQ(rowsPerPlace.size(), 190u);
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
        if (!outdoors) { EXPECT_TRUE(row.waterKind == 0 && row.skyKind == 0 && row.healthChange == 0); }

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
            if (item.whenBoatAcross) { EXPECT_EQ(item.pic, Pic::boat); }
        }
        // Every building and underground place is a line-drawn room; outdoors there are none.
        EXPECT_EQ(roomItems, outdoors ? 0 : 1);
    }
}

TEST(PlaceRows, SpotChecks) {
    struct Case {
        double place;
        int waterKind, skyKind, healthChange;
        std::size_t items;
        PlaceItem first, last;
    };
    const Case cases[] = {
        // outdoors
        {1, 1, 0, 0, 4, pic(Pic::tower1, 60), pic(Pic::tree3, 240)},
        {23, 0, 0, 0, 21, pic(Pic::mushr, 4), pic(Pic::mushr, 277)},
        {60, 2, 0, 0, 5, pic(Pic::tree1, 22), pic(Pic::boat, 260)},
        {61, 3, 0, 0, 0, {}, {}},
        {62, 1, 0, 0, 4, pic(Pic::tree1, 96), boatWhenAcross(3)},
        {74, 0, 0, 0, 10, pic(Pic::tree1, 1), pic(Pic::tree1, 279)},
        {97, 0, 0, 0, 2, pic(Pic::grass, 4), pic(Pic::grass, 161)},
        {101, 0, 1, -5, 2, pic(Pic::cactus, 47), pic(Pic::wtmple, 247)},
        {103, 0, 1, 0, 0, {}, {}},
        {105, 0, 1, -50, 0, {}, {}},
        {110, 1, 2, 0, 3, pic(Pic::ntree1, 56), pic(Pic::ntree3, 266)},
        {115, 0, 2, 0, 3, pic(Pic::ntree4, 14), pic(Pic::castle, 200)},
        // indoors
        {52.5, 0, 0, 0, 4, pic(Pic::stairs, 150), room(3)},
        {1.7, 0, 0, 0, 5, pic(Pic::strup, 142), room(3)},
        {14.5, 0, 0, 0, 7, pic(Pic::door, 55), pic(Pic::window4, 170, 31)},
        {20.7, 0, 0, 0, 3, room(3), pic(Pic::strup, 143)},
        {44.5, 0, 0, 0, 19, pic(Pic::door, 34), room(2)},
        {55.1, 0, 0, 0, 7, pic(Pic::door, 93), room(1)},
        {36.5, 0, 0, 0, 4, room(6), pic(Pic::pcr, 175)},
        {60.5, 0, 0, 0, 1, room(11), room(11)},
        {64.5, 0, 0, 0, 2, pic(Pic::strup, 80), room(19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(placeText(place(c.place)));
        const PlaceRow* row = rowOf(place(c.place));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->waterKind, c.waterKind);
        EXPECT_EQ(row->skyKind, c.skyKind);
        EXPECT_EQ(row->healthChange, c.healthChange);
        const std::size_t n = itemCount(*row);
        ASSERT_EQ(n, c.items);
        if (n == 0) continue;
        EXPECT_TRUE(same(row->items[0], c.first)) << describe(row->items[0]);
        EXPECT_TRUE(same(row->items[n - 1], c.last)) << describe(row->items[n - 1]);
    }
    // Only place 62's boat waits for the crossing.
    int waiting = 0;
    for (const PlaceRow& row : placeRows()) {
        for (const PlaceItem& item : row.items) waiting += item.whenBoatAcross ? 1 : 0;
    }
    EXPECT_EQ(waiting, 1);
}

TEST(PlaceRows, PlacesWithoutGroundAreTheUpperFloorsAndOneCellar) {
    const auto list = placesWithoutGround();
    EXPECT_EQ(list.size(), 15u);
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
        if (s.room != 17) { EXPECT_EQ(s.style, solidLine); }
        if (s.shape == RoomStroke::Shape::line) {
            for (int x : {s.x1, s.x2}) EXPECT_TRUE(x >= 0 && x <= 319) << x;
            for (int y : {s.y1, s.y2}) EXPECT_TRUE(y >= 0 && y <= 67) << y;
        }
    }

    const std::map<int, std::size_t> counts = {
        {1, 9},   {2, 10},  {3, 9},   {4, 6},   {5, 9},   {6, 10},  {7, 8},   {8, 17},  {9, 6},
        {10, 12}, {11, 9},  {13, 14}, {14, 10}, {16, 12}, {17, 12}, {18, 10}, {19, 12},
    };
    std::map<int, std::size_t> actual;
    for (const auto& [room, list] : byRoom) actual[room] = list.size();
    EXPECT_EQ(actual, counts);

    struct Case {
        int room;
        std::size_t index;
        RoomStroke stroke;
    };
    using Shape = RoomStroke::Shape;
    const Case cases[] = {
        {1, 0, {1, Shape::line, 70, 67, 70, 20, 2}},
        {3, 6, {3, Shape::line, 200, 0, 80, 0, 3, solidLine, true}},
        {3, 7, {3, Shape::line, 200, 1, 80, 1, 3, solidLine, true}},
        {3, 8, {3, Shape::line, 80, 67, 200, 67, 3}},
        {6, 1, {6, Shape::circle, 200, 78, 13, 0, 3}},
        {6, 2, {6, Shape::line, 80, 67, 50, 30, 1}},
        {10, 6, {10, Shape::line, 12, 4, 60, 67, 1}},
        {10, 11, {10, Shape::line, 280, 67, 301, 36, 1}},
        {11, 8, {11, Shape::line, 280, 67, 301, 27, 1}},
        {13, 13, {13, Shape::line, 280, 3, 280, 67, 3}},
        {17, 7, {17, Shape::line, 319, 20, 110, 20, 1, 0xFF00}},
        {17, 11, {17, Shape::line, 319, 60, 110, 60, 1, 0xCCCC}},
        {18, 8, {18, Shape::line, 268, 3, 3, 36, 3}},
        {19, 11, {19, Shape::line, 210, 67, 250, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " stroke " + std::to_string(c.index));
        ASSERT_LT(c.index, byRoom[c.room].size());
        const RoomStroke& s = byRoom[c.room][c.index];
        const RoomStroke& e = c.stroke;
        EXPECT_EQ(s.shape, e.shape);
        EXPECT_EQ(std::vector<int>({s.x1, s.y1, s.x2, s.y2}), std::vector<int>({e.x1, e.y1, e.x2, e.y2}));
        EXPECT_EQ(s.colour, e.colour);
        EXPECT_EQ(s.style, e.style);
        EXPECT_EQ(s.ceiling, e.ceiling);
    }
}

TEST(StarTable, ThirtyStarsInTheSkyThenTheEndMark) {
    const auto stars = starTable();
    ASSERT_EQ(stars.size(), 62u);
    EXPECT_EQ(stars[60], 999);
    EXPECT_EQ(stars[61], 999);
    std::set<std::pair<int, int>> distinct;
    for (std::size_t k = 0; k < 60; k += 2) {
        EXPECT_TRUE(stars[k] >= 0 && stars[k] <= 319 && stars[k + 1] >= 0 && stars[k + 1] < 65)
            << "star " << k / 2 << " at (" << stars[k] << ", " << stars[k + 1] << ")";
        distinct.insert({stars[k], stars[k + 1]});
    }
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_EQ(std::vector<int>(stars.begin(), stars.begin() + 4), std::vector<int>({3, 30, 241, 21}));
    EXPECT_EQ(std::vector<int>(stars.begin() + 58, stars.end()), std::vector<int>({287, 60, 999, 999}));
}

// ---------------------------------------------------------------------------
// Doors, stairs and walls

TEST(DoorRules, EveryBuildingHasAWayInAndOut) {
    const auto doors = doorRules();
    ASSERT_EQ(doors.size(), 108u);  // 53 buildings, in and out, and the two houses that are only left
    std::set<int> buildings;
    std::map<int, int> doorsPerOutdoorPlace;
    for (const DoorRule& d : doors) {
        SCOPED_TRACE(placeText(d.from) + " to " + placeText(d.to));
        EXPECT_NE(rowOf(d.from), nullptr);
        EXPECT_NE(rowOf(d.to), nullptr);
        EXPECT_NE(isOutdoors(d.from), isOutdoors(d.to));
        EXPECT_TRUE(d.arriveX >= 0 && d.arriveX <= 319) << d.arriveX;
        EXPECT_TRUE(opensAt(d).any());
        if (!isOutdoors(d.from)) continue;
        ++doorsPerOutdoorPlace[d.from];
        EXPECT_TRUE(buildings.insert(d.to).second) << "two ways into one building";
        // The way back out leads to the place the door stands in.
        const bool wayOut = std::any_of(doors.begin(), doors.end(),
                                        [&](const DoorRule& back) { return back.from == d.to && back.to == d.from; });
        EXPECT_TRUE(wayOut);
    }
    EXPECT_EQ(buildings.size(), 53u);
    for (auto [p, n] : doorsPerOutdoorPlace) EXPECT_LE(n, 4) << placeText(p);
    for (int p : {33, 34, 35, 76, 79}) EXPECT_EQ(doorsPerOutdoorPlace[place(p)], 4) << p;

    // No two doors of one place open at the same x.
    for (std::size_t a = 0; a < doors.size(); ++a) {
        for (std::size_t b = a + 1; b < doors.size(); ++b) {
            if (doors[a].from != doors[b].from) continue;
            EXPECT_TRUE((opensAt(doors[a]) & opensAt(doors[b])).none())
                << placeText(doors[a].from) << ": doors to " << placeText(doors[a].to) << " and "
                << placeText(doors[b].to);
        }
    }

    // One door wants an exact x and one wants an object; every other door is a plain interval.
    const auto exact = std::count_if(doors.begin(), doors.end(), [](const DoorRule& d) { return d.exact; });
    const auto locked = std::count_if(doors.begin(), doors.end(), [](const DoorRule& d) { return d.objectSlot != 0; });
    EXPECT_EQ(exact, 1);
    EXPECT_EQ(locked, 1);
}

// Which door opens for a player at x, ignoring the object test.
const DoorRule* doorOpeningAt(int location, int x) {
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
        {1, 59, 0, 0, 0},          {1, 60, 1.5, 95, 0},        {1, 70, 1.5, 95, 0},    {1, 71, 0, 0, 0},
        {1.5, 95, 1, 65, 0},       {34, 125, 0, 0, 0},         {34, 128, 20.5, 83, 0}, {34, 131, 0, 0, 0},
        {20.5, 86, 34, 128, 0},    {36, 180, 27.5, 107, 10},   {36, 193, 27.5, 107, 10},
        {76, 214, 39.5, 41, 0},    {76, 218, 0, 0, 0},         {115, 180, 0, 0, 0},    {115, 181, 55.5, 83, 0},
        {115, 229, 55.5, 83, 0},   {55.5, 83, 115, 203, 0},    {79, 296, 50.5, 116, 0},
        {46.5, 95, 78, 107, 0},    {52.5, 90, 87, 153, 0},     {101, 250, 54.5, 89, 0},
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

TEST(StairRules, SeventeenUnambiguousFlights) {
    const auto stairs = stairRules();
    ASSERT_EQ(stairs.size(), 17u);
    std::set<int> lowers, uppers;
    for (const StairPair& s : stairs) {
        SCOPED_TRACE(placeText(s.lower) + " up to " + placeText(s.upper));
        EXPECT_NE(rowOf(s.lower), nullptr);
        EXPECT_NE(rowOf(s.upper), nullptr);
        EXPECT_FALSE(isOutdoors(s.lower) || isOutdoors(s.upper));
        EXPECT_NE(s.lower, s.upper);
        EXPECT_TRUE(lowers.insert(s.lower).second) << "two ways up";
        EXPECT_TRUE(uppers.insert(s.upper).second) << "two ways down";
    }
    // 1.6 and 20.6 are landings: both a way up and a way down.
    EXPECT_TRUE(lowers.contains(place(1.6)) && uppers.contains(place(1.6)));
    EXPECT_TRUE(lowers.contains(place(20.6)) && uppers.contains(place(20.6)));
    EXPECT_TRUE(uppers.contains(place(64.5)));
}

TEST(WallRules, EveryWallBelongsToSomethingThatExists) {
    const auto walls = wallRules();
    ASSERT_EQ(walls.size(), 32u);  // the 31 walls of the world and the east end of the desert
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
        if (w.when == WallRule::When::placeKind) { EXPECT_TRUE(w.value != 11 && w.value != 19); }
    }
    // The first rule is the lake at the left edge, the 31st the right wall of room 18.
    EXPECT_EQ(walls.front().when, WallRule::When::waterKind);
    EXPECT_EQ(walls.front().x, 50);
    EXPECT_EQ(walls.front().becomes, 53);
    EXPECT_EQ(walls[30].value, 18);
    EXPECT_EQ(walls[30].test, WallRule::Test::greater);
    EXPECT_EQ(walls[30].x, 257);
    EXPECT_EQ(walls[30].becomes, 254);
    EXPECT_EQ(walls.back().value, place(105));
}

}  // namespace
}  // namespace rozed
