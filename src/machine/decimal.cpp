// SPDX-License-Identifier: MIT
// Exact arithmetic on whole numbers: the value is digits x 10^e, a fraction
// of two integers, divided down to 53 bits and rounded by its remainder.
#include "machine/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace rozed {

namespace {

// A whole number, 32 bits a word, lowest first, without leading zero words.
class Whole {
public:
    // Zero is held as no words at all, the form the other methods expect.
    explicit Whole(std::uint32_t v = 0) {
        if (v) words_.push_back(v);
    }
    // Multiplies and adds in one pass from the lowest word up. A word times `by` plus the carry
    // stays below 2^64, so the carry cannot overflow. With 10 and a digit this appends that digit:
    // 12 becomes 12 * 10 + 3 = 123. `by` must not be 0, since nothing is trimmed here.
    void multiplyAdd(std::uint32_t by, std::uint32_t add) {
        std::uint64_t carry = add;
        for (std::uint32_t& w : words_) {
            carry += static_cast<std::uint64_t>(w) * by;
            w = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry) words_.push_back(static_cast<std::uint32_t>(carry));
    }
    // `bits` must not be negative. 40 bits are one whole word and 8 bits; the extra word takes
    // what spills out of the top and is trimmed when it stays zero.
    void shiftLeft(int bits) {
        if (words_.empty() || bits == 0) return;
        const int wordShift = bits / 32, bitShift = bits % 32;
        std::vector<std::uint32_t> out(words_.size() + static_cast<std::size_t>(wordShift) + 1, 0);
        for (std::size_t i = 0; i < words_.size(); ++i) {
            // Widened to 64 bits so that the spill is simply the upper half. With bitShift 0 that
            // half is 0, where shifting a 32-bit word by 32 - 0 would be undefined.
            const std::uint64_t v = static_cast<std::uint64_t>(words_[i]) << bitShift;
            out[i + static_cast<std::size_t>(wordShift)] |= static_cast<std::uint32_t>(v);
            out[i + static_cast<std::size_t>(wordShift) + 1] |= static_cast<std::uint32_t>(v >> 32);
        }
        words_ = std::move(out);
        trim();
    }
    // Goes from the lowest word up, so the bit taken from the next word is read before that word
    // is itself shifted.
    void shiftRightOne() {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            words_[i] >>= 1;
            if (i + 1 < words_.size()) words_[i] |= words_[i + 1] << 31;
        }
        trim();
    }
    void subtract(const Whole& b) {  // *this >= b
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(words_[i]) - borrow - (i < b.words_.size() ? b.words_[i] : 0);
            borrow = d < 0;
            // Borrows from the next word: 0 - 1 gives -1, stored as 0xFFFFFFFF with borrow 1. A
            // borrow left after the top word would be lost, hence the condition on b.
            if (d < 0) d += std::int64_t{1} << 32;
            words_[i] = static_cast<std::uint32_t>(d);
        }
        trim();
    }
    // Comparing lengths first is valid only because neither number has leading zero words.
    int compare(const Whole& b) const {
        if (words_.size() != b.words_.size()) return words_.size() < b.words_.size() ? -1 : 1;
        for (std::size_t i = words_.size(); i-- > 0;)
            if (words_[i] != b.words_[i]) return words_[i] < b.words_[i] ? -1 : 1;
        return 0;
    }
    // The position of the highest set bit, counted from 1: 5 gives 3, zero gives 0.
    int bits() const {
        if (words_.empty()) return 0;
        int top = 0;
        for (std::uint32_t w = words_.back(); w; w >>= 1) ++top;
        return static_cast<int>(words_.size() - 1) * 32 + top;
    }
    bool isZero() const { return words_.empty(); }

private:
    void trim() {
        while (!words_.empty() && words_.back() == 0) words_.pop_back();
    }
    std::vector<std::uint32_t> words_;
};

