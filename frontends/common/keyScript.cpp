// SPDX-License-Identifier: MIT
#include "keyScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "options.h"

namespace rozed {

namespace {

// Turns a key script's text into keys, a seed and saved-game needs, and turns a saved-game need
// back into its token. parseKeyScript walks the text once, choosing by a token's first character
// how to read it, and hands braced saved games to parseSavedGame. savedGameToken writes the layout
// that parseSavedGame reads by fixed offsets, so the two must change together. recordingDoubts
// judges a recording by its header line and last byte alone, without parsing the keys.
struct NamedKey {
    std::string_view name;
    KeyValue key;
};
// clang-format off
constexpr std::array<NamedKey, 26> namedKeys = {{
    {"enter", KeyValue::character('\r')},
    {"space", KeyValue::character(' ')},
    {"backspace", KeyValue::character('\b')},
    {"escape", KeyValue::character('\x1b')},
    {"tab", KeyValue::character('\t')},
    {"left", KeyValue::scan(scanCode::left)},
    {"right", KeyValue::scan(scanCode::right)},
    {"up", KeyValue::scan(scanCode::up)},
    {"down", KeyValue::scan(scanCode::down)},
    {"idle", KeyValue{}},
    {"home", KeyValue::scan(scanCode::home)},
    {"end", KeyValue::scan(scanCode::end)},
    {"pageup", KeyValue::scan(scanCode::pageUp)},
    {"pagedown", KeyValue::scan(scanCode::pageDown)},
    {"insert", KeyValue::scan(scanCode::insert)},
    {"delete", KeyValue::scan(scanCode::del)},
    {"f1", KeyValue::scan(scanCode::f(1))},
    {"f2", KeyValue::scan(scanCode::f(2))},
    {"f3", KeyValue::scan(scanCode::f(3))},
    {"f4", KeyValue::scan(scanCode::f(4))},
    {"f5", KeyValue::scan(scanCode::f(5))},
    {"f6", KeyValue::scan(scanCode::f(6))},
    {"f7", KeyValue::scan(scanCode::f(7))},
    {"f8", KeyValue::scan(scanCode::f(8))},
    {"f9", KeyValue::scan(scanCode::f(9))},
    {"f10", KeyValue::scan(scanCode::f(10))},
}};
// clang-format on

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Up to `digits` decimal digits, nothing else.
std::optional<std::uint64_t> shortNumber(std::string_view text, std::size_t digits) {
    // Leading zeros count towards the length, so with three digits allowed "0005" is refused.
    // Empty text passes here and is refused by parseWholeNumber.
    if (text.size() > digits) return std::nullopt;
    return parseWholeNumber(text);
}

// The writer and the reader of a saved game's number share this test. A space, '%' or '}' must
// stay outside the set, since each has a meaning of its own in the token.
bool isPlainNumberChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Eight hexadecimal digits.
std::optional<std::uint32_t> crcValue(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : text) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        // Each digit moves the earlier ones up four bits, so "0000001f" gives 1 * 16 + 15 = 31.
        // Eight digits fill the 32 bits exactly and none is shifted out.
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return v;
}

// Declared ahead because parseSavedGame needs it before its definition.
std::optional<std::string> fromBase64(std::string_view text);

// The body of {saved-game=N sav=CRC obj=CRC ...}, after "saved-game=".
std::optional<SavedGameNeed> parseSavedGame(std::string_view body) {
    SavedGameNeed need;
    // Without a space the number is the whole body, and the test after the loop refuses it because
    // the CRCs are missing.
    const std::size_t space = body.find(' ');
    const std::string_view number = body.substr(0, space);
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number[i] != '%') {
            if (!isPlainNumberChar(number[i])) return std::nullopt;
            need.number += number[i];
            continue;
        }
        // Both digits must lie inside the number, so one that ends in "%4" is refused before
        // anything is read past its end.
        if (i + 2 >= number.size() || hexDigit(number[i + 1]) < 0 || hexDigit(number[i + 2]) < 0) return std::nullopt;
        need.number += static_cast<char>(hexDigit(number[i + 1]) * 16 + hexDigit(number[i + 2]));
        // Stops on the second digit, and the loop's own step then passes it: "a%20b" becomes "a
        // b".
        i += 2;
    }
    if (need.number.empty() || space == std::string_view::npos) return std::nullopt;
    std::string_view files = body.substr(space + 1);
    // The fixed part is 25 characters: "sav=" at 0, its CRC at 4, " obj=" at 12, its CRC at 17.
    // The size is tested first because substr throws when it starts past the end.
    if (files.size() < 25 || !files.starts_with("sav=") || files.substr(12, 5) != " obj=") return std::nullopt;
    const auto sav = crcValue(files.substr(4, 8)), obj = crcValue(files.substr(17, 8));
    if (!sav || !obj) return std::nullopt;
    need.savCrc = *sav;
    need.objCrc = *obj;
    files.remove_prefix(25);
    // The CRCs alone are a whole need, and carried stays false.
    if (files.empty()) return need;
    // The bytes; the replay checks them against their CRCs.
    constexpr std::string_view savKey = " sav-bytes=", objKey = " obj-bytes=";
    const std::size_t objAt = files.find(objKey);
    // Once the text starts with savKey, objAt cannot fall inside that key, which has no second
    // space. The length subtracted below therefore cannot wrap round.
    if (!files.starts_with(savKey) || objAt == std::string_view::npos) return std::nullopt;
    const auto savBytes = fromBase64(files.substr(savKey.size(), objAt - savKey.size()));
    // Runs to the end of the body, so anything after the base64 makes the decoding fail. Empty
    // base64 is accepted and stands for an empty file.
    const auto objBytes = fromBase64(files.substr(objAt + objKey.size()));
    if (!savBytes || !objBytes) return std::nullopt;
    need.carried = true;
    need.savBytes = *savBytes;
    need.objBytes = *objBytes;
    return need;
}

