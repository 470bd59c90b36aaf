// SPDX-License-Identifier: MIT
// The asset compiler. Turns the text sources under assets/ into the files the
// game reads, refusing with the file and the reason anything that would not fit:
//   assetc pictures MANIFEST SOURCEDIR OUTDIR   XPM pictures -> picture files
//   assetc font FONT.txt OUT.cpp                the 8 x 8 font -> C++ table
//   assetc png PICTURE OUT.png PALETTE [SCALE]  a picture file -> PNG, to look at
//   assetc talk CONVERSATION.txt OUT SPEAKERS.cpp  what the people say -> "data1", and who speaks where
//   assetc figures OUT.js                       the hosts' pacing, scan codes and saved-game names -> the page's script
//   assetc icon ICON.xpm OUT.cpp                the window's icon -> C++ table of RGB
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/commandKeys.h"
#include "machine/colours.h"
#include "machine/imageBlock.h"
#include "machine/savedGameFiles.h"
#include "machine/scanCodes.h"
#include "pacing.h"
#include "pngWriter.h"

namespace {

using namespace rozed;

struct Error {
    std::string message;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error{path + ": cannot be opened"};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw Error{path + ": cannot be written"};
}

// The RGB values a picture source may use, by palette: colour 0 black, then
// 1..3, as the screen shows them.
std::string hexOf(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}
std::array<std::string, 4> paletteHex(int palette) {
    std::array<std::string, 4> hexes;
    for (int c = 0; c < 4; ++c) hexes[static_cast<std::size_t>(c)] = hexOf(paletteRgb(palette, c));
    return hexes;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> colours;  // colour numbers, row by row
};

// Reads an XPM whose colours are those of the given palette.
Picture readXpm(const std::string& path, int palette) {
    const std::string text = readFile(path);
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 1;
        } else if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) throw Error{path + ": a quoted line is not closed"};
            strings.push_back(text.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    if (strings.empty()) throw Error{path + ": no XPM header"};
    int ncolours = 0, cpp = 0;
    Picture p;
    if (std::sscanf(strings[0].c_str(), "%d %d %d %d", &p.width, &p.height, &ncolours, &cpp) != 4 || cpp < 1 ||
        p.width <= 0 || p.height <= 0)
        throw Error{path + ": a bad XPM header"};
    if (strings.size() < 1 + static_cast<std::size_t>(ncolours + p.height))
        throw Error{path + ": fewer rows than the header says"};
    std::map<std::string, std::uint8_t> keys;
    for (int i = 0; i < ncolours; ++i) {
        const std::string& line = strings[1 + i];
        const std::string key = line.substr(0, cpp);
        std::istringstream rest(line.substr(cpp));
        std::string word, value;
        while (rest >> word)
            if (word == "c") rest >> value;
        value = upper(value);
        if (value == "NONE" || value == "BLACK") value = "#000000";
        const auto hexes = paletteHex(palette);
        const auto found = std::find(hexes.begin(), hexes.end(), value);
        if (found == hexes.end())
            throw Error{path + ": colour " + value + " is not one of palette " + std::to_string(palette)};
        keys[key] = static_cast<std::uint8_t>(found - hexes.begin());
    }
    for (int y = 0; y < p.height; ++y) {
        const std::string& row = strings[1 + ncolours + y];
        if (row.size() != static_cast<std::size_t>(p.width * cpp))
            throw Error{path + ": row " + std::to_string(y + 1) + " is not " + std::to_string(p.width) +
                        " pixels wide"};
        for (int x = 0; x < p.width; ++x) {
            const auto k = keys.find(row.substr(static_cast<std::size_t>(x * cpp), static_cast<std::size_t>(cpp)));
            if (k == keys.end()) throw Error{path + ": row " + std::to_string(y + 1) + " uses an undefined colour"};
            p.colours.push_back(k->second);
        }
    }
    return p;
}

