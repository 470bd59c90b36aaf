// SPDX-License-Identifier: MIT
#pragma once
// Sequential text files as the game reads and writes them.
// Reading: items are separated by commas or line ends; blanks and line ends
// before an item are skipped (so an empty line is no item); a text that begins
// with a double quote runs to the next double quote, commas and blanks
// included; any other text runs to the next comma or line end.
// Writing: one record per line, values separated by commas with no blanks
// added, texts in double quotes exactly as they are, numbers as plain digits,
// the line ended by CR LF.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace rozed {

// Longest item the reader accepts, as long as a text of the game can be.
constexpr std::size_t maxItemLength = 255;
// Largest text file the game opens; its own files are a few kilobytes.
constexpr std::size_t maxTextFileBytes = 1 << 20;

// A fault in a file's bytes that makes it no text file at all, or an empty view.
std::string_view checkTextBytes(std::string_view bytes);

class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}
    // Each throws MachineFailure with a short reason when the file ends before
    // the item or the item is damaged.
    std::string readText();
    double readNumber();
    bool atEnd();  // true when only blanks and line ends remain

private:
    void skipToItem();
    void passSeparator();
    std::string_view text_;
    std::size_t at_ = 0;
};

using RecordValue = std::variant<std::string_view, double>;
// Appends one record line to `out`.
void writeRecordLine(std::string& out, std::span<const RecordValue> values);
inline void writeRecordLine(std::string& out, std::initializer_list<RecordValue> values) {
    writeRecordLine(out, std::span(values.begin(), values.size()));
}
// A number as the record writer and the state dump write it: 99, -3, 20.5.
std::string plainNumber(double value);

}  // namespace rozed
