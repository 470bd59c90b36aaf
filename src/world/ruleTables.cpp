// SPDX-License-Identifier: MIT
#include <array>

#include "world/gameState.h"
#include "world/rules.h"

namespace rozed {
namespace {

using When = WallRule::When;
using Test = WallRule::Test;

// Applied in this order after every step. Rooms 11 and 19 have no walls; outdoors only the water and the places
// named here have any.
// {applies when, the value it applies to, the playerX test, x, what playerX becomes}
// clang-format off
constexpr auto walls = std::to_array<WallRule>({
    {When::waterKind,          1, Test::equals,   50,  53},  //  1
    {When::waterKind,          2, Test::greater, 262, 259},  //  2
    {When::location,    place(1), Test::equals,   50,  53},  //  3
    {When::location,   place(62), Test::equals,   50,  53},  //  4
    {When::location,  place(115), Test::greater, 288, 287},  //  5
    {When::location,   place(60), Test::equals,  262, 259},  //  6
    {When::location,  place(110), Test::less,     50,  53},  //  7
    {When::placeKind,          1, Test::equals,   68,  71},  //  8
    {When::placeKind,          1, Test::equals,  236, 233},  //  9
    {When::placeKind,          3, Test::equals,  188, 185},  // 10
    {When::placeKind,          3, Test::equals,   80,  83},  // 11
    {When::placeKind,          2, Test::equals,   17,  20},  // 12
    {When::placeKind,          2, Test::equals,  287, 284},  // 13
    {When::placeKind,          4, Test::equals,   68,  71},  // 14
    {When::placeKind,          4, Test::equals,  197, 194},  // 15
    {When::placeKind,          5, Test::equals,   68,  71},  // 16
    {When::placeKind,          5, Test::equals,  197, 194},  // 17
    {When::placeKind,          6, Test::equals,  191, 188},  // 18
    {When::placeKind,          6, Test::equals,   77,  80},  // 19
    {When::placeKind,          7, Test::equals,   11,  14},  // 20
    {When::placeKind,          7, Test::equals,  290, 287},  // 21
    {When::placeKind,          8, Test::equals,   11,  14},  // 22
    {When::placeKind,          8, Test::equals,  290, 287},  // 23
    {When::placeKind,          9, Test::greater, 167, 164},  // 24
    {When::placeKind,          9, Test::less,     87,  90},  // 25
    {When::placeKind,         10, Test::less,     10,  13},  // 26
    {When::placeKind,         13, Test::greater, 287, 287},  // 27
    {When::placeKind,         14, Test::less,     23,  20},  // 28
    {When::placeKind,         16, Test::greater, 284, 281},  // 29
    {When::placeKind,         17, Test::less,     50,  53},  // 30
    {When::placeKind,         18, Test::greater, 257, 254},  // 31
    // Nothing lies east of the desert's last place: walking off it would ask
    // for a place that does not exist and end the game. Hold the player there.
    {When::location,  place(105), Test::greater, 287, 287},  // 32
});
// clang-format on

constexpr std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// A door open while low < playerX < high.
constexpr DoorRule door(int from, int low, int high, int to, int arriveX) {
    // Fills DoorRule by position: the false means an interval test and the 0 means no object is
    // needed, so a change to the field order in DoorRule must be followed here. The i16 calls are
    // needed because braces refuse to narrow an int parameter; they check nothing, so values must
    // already fit 16 bits. Both ends are excluded: the first row, 59 to 71 at place 1, opens for
    // playerX 60 to 70 and puts the player at 95 in 1.5.
    return DoorRule{i16(from), i16(low), i16(high), false, 0, i16(to), i16(arriveX)};
}
// A door open only while playerX is exactly x.
constexpr DoorRule doorAt(int from, int x, int to, int arriveX) {
    // Stores x as both low and high. As an open interval that would be empty, since no number lies
    // strictly between 128 and 128, so it is the true in the exact field that lets this door open
    // at all, and code reading the table has to look at that flag before comparing. At place 34 a
    // playerX of 127 or 129 finds it shut. The way back sets the player on 128 again, right in the
    // doorway.
    return DoorRule{i16(from), i16(x), i16(x), true, 0, i16(to), i16(arriveX)};
}
// A door that also needs an object slot to hold its object.
constexpr DoorRule lockedDoor(int from, int low, int high, int objectSlot, int to, int arriveX) {
    // Starts from an ordinary door, so the interval stays open at both ends and only the object
    // condition is added. For place 36 that gives playerX 180 to 193 with slot 10 filled, leading
    // to 27.5 at x 107. The row back out of 27.5 uses plain door, so leaving never depends on the
    // object.
    DoorRule rule = door(from, low, high, to, arriveX);
    // Zero in this field means that no object is needed, so a usable slot number runs from 1 to
    // 255. The cast keeps only the low eight bits: 256 would turn into 0 and leave the door open
    // to everyone without any message from the compiler.
    rule.objectSlot = static_cast<std::uint8_t>(objectSlot);
    // Changing a local copy is allowed in a constexpr function, so rows made here can still stand
    // in the constexpr doors table, which is built entirely at compile time.
    return rule;
}

// One line per building: the door from outside into it, then the door from inside back out.
// door(from, low, high, to, arrival x)
// clang-format off
constexpr auto doors = std::to_array<DoorRule>({
    door(place(1),    59,  71, place(1.5),   95),  door(place(1.5),   92, 101, place(1),    65),
    door(place(3),   131, 155, place(2.5),   89),  door(place(2.5),   86,  95, place(3),   143),
    door(place(8),    80,  89, place(3.5),  191),  door(place(3.5),  188, 197, place(8),    83),
    door(place(8),   197, 209, place(4.5),   83),  door(place(4.5),   80, 191, place(8),   203),
    door(place(9),    59,  71, place(5.5),   50),  door(place(5.5),   44,  50, place(9),    65),
    door(place(10),   83,  95, place(6.5),  215),  door(place(6.5),  209, 218, place(10),   89),
    door(place(10),  176, 185, place(7.5),  116),  door(place(7.5),  110, 122, place(10),  179),
    door(place(15),  173, 185, place(8.5),  107),  door(place(8.5),  101, 110, place(15),  179),
    door(place(19),   77,  86, place(9.5),  167),  door(place(9.5),  161, 170, place(19),   80),
    door(place(19),  203, 215, place(10.5), 191),  door(place(10.5), 188, 194, place(19),  209),
    door(place(20),   26,  38, place(11.5),  83),  door(place(11.5),  80,  89, place(20),   32),
    door(place(20),   71,  83, place(12.5), 116),  door(place(12.5), 113, 122, place(20),   77),
    door(place(28),  143, 167, place(13.5),  83),  door(place(13.5),  86,  95, place(28),  152),
    door(place(33),   32,  44, place(14.5),  53),  door(place(14.5),  47,  56, place(33),   38),
    door(place(33),  104, 119, place(15.5), 167),  door(place(15.5), 161, 170, place(33),  110),
    door(place(33),  188, 202, place(16.5), 107),  door(place(16.5), 101, 110, place(33),  194),
    door(place(33),  275, 284, place(17.5), 263),  door(place(17.5), 254, 263, place(33),  278),
    door(place(34),    5,  17, place(18.5), 107),  door(place(18.5), 101, 110, place(34),    5),
    door(place(34),   59,  74, place(19.5),  29),  door(place(19.5),  26,  35, place(34),   65),
    // 20.5 opens only at x = 128 exactly.
    doorAt(place(34), 128, place(20.5), 83),       door(place(20.5),  83,  89, place(34),  128),
    door(place(34),  218, 239, place(21.5), 260),  door(place(21.5), 254, 266, place(34),  227),
    door(place(35),    5,  59, place(22.5),  41),  door(place(22.5),  35,  44, place(35),   62),
    door(place(35),   98, 113, place(23.5), 191),  door(place(23.5), 185, 197, place(35),  104),
    door(place(35),  155, 170, place(24.5), 107),  door(place(24.5), 101, 110, place(35),  164),
    door(place(35),  242, 257, place(25.5),  83),  door(place(25.5),  80,  89, place(35),  248),
    door(place(36),   25,  33, place(26.5),  29),  door(place(26.5),  26,  35, place(36),   29),
    // 27.5 opens only while object slot 10 holds the Shadow Key.
    lockedDoor(place(36), 179, 194, 10, place(27.5), 107),  door(place(27.5), 101, 110, place(36),  188),
    door(place(37),  272, 284, place(28.5), 191),  door(place(28.5), 185, 197, place(37),  275),
    door(place(58),  197, 224, place(29.5),  89),  door(place(29.5),  86,  95, place(58),  212),
    door(place(60),  191, 206, place(30.5), 107),  door(place(30.5), 101, 110, place(60),  180),
    door(place(66),  173, 188, place(31.5), 107),  door(place(31.5), 101, 110, place(66),  179),
    door(place(69),  203, 215, place(32.5), 116),  door(place(32.5), 113, 122, place(69),  209),
    door(place(70),   41,  53, place(33.5),  83),  door(place(33.5),  80,  89, place(70),   47),
    door(place(70),  132, 164, place(34.5), 116),  door(place(34.5), 113, 119, place(70),  155),
    door(place(70),  215, 227, place(35.5),  83),  door(place(35.5),  80,  89, place(70),  221),
    door(place(71),  197, 233, place(36.5),  95),  door(place(36.5),  92, 101, place(71),  194),
    door(place(76),   62,  77, place(37.5), 260),  door(place(37.5), 254, 263, place(76),   68),
    door(place(76),   96, 104, place(38.5),  83),  door(place(38.5),  80,  89, place(76),   96),
    door(place(76),  153, 215, place(39.5),  41),  door(place(39.5),  35,  44, place(76),  218),
    door(place(76),  242, 257, place(40.5), 191),  door(place(40.5), 188, 197, place(76),  251),
    door(place(77),   41,  53, place(41.5), 107),  door(place(41.5), 101, 110, place(77),   47),
    door(place(77),  104, 119, place(42.5),  56),  door(place(42.5),  53,  59, place(77),  113),
    door(place(77),  215, 227, place(43.5), 104),  door(place(43.5), 101, 110, place(77),  221),
    door(place(78),    5,  17, place(44.5),  29),  door(place(44.5),  26,  35, place(78),   11),
    door(place(78),   80,  92, place(45.5),  83),  door(place(45.5),  80,  89, place(78),   83),
    door(place(79),    5,  17, place(47.5), 191),  door(place(47.5), 188, 197, place(79),   11),
    door(place(79),   83,  95, place(48.5),  83),  door(place(48.5),  80,  89, place(79),   89),
    door(place(79),  170, 182, place(49.5), 260),  door(place(49.5), 257, 263, place(79),  176),
    door(place(79),  245, 297, place(50.5), 116),  door(place(50.5), 113, 122, place(79),  251),
    door(place(80),   80,  95, place(51.5), 107),  door(place(51.5), 101, 110, place(80),   86),
    door(place(87),  145, 180, place(53.5),  89),  door(place(53.5),  86,  95, place(87),  155),
    door(place(101), 247, 275, place(54.5),  89),  door(place(54.5),  86,  95, place(101), 254),
    door(place(115), 180, 230, place(55.5),  83),  door(place(55.5),  77,  86, place(115), 203),
    // Two buildings with a way out but no way in.
    door(place(46.5),  92, 101, place(78),  107),
    door(place(52.5),  86,  92, place(87),  153),
});
// clang-format on

// {lower, upper}: Climb goes up from the lower place, Descend down from the upper.
// clang-format off
constexpr auto stairs = std::to_array<StairPair>({
    {place(1.5), place(1.6)},
    {place(1.6), place(1.7)},
    {place(8.5), place(8.6)},
    {place(16.5), place(16.6)},
    {place(18.5), place(18.6)},
    {place(20.5), place(20.6)},
    {place(20.6), place(20.7)},
    {place(22.5), place(22.6)},
    {place(24.5), place(24.6)},
    {place(30.5), place(30.6)},
    {place(31.5), place(31.6)},
    {place(39.5), place(39.6)},
    {place(41.5), place(41.6)},
    {place(51.5), place(51.6)},
    {place(58.5), place(59.5)},
    {place(61.5), place(62.5)},
    {place(63.5), place(64.5)},
});
// clang-format on

}  // namespace

// Order matters because a later rule sees the x an earlier one has set. With waterKind 1 at place
// 1 and playerX 50, rule 1 gives 53, and rule 3 then finds 53 instead of 50 and does nothing. An
// equals rule stops only a player who lands exactly on its x: 51 passes rule 1 untouched, whereas
// a greater or less rule catches everything beyond its limit, as 263 or 300 both become 259 under
// rule 2. The placeKind rules depend on the room drawn last, because drawRoom sets that value. The
// span stays valid for the whole run, since the table is static.
std::span<const WallRule> wallRules() { return walls; }
// Each direction is a row of its own, so a new building needs two rows or the player cannot get
// back out through a door. Rows with the same starting place never overlap in x: place 33 has four
// doors, at 32 to 44, 104 to 119, 188 to 202 and 275 to 284. At most one row therefore fits a
// given location and playerX, and the order of the rows does not decide the outcome. Keep it so
// when adding a door.
std::span<const DoorRule> doorRules() { return doors; }
// One pair serves both directions, so a climb must search the lower side and a descent the upper
// side. A middle floor stands in two pairs: from 1.6 the climb finds 1.7 through the second pair,
// and the descent finds 1.5 through the first. No place occurs twice on the same side, so each
// search has one answer. The upper floor can't be computed from the lower one, because 1.5 leads
// to 1.6 but 58.5 leads to 59.5. Unlike a door, a pair holds no arrival x.
std::span<const StairPair> stairRules() { return stairs; }

}  // namespace rozed