std::string pictureFileBytes(const Picture& p) {
    const std::size_t rowBytes = static_cast<std::size_t>((p.width + 3) / 4);
    const std::size_t n = blockBytes(p.width, p.height);
    std::string bytes(pictureHeaderBytes + n, '\0');
    auto* b = reinterpret_cast<std::uint8_t*>(bytes.data());
    b[0] = pictureTag;
    b[1] = 0x00;
    b[2] = 0xB8;  // where the screen of such a machine lives; ignored when loading
    b[5] = static_cast<std::uint8_t>(n & 0xFF);
    b[6] = static_cast<std::uint8_t>(n >> 8);
    std::uint8_t* block = b + pictureHeaderBytes;
    block[0] = static_cast<std::uint8_t>((p.width * 2) & 0xFF);
    block[1] = static_cast<std::uint8_t>((p.width * 2) >> 8);
    block[2] = static_cast<std::uint8_t>(p.height & 0xFF);
    block[3] = static_cast<std::uint8_t>(p.height >> 8);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            block[4 + y * rowBytes + x / 4] |=
                static_cast<std::uint8_t>(p.colours[y * p.width + x] << (6 - 2 * (x % 4)));
    return bytes;
}

// Manifest lines: NAME CAPACITY MAXWIDTH MAXHEIGHT PALETTE [exactwidth]
// [scene MODE Y]: a scene picture is drawn in MODE (or, copy) at Y unless
// the place table names another y.
// "heart." is the file "heart"; its source is heart.xpm, that of "sn.scr" is sn.scr.xpm.
struct ManifestEntry {
    std::string name;
    std::size_t capacity = 0;
    int maxWidth = 0, maxHeight = 0, palette = 1;
    bool exactWidth = false;
    bool scene = false;
    std::string sceneMode;
    int sceneY = 0;
};

