// SPDX-License-Identifier: MIT
#pragma once
// A key value as the game reads it: nothing, one character, or code 0
// followed by a scan code for keys without a character (arrows, F-keys).
#include <cstdint>
#include <string_view>

#include "machine/scanCodes.h"

namespace rozed {

class KeyValue {
public:
    constexpr KeyValue() = default;
    static constexpr KeyValue character(char c) { return KeyValue(c, 0, 1); }
    static constexpr KeyValue scan(std::uint8_t code) { return KeyValue('\0', static_cast<char>(code), 2); }

    constexpr bool empty() const { return length_ == 0; }
    constexpr std::string_view text() const { return {chars_, length_}; }
    // The game tells arrows apart by the last character only, so "M" walks
    // right like the right arrow (scanCode::right).
    constexpr unsigned char lastCode() const {
        return length_ == 0 ? 0 : static_cast<unsigned char>(chars_[length_ - 1]);
    }
    constexpr bool isChar(char c) const { return length_ == 1 && chars_[0] == c; }
    constexpr bool isScan() const { return length_ == 2; }
    constexpr bool operator==(const KeyValue&) const = default;

private:
    constexpr KeyValue(char a, char b, std::uint8_t n) : chars_{a, b}, length_(n) {}
    char chars_[2] = {0, 0};
    std::uint8_t length_ = 0;
};

}  // namespace rozed
