// SPDX-License-Identifier: MIT
#pragma once
// The screen scaled to a window's size the way a monitor of the time showed
// it: first by whole pixels, nearest neighbour (sharp), then smoothly to the
// exact size (bilinear), so no row looks thicker than its neighbour. Both
// steps are done in one pass, without the whole-pixel picture in between:
// each output row is a row of the sharp picture, or a blend of two.
#include <cstdint>
#include <vector>

#include "machine/screen.h"

namespace rozed {

// The whole-pixel factor for `source` pixels shown as `target`: the least
// that is not smaller, so the smooth step only ever shrinks.
constexpr int wholeFactor(int source, int target) { return target <= source ? 1 : (target + source - 1) / source; }

class ScreenScaler {
public:
    // Writes the `width` x `height` picture of `src` (sourceWidth x
    // sourceHeight) to `out`, `pitch` pixels a row, as 0xFFRRGGBB.
    // Only output rows that show source rows first..last are written when
    // those are given; returns the output rows written, [begin, end).
    struct Rows {
        int begin = 0;
        int end = 0;
    };
    Rows scale(const std::vector<Rgb>& src, int sourceWidth, int sourceHeight, std::uint32_t* out, int pitch, int width,
               int height, int firstSourceRow = 0, int lastSourceRow = 1 << 30);

private:
    // One output position: the two source pixels it falls between, and the
    // weight of the second out of 256 (0 when both are the same).
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static void plan(std::vector<Tap>& taps, int source, int target);
    void scaleLine(const std::vector<Rgb>& src, int sourceWidth, int row, std::vector<std::uint32_t>& line) const;

    std::vector<Tap> columns_, rows_;
    int plannedWidth_ = -1, plannedHeight_ = -1, plannedSourceWidth_ = -1, plannedSourceHeight_ = -1;
    std::vector<std::uint32_t> upper_, lower_;  // the two source rows an output row may blend
    int upperRow_ = -1, lowerRow_ = -1;
};

// Where the 4:3 picture stands, centred in a w x h window, as the screen's
// 200 rows were shown as 240 on a monitor of the time.
struct PictureArea {
    int x = 0, y = 0, w = 1, h = 1;
};
constexpr PictureArea pictureArea(int w, int h) {
    int dw = w, dh = w * 3 / 4;
    if (dh > h) {
        dh = h;
        dw = h * 4 / 3;
    }
    return {(w - dw) / 2, (h - dh) / 2, dw > 1 ? dw : 1, dh > 1 ? dh : 1};
}

// The blend of two 0xFFRRGGBB pixels, `weight` of 256 for the second.
constexpr std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight) {
    const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
    const std::uint32_t redBlue = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

}  // namespace rozed
