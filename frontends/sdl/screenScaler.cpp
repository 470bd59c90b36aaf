// SPDX-License-Identifier: MIT
#include "screenScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rozed {

// Scales a picture to any size as if each source pixel were first repeated a whole number of times
// and that sharp picture then sampled with linear blending. plan works out, for one axis, which
// two source pixels each output pixel mixes and in what share. scale keeps these plans until a
// size changes, widens source rows through scaleLine, and blends pairs of widened rows downwards.
void ScreenScaler::plan(std::vector<Tap>& taps, int source, int target) {
    // Position in the sharp picture (source x factor wide) of each output
    // pixel's centre, then the source pixels of the two sharp pixels around it.
    const int factor = wholeFactor(source, target);
    const int sharp = source * factor;
    taps.resize(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        // With source 2, target 5 and a factor of 3, sharp is 6. Output 2 lands at 2.5 * 6 / 5 -
        // 0.5 = 2.5, between sharp pixels 2 and 3, so it mixes source 0 and 1 with weight 128.
        // Output 1 lands at 1.3, wholly inside source 0, and gets weight 0.
        const double at = std::clamp((i + 0.5) * sharp / target - 0.5, 0.0, sharp - 1.0);
        const int left = static_cast<int>(at);
        const int right = std::min(left + 1, sharp - 1);
        Tap& t = taps[static_cast<std::size_t>(i)];
        t.first = left / factor;
        t.second = right / factor;
        t.weight = t.first == t.second ? 0 : static_cast<int>(std::lround((at - left) * 256));
        if (t.weight == 0) t.second = t.first;
        // A full weight becomes a plain copy of the second pixel, so blends only see weights 1 to
        // 255, and a tap names no source row it does not use.
        if (t.weight == 256) t.first = t.second, t.weight = 0;
    }
}

void ScreenScaler::scaleLine(const std::vector<Rgb>& src, int sourceWidth, int row,
                             std::vector<std::uint32_t>& line) const {
    const Rgb* in = src.data() + static_cast<std::size_t>(row) * sourceWidth;
    line.resize(columns_.size());
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const Tap& t = columns_[x];
        const Rgb a = in[t.first];
        const std::uint32_t first = 0xFF000000u | a.r << 16 | a.g << 8 | a.b;
        if (t.weight == 0) {
            line[x] = first;
        } else {
            const Rgb b = in[t.second];
            line[x] = blendPixels(first, 0xFF000000u | b.r << 16 | b.g << 8 | b.b, t.weight);
        }
    }
}

ScreenScaler::Rows ScreenScaler::scale(const std::vector<Rgb>& src, int sourceWidth, int sourceHeight,
                                       std::uint32_t* out, int pitch, int width, int height, int firstSourceRow,
                                       int lastSourceRow) {
    if (width != plannedWidth_ || sourceWidth != plannedSourceWidth_) {
        plan(columns_, sourceWidth, width);
        plannedWidth_ = width;
        plannedSourceWidth_ = sourceWidth;
    }
    if (height != plannedHeight_ || sourceHeight != plannedSourceHeight_) {
        plan(rows_, sourceHeight, height);
        plannedHeight_ = height;
        plannedSourceHeight_ = sourceHeight;
    }
    // The widened rows are kept only within one call, since the source picture may differ in the
    // next.
    upperRow_ = lowerRow_ = -1;
    // The output rows that touch the source rows asked for: the taps run top to bottom.
    Rows written{height, height};
    for (int y = 0; y < height; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // Taps never step backwards, so the rows that match form one unbroken run from begin up
        // to, not including, end.
        if (t.second >= firstSourceRow && t.first <= lastSourceRow) {
            if (written.begin == height) written.begin = y;
            written.end = y + 1;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = written.begin; y < written.end; ++y) {
        const Tap& t = rows_[static_cast<std::size_t>(y)];
        // Rows come top to bottom: the lower row of one blend is the upper of the next.
        if (upperRow_ != t.first) {
            if (lowerRow_ == t.first) {
                // After a blend of rows 4 and 5, a tap starting at 5 takes the lower line as its
                // upper one, and only row 6 is left to widen.
                std::swap(upper_, lower_);
                std::swap(upperRow_, lowerRow_);
            } else {
                scaleLine(src, sourceWidth, t.first, upper_);
                upperRow_ = t.first;
            }
        }
        // pitch counts 32-bit pixels, not bytes, and out is the top of the whole output picture
        // even when only some rows are written.
        std::uint32_t* dst = out + static_cast<std::size_t>(y) * pitch;
        if (t.weight == 0) {
            std::memcpy(dst, upper_.data(), bytes);
            continue;
        }
        if (lowerRow_ != t.second) {
            scaleLine(src, sourceWidth, t.second, lower_);
            lowerRow_ = t.second;
        }
        for (int x = 0; x < width; ++x) dst[x] = blendPixels(upper_[x], lower_[x], t.weight);
    }
    // No row touched gives the empty range 0 to 0.
    if (written.begin == height) written.begin = written.end = 0;
    return written;
}

}  // namespace rozed
