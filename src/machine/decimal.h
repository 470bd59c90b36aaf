// SPDX-License-Identifier: MIT
#pragma once
// A decimal number's value, correctly rounded to the nearest double (ties to
// even), as std::strtod gives it: the same value for every text, without the
// C library's scanner and its long-double arithmetic, which weigh a tenth of
// the web page's code.
#include <string_view>

namespace rozed {

// `text` is [+-]digits[.digits][(E|e)[+-]digits] with at least one digit
// before the exponent (the item reader checks this). Too large a value is
// infinity, too small a one zero, each with its sign.
double decimalValue(std::string_view text);

}  // namespace rozed
