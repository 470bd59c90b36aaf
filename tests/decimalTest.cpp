// SPDX-License-Identifier: MIT
// A number the game reads from its files is the double std::strtod would
// make of it, bit for bit: the edges of rounding and of the range, and a
// sweep of random texts of every length the reader takes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "machine/decimal.h"

namespace rozed {
namespace {

void expectAsStrtod(const std::string& text) {
    const double want = std::strtod(text.c_str(), nullptr), got = decimalValue(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << text;
}

TEST(DecimalValue, TheEdgesOfRoundingAndOfTheRangeAreAsStrtodHasThem) {
    const char* cases[] = {
        "0",
        "-0",
        "+0",
        "000",
        "0.000",
        "-0E5",
        "0E999999999999999999999999999999999",
        "1",
        "-1",
        "+12",
        "4.5",
        ".5",
        "5.",
        "0.1",
        "0.3",
        "123.456",
        "1e30",
        "1E+30",
        "-1e-30",
        "1000000000000000000000000000000",
        "9007199254740993",                      // 2^53 + 1: a tie, to the even below
        "9007199254740995",                      // 2^53 + 3: a tie, to the even above
        "9007199254740993.0000000000000000001",  // just past the tie
        "1.7976931348623157E308",                // the largest double
        "1.7976931348623158e308",                // rounds down to it
        "1.7976931348623159e308",                // past it: infinity
        "1E309",
        "-1E999999999999999999999999999999999999",
        "2.2250738585072014e-308",  // the smallest normal
        "2.2250738585072011e-308",  // the largest subnormal
        "4.9406564584124654E-324",  // the smallest subnormal
        "2.4703282292062327e-324",  // under half of it: zero
        "2.4703282292062328e-324",  // half of it, a tie: to zero, the even
        "2.4703282292062329e-324",  // over half: the smallest subnormal
        "1e-400",
        "-1E-99999999999999999999999999999999999999",
        "1234567890123456789012345678901234567890",
        "0.0000000000000000000000000000000000000001",
        "12345678901234567890123456789.01234567891",
        "-00000000000000000000000000000000000007.5",
    };
    for (const char* text : cases) expectAsStrtod(text);
}

TEST(DecimalValue, RandomNumbersOfEveryLengthAreAsStrtodHasThem) {
    std::mt19937_64 random(20270101);
    auto digit = [&] { return static_cast<char>('0' + random() % 10); };
    for (int n = 0; n < 200000; ++n) {
        std::string text;
        if (random() % 3 == 0) text += random() % 2 ? '-' : '+';
        const int whole = static_cast<int>(random() % 25), fraction = static_cast<int>(random() % 25);
        for (int i = 0; i < whole; ++i) text += digit();
        if (fraction || whole == 0) {
            text += '.';
            for (int i = 0; i < std::max(fraction, whole == 0 ? 1 : 0); ++i) text += digit();
        }
        if (random() % 2) {
            text += random() % 2 ? 'E' : 'e';
            if (random() % 2) text += random() % 2 ? '-' : '+';
            text += std::to_string(random() % 360);
        }
        expectAsStrtod(text);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace rozed
