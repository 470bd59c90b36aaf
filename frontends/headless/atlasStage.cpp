// SPDX-License-Identifier: MIT
#include "atlasStage.h"

#include <array>
#include <iostream>
#include <optional>
#include <vector>

#include "atlasSheet.h"
#include "encounters/encounters.h"
#include "game/commands.h"
#include "headlessHost.h"
#include "machine/failure.h"
#include "pngFile.h"
#include "shell/shell.h"
#include "world/scene.h"
#include "world/walking.h"

namespace rozed {

namespace {

// A game of its own for one screen, so that nothing carries over from the last.
struct Stage {
    HeadlessHost host;
    Machine m{host};
    Game g{m};
    explicit Stage(const std::filesystem::path& dataDir) {
        m.setFilePlaces({dataDir, dataDir});
        m.setGraphicsMode();
        m.setPalette(0, 1);
        loadPlayPictures(g);
    }
    // Runs from `first` until the game reads a key it has not been given.
    void run(Next first) {
        if (const PlayEnd end = playToEnd(g, first, host); end.failure) throw MachineFailure(*end.failure);
    }
    // Runs one routine of the game to its end, its tones on the virtual
    // clock; one that waits for a key it has not been given fails.
    template <class T>
    T finish(Task<T> task) {
        if (!runTask(m, host, task)) throw MachineFailure("the atlas: a routine waited for a key");
        return task.result();
    }
    std::vector<Rgb> shot() const {
        std::vector<Rgb> pixels;
        m.screen().render(pixels);
        return pixels;
    }
    // The player arrives mid-screen at x, facing right, as after a fight.
    void arrive(int location, int x) {
        GameState& s = g.s;
        s.startValues();
        s.playerName = "Atlas";
        s.location = location;
        s.playerX = x;
        s.entrySide = EntrySide::mid;
        run({drawPlace});
    }
};

// Fights are shown in open country with little behind the player, so that
// the sprites themselves are judged; the hero sheet shows him over the rest.
constexpr int fightPlace = place(18);
constexpr int fightX = 150;
constexpr std::array<int, 4> monsterDraws = {1, 3, 5, 7};  // snar, thief, leper, kwawer

// The seed under which an encounter check at the fight's spot brings the
// monster that says `speech`, found by asking the check itself.
std::optional<std::uint64_t> seedMeeting(std::string_view speech, const std::filesystem::path& dataDir) {
    Stage probe(dataDir);
    GameState& s = probe.g.s;
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        s.location = fightPlace;
        s.playerX = fightX;
        s.placeKind = 0;
        s.walkDir = walkedRight;
        probe.m.fixRandomSeed(seed);
        probe.m.seedRandomFromClock();
        if (probe.finish(encounterCheck(probe.g)) && s.monsterSpeech == speech) return seed;
    }
    return std::nullopt;
}

struct FightCase {
    std::string_view name;
    int walkDir;   // walkedLeft: the player last stepped left, the monster comes from the left
    bool walking;  // in his walking frame; else standing as after an arrival mid-screen
    bool killed;   // after the killing blow, the portrait in its negative
};
constexpr std::array<FightCase, 6> fightCases = {{
    {"left, walking", walkedLeft, true, false},
    {"left, arrived", walkedLeft, false, false},
    {"right, walking", walkedRight, true, false},
    {"right, arrived", walkedRight, false, false},
    {"left, killed", walkedLeft, true, true},
    {"right, killed", walkedRight, true, true},
}};

bool stageFight(const MonsterKind& monster, std::uint64_t seed, const FightCase& c, std::vector<Rgb>& shot,
                const std::filesystem::path& dataDir) {
    Stage st(dataDir);
    GameState& s = st.g.s;
    const int direction = c.walkDir == walkedRight ? 1 : -1;
    if (c.walking) {
        // The check comes in the key wait after the fourth step of a walk.
        st.arrive(fightPlace, fightX - 3 * direction);
        st.finish(walkStep(st.g, direction, 4));
    } else {
        st.arrive(fightPlace, fightX);
    }
    s.walkDir = c.walkDir;
    if (c.killed) {
        s.weaponDamage = 999;  // one blow kills whatever came
        s.weaponSpread = 1;
        st.host.addKeys({KeyValue::character('a')});
    }
    st.m.fixRandomSeed(seed);
    st.m.seedRandomFromClock();
    const std::optional<Next> fight = st.finish(encounterCheck(st.g));
    if (!fight || s.monsterSpeech != monster.speech) return false;
    st.run(*fight);
    shot = st.shot();
    return true;
}

}  // namespace

