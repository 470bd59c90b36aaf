// SPDX-License-Identifier: MIT
#pragma once
// Drawing image blocks (machine/imageBlock.h) on the screen and capturing them.
#include <cstdint>
#include <span>

#include "machine/imageBlock.h"

namespace rozed {

class Screen;

enum class PutMode : std::uint8_t { orMode, andMode, xorMode, copy, invertedCopy };

// Draw, clipped to the screen. The block must be well formed (readBlockSize).
void putBlock(Screen& screen, int x, int y, std::span<const std::uint8_t> block, PutMode mode);

// Store the rectangle with corners (x1,y1) and (x2,y2), both included, at the
// start of `buffer`. Pixels off the screen are stored as colour 0. Returns
// false, writing nothing, when the block would not fit the buffer.
bool captureBlock(const Screen& screen, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);

}  // namespace rozed
