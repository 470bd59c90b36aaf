// SPDX-License-Identifier: MIT
// The scenery as drawn from the shipped pictures. A copy-mode picture replaces
// its whole rectangle, so the black around its shape (what reaches the box's
// edge) shows as a box cut into the tree, hill or tower drawn before it. Black
// inside the shape (a doorway, a portico) is the building's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "play.h"
#include "world/placeTable.h"
#include "world/scene.h"

namespace rozed {
namespace {

// The black pixels of the block that reach its edge through black: its background.
std::vector<bool> background(std::span<const std::uint8_t> block, BlockSize size) {
    const int rowBytes = (size.width + 3) / 4;
    auto at = [&](int col, int row) {
        return (block[4 + static_cast<std::size_t>(row) * rowBytes + col / 4] >> (6 - 2 * (col % 4))) & 3;
    };
    std::vector<bool> outside(static_cast<std::size_t>(size.width * size.height), false);
    std::vector<std::pair<int, int>> todo;
    auto reach = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= size.width || row >= size.height) return;
        const auto i = static_cast<std::size_t>(row * size.width + col);
        if (outside[i] || at(col, row) != 0) return;
        outside[i] = true;
        todo.emplace_back(col, row);
    };
    for (int col = 0; col < size.width; ++col) reach(col, 0), reach(col, size.height - 1);
    for (int row = 0; row < size.height; ++row) reach(0, row), reach(size.width - 1, row);
    while (!todo.empty()) {
        const auto [col, row] = todo.back();
        todo.pop_back();
        reach(col + 1, row), reach(col - 1, row), reach(col, row + 1), reach(col, row - 1);
    }
    return outside;
}

// The lit pixels of the scene rows that the background of a copy-mode put at (x, y) turns black.
int holesCutBy(Game& g, Pic p, int x, int y) {
    g.m.loadPicture(scenePicture(p).file, g.s.scratchImage);
    BlockSize size;
    readBlockSize(g.s.scratchImage, size);
    const std::vector<bool> outside = background(g.s.scratchImage, size);
    const Screen before = g.m.screen();
    g.m.putImage(x, y, g.s.scratchImage, scenePicture(p).mode);
    if (scenePicture(p).mode != PutMode::copy) return 0;
    int holes = 0;
    for (int row = 0; row < size.height && y + row < 90; ++row)
        for (int col = 0; col < size.width && x + col < 320; ++col)
            holes += outside[static_cast<std::size_t>(row * size.width + col)] && before.pixel(x + col, y + row) != 0;
    return holes;
}

// Replays the row of every outdoor place, item by item, and counts the holes
// each copy-mode picture cuts, by picture and place; then the moon's over the
// stars and the night trees. (Indoors the stairs stand in cellars whose walls
// differ from cellar to cellar, so no one picture could carry them all.)
std::map<std::string, int> holesInEveryOutdoorPlace(Game& g) {
    std::map<std::string, int> holes;
    for (const PlaceRow& row : placeRows()) {
        const int where = row.places[0];
        if (where % placeStep != 0) continue;
        g.s.location = where;
        g.m.clearScreen();
        if (where >= place(1) && where <= place(97) && where % placeStep == 0)
            g.m.putImage(0, 0, g.s.skyImage, PutMode::orMode);
        for (const PlaceItem& item : row.items) {
            if (item.room) {
                drawRoom(g, item.room);
                continue;
            }
            if (item.pic == Pic::none) break;
            const ScenePicture& picture = scenePicture(item.pic);
            const int cut = holesCutBy(g, item.pic, item.x, item.y == usualY ? picture.usualY : item.y);
            if (cut > 0) holes[std::string(picture.file) + " in " + placeText(where)] += cut;
        }
        if (row.skyKind == 2) {
            drawStars(g);
            const int cut = holesCutBy(g, Pic::moon, 200, 4);
            if (cut > 0) holes["moon.dat in " + placeText(where)] += cut;
        }
    }
    return holes;
}

TEST(Scenery, CopyModePicturesCutNoHolesInWhatStandsBehindThem) {
    const auto run = standAt(19, 100);
    const std::map<std::string, int> holes = holesInEveryOutdoorPlace(run->game());
    for (const auto& [where, count] : holes) ADD_FAILURE() << where << ": " << count << " pixels";
}

}  // namespace
}  // namespace rozed
