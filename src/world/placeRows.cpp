// SPDX-License-Identifier: MIT
#include "world/placeTable.h"

#include <array>

#include "world/gameState.h"

namespace rozed {
namespace {

// Each row: the places drawn alike, their settings (only those that are not 0), then the items in drawing order. A
// picture item gives its x, and its y only where it stands elsewhere than its picture usually does.
// clang-format off
constexpr auto rows = std::to_array<PlaceRow>({
    // The land
    {.places = {place(1)}, .waterKind = 1, .items = {pic(Pic::tower1, 60), pic(Pic::tree1, 130), pic(Pic::tree2, 195),
                                                     pic(Pic::tree3, 240)}},
    {.places = {place(2)}, .items = {pic(Pic::tree4, 10), pic(Pic::tree1, 65), pic(Pic::tree1, 100),
                                     pic(Pic::tree3, 136), pic(Pic::tree5, 200), pic(Pic::tree2, 250)}},
    {.places = {place(3)}, .items = {pic(Pic::tree3, 5), pic(Pic::tree2, 56), pic(Pic::wtmple, 127),
                                     pic(Pic::tree5, 255)}},
    {.places = {place(4)}, .items = {pic(Pic::tree2, 11), pic(Pic::tree4, 45), pic(Pic::stone1, 76),
                                     pic(Pic::stone2, 251), pic(Pic::tree1, 140), pic(Pic::tree2, 160),
                                     pic(Pic::tree1, 221)}},
    {.places = {place(5)}, .items = {pic(Pic::tree5, 1), pic(Pic::tree4, 49), pic(Pic::tree1, 113),
                                     pic(Pic::mushr, 117), pic(Pic::tree3, 155), pic(Pic::tree2, 261)}},
    {.places = {place(6)}, .items = {pic(Pic::hill, 17), pic(Pic::tree5, 65), pic(Pic::tree3, 134),
                                     pic(Pic::mount, 174), pic(Pic::tree1, 237)}},
    {.places = {place(7)}, .items = {pic(Pic::cliff, 0), pic(Pic::mushr, 53), pic(Pic::tree2, 112),
                                     pic(Pic::tree3, 141), pic(Pic::tree1, 263)}},
    {.places = {place(8)}, .items = {pic(Pic::tree1, 13), pic(Pic::hut, 75), pic(Pic::hut, 194)}},
    {.places = {place(9)}, .items = {pic(Pic::mill, 33), pic(Pic::tree3, 188)}},
    {.places = {place(10)}, .items = {pic(Pic::pub, 50), pic(Pic::hut, 170), pic(Pic::tree5, 216)}},
    {.places = {place(11)}, .items = {pic(Pic::crag, 230, 30), pic(Pic::tree2, 22), pic(Pic::tree2, 66),
                                      pic(Pic::tree4, 177)}},
    {.places = {place(12)}, .items = {pic(Pic::mushr, 4), pic(Pic::tree4, 44), pic(Pic::tree3, 84),
                                      pic(Pic::tree2, 170), pic(Pic::tree1, 193), pic(Pic::tree1, 264)}},
    {.places = {place(13)}, .items = {pic(Pic::mount, 33), pic(Pic::tree3, 81), pic(Pic::tree1, 131),
                                      pic(Pic::tree1, 151), pic(Pic::stone1, 204), pic(Pic::tree5, 261)}},
    {.places = {place(14)}, .items = {pic(Pic::tree4, 15), pic(Pic::tree4, 69), pic(Pic::crag, 155, 30),
                                      pic(Pic::tree5, 270)}},
    {.places = {place(15)}, .items = {pic(Pic::tree1, 26), pic(Pic::tree1, 77), pic(Pic::hill, 160),
                                      pic(Pic::house1, 173), pic(Pic::tree1, 204)}},
    {.places = {place(16)}, .items = {pic(Pic::tree3, 6), pic(Pic::stone2, 36), pic(Pic::stone1, 66),
                                      pic(Pic::tree1, 180), pic(Pic::tree1, 231)}},
    {.places = {place(17)}, .items = {pic(Pic::tree5, 11), pic(Pic::tree1, 49), pic(Pic::tree2, 121),
                                      pic(Pic::tree2, 151), pic(Pic::tree3, 190), pic(Pic::tree4, 265)}},
    {.places = {place(18)}, .items = {pic(Pic::tree1, 1), pic(Pic::tree2, 38), pic(Pic::tree2, 81),
                                      pic(Pic::mushr, 95), pic(Pic::tree4, 179), pic(Pic::tree5, 228),
                                      pic(Pic::tree1, 270)}},
    {.places = {place(19)}, .items = {pic(Pic::tree3, 36), pic(Pic::hut, 71), pic(Pic::tree1, 141),
                                      pic(Pic::hut, 200)}},
    {.places = {place(20)}, .items = {pic(Pic::hut, 22), pic(Pic::hut, 67), pic(Pic::tree2, 140),
                                      pic(Pic::tree1, 187), pic(Pic::tree2, 221)}},
    {.places = {place(21)}, .items = {pic(Pic::cliff, 0), pic(Pic::tree1, 68), pic(Pic::tree1, 99),
                                      pic(Pic::crag, 140, 30), pic(Pic::tree5, 221), pic(Pic::tree2, 268)}},
    {.places = {place(22)}, .items = {pic(Pic::tree3, 5), pic(Pic::tree3, 37), pic(Pic::tree2, 110),
                                      pic(Pic::tree2, 160), pic(Pic::tree1, 221), pic(Pic::tree4, 274)}},
    {.places = {place(23)},
     .items = {pic(Pic::mushr, 4), pic(Pic::mushr, 11), pic(Pic::mount, 47), pic(Pic::mushr, 66), pic(Pic::mushr, 76),
               pic(Pic::mushr, 91), pic(Pic::mushr, 104), pic(Pic::mushr, 114), pic(Pic::mushr, 127),
               pic(Pic::mushr, 189), pic(Pic::mushr, 230), pic(Pic::mushr, 155), pic(Pic::mushr, 201),
               pic(Pic::mushr, 30), pic(Pic::mushr, 172), pic(Pic::mushr, 215), pic(Pic::mushr, 142),
               pic(Pic::mushr, 224), pic(Pic::mushr, 234), pic(Pic::mushr, 255), pic(Pic::mushr, 277)}},
    {.places = {place(24)}, .items = {pic(Pic::tree4, 22), pic(Pic::hill, 55), pic(Pic::tree1, 131),
                                      pic(Pic::stone1, 157), pic(Pic::tree1, 181), pic(Pic::tree2, 221)}},
    {.places = {place(25)}, .items = {pic(Pic::tree5, 2), pic(Pic::tree1, 47), pic(Pic::tree1, 72),
                                      pic(Pic::tree2, 91), pic(Pic::tree1, 131), pic(Pic::tree3, 180),
                                      pic(Pic::tree1, 218), pic(Pic::tree3, 276)}},
    // 26, 27, 31, 32, 38, 41, 44, 92, 94, 95, 96, 97
    {.places = {place(26), place(27), place(31), place(32), place(38), place(41), place(44), place(92), place(94),
                place(95), place(96), place(97)},
     .items = {pic(Pic::grass, 4), pic(Pic::grass, 161)}},
    {.places = {place(28)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::wtmple, 138)}},
    {.places = {place(29)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::tree1, 120)}},
    {.places = {place(30)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::tree3, 180),
                                      pic(Pic::stone1, 5)}},
    {.places = {place(33)}, .items = {pic(Pic::store1, 31), pic(Pic::store2, 105), pic(Pic::rhous1, 183),
                                      pic(Pic::pub, 241)}},
    {.places = {place(34)}, .items = {pic(Pic::house2, 5), pic(Pic::temple, 67), pic(Pic::tower2, 128),
                                      pic(Pic::inn, 200)}},
    {.places = {place(35)}, .items = {pic(Pic::hall, 4), pic(Pic::hut, 95), pic(Pic::house4, 159),
                                      pic(Pic::hut, 240)}},
    {.places = {place(36)}, .items = {pic(Pic::temple, 31), pic(Pic::graves, 132), pic(Pic::graves, 180)}},
    {.places = {place(37)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::hut, 266)}},
    {.places = {place(39)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::tree1, 41),
                                      pic(Pic::tree2, 188)}},
    {.places = {place(40)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::tree2, 141),
                                      pic(Pic::stone1, 188)}},
    {.places = {place(42)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::hill, 165)}},
    {.places = {place(43)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::crag, 130, 30),
                                      pic(Pic::tree4, 230)}},
    {.places = {place(45)},
     .items = {pic(Pic::tree1, 3), pic(Pic::tree2, 32), pic(Pic::tree5, 74), pic(Pic::tree1, 104),
               pic(Pic::tree4, 115), pic(Pic::tree3, 151), pic(Pic::tree2, 213), pic(Pic::tree1, 220),
               pic(Pic::tree3, 248), pic(Pic::tree5, 274)}},
    {.places = {place(46)},
     .items = {pic(Pic::tree4, 1), pic(Pic::tree3, 22), pic(Pic::tree1, 37), pic(Pic::tree2, 72), pic(Pic::tree2, 95),
               pic(Pic::tree2, 131), pic(Pic::tree3, 151), pic(Pic::tree5, 174), pic(Pic::tree1, 204),
               pic(Pic::tree3, 215), pic(Pic::tree2, 276)}},
    {.places = {place(47)}, .items = {pic(Pic::tree1, 6), pic(Pic::tree1, 11), pic(Pic::tree2, 37),
                                      pic(Pic::tree3, 73), pic(Pic::tree2, 105), pic(Pic::mushr, 145),
                                      pic(Pic::tree5, 175), pic(Pic::tree1, 235), pic(Pic::tree2, 266)}},
    {.places = {place(48)}, .items = {pic(Pic::tree1, 5), pic(Pic::tree5, 31), pic(Pic::tree2, 61),
                                      pic(Pic::mount, 96), pic(Pic::tree3, 160), pic(Pic::tree1, 208),
                                      pic(Pic::tree4, 235), pic(Pic::tree3, 265)}},
    {.places = {place(49)}, .items = {pic(Pic::tree3, 2), pic(Pic::tree2, 27), pic(Pic::tree1, 57),
                                      pic(Pic::tree2, 171), pic(Pic::tree5, 261)}},
    {.places = {place(50)},
     .items = {pic(Pic::tree4, 2), pic(Pic::tree5, 30), pic(Pic::tree5, 50), pic(Pic::tree5, 67), pic(Pic::tree4, 89),
               pic(Pic::tree4, 118), pic(Pic::tree5, 131), pic(Pic::tree4, 156), pic(Pic::tree4, 179),
               pic(Pic::tree5, 221), pic(Pic::tree4, 247), pic(Pic::tree4, 281)}},
    {.places = {place(51)}, .items = {pic(Pic::tree4, 2), pic(Pic::tree4, 34), pic(Pic::tree5, 57),
                                      pic(Pic::tree4, 89), pic(Pic::tree4, 127), pic(Pic::tree5, 149),
                                      pic(Pic::tree4, 176), pic(Pic::tree5, 234), pic(Pic::tree5, 287)}},
    {.places = {place(52)}, .items = {pic(Pic::ruins1, 1), pic(Pic::ruins1, 100)}},
    {.places = {place(53)}, .items = {pic(Pic::ruins2, 20), pic(Pic::witch, 113)}},
    {.places = {place(54)}, .items = {pic(Pic::ruins1, 1), pic(Pic::ruins1, 100), pic(Pic::ghost, 186)}},
    {.places = {place(55)},
     .items = {pic(Pic::tree4, 11), pic(Pic::tree4, 35), pic(Pic::tree4, 82), pic(Pic::tree5, 113),
               pic(Pic::tree4, 135), pic(Pic::tree5, 164), pic(Pic::tree4, 184), pic(Pic::tree5, 221),
               pic(Pic::tree5, 253), pic(Pic::tree5, 274)}},
    {.places = {place(56)}, .items = {pic(Pic::tree5, 0), pic(Pic::tree4, 27), pic(Pic::tree4, 49),
                                      pic(Pic::tree4, 88), pic(Pic::tree5, 138), pic(Pic::tree5, 159),
                                      pic(Pic::tree4, 199), pic(Pic::tree4, 250), pic(Pic::tree4, 275)}},
    {.places = {place(57)},
     .items = {pic(Pic::tree5, 21), pic(Pic::tree4, 59), pic(Pic::tree4, 69), pic(Pic::tree5, 114),
               pic(Pic::tree5, 137), pic(Pic::tree5, 158), pic(Pic::tree4, 184), pic(Pic::tree1, 225),
               pic(Pic::tree5, 249), pic(Pic::tree3, 271)}},
    {.places = {place(58)}, .items = {pic(Pic::tree4, 3), pic(Pic::tree1, 23), pic(Pic::tree3, 74),
                                      pic(Pic::tree1, 99), pic(Pic::tree2, 148), pic(Pic::tree1, 174),
                                      pic(Pic::wtmple, 195), pic(Pic::tree1, 241), pic(Pic::tree1, 272)}},
    {.places = {place(59)}, .items = {pic(Pic::tree1, 12), pic(Pic::tree1, 49), pic(Pic::tree2, 99),
                                      pic(Pic::tree3, 131), pic(Pic::tree3, 164), pic(Pic::tree2, 223),
                                      pic(Pic::tree4, 283)}},
    {.places = {place(60)}, .waterKind = 2, .items = {pic(Pic::tree1, 22), pic(Pic::tree2, 73), pic(Pic::house2, 195),
                                                      pic(Pic::tree4, 112), pic(Pic::boat, 260)}},
    {.places = {place(61)}, .waterKind = 3},
    {.places = {place(62)}, .waterKind = 1, .items = {pic(Pic::tree1, 96), pic(Pic::tree1, 147), pic(Pic::tree2, 273),
                                                      boatWhenAcross(3)}},
    {.places = {place(63)}, .items = {pic(Pic::tree1, 33), pic(Pic::tree2, 121), pic(Pic::tree1, 167),
                                      pic(Pic::tree1, 265)}},
    {.places = {place(64)}, .items = {pic(Pic::tree3, 16), pic(Pic::tree1, 98), pic(Pic::tree2, 229),
                                      pic(Pic::tree4, 258), pic(Pic::stone2, 170)}},
    {.places = {place(65)}, .items = {pic(Pic::mushr, 3), pic(Pic::tree5, 32), pic(Pic::tree1, 89),
                                      pic(Pic::tree3, 169), pic(Pic::tree1, 275)}},
    {.places = {place(66)}, .items = {pic(Pic::tree1, 22), pic(Pic::tree2, 99), pic(Pic::tree1, 260),
                                      pic(Pic::rhous2, 178)}},
    {.places = {place(67)}, .items = {pic(Pic::tree1, 4), pic(Pic::tree3, 84)}},
    {.places = {place(68)}, .items = {pic(Pic::cliff, 0), pic(Pic::tree2, 125), pic(Pic::tree5, 250)}},
    {.places = {place(69)}, .items = {pic(Pic::tree1, 21), pic(Pic::tree1, 143), pic(Pic::hut, 200)}},
    {.places = {place(70)}, .items = {pic(Pic::hut, 39), pic(Pic::tree2, 84), pic(Pic::hut, 147), pic(Pic::hut, 211),
                                      pic(Pic::tree1, 268)}},
    {.places = {place(71)}, .items = {pic(Pic::tree4, 5), pic(Pic::tree3, 77), pic(Pic::gypsy, 200),
                                      pic(Pic::mushr, 183)}},
    {.places = {place(72)}, .items = {pic(Pic::tree3, 200)}},
    {.places = {place(73)}, .items = {pic(Pic::tree1, 21), pic(Pic::tree1, 103), pic(Pic::tree4, 145),
                                      pic(Pic::tree2, 265)}},
    {.places = {place(74)},
     .items = {pic(Pic::tree1, 1), pic(Pic::tree2, 45), pic(Pic::stone1, 87, 51), pic(Pic::stone1, 111, 51),
               pic(Pic::stone2, 133), pic(Pic::stone1, 154, 51), pic(Pic::stone2, 178), pic(Pic::stone1, 203, 51),
               pic(Pic::tree2, 241), pic(Pic::tree1, 279)}},
    {.places = {place(75)}, .items = {pic(Pic::tree3, 79), pic(Pic::tree1, 220), pic(Pic::tree1, 176)}},
    {.places = {place(76)}, .items = {pic(Pic::pub, 31), pic(Pic::hut, 89), pic(Pic::hall, 159), pic(Pic::hut, 241)}},
    {.places = {place(77)}, .items = {pic(Pic::house1, 43, 10), pic(Pic::store1, 104), pic(Pic::store2, 214)}},
    {.places = {place(78)}, .items = {pic(Pic::temple, 12), pic(Pic::hut, 75), pic(Pic::tower2, 217)}},
    {.places = {place(79)}, .items = {pic(Pic::hut, 2), pic(Pic::hut, 79), pic(Pic::pub, 138), pic(Pic::hut, 240)}},
    {.places = {place(80)}, .items = {pic(Pic::rhous1, 74), pic(Pic::tower2, 230)}},
    {.places = {place(81)}, .items = {pic(Pic::tree1, 46), pic(Pic::tree2, 132), pic(Pic::tree2, 263)}},
    {.places = {place(82)}, .items = {pic(Pic::tree3, 4), pic(Pic::crag, 41), pic(Pic::tree4, 146),
                                      pic(Pic::tree1, 212), pic(Pic::tree2, 274)}},
    {.places = {place(83)}, .items = {pic(Pic::crag, 4), pic(Pic::tree3, 95), pic(Pic::mount, 141),
                                      pic(Pic::tree5, 274)}},
    {.places = {place(84)}, .items = {pic(Pic::mount, 3), pic(Pic::crag, 99), pic(Pic::tree3, 164),
                                      pic(Pic::tree4, 207), pic(Pic::tree1, 262)}},
    {.places = {place(85)}, .items = {pic(Pic::tree4, 5), pic(Pic::crag, 46), pic(Pic::crag, 89, 27),
                                      pic(Pic::mount, 182), pic(Pic::tree5, 261)}},
    {.places = {place(86)}, .items = {pic(Pic::mount, 1), pic(Pic::crag, 50), pic(Pic::crag, 114, 24),
                                      pic(Pic::mount, 206), pic(Pic::mount, 254)}},
    {.places = {place(87)}, .items = {pic(Pic::crag, 2), pic(Pic::tree4, 65), pic(Pic::tree3, 93),
                                      pic(Pic::wtmple, 140), pic(Pic::crag, 214, 30), pic(Pic::tree5, 270)}},
    {.places = {place(88)}, .items = {pic(Pic::cliff, 0), pic(Pic::crag, 55), pic(Pic::crag, 140),
                                      pic(Pic::tree4, 215), pic(Pic::tree5, 259)}},
    {.places = {place(89)}, .items = {pic(Pic::tree1, 4), pic(Pic::crag, 49), pic(Pic::tree4, 130),
                                      pic(Pic::tree2, 174), pic(Pic::hill, 204), pic(Pic::stone1, 220, 39),
                                      pic(Pic::tree1, 270)}},
    {.places = {place(90)}, .items = {pic(Pic::tree3, 3), pic(Pic::mount, 58), pic(Pic::tree1, 128),
                                      pic(Pic::tree2, 174), pic(Pic::tree2, 214), pic(Pic::tree1, 266)}},
    {.places = {place(91)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::crag, 140)}},
    {.places = {place(93)}, .items = {pic(Pic::grass, 4), pic(Pic::grass, 161), pic(Pic::tree3, 194)}},

    // The desert, under the sun: most of it costs health at every drawing
    {.places = {place(98)}, .skyKind = 1, .healthChange = -1, .items = {pic(Pic::cactus, 48), pic(Pic::cactus, 204)}},
    {.places = {place(99)}, .skyKind = 1, .healthChange = -1, .items = {pic(Pic::cactus, 178)}},
    {.places = {place(100)}, .skyKind = 1, .healthChange = -3,
     .items = {pic(Pic::cactus, 4), pic(Pic::cactus, 58), pic(Pic::cactus, 258)}},
    {.places = {place(101)}, .skyKind = 1, .healthChange = -5,
     .items = {pic(Pic::cactus, 47), pic(Pic::wtmple, 247)}},
    {.places = {place(102)}, .skyKind = 1, .healthChange = -6, .items = {pic(Pic::cactus, 93)}},
    {.places = {place(103)}, .skyKind = 1},
    {.places = {place(104)}, .skyKind = 1, .healthChange = -5},
    {.places = {place(105)}, .skyKind = 1, .healthChange = -50},

    // The Nether Realm, under the stars
    {.places = {place(110)}, .waterKind = 1, .skyKind = 2, .items = {pic(Pic::ntree1, 56), pic(Pic::ntree2, 161),
                                                                     pic(Pic::ntree3, 266)}},
    {.places = {place(111)}, .skyKind = 2, .items = {pic(Pic::ntree4, 11), pic(Pic::ntree1, 93),
                                                     pic(Pic::ntree3, 134), pic(Pic::ntree1, 266)}},
    {.places = {place(112)}, .skyKind = 2, .items = {pic(Pic::ntree3, 78), pic(Pic::ntree2, 270)}},
    {.places = {place(113)}, .skyKind = 2, .items = {pic(Pic::ntree1, 4), pic(Pic::ntree3, 93), pic(Pic::ntree2, 167),
                                                     pic(Pic::ntree2, 270)}},
    {.places = {place(114)}, .skyKind = 2, .items = {pic(Pic::ntree2, 78), pic(Pic::ntree3, 252, 29)}},
    {.places = {place(115)}, .skyKind = 2, .items = {pic(Pic::ntree4, 14), pic(Pic::ntree1, 75),
                                                     pic(Pic::castle, 200)}},

    // Buildings, their upper floors, and the way under the castle
    {.places = {place(1.5), place(46.5), place(52.5)}, .items = {pic(Pic::stairs, 150), pic(Pic::door, 100),
                                                                 pic(Pic::window3, 140, 10), room(3)}},
    {.places = {place(1.6)}, .items = {pic(Pic::stairs, 150), pic(Pic::window3, 140, 10), room(3)}},
    {.places = {place(1.7)}, .items = {pic(Pic::strup, 142), pic(Pic::window3, 95, 27), pic(Pic::pcr, 110),
                                       pic(Pic::chest, 166), room(3)}},
    // 2.5, 13.5, 29.5, 53.5, 54.5, 55.1
    {.places = {place(2.5), place(13.5), place(29.5), place(53.5), place(54.5), place(55.1)},
     .items = {pic(Pic::door, 93), pic(Pic::chair2, 120), pic(Pic::chair2, 145), pic(Pic::chair2, 170),
               pic(Pic::table, 200), pic(Pic::priest, 225), room(1)}},
    // 3.5, 10.5, 23.5, 28.5, 40.5, 47.5
    {.places = {place(3.5), place(10.5), place(23.5), place(28.5), place(40.5), place(47.5)},
     .items = {pic(Pic::door, 195), pic(Pic::window2, 163, 45), pic(Pic::table, 112), pic(Pic::prm1, 100),
               pic(Pic::lfx1, 207), room(1)}},
    // 4.5, 11.5, 25.5, 33.5, 35.5, 38.5, 45.5, 48.5
    {.places = {place(4.5), place(11.5), place(25.5), place(33.5), place(35.5), place(38.5), place(45.5),
                place(48.5)},
     .items = {pic(Pic::door, 88), pic(Pic::window1, 122, 45), pic(Pic::table, 168), pic(Pic::plm1, 194),
               pic(Pic::lfx1, 212), room(1)}},
    {.places = {place(5.5)}, .items = {pic(Pic::door, 50), pic(Pic::window1, 95), pic(Pic::window1, 145),
                                       pic(Pic::window1, 35), pic(Pic::window1, 200), pic(Pic::table, 230),
                                       pic(Pic::pcr, 260), room(2)}},
    {.places = {place(6.5)}, .items = {room(1), pic(Pic::window4, 125, 28), pic(Pic::door, 218), pic(Pic::bar, 74),
                                       pic(Pic::lfx1, 197)}},
    // 7.5, 12.5, 32.5, 34.5, 50.5
    {.places = {place(7.5), place(12.5), place(32.5), place(34.5), place(50.5)},
     .items = {pic(Pic::door, 120), pic(Pic::window1, 79), pic(Pic::window1, 177), pic(Pic::table, 180),
               pic(Pic::pcr, 204), pic(Pic::lfx1, 140), pic(Pic::lfx1, 218), room(1)}},
    // 8.5, 16.5, 18.5, 24.5, 30.5, 31.5, 41.5, 51.5
    {.places = {place(8.5), place(16.5), place(18.5), place(24.5), place(30.5), place(31.5), place(41.5),
                place(51.5)},
     .items = {pic(Pic::door, 110), pic(Pic::stairs, 162), pic(Pic::window2, 83), pic(Pic::table, 128),
               pic(Pic::plm2, 150), room(4)}},
    {.places = {place(8.6)}, .items = {pic(Pic::window1, 81, 38), pic(Pic::chest, 110), pic(Pic::strup, 150),
                                       room(5)}},
    {.places = {place(9.5)}, .items = {pic(Pic::door, 170), pic(Pic::table, 120), pic(Pic::chair2, 107),
                                       pic(Pic::window1, 230, 45), pic(Pic::chest, 207), pic(Pic::lfx1, 80),
                                       room(1)}},
    {.places = {place(14.5)}, .items = {pic(Pic::door, 55), pic(Pic::wp, 94), pic(Pic::table, 140),
                                        pic(Pic::table, 184), pic(Pic::table, 221), room(2),
                                        pic(Pic::window4, 170, 31)}},
    {.places = {place(15.5)}, .items = {pic(Pic::door, 170), pic(Pic::counter, 84), pic(Pic::chest, 32),
                                        pic(Pic::table, 250), pic(Pic::window4, 210, 31), pic(Pic::table, 191),
                                        room(2)}},
    {.places = {place(16.6)}, .items = {pic(Pic::window1, 86, 40), pic(Pic::strup, 122), room(5)}},
    {.places = {place(17.5), place(37.5), place(49.5)},
     .items = {pic(Pic::door, 263), pic(Pic::bar, 30), pic(Pic::window4, 66), pic(Pic::table, 177),
               pic(Pic::table, 230), pic(Pic::pcr, 200), pic(Pic::plm1, 155), pic(Pic::lfx2, 275), room(2)}},
    {.places = {place(18.6)}, .items = {pic(Pic::chest, 99), pic(Pic::lfx1, 164), pic(Pic::strup, 164), room(5)}},
    {.places = {place(19.5), place(26.5), place(44.5)},
     .items = {pic(Pic::door, 34), pic(Pic::chair2, 85), pic(Pic::chair2, 105), pic(Pic::chair2, 125),
               pic(Pic::chair2, 145), pic(Pic::chair2, 165), pic(Pic::chair2, 185), pic(Pic::chair2, 205),
               pic(Pic::chair2, 225), pic(Pic::window3, 60), pic(Pic::window3, 90), pic(Pic::window3, 120),
               pic(Pic::window3, 150), pic(Pic::window3, 180), pic(Pic::window3, 210), pic(Pic::window3, 240),
               pic(Pic::table, 260), pic(Pic::priest, 282), room(2)}},
    {.places = {place(20.5)}, .items = {pic(Pic::door, 89), pic(Pic::stairs, 150), room(3)}},
    {.places = {place(20.6)}, .items = {pic(Pic::stairs, 150), room(3)}},
    {.places = {place(20.7)}, .items = {room(3), pic(Pic::chest, 100), pic(Pic::strup, 143)}},
    {.places = {place(21.5)},
     .items = {pic(Pic::door, 264), pic(Pic::innside, 220), pic(Pic::window4, 180), pic(Pic::window4, 100),
               pic(Pic::table, 140), pic(Pic::door, 30), pic(Pic::door, 50), pic(Pic::door, 70), pic(Pic::lfx2, 164),
               pic(Pic::lfx1, 125), pic(Pic::lfx1, 275), room(2)}},
    {.places = {place(22.5), place(39.5)},
     .items = {pic(Pic::stairs, 260), pic(Pic::door, 44), pic(Pic::innside, 105), pic(Pic::table, 152, 59),
               pic(Pic::table, 172, 59), pic(Pic::table, 192, 59), pic(Pic::window4, 77, 23),
               pic(Pic::window4, 85, 23), room(7)}},
    {.places = {place(22.6), place(39.6)},
     .items = {pic(Pic::table, 15), pic(Pic::chair1, 70), pic(Pic::chair1, 90), pic(Pic::chair1, 110),
               pic(Pic::chair1, 130), pic(Pic::chair1, 150), pic(Pic::chair1, 170), pic(Pic::window3, 220, 15),
               pic(Pic::strup, 251), room(8)}},
    {.places = {place(24.6)}, .items = {pic(Pic::strup, 140), room(5)}},
    {.places = {place(27.5)}, .items = {room(9), pic(Pic::door, 110), pic(Pic::chest, 151)}},
    {.places = {place(30.6)}, .items = {pic(Pic::chest, 80), pic(Pic::strup, 125), room(5)}},
    {.places = {place(31.6)}, .items = {pic(Pic::chest, 77), pic(Pic::strup, 143), room(5)}},
    {.places = {place(36.5)}, .items = {room(6), pic(Pic::door, 100), pic(Pic::table, 154, 59), pic(Pic::pcr, 175)}},
    {.places = {place(41.6)}, .items = {pic(Pic::strup, 167), pic(Pic::window1, 88, 35), pic(Pic::window1, 137, 35),
                                        pic(Pic::chest, 95), room(5)}},
    {.places = {place(42.5)}, .items = {pic(Pic::counter, 155), pic(Pic::table, 110, 59), pic(Pic::table, 230, 59),
                                        pic(Pic::door, 60), pic(Pic::lfx1, 32), room(2)}},
    {.places = {place(43.5)}, .items = {pic(Pic::door, 110), pic(Pic::table, 142, 59), pic(Pic::counter, 251),
                                        pic(Pic::table, 180, 59), pic(Pic::window4, 210), pic(Pic::lfx2, 29),
                                        room(2)}},
    {.places = {place(51.6)}, .items = {pic(Pic::chest, 166), pic(Pic::strup, 104), room(5)}},
    {.places = {place(55.5)}, .items = {room(10), pic(Pic::door, 85)}},
    {.places = {place(56.5), place(57.5), place(60.5)}, .items = {room(11)}},
    {.places = {place(58.5)}, .items = {room(13), pic(Pic::stairs, 259)}},
    {.places = {place(59.5)}, .items = {pic(Pic::strup, 107), room(14)}},
    {.places = {place(61.5)}, .items = {room(16), pic(Pic::stairs, 240)}},
    {.places = {place(62.5)}, .items = {room(17)}},
    {.places = {place(63.5)}, .items = {room(18), pic(Pic::stairs, 190)}},
    {.places = {place(64.5)}, .items = {pic(Pic::strup, 80), room(19)}},
});
// clang-format on