// A token's body as a message shows it: on one line, each byte that is no
// printable character as \xNN, and cut with "..." past a few dozen
// characters, so that a hostile script gets a short message, not an echo.
std::string shown(std::string_view body) {
    constexpr std::size_t longest = 40;
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : body) {
        // Tested before each byte, so an escape begun at 39 characters may bring the text to 43
        // before the dots.
        if (out.size() >= longest) return out.append("...");
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127) {
            out += c;
        } else {
            out.append("\\x");
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

constexpr std::string_view base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes become four digits, and a short last group is filled up with '='.
std::string toBase64(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        // Absent bytes count as zero, so the first byte sits in the top 8 of 24 bits however short
        // the group is.
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of n bytes needs n + 1 digits. The single byte "A" is 65, so v is 0x410000, its
        // first two digits are both 16, and the result is "QQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? base64Digits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Standard base64 with its padding, nothing else in it.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        std::size_t pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const std::size_t d = base64Digits.find(c);
            // Padding may stand only in the last two places of the last group. The next test
            // refuses a digit that follows it, as in "QQ=A".
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
            } else if (d == std::string_view::npos || pad > 0) {
                return std::nullopt;
            }
            // A '=' adds six zero bits, which keeps the real digits at their usual places for the
            // shifts below.
            v = v << 6 | (d == std::string_view::npos ? 0u : static_cast<std::uint32_t>(d));
        }
        // Each '=' takes one byte off the group's three, so "QQ==" gives back the one byte "A".
        for (std::size_t k = 0; k < 3 - pad; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 0xFF);
    }
    return out;
}

std::string hex8(std::uint32_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    // Fills from the right and keeps the leading zeros, because crcValue insists on eight digits:
    // 31 becomes "0000001f".
    for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 15];
    return out;
}

}  // namespace

std::string savedGameToken(const SavedGameNeed& need) {
    std::string number;
    for (const char c : need.number) {
        if (isPlainNumberChar(c)) {
            number += c;
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            // Where char is signed, a byte above 127 would be negative and index outside digits
            // without this cast.
            const auto b = static_cast<unsigned char>(c);
            number += '%';
            number += digits[b >> 4];
            number += digits[b & 15];
        }
    }
    std::string token = "{saved-game=" + number + " sav=" + hex8(need.savCrc) + " obj=" + hex8(need.objCrc);
    if (need.carried)
        token.append(" sav-bytes=")
            .append(toBase64(need.savBytes))
            .append(" obj-bytes=")
            .append(toBase64(need.objBytes));
    return token + "}";
}

// The name is a view of a literal in the table, so it stays valid for the whole run.
std::optional<std::string_view> keyName(KeyValue key) {
    for (const NamedKey& k : namedKeys)
        if (k.key == key) return k.name;
    return std::nullopt;
}

std::vector<std::string> recordingDoubts(std::string_view script, std::string_view ours) {
    std::vector<std::string> doubts;
    if (!script.starts_with(recordingHeaderStart)) return doubts;
    // "PROGRAM VERSION." and whatever the header says after it.
    std::string_view rest = script.substr(recordingHeaderStart.size());
    // Cuts at the first line end, so the keys below cannot be taken for a version.
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    auto word = [&rest] {
        const std::size_t end = rest.find(' ');
        const std::string_view w = rest.substr(0, end);
        // After the last word rest is empty, so a further call gives an empty word, which is how a
        // missing version shows up.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        return w;
    };
    const std::string_view program = word();
    std::string_view version = word();
    // Drops the full stop that ends the sentence: "1.2." becomes "1.2", ready to compare with
    // ours.
    if (version.ends_with('.')) version.remove_suffix(1);
    const std::string replay = std::string("its replay by this version (").append(ours).append(") may go another way");
    if (program.empty() || version.empty()) doubts.push_back("does not say which version made it: " + replay);
    else if (version != ours)
        doubts.push_back(std::string("was made by ")
                             .append(shown(program))
                             .append(" ")
                             .append(shown(version))
                             .append(": ")
                             .append(replay));
    // Independent of the version, so a script can earn both doubts.
    if (!script.ends_with('\n'))
        doubts.push_back("is cut short (its last line is not whole): it replays only as far as it was kept");
    return doubts;
}

