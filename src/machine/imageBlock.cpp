// SPDX-License-Identifier: MIT
#include "machine/imageBlock.h"

namespace rozed {

namespace {
// Both bytes, at and at + 1, must lie within `bytes`.
int word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
}  // namespace

// The width is stored in bits, so 400 means 200 pixels. Bytes beyond the block are accepted.
bool readBlockSize(std::span<const std::uint8_t> block, BlockSize& size) {
    if (block.size() < 4) return false;
    size.width = word(block, 0) / 2;
    size.height = word(block, 2);
    return blockBytes(size.width, size.height) <= block.size();
}

std::string_view checkPictureFile(std::span<const std::uint8_t> file) {
    if (file.size() < pictureHeaderBytes) return "shorter than its 7-byte header";
    if (file[0] != pictureTag) return "not a picture file (its first byte is not 0xFD)";
    const std::size_t length = static_cast<std::size_t>(word(file, 5));
    // The header test above keeps this subtraction from wrapping round.
    if (file.size() - pictureHeaderBytes < length) return "shorter than its header says";
    BlockSize size;
    // Only the announced bytes are passed on, so trailing ones cannot make up for a short image.
    if (!readBlockSize(file.subspan(pictureHeaderBytes, length), size))
        return "its image is larger than the data the header announces";
    return {};
}

}  // namespace rozed