// The upper floors, and the cellar of 36.5 whose room reaches below the floor line.
// clang-format off
constexpr auto withoutGround = std::to_array<std::int16_t>({
    place(1.6),  place(1.7),  place(8.6),  place(16.6), place(18.6), place(20.6), place(20.7), place(22.6),
    place(24.6), place(30.6), place(31.6), place(39.6), place(41.6), place(51.6), place(36.5),
});
// clang-format on

constexpr std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// A solid (or patterned) line of `room` in `colour` from (x1, y1) to (x2, y2), drawn from its first point.
constexpr RoomStroke line(int room, int colour, int x1, int y1, int x2, int y2, std::uint16_t style = solidLine) {
    // The braces fill RoomStroke by position, so the order here must match the struct's field
    // order, and circle() below has to change along with it. The casts are needed because braces
    // refuse to narrow an int parameter, but they also silence any overflow: room and colour must
    // fit 0 to 255, and the coordinates a signed 16-bit number. The end points are stored as given
    // and never sorted, since a pattern starts at the first one: line(17, 1, 319, 20, 110, 20,
    // 0xFF00) runs from right to left, while its neighbour at y 10 runs from left to right.
    return RoomStroke{static_cast<std::uint8_t>(room), RoomStroke::Shape::line, i16(x1), i16(y1), i16(x2), i16(y2),
                      static_cast<std::uint8_t>(colour), style, false};
}
// A line of room 3's ceiling, drawn only on the top floors.
constexpr RoomStroke ceiling(int room, int colour, int x1, int y1, int x2, int y2) {
    // Going through line() gives the stroke the same casts and the default solid style, so a
    // ceiling differs from a wall in nothing but its flag. There is no style parameter here, so a
    // patterned ceiling would need one added and passed on.
    RoomStroke stroke = line(room, colour, x1, y1, x2, y2);
    // line() always leaves this flag false, so it has to be set afterwards on the local copy. Room
    // 3 is shared by 1.5, 46.5, 52.5, 1.6, 1.7, 20.5, 20.6 and 20.7, so its strokes cannot simply
    // include or omit a ceiling for all of them. The flag travels with the stroke and lets the two
    // lines at y 0 and y 1 be left out by themselves: of the room's nine strokes, a lower floor
    // keeps the six wall lines and the line at y 67.
    stroke.ceiling = true;
    return stroke;
}
// A circle is stored in the fields of a line: the centre goes where the first point would be, the
// radius where the second x would be, and the second y is 0. The shape must therefore be looked at
// before the last two numbers are used. For example, circle(6, 3, 80, 78, 13) has its centre at
// (80, 78) and spans y 65 to y 91, so it starts just above the line at y 67 and reaches well below
// it. Read as a line, it would run from (80, 78) to (13, 0).
constexpr RoomStroke circle(int room, int colour, int cx, int cy, int radius) {
    // The solid style and the false flag only fill the remaining positions of the struct: a circle
    // of this table can be neither patterned nor part of a ceiling. The same limits hold as for
    // line(), because the casts cut off whatever does not fit without a word.
    return RoomStroke{static_cast<std::uint8_t>(room), RoomStroke::Shape::circle, i16(cx), i16(cy), i16(radius), 0,
                      static_cast<std::uint8_t>(colour), solidLine, false};
}