// 10^9 is the largest power of ten that fits a 32-bit word. For n = 20 this multiplies by 10^9
// twice, then by 100; for n = 0 just by 1.
void multiplyByPowerOfTen(Whole& w, long n) {
    for (; n >= 9; n -= 9) w.multiplyAdd(1000000000, 0);
    std::uint32_t rest = 1;
    while (n-- > 0) rest *= 10;
    w.multiplyAdd(rest, 0);
}

constexpr int mantissaBits = 53;
constexpr int lowestExponent = -1074;  // of the last bit of the smallest subnormal
// The exponent of the last bit of the largest finite double, 971.
constexpr int highestExponent = 1024 - mantissaBits;

}  // namespace

double decimalValue(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The significant digits, and the power of ten they are multiplied by.
    std::string digits;
    long exponent = 0;
    // Leading zeros are dropped, but after the point each still lowers the exponent: "0.05" leaves
    // digits "5" and exponent -2.
    for (bool fraction = false; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        if (digits.empty() && text[i] == '0') {
            if (fraction) --exponent;
            continue;
        }
        digits += text[i];
        if (fraction) --exponent;
    }
    if (i < text.size()) {
        ++i;
        const bool down = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        long e = 0;
        // The cap keeps a long run of exponent digits from overflowing; so large an exponent is
        // settled by the magnitude tests below.
        for (; i < text.size(); ++i) e = std::min(e * 10 + (text[i] - '0'), 1000000L);
        exponent += down ? -e : e;
    }
    // Moves trailing zeros into the exponent to keep the whole numbers small: "1250" with -2
    // becomes "125" with -1.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const double sign = negative ? -1.0 : 1.0;
    const long magnitude = static_cast<long>(digits.size()) + exponent;  // value < 10^magnitude
    // 10^-331 is far below half the smallest subnormal, and 10^310 is above the largest double, so
    // neither needs the division. These limits also bound the powers of ten built below.
    if (digits.empty() || magnitude < -330) return sign * 0.0;
    if (magnitude > 310) return sign * std::numeric_limits<double>::infinity();

    // value = top / bottom, exactly.
    Whole top, bottom(1);
    for (char c : digits) top.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    // A negative power goes into the denominator, so nothing is rounded yet: 0.05 is 5 / 100.
    multiplyByPowerOfTen(exponent > 0 ? top : bottom, exponent > 0 ? exponent : -exponent);

    // value = q * 2^shift with q of 53 bits (fewer for a subnormal), rounded.
    int shift = top.bits() - bottom.bits() - mantissaBits;
    // The bit counts fix the quotient only to 53 or 54 bits, so a second round may be needed. For
    // 1 the first shift is -53 and q comes out as 2^53, one bit too many; with -52 it is 2^52.
    for (;;) {
        if (shift < lowestExponent) shift = lowestExponent;
        Whole num = top, den = bottom;
        if (shift > 0) den.shiftLeft(shift);
        else num.shiftLeft(-shift);
        std::uint64_t q = 0;
        Whole step = den;
        int places = 0;
        // Doubles the divisor until it exceeds num; the number of doublings is the number of bits
        // in the quotient.
        while (step.compare(num) <= 0) {
            step.shiftLeft(1);
            ++places;
        }
        // Binary long division, highest bit first. What is left in num at the end is the
        // remainder, smaller than den.
        for (; places > 0; --places) {
            step.shiftRightOne();
            q <<= 1;
            if (step.compare(num) <= 0) {
                num.subtract(step);
                q |= 1;
            }
        }
        if (q >= (std::uint64_t{1} << mantissaBits)) {
            ++shift;  // one bit too many: divide once more
            continue;
        }
        // num is the remainder: round half to even.
        num.shiftLeft(1);
        const int half = num.compare(den);
        if (half > 0 || (half == 0 && (q & 1))) ++q;
        // Rounding 2^53 - 1 up gives 2^53, which halves without loss.
        if (q == (std::uint64_t{1} << mantissaBits)) {
            q >>= 1;
            ++shift;
        }
        // Tested after rounding, which may itself have raised the shift.
        if (shift > highestExponent) return sign * std::numeric_limits<double>::infinity();
        return sign * std::ldexp(static_cast<double>(q), shift);
    }
}

}  // namespace rozed
