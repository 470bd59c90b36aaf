// SPDX-License-Identifier: MIT
// Puts and captures against the plain rule, pixel by pixel: every mode,
// widths that end inside a byte, blocks that start at every pixel of a byte
// and blocks that hang over each edge of the screen.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "machine/image.h"
#include "machine/screen.h"

namespace rozed {
namespace {

// Four pixels share a byte, the leftmost in the top two bits, and each row starts on a fresh byte
// after the four header bytes. With width 5 a row takes 2 bytes, so column 4 of row 1 is the top
// pair of byte 4 + 2 + 1 = 7.
std::uint8_t blockPixel(const std::vector<std::uint8_t>& block, int width, int col, int row) {
    const int rowBytes = (width + 3) / 4;
    return (block[4 + row * rowBytes + col / 4] >> (6 - 2 * (col % 4))) & 3;
}

// The reference answer for one pixel of a put: d is what the screen holds, s what the block
// brings. Both lie in 0 to 3, so the result does too; the inverted copy turns 1 into 2.
std::uint8_t combined(PutMode mode, std::uint8_t d, std::uint8_t s) {
    switch (mode) {
        case PutMode::orMode: return d | s;
        case PutMode::andMode: return d & s;
        case PutMode::xorMode: return d ^ s;
        case PutMode::copy: return s;
        case PutMode::invertedCopy: return static_cast<std::uint8_t>(3 - s);
    }
    return d;
}

// The same seed gives the same picture, which the put test needs for its two screens. Along a row
// the values step through 0, 3, 2, 1 from a start set by the row and the seed.
void fillPattern(Screen& screen, int seed) {
    for (int i = 0; i < screenWidth * screenHeight; ++i)
        screen.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / screenWidth * 3 + seed) % 4);
}

std::vector<std::uint8_t> patternBlock(int width, int height) {
    std::vector<std::uint8_t> block(blockBytes(width, height));
    // The header holds the width in bits, two per pixel, then the height. Bytes 1 and 3 are the
    // high halves and stay zero, which holds while width * 2 and height fit in a byte.
    block[0] = static_cast<std::uint8_t>(width * 2);
    block[2] = static_cast<std::uint8_t>(height);
    // Starts at 4 to keep the header. Spare pixels at a row's end get pattern bits as well, so a
    // put that drew them would show: byte 4 is 159, pixels 2, 1, 3, 3.
    for (std::size_t i = 4; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return block;
}

struct Place {
    int x, y;
};
// Top left corners. From x = -6, widths up to 6 lie wholly off the screen, while width 7 shows
// just its last column.
constexpr std::array<Place, 12> places = {{{0, 0},
                                           {1, 5},
                                           {2, 9},
                                           {3, 13},
                                           {-1, 20},
                                           {-6, 40},
                                           {314, 50},
                                           {317, 60},
                                           {319, 70},
                                           {100, -2},
                                           {150, 196},
                                           {-3, 199}}};
constexpr std::array<PutMode, 5> modes = {PutMode::orMode, PutMode::andMode, PutMode::xorMode, PutMode::copy,
                                          PutMode::invertedCopy};

TEST(ImageBlocks, EveryPutMatchesThePixelRuleAtEveryAlignmentAndEdge) {
    for (int width = 1; width <= 11; ++width) {
        const int height = 3 + width % 3;
        const std::vector<std::uint8_t> block = patternBlock(width, height);
        for (const Place& at : places) {
            for (PutMode mode : modes) {
                Screen screen, expected;
                fillPattern(screen, width);
                fillPattern(expected, width);
                putBlock(screen, at.x, at.y, block, mode);
                for (int row = 0; row < height; ++row)
                    for (int col = 0; col < width; ++col) {
                        const int sx = at.x + col, sy = at.y + row;
                        // Without this check x = -1 in row 20 would index the last pixel of row
                        // 19.
                        if (sx < 0 || sx >= screenWidth || sy < 0 || sy >= screenHeight) continue;
                        std::uint8_t& d = expected.pixels[sy * screenWidth + sx];
                        d = combined(mode, d, blockPixel(block, width, col, row));
                    }
                // Comparing whole screens also catches a write outside the block.
                ASSERT_EQ(screen.pixels, expected.pixels)
                    << "width " << width << " at " << at.x << "," << at.y << " mode " << static_cast<int>(mode);
            }
        }
    }
}

TEST(ImageBlocks, EveryCaptureMatchesThePixelRuleAndStoresOffScreenPixelsAsZero) {
    Screen screen;
    fillPattern(screen, 1);
    for (int width = 1; width <= 11; ++width) {
        const int height = 2 + width % 4;
        for (const Place& at : places) {
            // 0xA5 reads as pixels 2, 2, 1, 1, so a byte the capture failed to write cannot pass
            // for zero.
            std::vector<std::uint8_t> block(blockBytes(width, height), 0xA5);
            // The corners are inclusive and given bottom right first; the block must still start
            // at the top left one.
            ASSERT_TRUE(captureBlock(screen, at.x + width - 1, at.y + height - 1, at.x, at.y, block));
            EXPECT_EQ(block[0] | block[1] << 8, width * 2);
            EXPECT_EQ(block[2] | block[3] << 8, height);
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < width; ++col) {
                    const int sx = at.x + col, sy = at.y + row;
                    const bool on = sx >= 0 && sx < screenWidth && sy >= 0 && sy < screenHeight;
                    ASSERT_EQ(blockPixel(block, width, col, row), on ? screen.pixel(sx, sy) : 0)
                        << "width " << width << " at " << at.x << "," << at.y << " pixel " << col << "," << row;
                }
                // The unused pixels at the end of a row stay zero.
                const int rowBytes = (width + 3) / 4;
                // Passing the padded width keeps rowBytes the same and lets blockPixel reach the
                // spare pixels: for width 5, columns 5 to 7 of 8.
                for (int col = width; col < rowBytes * 4; ++col)
                    ASSERT_EQ(blockPixel(block, rowBytes * 4, col, row), 0);
            }
        }
    }
}

}  // namespace
}  // namespace rozed