// line(room, colour, x1, y1, x2, y2), room by room in drawing order. There are no rooms 12 and 15.
// clang-format off
constexpr auto strokes = std::to_array<RoomStroke>({
    // Room 1
    line(1, 2, 70, 67, 70, 20),   line(1, 2, 71, 67, 71, 20),   line(1, 2, 72, 67, 72, 20),
    line(1, 2, 250, 67, 250, 20), line(1, 2, 249, 67, 249, 20), line(1, 2, 248, 67, 248, 20),
    line(1, 2, 70, 20, 250, 20),  line(1, 2, 70, 20, 160, 0),   line(1, 2, 250, 20, 160, 0),
    // Room 2
    line(2, 2, 20, 67, 20, 20),   line(2, 2, 21, 67, 21, 20),   line(2, 2, 22, 67, 22, 20),
    line(2, 2, 300, 67, 300, 20), line(2, 2, 299, 67, 299, 20), line(2, 2, 298, 67, 298, 20),
    line(2, 2, 20, 20, 300, 20),  line(2, 2, 20, 20, 50, 0),    line(2, 2, 300, 20, 260, 0),  line(2, 2, 50, 0, 260, 0),
    // Room 3: the ceiling only on the top floors
    line(3, 3, 80, 67, 80, 0),    line(3, 3, 81, 67, 81, 0),    line(3, 3, 82, 67, 82, 0),
    line(3, 3, 200, 67, 200, 0),  line(3, 3, 199, 67, 199, 0),  line(3, 3, 198, 67, 198, 0),
    ceiling(3, 3, 200, 0, 80, 0), ceiling(3, 3, 200, 1, 80, 1),
    line(3, 3, 80, 67, 200, 67),
    // Room 4
    line(4, 2, 70, 67, 70, 0),   line(4, 2, 71, 67, 71, 0),   line(4, 2, 72, 67, 72, 0),
    line(4, 2, 210, 67, 210, 0), line(4, 2, 211, 67, 211, 0), line(4, 2, 212, 67, 212, 0),
    // Room 5
    line(5, 2, 70, 67, 70, 35),   line(5, 2, 71, 67, 71, 35),   line(5, 2, 72, 67, 72, 35),
    line(5, 2, 210, 67, 210, 35), line(5, 2, 211, 67, 211, 35), line(5, 2, 212, 67, 212, 35),
    line(5, 2, 70, 35, 135, 0),   line(5, 2, 210, 35, 135, 0),  line(5, 2, 70, 67, 212, 67),
    // Room 6: two circles reaching below the floor line
    circle(6, 3, 80, 78, 13),     circle(6, 3, 200, 78, 13),
    line(6, 1, 80, 67, 50, 30),   line(6, 1, 200, 67, 230, 30), line(6, 1, 80, 67, 200, 67),
    line(6, 1, 50, 30, 100, 20),  line(6, 1, 100, 20, 150, 15), line(6, 1, 150, 15, 180, 20),
    line(6, 1, 180, 20, 230, 30), line(6, 1, 50, 30, 230, 30),
    // Room 7
    line(7, 3, 10, 67, 10, 0),   line(7, 3, 11, 67, 11, 0),   line(7, 3, 12, 67, 12, 0),   line(7, 3, 13, 67, 13, 0),
    line(7, 3, 310, 67, 310, 0), line(7, 3, 309, 67, 309, 0), line(7, 3, 308, 67, 308, 0), line(7, 3, 307, 67, 307, 0),
    // Room 8
    line(8, 3, 10, 67, 310, 67),
    line(8, 3, 10, 67, 10, 20),   line(8, 3, 11, 67, 11, 20),   line(8, 3, 12, 67, 12, 20),   line(8, 3, 13, 67, 13, 20),
    line(8, 3, 310, 67, 310, 20), line(8, 3, 309, 67, 309, 20), line(8, 3, 308, 67, 308, 20), line(8, 3, 307, 67, 307, 20),
    line(8, 3, 10, 20, 160, 0),   line(8, 3, 11, 20, 161, 0),   line(8, 3, 12, 20, 162, 0),   line(8, 3, 13, 20, 163, 0),
    line(8, 3, 310, 20, 160, 0),  line(8, 3, 309, 20, 161, 0),  line(8, 3, 308, 20, 162, 0),  line(8, 3, 307, 20, 163, 0),
    // Room 9
    line(9, 3, 90, 67, 90, 38),   line(9, 3, 180, 67, 180, 38), line(9, 3, 91, 67, 91, 38),   line(9, 3, 179, 67, 179, 38),
    line(9, 3, 180, 37, 90, 37),  line(9, 3, 180, 38, 90, 38),
    // Room 10
    line(10, 2, 10, 67, 10, 0),    line(10, 2, 11, 67, 11, 0),    line(10, 2, 12, 67, 12, 0),
    line(10, 2, 10, 0, 310, 0),    line(10, 2, 10, 1, 310, 1),    line(10, 2, 10, 2, 310, 2),
    line(10, 1, 12, 4, 60, 67),    line(10, 1, 60, 67, 112, 4),   line(10, 1, 112, 4, 172, 67),
    line(10, 1, 172, 67, 230, 4),  line(10, 1, 230, 4, 280, 67),  line(10, 1, 280, 67, 301, 36),
    // Room 11: the zigzag of room 10, ending higher
    line(11, 2, 10, 0, 310, 0),    line(11, 2, 10, 1, 310, 1),    line(11, 2, 10, 2, 310, 2),
    line(11, 1, 12, 4, 60, 67),    line(11, 1, 60, 67, 112, 4),   line(11, 1, 112, 4, 172, 67),
    line(11, 1, 172, 67, 230, 4),  line(11, 1, 230, 4, 280, 67),  line(11, 1, 280, 67, 301, 27),
    // Room 13
    line(13, 2, 10, 0, 310, 0),   line(13, 2, 10, 1, 310, 1),   line(13, 2, 10, 2, 310, 2),
    line(13, 2, 310, 0, 310, 67), line(13, 2, 309, 0, 309, 67), line(13, 2, 308, 0, 308, 67),
    line(13, 3, 20, 3, 20, 67),   line(13, 3, 30, 3, 30, 67),   line(13, 3, 90, 3, 90, 67),   line(13, 3, 150, 3, 150, 67),
    line(13, 3, 160, 3, 160, 67), line(13, 3, 210, 3, 210, 67), line(13, 3, 270, 3, 270, 67), line(13, 3, 280, 3, 280, 67),
    // Room 14
    line(14, 2, 20, 0, 319, 0),   line(14, 2, 20, 1, 319, 1),   line(14, 2, 20, 2, 319, 2),
    line(14, 2, 20, 0, 20, 67),   line(14, 2, 21, 0, 21, 67),   line(14, 2, 22, 0, 22, 67),
    line(14, 1, 30, 10, 310, 10), line(14, 1, 30, 20, 310, 20), line(14, 1, 30, 40, 310, 40), line(14, 1, 30, 50, 310, 50),
    // Room 16
    line(16, 2, 0, 0, 300, 0),    line(16, 2, 0, 1, 299, 1),    line(16, 2, 0, 2, 298, 2),
    line(16, 2, 300, 0, 300, 67), line(16, 2, 299, 0, 299, 67), line(16, 2, 298, 0, 298, 67),
    line(16, 3, 0, 20, 25, 67),   line(16, 3, 50, 5, 75, 67),   line(16, 3, 100, 5, 125, 67),
    line(16, 3, 150, 5, 175, 67), line(16, 3, 200, 5, 225, 67), line(16, 3, 250, 5, 275, 67),
    // Room 17: patterned lines, each drawn from its first point
    line(17, 2, 40, 0, 319, 0),            line(17, 2, 40, 1, 319, 1),            line(17, 2, 40, 2, 319, 2),
    line(17, 2, 40, 0, 40, 67),            line(17, 2, 41, 0, 41, 67),            line(17, 2, 42, 0, 42, 67),
    line(17, 1, 42, 10, 210, 10, 0xAAAA),  line(17, 1, 319, 20, 110, 20, 0xFF00), line(17, 1, 42, 30, 210, 30, 0xCCCC),
    line(17, 1, 319, 40, 110, 40, 0xAAAA), line(17, 1, 42, 50, 210, 50, 0xFF00),  line(17, 1, 319, 60, 110, 60, 0xCCCC),
    // Room 18
    line(18, 2, 0, 0, 270, 0),    line(18, 2, 0, 1, 270, 1),    line(18, 2, 0, 2, 270, 2),
    line(18, 2, 270, 0, 270, 67), line(18, 2, 269, 0, 269, 67), line(18, 2, 268, 0, 268, 67),
    line(18, 1, 0, 3, 268, 36),   line(18, 1, 268, 36, 0, 67),
    line(18, 3, 268, 3, 3, 36),   line(18, 3, 0, 36, 268, 67),
    // Room 19
    line(19, 2, 60, 67, 70, 0),   line(19, 2, 61, 67, 71, 0),   line(19, 2, 70, 0, 250, 0),
    line(19, 2, 70, 1, 249, 1),   line(19, 2, 250, 0, 260, 67), line(19, 2, 251, 0, 261, 67),
    line(19, 3, 150, 67, 140, 1), line(19, 3, 160, 67, 170, 1), line(19, 3, 140, 67, 120, 1),
    line(19, 3, 100, 67, 70, 1),  line(19, 3, 170, 67, 190, 1), line(19, 3, 210, 67, 250, 1),
});
// clang-format on