std::vector<ManifestEntry> readManifest(const std::string& manifest) {
    std::istringstream lines(readFile(manifest));
    std::string line;
    std::vector<ManifestEntry> entries;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ManifestEntry e;
        if (!(fields >> e.name >> e.capacity >> e.maxWidth >> e.maxHeight >> e.palette))
            throw Error{manifest + ": a bad line: " + line};
        for (std::string flag; fields >> flag;) {
            if (flag == "exactwidth") {
                e.exactWidth = true;
            } else if (flag == "scene" && fields >> e.sceneMode >> e.sceneY &&
                       (e.sceneMode == "or" || e.sceneMode == "copy") && e.name.ends_with(".dat")) {
                e.scene = true;
            } else {
                throw Error{manifest +
                            ": a bad line (after the palette: exactwidth, or scene or|copy Y for a .dat): " + line};
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The scene pictures' keys and their table (world/placeTable.h), from the
// manifest: the one list of the game's pictures.
int writeScenePictures(const std::string& manifest, const std::string& outPath) {
    std::ostringstream out;
    out << "// Generated by assetc from assets/pictures/manifest.txt. Do not edit.\n"
        << "#pragma once\n\n#include <array>\n#include <cstdint>\n#include <string_view>\n\n"
        << "#include \"machine/image.h\"\n\nnamespace rozed {\n\n"
        << "// Scene picture keys: the file name without \".dat\".\nenum class Pic : std::uint8_t {\n    none,\n";
    std::ostringstream rows;
    int count = 0;
    for (const ManifestEntry& e : readManifest(manifest)) {
        if (!e.scene) continue;
        const std::string key = e.name.substr(0, e.name.size() - 4);
        out << "    " << key << ",\n";
        rows << "    {Pic::" << key << ", \"" << e.name << "\", PutMode::" << (e.sceneMode == "or" ? "orMode" : "copy")
             << ", " << e.sceneY << "},\n";
        ++count;
    }
    out << "    count\n};\n\n"
        << "struct ScenePicture {\n    Pic pic;\n    std::string_view file;\n    PutMode mode;\n"
        << "    std::int16_t usualY;  // the y the place table puts it at unless it names another\n};\n\n"
        << "inline constexpr std::array<ScenePicture, " << count + 1 << "> scenePictures = {{\n"
        << "    {Pic::none, \"\", PutMode::orMode, 0},\n"
        << rows.str() << "}};\n\n}  // namespace rozed\n";
    // Rewritten only when it changes, so that a picture's new size in the
    // manifest recompiles nothing of the game.
    std::ifstream old(outPath, std::ios::binary);
    if (old) {
        std::ostringstream was;
        was << old.rdbuf();
        if (was.str() == out.str()) return 0;
    }
    writeFile(outPath, out.str());
    return 0;
}

int compilePictures(const std::string& manifest, const std::string& sourceDir, const std::string& outDir,
                    bool allowMissing) {
    int failures = 0, count = 0;
    for (const ManifestEntry& entry : readManifest(manifest)) {
        const std::string& name = entry.name;
        const std::size_t capacity = entry.capacity;
        const int maxWidth = entry.maxWidth, maxHeight = entry.maxHeight, palette = entry.palette;
        std::string outName = name, source = name;
        if (outName.back() == '.') outName.pop_back();
        if (source.size() > 4 && source.compare(source.size() - 4, 4, ".dat") == 0) source.resize(source.size() - 4);
        if (source.back() == '.') source.pop_back();
        source = sourceDir + "/" + source + ".xpm";
        try {
            std::ifstream probe(source);
            if (!probe && allowMissing) {
                std::cerr << "assetc: warning: " << source << " is missing\n";
                continue;
            }
            const Picture p = readXpm(source, palette);
            const std::size_t bytes = blockBytes(p.width, p.height);
            const std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
            if (bytes > capacity)
                throw Error{source + ": " + size + " takes " + std::to_string(bytes) + " bytes, more than the " +
                            std::to_string(capacity) + " of its buffer"};
            if (p.width > maxWidth || p.height > maxHeight)
                throw Error{source + ": " + size + " is larger than the " + std::to_string(maxWidth) + " x " +
                            std::to_string(maxHeight) + " it must fit"};
            if (entry.exactWidth && p.width != maxWidth)
                throw Error{source + ": must be exactly " + std::to_string(maxWidth) + " wide"};
            writeFile(outDir + "/" + outName, pictureFileBytes(p));
            ++count;
        } catch (const Error& e) {
            std::cerr << "assetc: " << e.message << "\n";
            ++failures;
        }
    }
    if (failures == 0) std::cout << "assetc: " << count << " pictures\n";
    return failures == 0 ? 0 : 1;
}

int compileFont(const std::string& path, const std::string& outPath) {
    std::istringstream lines(readFile(path));
    std::array<std::array<std::uint8_t, 8>, 256> glyphs{};
    std::array<bool, 256> defined{};
    std::string line;
    int current = -1, row = 0, lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("char ", 0) == 0) {
            if (current >= 0 && row != 8) throw Error{path + ": glyph " + std::to_string(current) + " has not 8 rows"};
            current = std::stoi(line.substr(5));
            if (current < 0 || current > 255) throw Error{path + ": character code out of range"};
            defined[static_cast<std::size_t>(current)] = true;
            row = 0;
            continue;
        }
        if (current < 0 || row >= 8 || line.size() != 8)
            throw Error{path + ":" + std::to_string(lineNumber) + ": a glyph row must be 8 of '#' and '.'"};
        std::uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            if (line[x] == '#') bits |= static_cast<std::uint8_t>(0x80 >> x);
            else if (line[x] != '.') throw Error{path + ":" + std::to_string(lineNumber) + ": only '#' and '.'"};
        }
        glyphs[static_cast<std::size_t>(current)][static_cast<std::size_t>(row++)] = bits;
    }
    if (current >= 0 && row != 8) throw Error{path + ": the last glyph has not 8 rows"};
    for (int c = 32; c < 127; ++c)
        if (!defined[static_cast<std::size_t>(c)]) throw Error{path + ": no glyph for character " + std::to_string(c)};
    std::ostringstream out;
    out << "// Generated from assets/font/font8x8.txt by assetc. Do not edit.\n"
        << "#include \"machine/font.h\"\n\nnamespace rozed {\n\nnamespace {\n"
        << "constexpr std::array<std::array<std::uint8_t, 8>, 256> glyphs = {{\n";
    for (const auto& g : glyphs) {
        out << "    {{";
        for (int r = 0; r < 8; ++r) out << (r ? ", " : "") << static_cast<int>(g[static_cast<std::size_t>(r)]);
        out << "}},\n";
    }
    out << "}};\n}  // namespace\n\n"
        << "const std::array<std::uint8_t, 8>& glyph(unsigned char ch) { return glyphs[ch]; }\n\n}  // namespace "
           "rozed\n";
    writeFile(outPath, out.str());
    return 0;
}

