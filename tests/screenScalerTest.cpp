// SPDX-License-Identifier: MIT
// The window's scaling: sharp at whole factors, even rows at 4:3, and a
// repaint of a few rows that matches the whole picture there.
#include <gtest/gtest.h>

#include <vector>

#include "screenScaler.h"

namespace rozed {
namespace {

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};

// Source rows alternate black and white, so every output row is either one
// source row's colour or a blend.
std::vector<Rgb> stripes(int width, int height) {
    std::vector<Rgb> src(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) src[static_cast<std::size_t>(y) * width + x] = y % 2 ? white : black;
    return src;
}

std::vector<std::uint32_t> scaled(const std::vector<Rgb>& src, int sw, int sh, int w, int h) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
    ScreenScaler scaler;
    scaler.scale(src, sw, sh, out.data(), w, w, h);
    return out;
}

TEST(ScreenScaler, AWholeFactorIsSharpAndRowsStayEvenAtFourToThree) {
    struct Case {
        int sourceWidth, width, height, fewestPure, mostPure;
    };
    // 320 x 200 at 960 x 600 is three pixels for one, with no blend; at the
    // 4:3 sizes each screen row shows as two or three pure rows and one blend.
    for (const Case c : {Case{320, 960, 600, 3, 3}, Case{320, 960, 720, 2, 3}, Case{320, 1440, 1080, 4, 5},
                         Case{640, 960, 720, 2, 3}, Case{320, 1280, 960, 3, 4}}) {
        const std::vector<Rgb> src = stripes(c.sourceWidth, screenHeight);
        const std::vector<std::uint32_t> out = scaled(src, c.sourceWidth, screenHeight, c.width, c.height);
        std::vector<int> pureRows;  // for each screen row, the output rows showing it alone
        std::uint32_t runColour = 0;
        bool inRun = false;
        for (int y = 0; y < c.height; ++y) {
            const std::uint32_t colour = out[static_cast<std::size_t>(y) * c.width];
            for (int x = 1; x < c.width; ++x)
                ASSERT_EQ(out[static_cast<std::size_t>(y) * c.width + x], colour) << "row " << y << " is not even";
            if (colour != 0xFF000000u && colour != 0xFFFFFFFFu) {
                inRun = false;  // a blend between two screen rows
                continue;
            }
            if (inRun && colour == runColour) {
                ++pureRows.back();
            } else {
                pureRows.push_back(1);
                runColour = colour;
                inRun = true;
            }
        }
        ASSERT_EQ(static_cast<int>(pureRows.size()), screenHeight) << c.width << "x" << c.height;
        for (std::size_t row = 1; row + 1 < pureRows.size(); ++row) {  // the edges may keep one more
            EXPECT_GE(pureRows[row], c.fewestPure) << c.width << "x" << c.height << " screen row " << row;
            EXPECT_LE(pureRows[row], c.mostPure) << c.width << "x" << c.height << " screen row " << row;
        }
    }
}

TEST(ScreenScaler, RepaintingSomeRowsWritesOnlyThoseAndMatchesTheWholePicture) {
    const int w = 1000, h = 750;
    std::vector<Rgb> src(static_cast<std::size_t>(screenWidth) * screenHeight);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 3), static_cast<std::uint8_t>(i)};
    const std::vector<std::uint32_t> whole = scaled(src, screenWidth, screenHeight, w, h);
    for (const auto& [first, last] : {std::pair{0, 0}, std::pair{41, 82}, std::pair{199, 199}, std::pair{100, 100}}) {
        std::vector<std::uint32_t> out(whole.size(), 0x12345678u);
        ScreenScaler scaler;
        const ScreenScaler::Rows rows = scaler.scale(src, screenWidth, screenHeight, out.data(), w, w, h, first, last);
        ASSERT_LT(rows.begin, rows.end);
        // The rows written cover every output row that shows a source row asked for...
        EXPECT_LE(rows.begin, first * h / screenHeight);
        EXPECT_GE(rows.end, (last + 1) * h / screenHeight);
        for (int y = 0; y < h; ++y) {
            const bool written = y >= rows.begin && y < rows.end;
            for (int x = 0; x < w; x += 97) {
                const std::uint32_t got = out[static_cast<std::size_t>(y) * w + x];
                // ...match the whole picture there, and nothing else is touched.
                ASSERT_EQ(got, written ? whole[static_cast<std::size_t>(y) * w + x] : 0x12345678u)
                    << "rows " << first << ".." << last << " output row " << y;
            }
        }
    }
}

TEST(ScreenScaler, BlendsRunFromTheFirstPixelToTheSecond) {
    EXPECT_EQ(blendPixels(0xFF000000u, 0xFFFFFFFFu, 0), 0xFF000000u);
    EXPECT_EQ(blendPixels(0xFF000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
    EXPECT_EQ(blendPixels(0xFF0000FFu, 0xFFFF0000u, 128), 0xFF7F007Fu);
    EXPECT_EQ(blendPixels(0xFF00FF00u, 0xFF000000u, 64), 0xFF00BF00u);
}

}  // namespace
}  // namespace rozed