// Drawn in this order in colour 3.
// clang-format off
constexpr auto stars = std::to_array<std::int16_t>({
    3, 30,   241, 21, 100, 1,  105, 9,  77, 17,  17, 33,
    174, 28, 40, 30,  77, 11,  302, 9,  290, 1,  177, 14,
    14, 21,  144, 27, 214, 7,  148, 44, 13, 3,   50, 1,
    130, 8,  170, 5,  220, 6,  240, 2,  270, 11, 305, 4,
    1, 14,   119, 24, 131, 61, 41, 56,  8, 58,   287, 60,
    999, 999,
});
// clang-format on

}  // namespace

// The span looks into the constant array without copying it, so it stays valid for the whole run,
// and its length follows the list when a row is added. No place stands in two rows, and a new row
// must keep it so, or the place would have two descriptions. A change to a shared row reaches
// every place in it: the plain grass row alone serves twelve. Some numbers have no row at all,
// such as 106 to 109. A row may also have no items, as 61 does, where only the water is set.
// Places are compared in tenths, so 20.5 is found as 205.
std::span<const PlaceRow> placeRows() { return rows; }
// The list goes by place and not by room, because one room can serve both cases: 1.5 and 1.6 both
// use room 3, but only 1.6 is listed. A new upper floor therefore needs an entry here as well as
// its row, and each place of a shared row needs its own, as 22.6 and 39.6 have. The places listed
// use rooms 3, 5, 6 and 8, and each of these draws its own line at y 67, so the room still has a
// floor edge. The entries are not sorted, since 365 comes after 516, so a lookup must go through
// them all and cannot use a binary search.
std::span<const std::int16_t> placesWithoutGround() { return withoutGround; }
// All rooms share this one array, and each stroke carries its room number, so the strokes of a
// room are found by comparing that number and not by using it as an index. The numbers have gaps,
// and a room without strokes is simply not found. Each room's strokes stand together and in
// drawing order, which matters where colours cross: in room 18 the diagonals in colour 3 come
// after those in colour 1 and so lie on top at the crossings. Walls are made thick by neighbouring
// lines, such as x 70, 71 and 72 in room 1, so moving a wall means changing all of them.
std::span<const RoomStroke> roomStrokes() { return strokes; }
// The numbers are a flat run of x and y, so they must be read two at a time, and an entry added or
// removed singly would shift every pair after it. The span covers all 62 values: 30 pairs with x
// up to 305 and y up to 61, then the pair 999, 999, which lies far beyond the others. Half the
// length is therefore 31, one more than the number of ordinary positions. New stars belong before
// that last pair.
std::span<const std::int16_t> starTable() { return stars; }

}  // namespace rozed