// The conversation: speakers, each introduced by "== PLACE Name" and
// answering the seven topics of the talk menu in order, then "== unused" and
// the entries no one speaks. Every answer is laid out for the 40-column text
// window: words are never broken, because the window breaks a long line
// wherever the row ends, so each row but the last is padded with blanks to
// the full width. The speakers' places and their first entries become the
// game's speaker table (SPEAKERS.cpp), so a speaker is added here alone.
constexpr std::array<std::string_view, 7> topics = {"who", "ruzude", "plague", "runes", "weapons", "objects", "nether"};
constexpr std::size_t windowColumns = 40;
constexpr std::size_t answerRows = 3;  // with the empty lines and the prompt, the answer stays in view

std::string layOut(const std::string& where, const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> rows(1);
    std::string word;
    while (words >> word) {
        // A row holds at most 39 characters, so the line's end never leaves a blank row.
        if (!rows.back().empty() && rows.back().size() + 1 + word.size() > windowColumns - 1) rows.emplace_back();
        if (word.size() > windowColumns - 1) throw Error{where + ": the word '" + word + "' is longer than a row"};
        if (!rows.back().empty()) rows.back() += ' ';
        rows.back() += word;
    }
    if (rows.size() > answerRows)
        throw Error{where + ": takes " + std::to_string(rows.size()) +
                    " rows of the text window; at most 3 stay in view"};
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += rows[i];
        if (i + 1 < rows.size()) out.append(windowColumns - rows[i].size(), ' ');
    }
    return out;
}

// A place number as the conversation names it ("19", "20.5"), in tenths; -1 if it is none.
int tenthsOf(const std::string& text) {
    int whole = 0, tenth = 0;
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i < 3)
        whole = whole * 10 + (text[i++] - '0');
    if (i == 0) return -1;
    if (i < text.size() && text[i] == '.') {
        if (i + 2 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 1]))) return -1;
        tenth = text[i + 1] - '0';
        i += 2;
    }
    return i == text.size() ? whole * 10 + tenth : -1;
}

int compileConversation(const std::string& path, const std::string& outPath, const std::string& speakersPath) {
    std::istringstream lines(readFile(path));
    std::vector<std::string> entries;
    std::vector<std::pair<int, std::size_t>> speakerTable;  // place in tenths, first entry
    std::string line, speakerPlace;
    int lineNumber = 0;
    std::size_t topic = 0;
    bool unused = false;
    auto finishSpeaker = [&] {
        if (!speakerPlace.empty() && topic != topics.size())
            throw Error{path + ": the speaker at " + speakerPlace + " answers " + std::to_string(topic) +
                        " of the 7 topics"};
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + ":" + std::to_string(lineNumber);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("== ", 0) == 0) {
            finishSpeaker();
            const std::string head = line.substr(3);
            if (head == "unused") {
                unused = true;
                speakerPlace.clear();
                continue;
            }
            if (unused) throw Error{where + ": a speaker after '== unused'"};
            speakerPlace = head.substr(0, head.find(' '));
            const int tenths = tenthsOf(speakerPlace);
            if (tenths <= 0) throw Error{where + ": '" + speakerPlace + "' is no place number (19, 20.5)"};
            for (const auto& [other, first] : speakerTable)
                if (other == tenths) throw Error{where + ": a second speaker at " + speakerPlace};
            speakerTable.emplace_back(tenths, entries.size());
            topic = 0;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) throw Error{where + ": an answer is 'topic: text'"};
        const std::string key = line.substr(0, colon);
        std::string text = line.substr(colon + 1);
        if (text.find('"') != std::string::npos) throw Error{where + ": an answer may not hold a double quote"};
        for (char c : text)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
                throw Error{where + ": only plain ASCII characters can be shown"};
        if (unused) {
            if (key != "unused") throw Error{where + ": after '== unused' only 'unused:' lines"};
        } else {
            if (speakerPlace.empty()) throw Error{where + ": an answer before any speaker"};
            if (topic >= topics.size() || key != topics[topic])
                throw Error{where + ": expected the topic '" +
                            std::string(topic < topics.size() ? topics[topic] : "(none: seven are given)") + "'"};
            ++topic;
        }
        entries.push_back(layOut(where, text));
    }
    finishSpeaker();
    if (speakerTable.empty()) throw Error{path + ": no speakers"};
    // Every entry is quoted, so its commas and any leading blank stay part of it.
    std::string out;
    for (const std::string& e : entries) out += "\"" + e + "\"\r\n";
    writeFile(outPath, out);
    std::ostringstream table;
    table << "// Generated from assets/text/conversation.txt by assetc. Do not edit.\n"
          << "#include \"world/conversation.h\"\n\n#include <array>\n\nnamespace rozed {\n\nnamespace {\n"
          << "constexpr std::array<Speaker, " << speakerTable.size() << "> table = {{\n";
    for (const auto& [tenths, first] : speakerTable) table << "    {" << tenths << ", " << first << "},\n";
    table << "}};\n}  // namespace\n\n"
          << "std::span<const Speaker> speakers() { return table; }\n"
          << "std::size_t talkEntryCount() { return " << entries.size() << "; }\n\n}  // namespace rozed\n";
    writeFile(speakersPath, table.str());
    return 0;
}

