// SPDX-License-Identifier: MIT
#pragma once
// The screen the game draws on: a 320 x 200 four-colour graphics mode with a
// 40 x 25 character grid over it, and an 80 x 25 sixteen-colour text mode.
// The game draws colour numbers; frontends only present what `render` gives.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/colours.h"

namespace rozed {

enum class ScreenMode : std::uint8_t { graphics, text };

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr int textRows = 25;
constexpr int graphicsColumns = 40;
constexpr int textModeColumns = 80;

struct TextCell {
    char ch = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
};

class Screen {
public:
    Screen();

    ScreenMode mode = ScreenMode::graphics;
    int palette = 0;         // 0: green, red, brown; 1: cyan, magenta, white
    int background = 0;      // standard colour shown for colour 0
    int textForeground = 7;  // text mode colours for new characters
    int textBackground = 0;
    int border = 0;

    std::array<std::uint8_t, screenWidth * screenHeight> pixels{};  // colour numbers 0..3
    std::array<TextCell, textModeColumns * textRows> cells{};       // text mode
    // What character stands in each cell of the graphics grid, for dumps and
    // tests: pictures drawn over a cell do not erase it.
    std::array<char, graphicsColumns * textRows> graphicsChars{};

    int columns() const { return mode == ScreenMode::graphics ? graphicsColumns : textModeColumns; }
    std::uint8_t pixel(int x, int y) const { return pixels[y * screenWidth + x]; }
    void setPixel(int x, int y, int colour) {
        if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight)
            pixels[y * screenWidth + x] = static_cast<std::uint8_t>(colour & 3);
    }
    char charAt(int row, int column) const;  // 1-based, in the current mode

    void clearAll();
    // The RGB of a graphics colour number in the current palette and background.
    Rgb colourOf(int colourNumber) const;
    int renderWidth() const { return mode == ScreenMode::graphics ? 320 : 640; }
    // What the player sees: 320 x 200 in graphics mode, 640 x 200 in text mode.
    void render(std::vector<Rgb>& out) const;
    Rgb borderColour() const;
};

}  // namespace rozed
