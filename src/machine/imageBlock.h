// SPDX-License-Identifier: MIT
#pragma once
// Image blocks: rectangles in the screen's own four-colour layout, as the
// graphics mode captures and draws them, and picture files holding one.
//   offset 0: width in bits (2 per pixel), 2: height, 4: rows, top first,
//   ceil(w/4) bytes a row, leftmost pixel in bits 7-6. Words little-endian.
// The format alone, apart from drawing: the asset compiler writes and
// checks pictures without the screen.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rozed {

struct BlockSize {
    int width = 0;
    int height = 0;
};

constexpr std::size_t blockBytes(int width, int height) {
    return 4 + static_cast<std::size_t>(height) * static_cast<std::size_t>((width + 3) / 4);
}

// The size an image block claims, checked against the bytes that hold it.
// Returns false when the block would run past the end of `block`.
bool readBlockSize(std::span<const std::uint8_t> block, BlockSize& size);

// A picture file: tag 0xFD, segment and offset (ignored), data length n, then
// n bytes holding one image block. Checks the header and the block inside it
// and returns a message for the first fault found, or an empty view.
std::string_view checkPictureFile(std::span<const std::uint8_t> file);
constexpr std::size_t pictureHeaderBytes = 7;
constexpr std::uint8_t pictureTag = 0xFD;

}  // namespace rozed
