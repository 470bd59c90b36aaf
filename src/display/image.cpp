/*
 * Converts between packed picture blocks and the screen, which holds one byte per pixel with a
 * value from 0 to 3. A block is a four-byte header, then rows of two-bit pixels, each row starting
 * on a fresh byte. Drawing and file checking both read the header through the same size check, so
 * neither goes on with a block too short for its own dimensions. Capturing writes the same layout,
 * so a captured block can be drawn again.
 */
#include "display/image.h"

#include "display/screen.h"

namespace rozed {

namespace {
int word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
}  // namespace

bool readBlockSize(std::span<const std::uint8_t> block, BlockSize& size) {
    if (block.size() < 4) return false;
    // The first word holds twice the width, as two bits per pixel make it: 52 means 26 pixels.
    size.width = word(block, 0) / 2;
    size.height = word(block, 2);
    return blockBytes(size.width, size.height) <= block.size();
}

// Clips pixel by pixel: the source column keeps counting off screen, so a block half outside still
// shows its right part in place. A block that fails the size check draws nothing.
void putBlock(Screen& screen, int x, int y, std::span<const std::uint8_t> block, PutMode mode) {
    BlockSize size;
    if (!readBlockSize(block, size)) return;
    const int rowBytes = (size.width + 3) / 4;
    for (int row = 0; row < size.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= screenHeight) continue;
        const std::uint8_t* src = block.data() + 4 + static_cast<std::size_t>(row) * rowBytes;
        std::uint8_t* dst = screen.pixels.data() + sy * screenWidth;
        for (int col = 0; col < size.width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= screenWidth) continue;
            // The leftmost pixel sits in the top two bits: column 5 is in byte 1, shifted down by
            // 4.
            const std::uint8_t s = (src[col >> 2] >> (6 - 2 * (col & 3))) & 3;
            std::uint8_t& d = dst[sx];
            switch (mode) {
                case PutMode::orMode: d = d | s; break;
                case PutMode::andMode: d = d & s; break;
                case PutMode::xorMode: d = d ^ s; break;
                case PutMode::copy: d = s; break;
                case PutMode::invertedCopy: d = static_cast<std::uint8_t>(3 - s); break;
            }
        }
    }
}

bool captureBlock(const Screen& screen, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int width = x2 - x1 + 1;
    const int height = y2 - y1 + 1;
    // Refused before the first write, so the buffer is untouched on failure.
    if (blockBytes(width, height) > buffer.size() || width * 2 > 0xFFFF) return false;
    buffer[0] = static_cast<std::uint8_t>((width * 2) & 0xFF);
    buffer[1] = static_cast<std::uint8_t>((width * 2) >> 8);
    buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(height >> 8);
    const int rowBytes = (width + 3) / 4;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* dst = buffer.data() + 4 + static_cast<std::size_t>(row) * rowBytes;
        // Clearing first matters twice: pixels are ORed in below, and those off screen stay 0.
        for (int i = 0; i < rowBytes; ++i) dst[i] = 0;
        const int sy = y1 + row;
        if (sy < 0 || sy >= screenHeight) continue;
        for (int col = 0; col < width; ++col) {
            const int sx = x1 + col;
            if (sx < 0 || sx >= screenWidth) continue;
            dst[col >> 2] |= static_cast<std::uint8_t>(screen.pixel(sx, sy) << (6 - 2 * (col & 3)));
        }
    }
    return true;
}

std::string_view checkPictureFile(std::span<const std::uint8_t> file) {
    if (file.size() < pictureHeaderBytes) return "shorter than its 7-byte header";
    if (file[0] != pictureTag) return "not a picture file (its first byte is not 0xFD)";
    const std::size_t length = static_cast<std::size_t>(word(file, 5));
    // The size test above keeps this subtraction from wrapping round.
    if (file.size() - pictureHeaderBytes < length) return "shorter than its header says";
    BlockSize size;
    if (!readBlockSize(file.subspan(pictureHeaderBytes, length), size))
        return "its image is larger than the data the header announces";
    // An empty text means the file is accepted.
    return {};
}

}  // namespace rozed
