// SPDX-License-Identifier: MIT
#include "world/scene.h"

#include <algorithm>

#include "game/commands.h"
#include "game/mainLoop.h"

namespace rozed {

namespace {

// clang-format off
constexpr std::array<ScenePicture, static_cast<std::size_t>(Pic::count)> pictureTable = {{
    {Pic::none, "", PutMode::orMode, 0},
    {Pic::tree1, "tree1.dat", PutMode::orMode, 28},     {Pic::tree2, "tree2.dat", PutMode::orMode, 28},
    {Pic::tree3, "tree3.dat", PutMode::orMode, 32},     {Pic::tree4, "tree4.dat", PutMode::orMode, 35},
    {Pic::tree5, "tree5.dat", PutMode::orMode, 40},     {Pic::ntree1, "ntree1.dat", PutMode::orMode, 28},
    {Pic::ntree2, "ntree2.dat", PutMode::orMode, 26},   {Pic::ntree3, "ntree3.dat", PutMode::orMode, 28},
    {Pic::ntree4, "ntree4.dat", PutMode::orMode, 30},   {Pic::crag, "crag.dat", PutMode::orMode, 23},
    {Pic::cliff, "cliff.dat", PutMode::orMode, 20},     {Pic::hill, "hill.dat", PutMode::orMode, 56},
    {Pic::mushr, "mushr.dat", PutMode::orMode, 62},     {Pic::grass, "grass.dat", PutMode::orMode, 54},
    {Pic::stone1, "stone1.dat", PutMode::orMode, 50},   {Pic::stone2, "stone2.dat", PutMode::orMode, 51},
    {Pic::cactus, "cactus.dat", PutMode::orMode, 57},   {Pic::graves, "graves.dat", PutMode::orMode, 55},
    {Pic::gypsy, "gypsy.dat", PutMode::orMode, 43},     {Pic::hut, "hut.dat", PutMode::orMode, 28},
    {Pic::priest, "priest.dat", PutMode::orMode, 54},   {Pic::prm1, "prm1.dat", PutMode::orMode, 54},
    {Pic::plm1, "plm1.dat", PutMode::orMode, 54},       {Pic::plm2, "plm2.dat", PutMode::orMode, 54},
    {Pic::window1, "window1.dat", PutMode::orMode, 37}, {Pic::window2, "window2.dat", PutMode::orMode, 35},
    {Pic::window3, "window3.dat", PutMode::orMode, 22}, {Pic::window4, "window4.dat", PutMode::orMode, 30},
    {Pic::table, "table.dat", PutMode::orMode, 60},     {Pic::chair1, "chair1.dat", PutMode::orMode, 56},
    {Pic::chair2, "chair2.dat", PutMode::orMode, 56},   {Pic::pcr, "pcr.dat", PutMode::orMode, 52},
    {Pic::lfx1, "lfx1.dat", PutMode::orMode, 55},       {Pic::lfx2, "lfx2.dat", PutMode::orMode, 52},
    {Pic::chest, "chest.dat", PutMode::orMode, 59},     {Pic::innside, "innside.dat", PutMode::orMode, 50},
    {Pic::wp, "wp.dat", PutMode::orMode, 45},           {Pic::strup, "strup.dat", PutMode::orMode, 59},
    {Pic::door, "door.dat", PutMode::orMode, 53},       {Pic::counter, "counter.dat", PutMode::orMode, 50},
    {Pic::sun2, "sun2.dat", PutMode::orMode, 0},        {Pic::rlake, "rlake.dat", PutMode::orMode, 65},
    {Pic::rwat, "rwat.dat", PutMode::orMode, 65},
    {Pic::mount, "mount.dat", PutMode::copy, 2},        {Pic::hall, "hall.dat", PutMode::copy, 2},
    {Pic::house1, "house1.dat", PutMode::copy, 2},      {Pic::house2, "house2.dat", PutMode::copy, 39},
    {Pic::house4, "house4.dat", PutMode::copy, 37},     {Pic::inn, "inn.dat", PutMode::copy, 12},
    {Pic::mill, "mill.dat", PutMode::copy, 30},         {Pic::pub, "pub.dat", PutMode::copy, 27},
    {Pic::rhous1, "rhous1.dat", PutMode::copy, 9},      {Pic::rhous2, "rhous2.dat", PutMode::copy, 1},
    {Pic::ruins1, "ruins1.dat", PutMode::copy, 37},     {Pic::ruins2, "ruins2.dat", PutMode::copy, 45},
    {Pic::store1, "store1.dat", PutMode::copy, 30},     {Pic::store2, "store2.dat", PutMode::copy, 37},
    {Pic::temple, "temple.dat", PutMode::copy, 0},      {Pic::tower1, "tower1.dat", PutMode::copy, 10},
    {Pic::tower2, "tower2.dat", PutMode::copy, 13},     {Pic::wtmple, "wtmple.dat", PutMode::copy, 34},
    {Pic::castle, "castle.dat", PutMode::copy, 17},     {Pic::witch, "witch.dat", PutMode::copy, 54},
    {Pic::ghost, "ghost.dat", PutMode::copy, 54},       {Pic::stairs, "stairs.dat", PutMode::copy, 23},
    {Pic::bar, "bar.dat", PutMode::copy, 49},           {Pic::boat, "boat.dat", PutMode::copy, 38},
    {Pic::moon, "moon.dat", PutMode::copy, 4},
}};
// clang-format on

constexpr bool pictureTableInKeyOrder() {
    for (std::size_t i = 0; i < pictureTable.size(); ++i)
        if (static_cast<std::size_t>(pictureTable[i].pic) != i) return false;
    return true;
}
static_assert(pictureTableInKeyOrder(), "one row per key, in the order of the keys");

// The room numbers of the places whose room 3 gets its ceiling.
constexpr std::array<int, 2> topFloorsWithCeiling = {place(1.7), place(20.7)};

}  // namespace

const ScenePicture& scenePicture(Pic p) { return pictureTable[static_cast<std::size_t>(p)]; }

const PlaceRow* findPlaceRow(int location) {
    for (const PlaceRow& row : placeRows())
        for (std::int16_t p : row.places) {
            if (p == 0) break;
            if (p == location) return &row;
        }
    return nullptr;
}

bool hasGround(int location) {
    const auto none = placesWithoutGround();
    return std::find(none.begin(), none.end(), location) == none.end();
}

void drawScenePicture(Game& g, Pic p) {
    const ScenePicture& picture = scenePicture(p);
    g.m.loadPicture(picture.file, g.s.scratchImage);
    g.m.putImage(g.s.scratchX, g.s.scratchY, g.s.scratchImage, picture.mode);
}

void drawRoom(Game& g, int roomNumber) {
    const bool ceiling =
        std::find(topFloorsWithCeiling.begin(), topFloorsWithCeiling.end(), g.s.location) != topFloorsWithCeiling.end();
    for (const RoomStroke& s : roomStrokes()) {
        if (s.room != roomNumber || (s.ceiling && !ceiling)) continue;
        if (s.shape == RoomStroke::Shape::circle) g.m.drawCircle(s.x1, s.y1, s.x2, s.colour);
        else g.m.drawLine(s.x1, s.y1, s.x2, s.y2, s.colour, s.style);
    }
    g.s.placeKind = roomNumber;
}

void drawStars(Game& g) {
    const auto stars = starTable();
    for (std::size_t i = 0; i + 1 < stars.size() && stars[i] != 999; i += 2) g.m.setPoint(stars[i], stars[i + 1], 3);
}

void drawLakeBand(Game& g) {
    for (int y = 67; y <= 87; ++y) g.m.drawLine(0, y, 319, y, 1);
}

namespace {
void drawAt(Game& g, Pic p, int x, int y) {
    if (g.beforeScenePicture) g.beforeScenePicture(g, p, x, y);
    g.s.scratchX = x;
    g.s.scratchY = y;
    drawScenePicture(g, p);
}
}  // namespace

void drawFinishingLayer(Game& g) {
    GameState& s = g.s;
    if (hasGround(s.location)) g.m.putImage(0, 67, s.groundImage, PutMode::copy);
    g.m.putImage(208, 96, s.heartImage, PutMode::orMode);
    g.m.putImage(257, 91, s.moneyImage, PutMode::orMode);
    if (s.waterKind == 1) drawAt(g, Pic::rlake, 0, 65);
    else if (s.waterKind == 2) drawAt(g, Pic::rwat, 265, 65);
    else if (s.waterKind == 3) drawLakeBand(g);
    if (s.skyKind == 2) {
        drawStars(g);
        drawAt(g, Pic::moon, 200, 4);
    } else if (s.skyKind == 1) {
        drawAt(g, Pic::sun2, 50, 0);
    }
}

Task<Next> drawPlace(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.setGraphicsMode();
    if (s.loadFlag == loadChosen) co_return Next{loadGame};
    m.clearScreen();
    s.placeKind = s.waterKind = s.skyKind = s.bossState = s.mountainFlag = 0;
    s.loadFlag.clear();
    m.drawBox(2, 90, 120, 155, 2);
    m.drawBox(200, 90, 319, 155, 3);
    m.drawBox(125, 93, 194, 105, 1);
    if (s.location >= place(1) && s.location <= place(97) && s.location % placeStep == 0)
        m.putImage(0, 0, s.skyImage, PutMode::orMode);
    const PlaceRow* row = findPlaceRow(s.location);
    // A place without a row is the end of the world: the program ends.
    if (!row) co_return endProgram;
    s.waterKind = row->waterKind;
    s.skyKind = row->skyKind;
    addSaturating(s.health, row->healthChange);
    for (const PlaceItem& item : row->items) {
        if (item.room) {
            drawRoom(g, item.room);
            continue;
        }
        if (item.pic == Pic::none) break;
        if (item.whenBoatAcross && s.boatSide != boatAcross) continue;
        drawAt(g, item.pic, item.x, item.y == usualY ? scenePicture(item.pic).usualY : item.y);
    }
    co_return Next{statusPanel};
}

}  // namespace rozed
