// SPDX-License-Identifier: MIT
#pragma once
// The one random generator of the program: fractions 0 <= r < 1 with the
// 24-bit precision of a single-precision number.
#include <cstdint>

namespace rozed {

class RandomGenerator {
public:
    void seed(std::uint64_t value) {
        state_ = value ^ 0x9E3779B97F4A7C15ULL;
        next();
    }
    double fraction() { return static_cast<double>(next() >> 40) / 16777216.0; }
    // floor(r * n) for the next fraction r; 0 for n <= 0.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(fraction() * n); }

private:
    std::uint64_t next() {
        // splitmix64: small, fast, and good enough for a game's dice.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace rozed
