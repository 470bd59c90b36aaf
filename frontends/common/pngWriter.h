// SPDX-License-Identifier: MIT
#pragma once
// Writing an RGB picture as a PNG file (pngFile.cpp). Apart from the
// screen, for the asset compiler; pngFile.h adds the screen's own.
#include <string>
#include <vector>

#include "errors.h"
#include "machine/colours.h"

namespace rozed {

ErrorMessage writePng(const std::string& path, const std::vector<Rgb>& pixels, int width, int height);

}  // namespace rozed