int pictureToPng(const std::string& path, const std::string& outPath, int palette, int scale) {
    const std::string bytes = readFile(path);
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (const std::string_view fault = checkPictureFile(file); !fault.empty())
        throw Error{path + ": " + std::string(fault)};
    const auto block = file.subspan(pictureHeaderBytes);
    BlockSize size;
    readBlockSize(block, size);
    if (palette < 0 || palette > 1) throw Error{"the palette is 0 or 1"};
    std::array<Rgb, 4> colours;
    for (int c = 0; c < 4; ++c) colours[static_cast<std::size_t>(c)] = paletteRgb(palette, c);
    std::vector<Rgb> out(static_cast<std::size_t>(size.width * scale * size.height * scale));
    const std::size_t rowBytes = static_cast<std::size_t>((size.width + 3) / 4);
    for (int y = 0; y < size.height * scale; ++y)
        for (int x = 0; x < size.width * scale; ++x) {
            const int px = x / scale, py = y / scale;
            const int c = (block[4 + py * rowBytes + px / 4] >> (6 - 2 * (px % 4))) & 3;
            out[static_cast<std::size_t>(y * size.width * scale + x)] = colours[c];
        }
    const std::string error = writePng(outPath, out, size.width * scale, size.height * scale);
    if (!error.empty()) throw Error{error};
    return 0;
}

// The figures the web page shares with the C++ hosts, as a script of its own
// that the page reads before host.js: pacing.h, key.h and savedGameFiles.h
// stay their one home.
std::string jsNumber(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;  // the shortest form that reads back the same
    return std::string(text, end);
}

// A text as a script's string literal.
std::string jsString(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') literal += '\\';
        literal += c;
    }
    literal += '\'';
    return literal;
}

