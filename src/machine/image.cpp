// SPDX-License-Identifier: MIT
#include "machine/image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/screen.h"

namespace rozed {

namespace {

// The four pixels a byte of a block holds, leftmost first: decoding by table
// rather than by shifting per pixel.
constexpr auto pixelsOfByte = [] {
    std::array<std::array<std::uint8_t, 4>, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 4; ++i) table[b][i] = static_cast<std::uint8_t>((b >> (6 - 2 * i)) & 3);
    return table;
}();

// The columns [first, last) of a block `width` wide at `at` that fall on a
// line `limit` long.
struct Span {
    int first = 0;
    int last = 0;
};
Span visible(int at, int width, int limit) { return {std::max(0, -at), std::min(width, limit - at)}; }

// The drawing modes, each on one pixel or on four at once: colour numbers
// are 0..3 in a byte each, so no bit of one pixel reaches the next.
template <class T>
constexpr T threes = static_cast<T>(0x03030303u);
struct OrPut {
    template <class T>
    T operator()(T d, T s) const {
        return d | s;
    }
};
struct AndPut {
    template <class T>
    T operator()(T d, T s) const {
        return d & s;
    }
};
struct XorPut {
    template <class T>
    T operator()(T d, T s) const {
        return d ^ s;
    }
};
struct CopyPut {
    template <class T>
    T operator()(T, T s) const {
        return s;
    }
};
struct InvertedPut {
    template <class T>
    T operator()(T, T s) const {
        return s ^ threes<T>;
    }  // 3 - s for 0..3
};

// One put, its mode chosen once: `line` is the start of the screen row of
// the first visible row, `src` that row of the block, `x` the block's left.
template <class Combine>
void putRows(std::uint8_t* line, int x, const std::uint8_t* src, int rowBytes, int rows, Span cols, Combine combine) {
    const auto one = [&](std::uint8_t& d, std::uint8_t s) { d = combine(d, s); };
    for (int row = 0; row < rows; ++row, line += screenWidth, src += rowBytes) {
        std::uint8_t* dst = line + x + cols.first;  // the block's column cols.first
        int col = cols.first;
        for (; col < cols.last && (col & 3) != 0; ++col) one(*dst++, pixelsOfByte[src[col >> 2]][col & 3]);
        for (; col + 4 <= cols.last; col += 4, dst += 4) {
            std::uint32_t d, s;
            std::memcpy(&d, dst, 4);
            std::memcpy(&s, pixelsOfByte[src[col >> 2]].data(), 4);
            d = combine(d, s);
            std::memcpy(dst, &d, 4);
        }
        for (; col < cols.last; ++col) one(*dst++, pixelsOfByte[src[col >> 2]][col & 3]);
    }
}

}  // namespace

void putBlock(Screen& screen, int x, int y, std::span<const std::uint8_t> block, PutMode mode) {
    BlockSize size;
    if (!readBlockSize(block, size)) return;
    const int rowBytes = (size.width + 3) / 4;
    const Span cols = visible(x, size.width, screenWidth);
    const Span rows = visible(y, size.height, screenHeight);
    if (cols.first >= cols.last || rows.first >= rows.last) return;
    const std::uint8_t* src = block.data() + 4 + static_cast<std::size_t>(rows.first) * rowBytes;
    std::uint8_t* line = screen.pixels.data() + (y + rows.first) * screenWidth;
    const int count = rows.last - rows.first;
    auto run = [&](auto combine) { putRows(line, x, src, rowBytes, count, cols, combine); };
    switch (mode) {
        case PutMode::orMode: run(OrPut{}); break;
        case PutMode::andMode: run(AndPut{}); break;
        case PutMode::xorMode: run(XorPut{}); break;
        case PutMode::copy: run(CopyPut{}); break;
        case PutMode::invertedCopy: run(InvertedPut{}); break;
    }
}

bool captureBlock(const Screen& screen, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int width = x2 - x1 + 1;
    const int height = y2 - y1 + 1;
    if (blockBytes(width, height) > buffer.size() || width * 2 > 0xFFFF) return false;
    buffer[0] = static_cast<std::uint8_t>((width * 2) & 0xFF);
    buffer[1] = static_cast<std::uint8_t>((width * 2) >> 8);
    buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(height >> 8);
    const int rowBytes = (width + 3) / 4;
    std::uint8_t* out = buffer.data() + 4;
    std::fill(out, out + static_cast<std::size_t>(height) * rowBytes, std::uint8_t{0});
    const Span cols = visible(x1, width, screenWidth);
    const Span rows = visible(y1, height, screenHeight);
    if (cols.first >= cols.last) return true;
    for (int row = rows.first; row < rows.last; ++row) {
        std::uint8_t* dst = out + static_cast<std::size_t>(row) * rowBytes;
        const std::uint8_t* src = screen.pixels.data() + (y1 + row) * screenWidth + x1;
        int col = cols.first;
        for (; col < cols.last && (col & 3) != 0; ++col)
            dst[col >> 2] |= static_cast<std::uint8_t>(src[col] << (6 - 2 * (col & 3)));
        for (; col + 4 <= cols.last; col += 4)
            dst[col >> 2] =
                static_cast<std::uint8_t>(src[col] << 6 | src[col + 1] << 4 | src[col + 2] << 2 | src[col + 3]);
        for (; col < cols.last; ++col) dst[col >> 2] |= static_cast<std::uint8_t>(src[col] << (6 - 2 * (col & 3)));
    }
    return true;
}

}  // namespace rozed
