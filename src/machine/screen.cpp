// SPDX-License-Identifier: MIT
#include "machine/screen.h"

#include "machine/font.h"

namespace rozed {

// Keeps graphics pixels, a graphics character grid and text cells side by side, and turns those of
// the current mode into RGB. Colours stay stored as numbers until render, so a changed palette or
// background shows at the next render without redrawing.
Screen::Screen() { clearAll(); }

void Screen::clearAll() {
    pixels.fill(0);
    // Blank cells take the text colours in force now, so set those before clearing.
    cells.fill(TextCell{' ', static_cast<std::uint8_t>(textForeground), static_cast<std::uint8_t>(textBackground)});
    graphicsChars.fill(' ');
}

char Screen::charAt(int row, int column) const {
    // Row 2, column 3 gives index 42; callers must keep both in range.
    if (mode == ScreenMode::graphics) return graphicsChars[(row - 1) * graphicsColumns + (column - 1)];
    return cells[(row - 1) * textModeColumns + (column - 1)].ch;
}

Rgb Screen::colourOf(int colourNumber) const { return paletteRgb(palette, colourNumber, background); }

Rgb Screen::borderColour() const {
    return mode == ScreenMode::graphics ? standardColours[background & 15] : standardColours[border & 15];
}

void Screen::render(std::vector<Rgb>& out) const {
    out.resize(static_cast<std::size_t>(renderWidth()) * screenHeight);
    if (mode == ScreenMode::graphics) {
        // Four entries suffice because setPixel masks colours to 0..3.
        const std::array<Rgb, 4> lut = {colourOf(0), colourOf(1), colourOf(2), colourOf(3)};
        for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = lut[pixels[i]];
        return;
    }
    for (int row = 0; row < textRows; ++row) {
        for (int col = 0; col < textModeColumns; ++col) {
            const TextCell& cell = cells[row * textModeColumns + col];
            const auto& rows = glyph(static_cast<unsigned char>(cell.ch));
            const Rgb fg = standardColours[cell.foreground & 15];
            const Rgb bg = standardColours[cell.background & 15];
            // A glyph row's high bit is its leftmost pixel.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) out[(row * 8 + y) * 640 + col * 8 + x] = (rows[y] & (0x80 >> x)) ? fg : bg;
        }
    }
}

}  // namespace rozed