int writeFigures(const std::string& outPath) {
    // The page's names for the keys without a character (KeyboardEvent.key).
    const std::pair<const char*, std::uint8_t> keys[] = {
        {"ArrowUp", scanCode::up},       {"ArrowDown", scanCode::down},    {"ArrowLeft", scanCode::left},
        {"ArrowRight", scanCode::right}, {"Home", scanCode::home},         {"End", scanCode::end},
        {"PageUp", scanCode::pageUp},    {"PageDown", scanCode::pageDown}, {"Insert", scanCode::insert},
        {"Delete", scanCode::del},
    };
    std::ostringstream out;
    // The page puts this before host.js in one script: the directive keeps that script strict.
    out << "// Generated by assetc from frontends/common/pacing.h, src/game/commandKeys.h, "
           "src/machine/key.h and src/machine/savedGameFiles.h.\n"
        << "// Do not edit.\n"
        << "'use strict';\n"
        << "const rozedFigures = Object.freeze({\n"
        << "  keyQueueDepth: " << pacing::keyQueueDepth << ",\n"
        << "  keyCharacterLimit: " << pacing::keyCharacterLimit << ",\n"
        << "  toneVolume: " << jsNumber(pacing::toneVolume) << ",\n"
        << "  rampSeconds: " << jsNumber(pacing::rampSeconds) << ",\n"
        << "  audioLeadSeconds: " << jsNumber(pacing::audioLeadSeconds) << ",\n"
        << "  repeatDelayMs: " << pacing::repeatDelayMs << ",\n"
        << "  repeatIntervalMs: " << pacing::repeatIntervalMs << ",\n";
    // A saved game's files: the prefix, then the hero's and the objects' extensions.
    out << "  savedGameFiles: Object.freeze({ prefix: '" << savedGamePrefix << "', extensions: Object.freeze(['"
        << savedGameHeroExtension << "', '" << savedGameObjectExtension << "']) }),\n"
        << "  commandKeys: Object.freeze([";
    for (const CommandKey& c : commandKeys)
        out << "\n    Object.freeze({ key: " << jsString(std::string(1, c.key)) << ", word: " << jsString(c.word)
            << ", group: " << jsString(c.group) << ", help: " << jsString(c.help) << " }),";
    out << "\n  ]),\n"
        << "  scanCodes: Object.freeze({";
    for (const auto& [name, code] : keys) out << "\n    " << name << ": " << static_cast<int>(code) << ",";
    for (int n = 1; n <= scanCode::functionKeys; ++n)
        out << "\n    F" << n << ": " << static_cast<int>(scanCode::f(n)) << ",";
    out << "\n  }),\n});\n";
    writeFile(outPath, out.str());
    return 0;
}

// The window's icon, compiled in from its drawing: the desktop program hands
// these pixels to the window, so a task bar shows the icon the menu shows.
int compileIcon(const std::string& path, const std::string& outPath) {
    const Picture p = readXpm(path, 1);
    std::ostringstream out;
    out << "// Generated by assetc from " << path.substr(path.find_last_of('/') + 1) << "; do not edit.\n"
        << "#include <cstdint>\n\nnamespace rozed {\n\nextern const int windowIconSide = " << p.width
        << ";\nextern const std::uint8_t windowIconRgb[] = {";
    for (std::size_t i = 0; i < p.colours.size(); ++i) {
        const Rgb rgb = paletteRgb(1, p.colours[i]);
        out << (i % 8 == 0 ? "\n   " : "") << " " << int{rgb.r} << ", " << int{rgb.g} << ", " << int{rgb.b} << ",";
    }
    out << "\n};\n\n}  // namespace rozed\n";
    if (p.width != p.height) throw Error{path + ": the icon is not square"};
    writeFile(outPath, out.str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args[0] == "pictures")
            return compilePictures(args[1], args[2], args[3], args.size() > 4 && args[4] == "--allow-missing");
        if (args.size() == 3 && args[0] == "font") return compileFont(args[1], args[2]);
        if (args.size() == 4 && args[0] == "talk") return compileConversation(args[1], args[2], args[3]);
        if (args.size() == 2 && args[0] == "figures") return writeFigures(args[1]);
        if (args.size() == 3 && args[0] == "scenes") return writeScenePictures(args[1], args[2]);
        if (args.size() == 3 && args[0] == "icon") return compileIcon(args[1], args[2]);
        if (args.size() >= 4 && args[0] == "png")
            return pictureToPng(args[1], args[2], std::stoi(args[3]), args.size() > 4 ? std::stoi(args[4]) : 1);
    } catch (const Error& e) {
        std::cerr << "assetc: " << e.message << "\n";
        return 1;
    }
    std::cerr << "usage: assetc pictures MANIFEST SOURCEDIR OUTDIR | font FONT.txt OUT.cpp | talk CONVERSATION.txt OUT "
                 "SPEAKERS.cpp |\n"
                 "              png PICTURE OUT.png PALETTE [SCALE] | figures OUT.js | icon ICON.xpm OUT.cpp |\n"
                 "              scenes MANIFEST OUT.h\n";
    return 2;
}
