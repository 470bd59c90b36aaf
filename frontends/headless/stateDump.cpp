// SPDX-License-Identifier: MIT
#include "stateDump.h"

#include <cstdio>
#include <span>

#include "machine/image.h"
#include "machine/items.h"

namespace rozed {

namespace {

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
    void number(std::string_view name, double value) { field(name); out_ += plainNumber(value); }
    void text(std::string_view name, std::string_view value) { field(name); quoted(out_, value); }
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
        const std::size_t used = whole ? blockBytes(size.width, size.height) : 0;
        out_ += "{\"capacity\": " + std::to_string(buffer.size()) + ", \"width\": " + std::to_string(whole ? size.width : 0) +
                ", \"height\": " + std::to_string(whole ? size.height : 0) + ", \"bytes\": \"";
        static constexpr char hex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < used; ++i) {
            out_ += hex[buffer[i] >> 4];
            out_ += hex[buffer[i] & 15];
        }
        out_ += "\"}";
    }
    void field(std::string_view name) {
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
        JsonObject o(out);
        o.text("playerName", s.playerName);
        o.number("health", s.health);
        o.number("money", s.money);
        o.text("armour", s.armour);
        o.text("plague", s.plague);
        o.texts("objectSlots", s.objectSlots.items);
        o.texts("weaponSlots", s.weaponSlots.items);
        o.number("weaponDamage", s.weaponDamage);
        o.number("weaponSpread", s.weaponSpread);
        o.number("location", s.location / 10.0);
        o.text("entrySide", entrySideName(s.entrySide));
        o.number("playerX", s.playerX);
        o.number("playerY", s.playerY);
        o.number("walkDir", s.walkDir);
        o.number("placeKind", s.placeKind);
        o.number("waterKind", s.waterKind);
        o.number("skyKind", s.skyKind);
        o.number("bossState", s.bossState);
        o.number("mountainFlag", s.mountainFlag);
        o.text("boatSide", s.boatSide);
        o.number("bookRecited", s.bookRecited);
        o.number("sandSpilled", s.sandSpilled);
        o.number("staffGlowed", s.staffGlowed);
        o.text("loadFlag", s.loadFlag);
        o.texts("talkLines", s.talkLines);
        o.number("talkBase", s.talkBase);
        o.number("priestNumber", s.priestNumber);
        o.number("shopKind", s.shopKind);
        o.number("monsterHealth", s.monsterHealth);
        o.number("monsterStrength", s.monsterStrength);
        o.text("monsterSpeech", s.monsterSpeech);
        o.number("encounterRoll", s.encounterRoll);
        o.number("scratchX", s.scratchX);
        o.number("scratchY", s.scratchY);
        o.text("key", s.key.text());
        o.text("menuKey", s.menuKey);
        o.image("scratchImage", s.scratchImage);
        o.image("fullImage", s.fullImage);
        o.image("monsterImage", s.monsterImage);
        o.images("playerFrames", s.playerFrames);
        o.image("skyImage", s.skyImage);
        o.image("groundImage", s.groundImage);
        o.image("heartImage", s.heartImage);
        o.image("moneyImage", s.moneyImage);
    }
    return out;
}

}  // namespace rozed
