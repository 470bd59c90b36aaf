// SPDX-License-Identifier: MIT
#include "world/scene.h"

#include <algorithm>

#include "game/commands.h"
#include "game/mainLoop.h"

namespace rozed {

namespace {

// scenePicture uses the key itself as the index, so a row out of place would show another
// picture's file. This check turns that into a build error.
constexpr bool pictureTableInKeyOrder() {
    for (std::size_t i = 0; i < scenePictures.size(); ++i)
        if (static_cast<std::size_t>(scenePictures[i].pic) != i) return false;
    return scenePictures.size() == static_cast<std::size_t>(Pic::count);
}
static_assert(pictureTableInKeyOrder(), "one row per key, in the order of the keys");

// The room numbers of the places whose room 3 gets its ceiling.
constexpr std::array<int, 2> topFloorsWithCeiling = {place(1.7), place(20.7)};

}  // namespace

const ScenePicture& scenePicture(Pic p) { return scenePictures[static_cast<std::size_t>(p)]; }

// The first row naming the location wins, so a place listed in two rows would take only the
// earlier one. Null means no row has it, and drawPlace then ends the program.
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

// Draws at scratchX and scratchY, which the caller must set first, and replaces whatever
// scratchImage held.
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
    // Drawing a room also selects its walls, since the placeKind wall rules compare against this
    // number.
    g.s.placeKind = roomNumber;
}

void drawStars(Game& g) {
    const auto stars = starTable();
    // The test on i + 1 keeps the y read inside the table even if the closing 999 were absent.
    for (std::size_t i = 0; i + 1 < stars.size() && stars[i] != 999; i += 2) g.m.setPoint(stars[i], stars[i + 1], 3);
}

void drawLakeBand(Game& g) {
    for (int y = 67; y <= 87; ++y) g.m.drawLine(0, y, 319, y, 1);
}

namespace {
void drawAt(Game& g, Pic p, int x, int y) {
    // The hook runs before the scratch position is set, so it may change scratchX and scratchY
    // without moving this picture.
    if (g.beforeScenePicture) g.beforeScenePicture(g, p, x, y);
    g.s.scratchX = x;
    g.s.scratchY = y;
    drawScenePicture(g, p);
}
}  // namespace

void drawFinishingLayer(Game& g) {
    GameState& s = g.s;
    // The copy overwrites what lies beneath, so the ground has to come before the water, which
    // starts at y 65 or 67.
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
    // Leaves before the resets below, so the place's state and the flag itself are still unchanged
    // when loadGame starts.
    if (s.loadFlag == loadChosen) co_return Next{loadGame};
    m.clearScreen();
    s.placeKind = s.waterKind = s.skyKind = s.bossState = s.mountainFlag = 0;
    s.loadFlag.clear();
    m.drawBox(2, 90, 120, 155, 2);
    m.drawBox(200, 90, 319, 155, 3);
    m.drawBox(125, 93, 194, 105, 1);
    // Only whole-numbered places get the sky: 1.5 leaves a remainder and is skipped.
    if (s.location >= place(1) && s.location <= place(97) && s.location % placeStep == 0)
        m.putImage(0, 0, s.skyImage, PutMode::orMode);
    const PlaceRow* row = findPlaceRow(s.location);
    // A place without a row is the end of the world: the program ends.
    if (!row) co_return endProgram;
    s.waterKind = row->waterKind;
    s.skyKind = row->skyKind;
    addSaturating(s.health, row->healthChange);
    for (const PlaceItem& item : row->items) {
        // Must be tested before the pic: a room item also has Pic::none, which would otherwise end
        // the list at the first room.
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
