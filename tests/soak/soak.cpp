// SPDX-License-Identifier: MIT
// rozed-soak: random keys into the real game, weighted towards the game's
// own keys and with lines typed at its prompts, checking after every key
// that the game keeps its rules. Any break prints the seed and writes the
// key script that reproduces it.
//
// With --round-trip N, at random moments (one key in N) the game is saved and
// loaded again, and every field a saved game holds must come back equal: every
// game the game can write, it can load. --money M gives each game M Crown
// Gelds once its player has a name, to play at the far ends of the purse;
// --place P puts him at place P then (15.5, the herbalist's, takes money
// without looking at the purse).
//
//   rozed-soak --data DIR [--keys N] [--seeds S] [--first F] [--script-out FILE]
//              [--round-trip N] [--money M] [--place P]
//
// Its games save into a scratch copy of the data, gone when the soak ends,
// however it ends.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "../scratchDirectory.h"
#include "errors.h"
#include "game/game.h"
#include "headlessHost.h"
#include "machine/failure.h"
#include "options.h"
#include "shell/saves.h"
#include "world/gameState.h"
#include "world/placeTable.h"
#include "world/stateFields.h"

namespace rozed {
namespace {

// Runs the game once or more for each seed and feeds it keys through SoakHost, whose nextKey
// checks the state, picks a key and writes it to a script. Exceptions carry the outcome out of
// runGame to main: RunOver ends the seed, Broken or an escaped DisplayFailure ends the whole soak
// with status 1, and StopRequest starts another program on the same host. The host borrows the
// game's state and transcript, so attach must come before each runGame. After each seed main
// samples the process's memory, and it compares the peak with the first sample at the end.
struct Broken {
    std::string what;
};
// Thrown from nextKey, it unwinds the game from wherever it is waiting for a key, so no key has to
// make it quit.
struct RunOver {};  // this seed has had its keys

// Takes the number after the VmRSS: label. Where the file or the label does not exist the result
// is 0, and main's growth test then compares 0 with 0.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// The host hands the game random keys and checks the game's rules before each.
class SoakHost : public HeadlessHost {
public:
    struct Options {
        std::size_t roundTripEvery = 0;  // keys, on average; 0: never
        std::optional<int> money;
        std::optional<int> location;
    };
    SoakHost(std::uint64_t seed, std::size_t keys, Options options)
        : random_(seed), keysLeft_(keys), options_(options) {
        keepSoundLog(false);
    }

    std::optional<KeyValue> nextKey(const Screen&, WaitKind) override {
        check();
        // Only outdoors, where the game itself saves.
        if (options_.roundTripEvery && roll(options_.roundTripEvery) == 0 && game_->s.placeKind == 0) roundTrip();
        if (keysLeft_ == 0) throw RunOver{};
        --keysLeft_;
        ++keys_;
        const KeyValue key = pick();
        record(key);
        return key;
    }

    void attach(Game* game, std::string* transcript) {
        game_ = game;
        transcript_ = transcript;
        moneyGiven_ = false;
    }
    std::size_t keys() const { return keys_; }
    std::size_t roundTrips() const { return roundTrips_; }
    int moneyLow() const { return moneyLow_; }
    int moneyHigh() const { return moneyHigh_; }
    const std::string& script() const { return script_; }
    void newRun() {
        script_.clear();
        depthMark_ = nullptr;
    }

private:
    void check() {
        GameState& s = game_->s;
        if (options_.money || options_.location) {
            if (s.playerName.empty()) {
                moneyGiven_ = false;
            } else if (!moneyGiven_) {
                if (options_.money) s.money = *options_.money;
                if (options_.location) s.location = *options_.location;
                moneyGiven_ = true;
            }
        }
        for (std::size_t k = 1; k <= 14; ++k)
            if (s.objectSlots[k] != objectTexts[k - 1] && s.objectSlots[k] != objectBlank(k))
                throw Broken{"object slot " + std::to_string(k) + " holds \"" + s.objectSlots[k] + "\""};
        for (std::size_t k = 1; k <= 8; ++k)
            if (s.weaponSlots[k] != weaponTexts[k - 1] && s.weaponSlots[k] != weaponBlank)
                throw Broken{"weapon slot " + std::to_string(k) + " holds \"" + s.weaponSlots[k] + "\""};
        if (!findPlaceRow(s.location)) throw Broken{"location " + placeText(s.location) + " is no place"};
        const auto side = static_cast<int>(s.entrySide);
        if (side < 0 || side > 2) throw Broken{"entrySide is " + std::to_string(side)};
        moneyLow_ = std::min(moneyLow_, s.money);
        moneyHigh_ = std::max(moneyHigh_, s.money);
        // Health and money are whole numbers by their type; they must stay sane
        // (money given by --money may sit anywhere in its type).
        const bool moneyRanAway = !options_.money && (s.money < -100000 || s.money > 10000000);
        if (s.health < -100000 || s.health > 100000 || moneyRanAway)
            throw Broken{"health " + std::to_string(s.health) + " or money " + std::to_string(s.money) + " ran away"};
        // The control flow must not grow the stack: every key read happens at the same depth.
        char here = 0;
        if (!depthMark_) depthMark_ = &here;
        const auto depth = reinterpret_cast<std::intptr_t>(depthMark_) - reinterpret_cast<std::intptr_t>(&here);
        if (depth > 64 * 1024 || depth < -64 * 1024)
            throw Broken{"the stack grew by " + std::to_string(depth) + " bytes"};
        if (transcript_->size() > 4096) transcript_->erase(0, transcript_->size() - 512);
    }

