// SPDX-License-Identifier: MIT
#include "machine/items.h"

#include <cmath>
#include <cstdio>

#include "machine/decimal.h"
#include "machine/failure.h"

namespace rozed {

namespace {
constexpr char dosEndOfFile = 0x1A;
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// Looks only as far as the first 0x1A byte; what follows it may hold anything.
std::string_view checkTextBytes(std::string_view bytes) {
    if (bytes.size() > maxTextFileBytes) return "too large to be one of the game's text files";
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == dosEndOfFile) break;
        if ((c < 32 && c != '\t' && c != '\r' && c != '\n') || c >= 127) return "holds bytes that are not text";
    }
    return {};
}

// Commas are not skipped, so "a,,b" has an empty item in the middle. An end-of-file byte where an
// item would begin moves the position to the end, and the reader stays there.
void ItemReader::skipToItem() {
    while (at_ < text_.size() && (isBlank(text_[at_]) || isLineEnd(text_[at_]))) ++at_;
    if (at_ < text_.size() && text_[at_] == dosEndOfFile) at_ = text_.size();
}

// Moves past blanks and line ends as it looks, so the read methods can take the item right at at_
// afterwards.
bool ItemReader::atEnd() {
    skipToItem();
    return at_ >= text_.size();
}

// Takes exactly one separator, counting CR LF as one. Were the LF left behind, it would be
// harmless before an item, but two commas or a comma and a line end must stay apart.
void ItemReader::passSeparator() {
    // After a quoted text anything up to the separator is passed over.
    while (at_ < text_.size() && text_[at_] != ',' && !isLineEnd(text_[at_])) ++at_;
    if (at_ < text_.size() && text_[at_] == ',') ++at_;
    else if (at_ < text_.size() && text_[at_] == '\r') {
        ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    } else if (at_ < text_.size()) ++at_;
}

// The closing quote must stand on the same line as the opening one. A text without quotes keeps
// its trailing blanks.
std::string ItemReader::readText() {
    if (atEnd()) throw MachineFailure("ends before all its items are read");
    std::size_t start = at_;
    std::size_t end;
    if (text_[at_] == '"') {
        start = ++at_;
        while (at_ < text_.size() && text_[at_] != '"' && !isLineEnd(text_[at_])) ++at_;
        if (at_ >= text_.size() || text_[at_] != '"') throw MachineFailure("holds a quoted text that is not closed");
        // `end` stays on the closing quote, leaving it out of the item, while at_ moves past it.
        end = at_++;
    } else {
        while (at_ < text_.size() && text_[at_] != ',' && !isLineEnd(text_[at_]) && text_[at_] != dosEndOfFile) ++at_;
        end = at_;
    }
    if (end - start > maxItemLength) throw MachineFailure("holds an item longer than 255 characters");
    std::string item(text_.substr(start, end - start));
    passSeparator();
    return item;
}

// Checks the whole field before decimalValue sees it, as that function does no checking of its
// own. Blanks after the number are allowed, blanks within it are not.
double ItemReader::readNumber() {
    if (atEnd()) throw MachineFailure("ends before all its items are read");
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && !isLineEnd(text_[at_]) && text_[at_] != dosEndOfFile) ++at_;
    std::string_view field = text_.substr(start, at_ - start);
    while (!field.empty() && isBlank(field.back())) field.remove_suffix(1);
    if (field.size() > 40) throw MachineFailure("holds a number that is too long");
    // [+-]digits[.digits][E[+-]digits], nothing else.
    std::size_t i = 0;
    // Moves i over a run of digits and returns how many there were.
    auto digits = [&] {
        const std::size_t from = i;
        while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
        return i - from;
    };
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
    // Digits before and after the point are counted together, so "5." and "-.5" pass while "."
    // does not.
    std::size_t count = digits();
    if (i < field.size() && field[i] == '.') {
        ++i;
        count += digits();
    }
    if (count > 0 && i < field.size() && (field[i] == 'E' || field[i] == 'e')) {
        ++i;
        if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
        // An exponent without digits, as in "1E", spoils the whole number.
        if (digits() == 0) count = 0;
    }
    // Anything left in the field, as in "12 3", is refused too.
    if (count == 0 || i != field.size()) throw MachineFailure("holds a text where a number belongs");
    const double value = decimalValue(field);
    if (!std::isfinite(value) || std::fabs(value) > 1e30) throw MachineFailure("holds a number out of range");
    passSeparator();
    return value;
}

std::string plainNumber(double value) {
    char buffer[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value == 0 ? 0.0 : value);
    else std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

// Texts go out unaltered, so one holding a double quote would end early when read back. An empty
// list gives an empty line, which the reader does not count as an item.
void writeRecordLine(std::string& out, std::span<const RecordValue> values) {
    bool first = true;
    for (const RecordValue& v : values) {
        if (!first) out += ',';
        first = false;
        if (const auto* text = std::get_if<std::string_view>(&v)) {
            out += '"';
            out += *text;
            out += '"';
        } else {
            out += plainNumber(std::get<double>(v));
        }
    }
    out += "\r\n";
}

}  // namespace rozed
