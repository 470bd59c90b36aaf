// SPDX-License-Identifier: MIT
#pragma once
// The rules that hold the world together: the walls that stop the player,
// the doors between outdoor places and buildings, and the stairs.
#include <cstdint>
#include <span>

namespace rozed {

// After every step each wall rule is applied once, in order, to the x the
// rules before it left.
struct WallRule {
    enum class When : std::uint8_t { waterKind, location, placeKind };
    enum class Test : std::uint8_t { equals, greater, less };
    When when;
    std::int16_t value;  // the waterKind, location (tenths) or placeKind it applies to
    Test test;
    std::int16_t x;
    std::int16_t becomes;
};
std::span<const WallRule> wallRules();

// A door from one place to another. The x test is an open interval
// (low < playerX < high) unless `exact`, when playerX must equal `low`.
struct DoorRule {
    std::int16_t from;  // tenths
    std::int16_t low, high;
    bool exact = false;
    std::uint8_t objectSlot = 0;  // non-zero: that object slot must hold its object
    std::int16_t to;              // tenths
    std::int16_t arriveX;
};
std::span<const DoorRule> doorRules();

struct StairPair {
    std::int16_t lower, upper;  // tenths
};
std::span<const StairPair> stairRules();

}  // namespace rozed