    // Saves the game as it stands and loads it straight back: what comes back
    // must be what was saved, field by field. The place is saved whole (20.5
    // as 20). Then play goes on from the state as it was.
    void roundTrip() {
        GameState& s = game_->s;
        const GameState before = s;
        try {
            writeSavedGame(*game_, "soak");
        } catch (const MachineFailure& f) {
            throw Broken{std::string("the round trip's save failed: ") + f.what()};
        }
        try {
            readSavedGame(*game_, "soak");
        } catch (const MachineFailure& f) {
            throw Broken{std::string("a game it saved, it cannot load: ") + f.what()};
        }
        for (const SavedIn record : {SavedIn::gameRecord, SavedIn::objectRecord})
            forEachSavedField(
                record,
                [](const FieldInfo& info, const auto& saved, const auto& loaded) {
                    bool same;
                    if constexpr (requires { saved.items; }) same = saved.items == loaded.items;
                    else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(saved)>, int>)
                        same = info.allowed == Allowed::tableNumber ? saved / placeStep == loaded / placeStep
                                                                    : saved == loaded;
                    else same = saved == loaded;
                    if (!same) throw Broken{"the field " + std::string(info.name) + " came back from its save changed"};
                },
                before, s);
        s = before;
        ++roundTrips_;
    }

    bool atPrompt() const {
        // True when the text ends in ">" or "> ": the distance from the last '>' to the end is
        // then 1 or 2. The test for empty must come first because back() needs a character.
        return !transcript_->empty() && (transcript_->back() == '>' || transcript_->back() == ' ') &&
               transcript_->find_last_of('>') != std::string::npos &&
               transcript_->size() - transcript_->find_last_of('>') <= 2;
    }

    KeyValue pick() {
        if (!typing_.empty()) {
            const char c = typing_.front();
            typing_.erase(0, 1);
            return KeyValue::character(c);
        }
        if (atPrompt() && roll(3) == 0) {
            static constexpr std::array<const char*, 12> lines = {"1",  "3",        "0",     "40", "-1",  "yes",
                                                                  "no", "Salmaria", "Lozor", "12", "x,y", "2.5"};
            typing_ = std::string(lines[roll(lines.size())]) + "\r";
            return pick();
        }
        static constexpr std::string_view commands = "ecdtsiu12ECDTSIU";
        static constexpr std::string_view answers = "yYnNaAfFwWtT12345678 \r";
        const int r = roll(100);
        if (r < 45) return KeyValue::scan(roll(3) ? scanCode::right : scanCode::left);
        if (r < 60) return KeyValue::character(commands[roll(commands.size())]);
        if (r < 85) return KeyValue::character(answers[roll(answers.size())]);
        if (r < 90) return KeyValue::character(static_cast<char>('0' + roll(10)));
        if (r < 95) return KeyValue::character(static_cast<char>(32 + roll(95)));
        if (r < 97) return KeyValue::scan(scanCode::f(1 + roll(scanCode::functionKeys)));
        return KeyValue::character(static_cast<char>("\b\x1b\t"[roll(3)]));
    }

