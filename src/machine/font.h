// SPDX-License-Identifier: MIT
#pragma once
// The game's own 8 x 8 font. Row bytes, bit 7 is the leftmost pixel.
#include <array>
#include <cstdint>

namespace rozed {

const std::array<std::uint8_t, 8>& glyph(unsigned char ch);

}  // namespace rozed