int fightSheet(const std::string& outDir, const std::filesystem::path& dataDir) {
    // Walking fights are cut out around the player and enlarged; the kills
    // are whole screens, to show the portrait turned negative.
    constexpr int scale = 3, cropX = fightX - 50, cropY = 40, cropW = 110, cropH = 50;
    constexpr int closeWidth = cropW * scale + 16, wholeWidth = screenWidth + 16;
    constexpr int cellHeight = screenHeight + 24;
    Sheet sheet(4 * closeWidth + 2 * wholeWidth + 16, static_cast<int>(monsterDraws.size()) * cellHeight + 16,
                sheetBackground);
    int failures = 0;
    for (std::size_t row = 0; row < monsterDraws.size(); ++row) {
        const MonsterKind& monster = monsterOfDraw(monsterDraws[row]);
        const std::optional<std::uint64_t> seed = seedMeeting(monster.speech, dataDir);
        int x = 16;
        const int y = 8 + static_cast<int>(row) * cellHeight;
        for (const FightCase& c : fightCases) {
            std::vector<Rgb> shot;
            bool made = false;
            try {
                made = seed && stageFight(monster, *seed, c, shot, dataDir);
            } catch (const MachineFailure& f) {
                std::cerr << "rozed-headless: " << f.what() << "\n";
            }
            const int width = c.killed ? wholeWidth : closeWidth;
            sheet.label(x, y, std::string(monster.name) + " " + std::string(c.name), labelColour);
            if (!made) {
                std::cerr << "rozed-headless: no " << monster.name << " fight (" << c.name << ") for the atlas\n";
                ++failures;
            } else if (c.killed) {
                sheet.paste(shot, 0, 0, screenWidth, screenHeight, 1, x, y + 12);
            } else {
                sheet.paste(shot, cropX, cropY, cropW, cropH, scale, x, y + 12);
            }
            x += width;
        }
    }
    if (!writeSheet(sheet, outDir + "/fights.png")) ++failures;
    return failures;
}

namespace {

struct Backdrop {
    std::string_view name;
    int location, x;
};
// Where the scenery behind the player is each of the kinds he must read over.
constexpr std::array<Backdrop, 8> backdrops = {{
    {"foliage, place 19", place(19), 30},
    {"foliage, place 2", place(2), 136},
    {"water, place 1", place(1), 20},
    {"white wall, place 34", place(34), 20},
    {"door, place 9.5", place(9.5), 162},
    {"room, place 2.5", place(2.5), 210},
    {"desert, place 103", place(103), 150},
    {"night, place 113", place(113), 30},
}};

}  // namespace

int heroSheet(const std::string& outDir, const std::filesystem::path& dataDir) {
    constexpr int scale = 3, cropLeft = 16, cropW = 56, cropY = 36, cropH = 54;
    constexpr int cellWidth = cropW * scale + 16, cellHeight = cropH * scale + 24;
    constexpr int frames = 6;
    Sheet sheet(frames * cellWidth + 16, static_cast<int>(backdrops.size()) * cellHeight + 16, sheetBackground);
    int failures = 0;
    for (std::size_t row = 0; row < backdrops.size(); ++row) {
        const Backdrop& b = backdrops[row];
        const int y = 8 + static_cast<int>(row) * cellHeight;
        for (int frame = 1; frame <= frames; ++frame) {
            const int x = 16 + (frame - 1) * cellWidth;
            sheet.label(x, y, std::string(b.name) + " m" + std::to_string(frame), labelColour);
            try {
                Stage st(dataDir);
                st.arrive(b.location, b.x);
                GameState& s = st.g.s;
                if (frame != 1) {
                    // As a walking step does it: the background back, then the frame over it.
                    st.m.putImage(s.playerX, s.playerY - 10, s.scratchImage, PutMode::copy);
                    st.m.putImage(s.playerX, s.playerY, s.playerFrames[static_cast<std::size_t>(frame - 1)],
                                  PutMode::orMode);
                }
                sheet.paste(st.shot(), b.x - cropLeft, cropY, cropW, cropH, scale, x, y + 12);
            } catch (const MachineFailure& f) {
                std::cerr << "rozed-headless: " << b.name << ": " << f.what() << "\n";
                ++failures;
            }
        }
    }
    if (!writeSheet(sheet, outDir + "/heroes.png")) ++failures;
    return failures;
}

}  // namespace rozed