    void record(KeyValue k) {
        if (k.isScan()) {
            const auto code = k.lastCode();
            script_ += code == scanCode::right  ? "{right} "
                       : code == scanCode::left ? "{left} "
                                                : "{f" + std::to_string(code - scanCode::f1 + 1) + "} ";
            return;
        }
        const char c = k.text()[0];
        switch (c) {
            case ' ': script_ += "{space} "; break;
            case '\r': script_ += "{enter} "; break;
            case '\b': script_ += "{backspace} "; break;
            case '\x1b': script_ += "{escape} "; break;
            case '\t': script_ += "{tab} "; break;
            case '"': script_ += "\"\\\"\" "; break;
            case '\\': script_ += "\"\\\\\" "; break;
            case '#': script_ += "\"#\" "; break;
            case '{': script_ += "\"{\" "; break;
            default: script_ += std::string(1, c) + " ";
        }
    }

    // Gives 0 to n - 1; n must not be 0. A plain remainder repeats with any standard library,
    // whereas the library's distributions may differ between them.
    int roll(std::size_t n) { return static_cast<int>(random_() % n); }

    std::mt19937_64 random_;
    std::size_t keysLeft_;
    std::size_t keys_ = 0;
    Options options_;
    Game* game_ = nullptr;
    bool moneyGiven_ = false;
    std::size_t roundTrips_ = 0;
    int moneyLow_ = std::numeric_limits<int>::max(), moneyHigh_ = std::numeric_limits<int>::min();
    std::string* transcript_ = nullptr;
    std::string typing_;
    std::string script_;
    const char* depthMark_ = nullptr;
};

}  // namespace
}  // namespace rozed

namespace {

using namespace rozed;

constexpr OptionSpec optionTable[] = {
    {"data", "DIR", "the game's data, copied into a scratch directory the games save in (default .)"},
    {"keys", "N", "random keys for each seed (default 100000)"},
    {"seeds", "S", "how many seeds to play (default 10)"},
    {"first", "F", "the first seed (default 1)"},
    {"script-out", "FILE", "where a break writes the key script that reproduces it (default soak-failure.keys)"},
    {"round-trip", "N", "save and load again at random moments outdoors, one key in N"},
    {"money", "M", "give each player M Crown Gelds once he has a name (any int)"},
    {"place", "P", "put each player at place P then (15.5: the herbalist's)"},
    {"help", "", "print this help and exit"},
};

constexpr const char* usage =
    "usage: rozed-soak --data DIR [--keys N] [--seeds S] [--first F] [--script-out FILE]\n"
    "                  [--round-trip N] [--money M] [--place P]\n";
constexpr std::string_view program = "rozed-soak";

// An int with an optional minus sign, nothing else.
std::optional<int> parseInt(std::string_view text) {
    const bool negative = text.starts_with('-');
    const auto magnitude = parseWholeNumber(negative ? text.substr(1) : text);
    if (!magnitude || *magnitude > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + negative)
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(*magnitude)) : static_cast<int>(*magnitude);
}

// A place as the player reads it (15.5), within the table's reach.
std::optional<int> parsePlace(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !(value > -1000 && value < 1000)) return std::nullopt;
    return place(value);
}

