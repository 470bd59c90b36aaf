// SPDX-License-Identifier: MIT
#pragma once
// Apart from the key values so that the asset compiler, which writes them
// for the page, is not rebuilt when the key values change.
#include <cstdint>

namespace rozed {

// The scan codes of the keys without a character that the game and its
// hosts know, as the keyboard sends them after code 0.
namespace scanCode {
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77;
constexpr std::uint8_t home = 71, end = 79, pageUp = 73, pageDown = 81, insert = 82, del = 83;
constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
constexpr int functionKeys = 10;
constexpr std::uint8_t f(int n) { return static_cast<std::uint8_t>(f1 + n - 1); }  // F1 is f(1)
}  // namespace scanCode

}  // namespace rozed
