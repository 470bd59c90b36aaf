// SPDX-License-Identifier: MIT
#pragma once
// A sheet of RGB pixels that the atlas lays screens and pictures out on.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/font.h"
#include "machine/screen.h"
#include "pngFile.h"

namespace rozed {

constexpr Rgb sheetBackground{40, 40, 48};
constexpr Rgb labelColour{230, 230, 230};

struct Sheet {
    int width, height;
    std::vector<Rgb> pixels;
    Sheet(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = c;
    }
    void label(int x, int y, std::string_view text, Rgb c) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto& g = glyph(static_cast<unsigned char>(text[i]));
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (g[static_cast<std::size_t>(r)] & (0x80 >> b)) set(x + static_cast<int>(i) * 8 + b, y + r, c);
        }
    }
    // The rectangle (fromX, fromY) of size w x h of a 320-wide screen shot,
    // enlarged `scale` times with its top-left corner at (x, y).
    void paste(const std::vector<Rgb>& shot, int fromX, int fromY, int w, int h, int scale, int x, int y) {
        for (int yy = 0; yy < h * scale; ++yy)
            for (int xx = 0; xx < w * scale; ++xx) {
                const int sx = fromX + xx / scale, sy = fromY + yy / scale;
                if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) continue;
                set(x + xx, y + yy, shot[static_cast<std::size_t>(sy * screenWidth + sx)]);
            }
    }
};

// A picture the atlas cannot write fails the atlas, with the reason.
inline bool pngWritten(const ErrorMessage& error) {
    if (!error.empty()) complain("rozed-headless", error);
    return error.empty();
}

inline bool writeSheet(const Sheet& sheet, const std::string& path) {
    return pngWritten(writePng(path, sheet.pixels, sheet.width, sheet.height));
}

}  // namespace rozed