int soak(const CommandLine& line) {
    const std::string data = line.value("data").value_or(".");
    std::size_t keysPerSeed = 100000, seeds = 10, first = 1;
    SoakHost::Options options;
    for (const auto& [name, into] : {std::pair<std::string_view, std::size_t*>{"keys", &keysPerSeed},
                                     {"seeds", &seeds},
                                     {"first", &first},
                                     {"round-trip", &options.roundTripEvery}})
        if (const auto v = line.value(name)) {
            const auto n = parseWholeNumber(*v);
            if (!n || *n > std::numeric_limits<std::size_t>::max() / 2)
                return usageError(program, usage,
                                  "--" + std::string(name) + " needs a whole number, not \"" + *v + "\"");
            *into = static_cast<std::size_t>(*n);
        }
    if (const auto v = line.value("money")) {
        options.money = parseInt(*v);
        if (!options.money)
            return usageError(program, usage,
                              "--money must be a whole number that fits the game's purse (an int), not \"" + *v + "\"");
    }
    if (const auto v = line.value("place")) {
        options.location = parsePlace(*v);
        if (!options.location || !findPlaceRow(*options.location))
            return usageError(program, usage, "--place " + *v + " is no place of the game");
    }
    const std::string scriptOut =
        std::filesystem::absolute(line.value("script-out").value_or("soak-failure.keys")).string();
    // What it saves goes to a scratch copy of the data, gone when the soak is.
    const ScratchDirectory scratchDirectory("rozed-soak");
    if (!scratchDirectory.error().empty()) return complain(program, scratchDirectory.error());
    const std::filesystem::path& scratch = scratchDirectory.path();
    if (const std::string error = copyDataDirectory(data, scratch); !error.empty()) return complain(program, error, 2);
    const auto started = std::chrono::steady_clock::now();
    std::size_t total = 0, roundTrips = 0;
    int moneyLow = std::numeric_limits<int>::max(), moneyHigh = std::numeric_limits<int>::min();
    long memoryAtStart = 0, memoryPeak = 0;
    int status = 0;
    for (std::size_t seed = first; seed < first + seeds && status == 0; ++seed) {
        SoakHost host(seed, keysPerSeed, options);
        // Runs that end (a quit, a death menu's Q) start a new program, until the seed's keys are used.
        for (;;) {
            Machine machine(host);
            machine.setFilePlaces({scratch, scratch});  // what it saves goes to the scratch copy
            machine.fixRandomSeed(seed);
            std::string transcript;
            machine.setTranscript(&transcript);
            auto game = std::make_unique<Game>(machine);
            host.attach(game.get(), &transcript);
            host.newRun();
            try {
                if (const PlayEnd end = playToEnd(*game, {programStart}, host); end.failure) {
                    std::printf("BROKEN seed=%zu after %zu keys: a failure escaped: %s\n", seed, host.keys(),
                                end.failure->c_str());
                    status = 1;
                }
            } catch (const RunOver&) {
                break;
            } catch (const Broken& b) {
                std::printf("BROKEN seed=%zu after %zu keys: %s\n", seed, host.keys(), b.what.c_str());
                status = 1;
            }
            if (status) {
                std::ofstream out(scriptOut);
                out << "# rozed-headless --seed " << seed << " --keys this-file\n" << host.script() << "\n";
                out.close();
                if (out) std::printf("the key script that reproduces it: %s\n", scriptOut.c_str());
                else std::printf("the key script that reproduces it could not be written to %s\n", scriptOut.c_str());
                break;
            }
        }
        total += host.keys();
        roundTrips += host.roundTrips();
        moneyLow = std::min(moneyLow, host.moneyLow());
        moneyHigh = std::max(moneyHigh, host.moneyHigh());
        const long memory = residentKilobytes();
        if (seed == first) memoryAtStart = memory;
        memoryPeak = std::max(memoryPeak, memory);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Memory must stay flat: after the first seed it may not grow by more than a few megabytes.
    // (AddressSanitizer holds freed memory back on purpose, so there only the count is shown.)
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool measureMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool measureMemory = false;
#else
    constexpr bool measureMemory = true;
#endif
#else
    constexpr bool measureMemory = true;
#endif
    if (status == 0 && measureMemory && memoryPeak - memoryAtStart > 16 * 1024) {
        std::printf("BROKEN memory grew from %ld kB to %ld kB\n", memoryAtStart, memoryPeak);
        status = 1;
    }
    std::printf("%s keys=%zu seeds=%zu keys-per-second=%.0f memory=%ld..%ld kB", status ? "broken" : "clean", total,
                seeds, total / seconds, memoryAtStart, memoryPeak);
    if (options.roundTripEvery) std::printf(" round-trips=%zu money=%d..%d", roundTrips, moneyLow, moneyHigh);
    std::printf("\n");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(optionTable, argc, argv);
    if (!line.error.empty()) return usageError(program, usage, line.error);
    if (line.has("help")) {
        std::cout << usage << "\nRandom keys into the game, its rules checked after every one.\n\n"
                  << optionsHelp(optionTable);
        return 0;
    }
    try {
        return soak(line);
    } catch (const std::exception& e) {
        return complain(program, e.what());
    }
}
