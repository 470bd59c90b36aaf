// SPDX-License-Identifier: MIT
#pragma once
// Writing the screen (or any RGB picture) as a PNG file.
#include <string>
#include <vector>

#include "errors.h"
#include "machine/screen.h"

namespace rozed {

ErrorMessage writePng(const std::string& path, const std::vector<Rgb>& pixels, int width, int height);

// The screen as the player sees it, at 1x (320 x 200, or 640 x 200 in the text mode).
inline ErrorMessage writeScreenPng(const std::string& path, const Screen& screen) {
    std::vector<Rgb> pixels;
    screen.render(pixels);
    return writePng(path, pixels, screen.renderWidth(), screenHeight);
}

}  // namespace rozed
