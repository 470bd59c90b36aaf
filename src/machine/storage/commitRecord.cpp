// SPDX-License-Identifier: MIT
#include "machine/storage/commitRecord.h"

#include <array>
#include <charconv>

namespace rozed {

namespace {

// Turns a commit record into text and back, and builds and recognizes the file names that go with
// it. The text is a heading, the stem, the token, one line for each file and an end line with a
// checksum over all that comes before it. Reading takes the same lines in the same order and gives
// up at the first one that departs from the form, so a change to what the writer puts out needs
// the same change in the reader. Nothing here touches the disk or keeps state between calls.
constexpr std::string_view heading = "rozed commit record";
constexpr std::string_view endMark = "end ";
constexpr std::size_t maxStemLength = 64;
constexpr std::size_t maxTokenDigits = 20;
constexpr std::size_t maxExtensionLength = 8;
constexpr std::size_t maxSizeDigits = 9;

// Built at compile time: entry n is what eight single-bit steps make of the byte n, so crc32 can
// take a whole byte with one lookup.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = crcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExtensionChar(char c) { return (c >= 'a' && c <= 'z') || isDigit(c); }

// True for an empty string, so callers for whom empty is wrong must test that themselves.
bool allOf(std::string_view s, bool (*test)(char)) {
    for (char c : s)
        if (!test(c)) return false;
    return true;
}

std::string hex8(std::uint32_t v) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string out(8, '0');
    // Fills from the last digit back, four bits at a time, so 0x1f gives "0000001f".
    for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 15];
    return out;
}

// Exactly eight lower-case hex digits, as hex8 writes them.
std::optional<std::uint32_t> readHex8(std::string_view s) {
    if (s.size() != 8) return {};
    std::uint32_t v = 0;
    for (char c : s) {
        if (isDigit(c)) v = v << 4 | static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') v = v << 4 | static_cast<std::uint32_t>(c - 'a' + 10);
        else return {};
    }
    return v;
}

// Plain digits with no leading zero, as std::to_string writes them.
std::optional<std::size_t> readCount(std::string_view s) {
    // Nine digits at most keep the value under 1,000,000,000, so from_chars below cannot overflow
    // and its result needs no check.
    if (s.empty() || s.size() > maxSizeDigits || !allOf(s, isDigit) || (s.size() > 1 && s[0] == '0')) return {};
    std::size_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool isExtensionOf(std::string_view name, std::string_view stem) {
    // The length test comes before the index, which keeps name[stem.size()] in range. With the
    // stem "game7", "game7.sav" passes, while "game70.sav" has no dot after the stem and "game7."
    // has no extension.
    if (!name.starts_with(stem) || name.size() < stem.size() + 2 || name[stem.size()] != '.') return false;
    const std::string_view extension = name.substr(stem.size() + 1);
    return extension.size() <= maxExtensionLength && allOf(extension, isExtensionChar);
}

bool isStem(std::string_view s) {
    if (s.empty() || s.size() > maxStemLength) return false;
    for (char c : s)
        if (c < 32 || c > 126) return false;
    return true;
}

// Splits off the next line (without its line feed); false when no line feed ends it.
bool nextLine(std::string_view& rest, std::string_view& line) {
    const auto end = rest.find('\n');
    if (end == std::string_view::npos) return false;
    line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

}  // namespace

// Empty bytes give length 0 and checksum 0.
FileCheck checkOf(std::string_view bytes) { return {bytes.size(), crc32(bytes)}; }

std::string_view stemOf(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string commitRecordName(std::string_view stem) { return std::string(stem) + ".commit"; }

std::string temporaryName(std::string_view name, std::string_view token) {
    return std::string(name) + "." + std::string(token) + ".tmp";
}

bool isTemporaryOf(std::string_view entry, std::string_view stem) {
    if (!entry.ends_with(".tmp")) return false;
    // "game7.sav.4242.tmp" loses ".tmp", then splits at its last dot into "game7.sav" and the
    // token "4242"; the first part must be the stem and one extension.
    entry.remove_suffix(4);
    const auto dot = entry.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view token = entry.substr(dot + 1);
    if (token.empty() || token.size() > maxTokenDigits || !allOf(token, isDigit)) return false;
    return isExtensionOf(entry.substr(0, dot), stem);
}

std::string writeCommitRecord(const CommitRecord& record) {
    std::string out(heading);
    out += '\n';
    out += record.stem + '\n';
    out += record.token + '\n';
    for (const CommitRecord::File& f : record.files)
        out += f.name + ' ' + std::to_string(f.check.bytes) + ' ' + hex8(f.check.crc) + '\n';
    // The checksum is taken before the end line is appended, so it covers everything up to and
    // including the last file's line feed.
    out += std::string(endMark) + hex8(crc32(out)) + '\n';
    return out;
}

std::optional<CommitRecord> readCommitRecord(std::string_view bytes) {
    if (bytes.size() > maxCommitRecordBytes) return {};
    std::string_view rest = bytes, line;
    if (!nextLine(rest, line) || line != heading) return {};
    CommitRecord record;
    if (!nextLine(rest, line) || !isStem(line)) return {};
    record.stem = line;
    if (!nextLine(rest, line) || line.empty() || line.size() > maxTokenDigits || !allOf(line, isDigit)) return {};
    record.token = line;
    for (;;) {
        // What is left is a tail of bytes, so the difference in size is the offset of this line,
        // where the checksummed part stops if it proves to be the end line.
        const std::size_t lineStart = bytes.size() - rest.size();
        if (!nextLine(rest, line)) return {};
        if (line.starts_with(endMark)) {
            const auto crc = readHex8(line.substr(endMark.size()));
            // Bytes after the end line, or a record that names no file, are refused even when the
            // checksum fits.
            if (!crc || *crc != crc32(bytes.substr(0, lineStart)) || !rest.empty() || record.files.empty()) return {};
            return record;
        }
        // "name bytes crc": the name may hold blanks, the two numbers do not.
        const auto crcAt = line.rfind(' ');
        if (crcAt == std::string_view::npos) return {};
        // In "game7.sav 1200 0a1b2c3d" crcAt is 14 and sizeAt is 9. If the only blank is at 0,
        // this search finds it again, and the sizeAt >= crcAt test below refuses the line.
        const auto sizeAt = line.rfind(' ', crcAt == 0 ? 0 : crcAt - 1);
        if (sizeAt == std::string_view::npos || sizeAt >= crcAt) return {};
        CommitRecord::File file{std::string(line.substr(0, sizeAt)), {}};
        const auto size = readCount(line.substr(sizeAt + 1, crcAt - sizeAt - 1));
        const auto crc = readHex8(line.substr(crcAt + 1));
        // The count is tested before the file is added, so a fifth file line refuses the whole
        // record.
        if (!size || !crc || !isExtensionOf(file.name, record.stem) || record.files.size() == maxCommitFiles) return {};
        for (const CommitRecord::File& other : record.files)
            if (other.name == file.name) return {};
        file.check = {*size, *crc};
        record.files.push_back(std::move(file));
    }
}

}  // namespace rozed
