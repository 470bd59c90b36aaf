// SPDX-License-Identifier: MIT
#pragma once
// Writing the screen (or any RGB picture, pngWriter.h) as a PNG file.
#include <string>
#include <vector>

#include "machine/screen.h"
#include "pngWriter.h"

namespace rozed {

// The screen as the player sees it, at 1x (320 x 200, or 640 x 200 in the text mode).
inline ErrorMessage writeScreenPng(const std::string& path, const Screen& screen) {
    std::vector<Rgb> pixels;
    screen.render(pixels);
    return writePng(path, pixels, screen.renderWidth(), screenHeight);
}

}  // namespace rozed