KeyScript parseKeyScript(std::string_view s) {
    KeyScript out;
    auto fail = [&](std::string message) {
        // Whatever was read before the mistake is thrown away, so a result with an error holds no
        // keys, seed or saved games.
        out.keys.clear();
        out.seed.reset();
        out.savedGames.clear();
        out.error = std::move(message);
        return out;
    };
    auto add = [&](KeyValue key, std::size_t repeat) {
        // Tested before the insert, so a huge repeat count is refused without allocating room for
        // it. A count of 0 adds nothing and succeeds.
        if (out.keys.size() + repeat > maxScriptKeys) return false;
        out.keys.insert(out.keys.end(), repeat, key);
        return true;
    };
    constexpr std::string_view tooLong = "the script is too long";
    // A text file holds no NUL: such a script is some binary file, whose
    // zeros would otherwise be typed as keys by the million.
    if (const std::size_t nul = s.find('\0'); nul != std::string_view::npos)
        return fail(
            std::string("holds a NUL byte (at byte ").append(std::to_string(nul)).append("): a key script is text"));
    std::size_t i = 0;
    while (i < s.size()) {
        if (isSpace(s[i])) {
            ++i;
            continue;
        }
        // Reached at the start of a token, or where a bare token stopped: ab#c types "ab" and the
        // rest is a comment. Inside quotes or braces '#' is an ordinary character.
        if (s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before anything else is typed as itself, so \n in quotes gives two
                // keys, a backslash and an n.
                if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) c = s[i++];
                if (!add(KeyValue::character(c), 1)) return fail(std::string(tooLong));
            }
            if (!closed) return fail("a quoted text is not closed");
            continue;
        }
        if (s[i] == '{') {
            const std::size_t end = s.find('}', i);
            if (end == std::string_view::npos) return fail("a {key} is not closed");
            std::string_view body = s.substr(i + 1, end - i - 1);
            // Moves past the brace before the body is looked at, so each continue below resumes at
            // the next token.
            i = end + 1;
            if (body.starts_with("seed=")) {
                const auto seed = parseWholeNumber(body.substr(5));
                if (!seed) return fail("a bad seed in {" + shown(body) + "}");
                // The same seed given twice is accepted.
                if (out.seed && *out.seed != *seed) return fail("the script gives two different seeds");
                out.seed = seed;
                continue;
            }
            if (body.starts_with("saved-game=")) {
                const auto need = parseSavedGame(body.substr(11));
                if (!need) return fail("a bad {saved-game=N sav=CRC obj=CRC ...} in {" + shown(body) + "}");
                out.savedGames.push_back(*need);
                continue;
            }
            std::size_t repeat = 1;
            // Comes after the seed and the saved games, which take no repeat. {right*12} splits
            // into the name "right" and the count 12.
            if (const std::size_t star = body.find('*'); star != std::string_view::npos) {
                const auto count = shortNumber(body.substr(star + 1), 9);
                body = body.substr(0, star);
                // The body has already lost its count here, so the message puts "*..." in its
                // place.
                if (!count) return fail("a bad repeat count in {" + shown(body) + "*...}");
                repeat = static_cast<std::size_t>(*count);
            }
            std::optional<KeyValue> key;
            if (body.starts_with("scan=")) {
                const auto code = shortNumber(body.substr(5), 3);
                // Three digits allow up to 999. Without this test the cast would turn 300 into 44.
                if (!code || *code > std::numeric_limits<std::uint8_t>::max())
                    return fail("a bad scan code in {" + shown(body) + "}");
                key = KeyValue::scan(static_cast<std::uint8_t>(*code));
            }
            for (const NamedKey& k : namedKeys)
                if (k.name == body) key = k.key;
            // {idle} sets key to an empty KeyValue, which is not the same as leaving it unset, so
            // an idle poll passes and an unknown name fails.
            if (!key) return fail("no key is called {" + shown(body) + "}");
            if (!add(*key, repeat)) return fail(std::string(tooLong));
            continue;
        }
        // Quotes and braces within a bare token are plain characters: ab"c types four keys.
        while (i < s.size() && !isSpace(s[i]) && s[i] != '#')
            if (!add(KeyValue::character(s[i++]), 1)) return fail(std::string(tooLong));
    }
    return out;
}

}  // namespace rozed
