// SPDX-License-Identifier: MIT
// The fight's layout against our pictures: the monster beside the hero must
// stand on his line and keep its body off him, or OR-mode mixes the two into
// one blot. The places are the rules' own; the pictures are the built ones.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "headlessHost.h"
#include "machine/machine.h"
#include "world/gameState.h"

namespace rozed {
namespace {

using Pixels = std::set<std::pair<int, int>>;

class FightLayout : public ::testing::Test {
protected:
    void SetUp() override { m.setFilePlaces({ROZED_DATA_DIR, ROZED_DATA_DIR}); }

    // The lit pixels of a picture put in OR mode at (x, y) on a cleared screen.
    template <std::size_t bytes>
    Pixels litPixels(const std::string& file, int x, int y) {
        std::array<std::uint8_t, bytes> buffer{};
        m.loadPicture(file, buffer);
        m.clearScreen();
        m.putImage(x, y, buffer, PutMode::orMode);
        Pixels lit;
        for (int yy = 0; yy < screenHeight; ++yy)
            for (int xx = 0; xx < screenWidth; ++xx)
                if (m.screen().pixel(xx, yy) != 0) lit.emplace(xx, yy);
        return lit;
    }
    static int lowestRow(const Pixels& p) {
        int low = -1;
        for (const auto& [x, y] : p) low = std::max(low, y);
        return low;
    }

    HeadlessHost host;
    Machine m{host};
};

TEST_F(FightLayout, EveryMonsterStandsOnTheHerosLineAndOnlyItsClawsOrWeaponReachHim) {
    constexpr int playerX = 150, playerY = 51, monsterY = 53;
    // A claw or a blade's worth of pixels; a body drawn over him is hundreds.
    constexpr std::size_t reach = 24;
    struct Case {
        const char* sprite;
        int offset;  // from playerX, as the encounter puts it
        int walkingFrame;
    };
    // Met walking left the first file stands on his left, the kwawer further
    // off; walking right the "2" file stands on his right. He shows the frame
    // of his last step, or frame 1 when he stood after arriving mid-screen.
    constexpr std::array<Case, 8> cases = {{
        {"snar.dat", -7, 5},
        {"thief.dat", -7, 5},
        {"leper.dat", -7, 5},
        {"kwawer.dat", -30, 5},
        {"snar2.dat", 12, 2},
        {"thief2.dat", 12, 2},
        {"leper2.dat", 12, 2},
        {"kwawer2.dat", 12, 2},
    }};
    for (const Case& c : cases) {
        const Pixels monster = litPixels<monsterImageBytes>(c.sprite, playerX + c.offset, monsterY);
        for (const int frame : {c.walkingFrame, 1}) {
            const std::string file = std::string("m").append(std::to_string(frame)).append(".dat");
            const Pixels hero = litPixels<playerFrameBytes>(file, playerX, playerY);
            EXPECT_EQ(lowestRow(monster), lowestRow(hero)) << c.sprite << " beside " << file;
            std::size_t shared = 0;
            for (const auto& p : monster) shared += hero.count(p);
            EXPECT_LE(shared, reach) << c.sprite << " over " << file;
        }
    }
}

}  // namespace
}  // namespace rozed
