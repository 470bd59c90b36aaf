// SPDX-License-Identifier: MIT
// The scenery as drawn from the shipped pictures. A copy-mode picture replaces
// its whole rectangle, so the black around its shape (what reaches the box's
// edge) shows as a box cut into the tree, hill or tower drawn before it. Black
// inside the shape (a doorway, a portico) is the building's own.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/mainLoop.h"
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

// The holes found so far, by picture and place, and how many copy-mode puts were looked at.
std::map<std::string, int>* holesFound = nullptr;
int copiesSeen = 0;

// Through the game's own drawing: before a copy-mode picture is put, the lit
// pixels of the scene rows (above the panels) that its background turns black.
void countHoles(Game& g, Pic p, int x, int y) {
    const ScenePicture& picture = scenePicture(p);
    if (picture.mode != PutMode::copy) return;
    ++copiesSeen;
    std::array<std::uint8_t, fullImageBytes> block{};
    g.m.loadPicture(picture.file, block);
    BlockSize size;
    readBlockSize(block, size);
    const std::vector<bool> outside = background(block, size);
    const Screen& before = g.m.screen();
    int holes = 0;
    for (int row = 0; row < size.height && y + row < 90; ++row)
        for (int col = 0; col < size.width && x + col < 320; ++col)
            holes += outside[static_cast<std::size_t>(row * size.width + col)] && before.pixel(x + col, y + row) != 0;
    if (holes > 0) (*holesFound)[std::string(picture.file) + " in " + placeText(g.s.location)] += holes;
}

// Draws every outdoor place as the game does, its row and then its finishing
// layer (the moon over the stars and the night trees), with the boat across
// the lake so that every picture of every row is drawn. (Indoors the stairs
// stand in cellars whose walls differ from cellar to cellar, so no one
// picture could carry them all.)
std::map<std::string, int> holesInEveryOutdoorPlace(Session& run) {
    Game& g = run.game();
    std::map<std::string, int> holes;
    holesFound = &holes;
    copiesSeen = 0;
    g.beforeScenePicture = countHoles;
    for (const PlaceRow& row : placeRows()) {
        const int where = row.places[0];
        if (where % placeStep != 0) continue;
        g.s.location = where;
        g.s.boatSide = boatAcross;
        EXPECT_EQ(run.finish(drawPlace(g)), Next{statusPanel}) << placeText(where);
        drawFinishingLayer(g);
    }
    g.beforeScenePicture = nullptr;
    holesFound = nullptr;
    EXPECT_GT(copiesSeen, 0) << "the game drew no copy-mode picture through the hook";
    return holes;
}

TEST(Scenery, CopyModePicturesCutNoHolesInWhatStandsBehindThem) {
    const auto run = standAt(19, 100);
    const std::map<std::string, int> holes = holesInEveryOutdoorPlace(*run);
    for (const auto& [where, count] : holes) ADD_FAILURE() << where << ": " << count << " pixels";
}

}  // namespace
}  // namespace rozed
