// SPDX-License-Identifier: MIT
#include "atlas.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "atlasSheet.h"
#include "atlasStage.h"
#include "machine/failure.h"
#include "pngFile.h"
#include "shell/shell.h"
#include "world/placeTable.h"
#include "world/scene.h"

namespace rozed {

namespace fs = std::filesystem;

namespace {

// One place as the game drew it. writeAtlas gathers these in a vector, and the sheets below keep
// pointers into it, so it must not grow or be reordered while a sheet is being built.
struct PlaceShot {
    int location;
    std::vector<Rgb> pixels;  // 320 x 200
};

// Starts from startValues for each place, then sets name, location and side, so these are what
// drawPlace sees. On a failure it names the place on stderr and returns false with `shot` left
// unfilled.
bool shootPlace(Game& g, BlockingHost& host, int location, PlaceShot& shot) {
    g.s.startValues();
    g.s.playerName = "Atlas";
    g.s.location = location;
    g.s.entrySide = EntrySide::left;
    // Only end.failure counts as trouble; play that stops because the host has no key to give is
    // the normal end, with the scene drawn.
    if (const PlayEnd end = playToEnd(g, {drawPlace}, host); end.failure) {
        std::cerr << "rozed-headless: place " << placeText(location) << ": " << *end.failure << "\n";
        return false;
    }
    shot.location = location;
    g.m.screen().render(shot.pixels);
    return true;
}

// Works in two passes: the first finds a position for every picture, so that the sheet's height is
// known before its pixels are allocated, and the second draws them. The result is false only when
// the PNG cannot be written; files that are not pictures are skipped without a word.
bool pictureSheet(const std::string& outDir, const fs::path& dataDir) {
    struct Entry {
        std::string name;
        std::string bytes;
        BlockSize size;
    };
    std::vector<Entry> entries;
    for (const auto& file : fs::directory_iterator(dataDir)) {
        // Larger files are passed over before they are read; one of exactly 65536 bytes still goes
        // on to the check.
        if (!file.is_regular_file() || file.file_size() > 65536) continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // An empty message means the file is a picture. This comes before the header is skipped
        // below, as subspan needs at least that many bytes.
        if (!checkPictureFile(span).empty()) continue;
        // `bytes` is copied rather than moved because `span` still points into it on the next
        // line.
        Entry e{file.path().filename().string(), bytes, {}};
        readBlockSize(span.subspan(pictureHeaderBytes), e.size);
        entries.push_back(std::move(e));
    }
    // A directory is listed in no particular order; sorting gives the same layout on every run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    constexpr int scale = 3, sheetWidth = 2000, gap = 16;
    // Flow the pictures into rows.
    int x = gap, y = gap, rowHeight = 0;
    std::vector<std::pair<int, int>> at;
    for (const Entry& e : entries) {
        // At 8 pixels a character, the least width of 200 leaves room for a label of 25 characters
        // under which even a tiny picture can stand.
        const int w = std::max(e.size.width * scale, 200), h = e.size.height * scale + 24;
        // Cells 200 wide start at 16, 232, 448 and so on; the ninth ends at 1944 and fits, while a
        // tenth would end at 2160, past 1984, and opens a new row.
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        at.emplace_back(x, y);
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // y is still the top of the last row, so that row's height is added here. With no pictures
    // this leaves a strip 32 pixels high.
    Sheet sheet(sheetWidth, y + rowHeight + gap, sheetBackground);
    // Each picture is drawn by the game's own put onto a spare screen, then scaled up.
    Screen canvas;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        canvas.palette = e.name == "title.dat" ? 0 : 1;
        canvas.pixels.fill(0);
        const auto [px, py] = at[i];
        const auto* file = reinterpret_cast<const std::uint8_t*>(e.bytes.data());
        putBlock(canvas, 0, 0,
                 std::span<const std::uint8_t>(file + pictureHeaderBytes, e.bytes.size() - pictureHeaderBytes),
                 PutMode::copy);
        // Walks the enlarged pixels and divides back: columns 0 to 2 show source column 0, 3 to 5
        // show column 1. The picture starts 22 below the cell's top, clear of the label, which
        // ends at 11.
        for (int yy = 0; yy < e.size.height * scale; ++yy)
            for (int xx = 0; xx < e.size.width * scale; ++xx)
                sheet.set(px + xx, py + 22 + yy, canvas.colourOf(canvas.pixel(xx / scale, yy / scale)));
        sheet.label(px, py + 4,
                    e.name + " " + std::to_string(e.size.width) + "x" + std::to_string(e.size.height) + " " +
                        std::to_string(blockBytes(e.size.width, e.size.height)) + "b",
                    labelColour);
    }
    return writeSheet(sheet, outDir + "/pictures.png");
}

// Places at twice the size, one after another, so that what stands in them
// can be read as a player sees it.
bool enlargedSheet(const std::string& path, const std::vector<const PlaceShot*>& chosen) {
    constexpr int columns = 3, scale = 2, cellWidth = 320 * scale + 16, cellHeight = 90 * scale + 24;
    // Rounds up, so 7 places take 3 rows; none at all gives 0 rows and a sheet of bare margin.
    const int rows = (static_cast<int>(chosen.size()) + columns - 1) / columns;
    Sheet sheet(columns * cellWidth + 16, rows * cellHeight + 16, sheetBackground);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Index 4 is column 1 of row 1: cx = 16 + 656 = 672 and cy = 8 + 204 = 212.
        const int cx = 16 + static_cast<int>(i % columns) * cellWidth,
                  cy = 8 + static_cast<int>(i / columns) * cellHeight;
        sheet.label(cx, cy, "place " + placeText(chosen[i]->location), labelColour);
        sheet.paste(chosen[i]->pixels, 0, 0, 320, 90, scale, cx, cy + 12);
    }
    return writeSheet(sheet, path);
}

// The rooms, with their people and furniture.
bool interiorSheet(const std::string& outDir, const std::vector<PlaceShot>& shots) {
    // A location that is no whole multiple of placeStep lies between two numbered places, as 2.5
    // does, and is taken for a room.
    std::vector<const PlaceShot*> inside;
    for (const PlaceShot& shot : shots)
        if (shot.location % placeStep != 0) inside.push_back(&shot);
    return enlargedSheet(outDir + "/interiors.png", inside);
}

// The wild lands: the mountains and their crags and cliffs, the ruins, the
// desert and the night realm, where the landscape pictures carry the scene.
bool landSheet(const std::string& outDir, const std::vector<PlaceShot>& shots) {
    // Plain place numbers, turned into locations by place() when compared. The sheet follows the
    // order of `shots`, not of this list, and a place that could not be shot is simply absent.
    constexpr auto lands = std::to_array<int>(
        {6, 7, 13, 23, 48, 52, 53, 54, 83, 84, 85, 86, 88, 89, 90, 98, 99, 100, 101, 102, 103, 110, 113, 115});
    std::vector<const PlaceShot*> chosen;
    for (const PlaceShot& shot : shots)
        if (std::any_of(lands.begin(), lands.end(), [&](int n) { return place(n) == shot.location; }))
            chosen.push_back(&shot);
    return enlargedSheet(outDir + "/lands.png", chosen);
}

// Everyone the player meets where he meets them, four times the size and cut
// to the columns around each: a figure next to its furniture shows whether
// it reads as a whole person at the scale of the room.
bool peopleSheet(const std::string& outDir, const std::vector<PlaceShot>& shots) {
    constexpr std::array people = {Pic::priest, Pic::prm1, Pic::plm1, Pic::plm2, Pic::gypsy, Pic::witch, Pic::ghost};
    struct Cut {
        const PlaceShot* shot;
        int x;
        Pic pic;
    };
    std::vector<Cut> cuts;
    for (const PlaceRow& row : placeRows())
        for (const PlaceItem& item : row.items) {
            // Tested before the end mark below, so an item with `room` set is skipped and never
            // ends the row.
            if (item.room) continue;
            // Pic::none marks the end of a row's items.
            if (item.pic == Pic::none) break;
            if (std::find(people.begin(), people.end(), item.pic) == people.end()) continue;
            // A row can serve several places with the same items; only its first place is used, so
            // each figure is cut once per row rather than once per place.
            const auto shot = std::find_if(shots.begin(), shots.end(),
                                           [&](const PlaceShot& s) { return s.location == row.places[0]; });
            if (shot != shots.end()) cuts.push_back({&*shot, item.x, item.pic});
        }
    constexpr int columns = 4, scale = 4, cutWidth = 110, cutTop = 30, cutHeight = 40;
    constexpr int cellWidth = cutWidth * scale + 16, cellHeight = cutHeight * scale + 24;
    const int rows = (static_cast<int>(cuts.size()) + columns - 1) / columns;
    Sheet sheet(columns * cellWidth + 16, rows * cellHeight + 16, sheetBackground);
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const int cx = 16 + static_cast<int>(i % columns) * cellWidth,
                  cy = 8 + static_cast<int>(i / columns) * cellHeight;
        // Starts 40 columns left of the figure but keeps the cut on the screen: x = 150 gives 110,
        // x = 20 gives 0, and x = 300 gives 210, the last start at which 110 columns fit.
        const int from = std::clamp(cuts[i].x - 40, 0, 320 - cutWidth);
        sheet.label(cx, cy,
                    "place " + placeText(cuts[i].shot->location) + " " + std::string(scenePicture(cuts[i].pic).file),
                    labelColour);
        sheet.paste(cuts[i].shot->pixels, from, cutTop, cutWidth, cutHeight, scale, cx, cy + 12);
    }
    return writeSheet(sheet, outDir + "/people.png");
}

}  // namespace

