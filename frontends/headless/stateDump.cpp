// SPDX-License-Identifier: MIT
#include "stateDump.h"

#include <cstdio>
#include <span>
#include <type_traits>

#include "machine/image.h"
#include "machine/items.h"
#include "world/stateFields.h"

namespace rozed {

namespace {

// Writes a game state as the text of one JSON object. stateJson visits the fields and picks a
// writer for each by its type at compile time, and JsonObject appends that field's name and value
// straight to the caller's string. Strings, names and values alike, pass through quoted, which
// escapes quotes, backslashes and control characters. The object's braces come from JsonObject's
// constructor and destructor, so its lifetime bounds the output.
void quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 32) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(c));
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += "{\n"; }
    ~JsonObject() { out_ += "\n}\n"; }
    void number(std::string_view name, double value) {
        field(name);
        out_ += plainNumber(value);
    }
    void text(std::string_view name, std::string_view value) {
        field(name);
        quoted(out_, value);
    }
    template <class Container>
    void texts(std::string_view name, const Container& values) {
        field(name);
        out_ += '[';
        bool first = true;
        for (const auto& v : values) {
            if (!first) out_ += ", ";
            first = false;
            quoted(out_, v);
        }
        out_ += ']';
    }
    // An image buffer: the size of the block it holds, and the block in hex.
    void image(std::string_view name, std::span<const std::uint8_t> buffer) {
        field(name);
        imageValue(buffer);
    }
    template <class Frames>
    void images(std::string_view name, const Frames& frames) {
        field(name);
        out_ += '[';
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (i) out_ += ", ";
            imageValue(frames[i]);
        }
        out_ += ']';
    }

private:
    void imageValue(std::span<const std::uint8_t> buffer) {
        BlockSize size;
        const bool whole = readBlockSize(buffer, size);
        // A buffer whose size cannot be read is still written, with width and height 0 and an
        // empty hex string, so the field never goes missing.
        const std::size_t used = whole ? blockBytes(size.width, size.height) : 0;
        out_ += "{\"capacity\": " + std::to_string(buffer.size()) +
                ", \"width\": " + std::to_string(whole ? size.width : 0) +
                ", \"height\": " + std::to_string(whole ? size.height : 0) + ", \"bytes\": \"";
        static constexpr char hex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < used; ++i) {
            // High half first: a byte of 0x3A gives "3a".
            out_ += hex[buffer[i] >> 4];
            out_ += hex[buffer[i] & 15];
        }
        out_ += "\"}";
    }
    void field(std::string_view name) {
        // The comma goes before every field but the first, so none trails before the closing
        // brace.
        if (!first_) out_ += ",\n";
        first_ = false;
        out_ += "  ";
        quoted(out_, name);
        out_ += ": ";
    }
    std::string& out_;
    bool first_ = true;
};

}  // namespace

std::string stateJson(const GameState& s) {
    std::string out;
    {
        // The inner scope ends the object before the return: its destructor appends the closing
        // brace, which must be in out by the time out is handed back.
        JsonObject o(out);
        forEachField(
            [&](const FieldInfo& info, const auto& field) {
                using T = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<T, int>) {
                    // Place numbers are held in tenths: 205 is written as 20.5 and 190 as 19.
                    if (info.allowed == Allowed::tableNumber)
                        o.number(info.name, field / 10.0);  // the place, as "20.5"
                    else o.number(info.name, field);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    o.text(info.name, field);
                } else if constexpr (std::is_same_v<T, EntrySide>) {
                    o.text(info.name, entrySideName(field));
                } else if constexpr (std::is_same_v<T, KeyValue>) {
                    o.text(info.name, field.text());
                } else if constexpr (requires { field.items; }) {
                    // The order of these cases matters. The later ones name T::value_type, so
                    // types without one must be caught earlier, and std::string, which has one,
                    // must be taken before the last case treats it as a list of images.
                    o.texts(info.name, field.items);
                } else if constexpr (std::is_same_v<typename T::value_type, std::string>) {
                    o.texts(info.name, field);
                } else if constexpr (std::is_same_v<typename T::value_type, std::uint8_t>) {
                    o.image(info.name, field);
                } else {
                    o.images(info.name, field);
                }
            },
            s);
    }
    return out;
}

}  // namespace rozed
