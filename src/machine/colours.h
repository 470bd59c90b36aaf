// SPDX-License-Identifier: MIT
#pragma once
// The colours of the screen: the sixteen standard colours and the two
// palettes of the graphics mode. Apart from the screen itself so that the
// asset compiler, which checks pictures against the palettes, need not be
// rebuilt (and every picture made again) when the screen changes.
#include <array>
#include <cstdint>

namespace rozed {

struct Rgb {
    std::uint8_t r, g, b;
};

// The sixteen standard colours, by number 0..15.
// clang-format off
inline constexpr std::array<Rgb, 16> standardColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// The standard colours of graphics colours 1..3 in each palette: palette 0
// in its low intensity (green, red, brown), palette 1 bright (cyan, magenta,
// white), as the game's pictures are drawn for them. Colour 0 is the
// background's.
inline constexpr std::array<std::array<int, 3>, 2> paletteColours = {{{2, 4, 6}, {11, 13, 15}}};

// The RGB of a graphics colour number in a palette over a background.
constexpr Rgb paletteRgb(int palette, int colourNumber, int background = 0) {
    return colourNumber == 0 ? standardColours[background & 15]
                             : standardColours[paletteColours[palette & 1][colourNumber - 1]];
}

}  // namespace rozed