// Graphics mode, palette and pictures are set up first, and a failure there ends the atlas at
// once. After that each failure is only counted, so one bad place or sheet does not cost the
// others.
int writeAtlas(Game& g, BlockingHost& host, const std::string& outDir, const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    try {
        g.m.setGraphicsMode();
        g.m.setPalette(0, 1);
        loadPlayPictures(g);
    } catch (const MachineFailure& f) {
        std::cerr << "rozed-headless: " << f.what() << "\n";
        return 1;
    }
    std::vector<PlaceShot> shots;
    int failures = 0;
    for (const PlaceRow& row : placeRows())
        for (std::int16_t p : row.places) {
            // A row's list of places is filled up with zeros, so the first zero ends it.
            if (p == 0) break;
            PlaceShot shot;
            if (!shootPlace(g, host, p, shot)) {
                ++failures;
                continue;
            }
            // A failed write counts, but the shot is still kept for the sheets.
            if (!pngWritten(writePng(outDir + "/place-" + placeText(p) + ".png", shot.pixels, 320, 200))) ++failures;
            shots.push_back(std::move(shot));
        }
    // Done before any sheet takes pointers into `shots`; it also sets the order of the places on
    // the contact, room and land sheets.
    std::sort(shots.begin(), shots.end(),
              [](const PlaceShot& a, const PlaceShot& b) { return a.location < b.location; });
    // The contact sheet: the scene band of every place with its number.
    constexpr int columns = 8, cellWidth = 320 + 8, cellHeight = 90 + 20;
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    Sheet sheet(columns * cellWidth + 8, rows * cellHeight + 8, sheetBackground);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const int cx = 8 + static_cast<int>(i % columns) * cellWidth,
                  cy = 8 + static_cast<int>(i / columns) * cellHeight;
        sheet.label(cx, cy, "place " + placeText(shots[i].location), labelColour);
        sheet.paste(shots[i].pixels, 0, 0, 320, 90, 1, cx, cy + 12);
    }
    if (!writeSheet(sheet, outDir + "/places.png")) ++failures;
    if (!interiorSheet(outDir, shots)) ++failures;
    if (!landSheet(outDir, shots)) ++failures;
    if (!peopleSheet(outDir, shots)) ++failures;
    if (!pictureSheet(outDir, dataDir)) ++failures;
    // These two return a count of failures, not a success flag, and play on games of their own
    // rather than on `g`.
    failures += fightSheet(outDir, dataDir);
    failures += heroSheet(outDir, dataDir);
    std::cout << "rozed-headless: atlas of " << shots.size() << " places in " << outDir << "\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace rozed
