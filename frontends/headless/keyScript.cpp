/*
 * Turns the text of a key script into the list of keys the headless host feeds to the game.
 * parseKeyScript goes through the text once from left to right, choosing by a token's first
 * character between a comment, quoted text, a key in braces and plain characters. Names in braces
 * are looked up in a fixed table. On an error it returns the message and no keys.
 */
#include "keyScript.h"

#include <array>
#include <cctype>

namespace rozed {

namespace {

struct NamedKey {
    std::string_view name;
    KeyValue key;
};
// {idle} maps to an empty KeyValue, which HeadlessHost reports to the game as no key pressed.
constexpr std::array<NamedKey, 20> namedKeys = {{
    {"enter", KeyValue::character('\r')},   {"space", KeyValue::character(' ')},
    {"backspace", KeyValue::character('\b')}, {"escape", KeyValue::character('\x1b')},
    {"tab", KeyValue::character('\t')},     {"left", KeyValue::scan(scanCode::left)},
    {"right", KeyValue::scan(scanCode::right)}, {"up", KeyValue::scan(scanCode::up)},
    {"down", KeyValue::scan(scanCode::down)}, {"idle", KeyValue{}},
    {"f1", KeyValue::scan(59)}, {"f2", KeyValue::scan(60)}, {"f3", KeyValue::scan(61)},
    {"f4", KeyValue::scan(62)}, {"f5", KeyValue::scan(63)}, {"f6", KeyValue::scan(64)},
    {"f7", KeyValue::scan(65)}, {"f8", KeyValue::scan(66)}, {"f9", KeyValue::scan(67)},
    {"f10", KeyValue::scan(68)},
}};

// The cast matters because std::isspace is undefined for negative values, which a plain char above
// 127 can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

KeyScript parseKeyScript(std::string_view s) {
    KeyScript out;
    // Drops the keys read so far, so that an error never comes with half a script.
    auto fail = [&](std::string message) {
        out.keys.clear();
        out.error = std::move(message);
        return out;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (isSpace(s[i])) { ++i; continue; }
        if (s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') { closed = true; break; }
                // A backslash escapes just a quote or another backslash; before other characters
                // it is typed itself, so \n inside quotes gives two keys.
                if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) c = s[i++];
                out.keys.push_back(KeyValue::character(c));
            }
            if (!closed) return fail("a quoted text is not closed");
            continue;
        }
        // A brace opens a named key only at the start of a token: a{enter} without a space types
        // its characters one by one.
        if (s[i] == '{') {
            const std::size_t end = s.find('}', i);
            if (end == std::string_view::npos) return fail("a {key} is not closed");
            std::string_view body = s.substr(i + 1, end - i - 1);
            i = end + 1;
            std::size_t repeat = 1;
            if (const std::size_t star = body.find('*'); star != std::string_view::npos) {
                const std::string_view count = body.substr(star + 1);
                body = body.substr(0, star);
                // Nine digits at most keep the number below one thousand million, so the sum below
                // cannot overflow. For {right*12} repeat goes 0, 1, 12.
                if (count.empty() || count.size() > 9) return fail("a bad repeat count in {" + std::string(body) + "*...}");
                repeat = 0;
                for (char c : count) {
                    if (c < '0' || c > '9') return fail("a bad repeat count in {" + std::string(body) + "*...}");
                    repeat = repeat * 10 + static_cast<std::size_t>(c - '0');
                }
            }
            const NamedKey* found = nullptr;
            for (const NamedKey& k : namedKeys)
                if (k.name == body) found = &k;
            if (!found) return fail("no key is called {" + std::string(body) + "}");
            // Checked before the insert, so a huge count is refused without taking the memory for
            // it. A count of 0 is accepted and adds no key.
            if (out.keys.size() + repeat > maxScriptKeys) return fail("the script is too long");
            out.keys.insert(out.keys.end(), repeat, found->key);
            continue;
        }
        while (i < s.size() && !isSpace(s[i]) && s[i] != '#') out.keys.push_back(KeyValue::character(s[i++]));
        if (out.keys.size() > maxScriptKeys) return fail("the script is too long");
    }
    return out;
}

}  // namespace rozed
