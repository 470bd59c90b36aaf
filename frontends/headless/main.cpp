// SPDX-License-Identifier: MIT
// rozed-headless: the game on a virtual clock, driven by a key script, for
// tests and for anyone replaying a bug. See README.md for the options.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "atlas.h"
#include "errors.h"
#include "game/game.h"
#include "headlessHost.h"
#include "keyScript.h"
#include "machine/storage/files.h"
#include "options.h"
#include "paths.h"
#include "pngFile.h"
#include "recorder.h"
#include "stateDump.h"
#include "version.h"

namespace fs = std::filesystem;
using namespace rozed;

namespace {

constexpr OptionSpec optionTable[] = {
    {"data", "DIR", "where the game runs: its pictures and texts, and its saved games unless --saves"},
    {"saves", "DIR", "where saved games are read and written (made if missing)"},
    {"seed", "N", "seed the random generator with N instead of the clock (or the script's {seed=N})"},
    {"keys", "FILE", "the keys, from a key script file (a recording replays here)"},
    {"type", "SCRIPT", "the keys, from the command line"},
    {"screen", "F.png", "write the screen at the end"},
    {"text", "F", "write the 25 rows of characters on the screen"},
    {"transcript", "F", "write everything printed"},
    {"state", "F.json", "write every field of the game state"},
    {"sound", "F", "write one line per note, tone or rest"},
    {"record", "FILE", "write the seed and every key the game read, as a key script"},
    {"record-saved-games", "", "with --record: name each saved game the run loads, as rozed --record does"},
    {"why", "", "say on stderr why a save or a load failed: the file and the reason"},
    {"atlas", "OUTDIR", "instead of playing: every place as a PNG, and contact sheets"},
    {"version", "", "print the version and exit"},
    {"help", "", "print this help and exit"},
};

constexpr const char* usage =
    "usage: rozed-headless [--data DIR] [--saves DIR] [--seed N] [--keys FILE | --type SCRIPT]\n"
    "                      [--screen F.png] [--text F] [--transcript F] [--state F.json] [--sound F]\n"
    "                      [--record FILE]\n"
    "       rozed-headless [--data DIR] --atlas OUTDIR\n";

// Output paths are named in full, in what is written and in any message about them.
std::string absolute(const std::string& path) { return path.empty() ? path : fs::absolute(path).string(); }

constexpr std::string_view program = "rozed-headless";

ErrorMessage writeText(const std::string& path, const std::string& text) {
    if (path.empty()) return {};
    if (const int error = writeOutputFile(path, text, 0666))
        return "cannot write " + path + ": " + std::strerror(error);
    return {};
}

// How long a key file that is no regular file (a pipe, a terminal) may send
// nothing before it is given up: a FIFO nobody writes would wait for ever.
constexpr int keyFileSilenceSeconds = 5;

// The whole key file into `script`, or the reason it cannot be had. A
// regular file is read at its own size, anything else (a pipe) in pieces as
// they come, and given up once it sends nothing for a while; either is
// refused once it is past the cap, no more of it read.
ErrorMessage readKeyFile(const std::string& path, std::string& script) {
    switch (readStream(path, maxKeyFileBytes, keyFileSilenceSeconds * 1000, script)) {
        case StreamRead::ok: return {};
        case StreamRead::tooLarge:
            return "the key file " + path + " is larger than " + std::to_string(maxKeyFileBytes >> 20) +
                   " MiB; no key script is that long";
        case StreamRead::silent:
            return "the key file " + path + " sent nothing for " + std::to_string(keyFileSilenceSeconds) +
                   " s: is anything writing to it?";
        case StreamRead::failed: break;
    }
    return "cannot read the key file " + path;
}

// Reads the characters back from the screen, whose rows and columns count from 1, and gives one
// line per row with the trailing spaces cut.
std::string screenText(const Screen& screen) {
    std::string out;
    const int columns = screen.columns();
    for (int row = 1; row <= textRows; ++row) {
        std::string line;
        for (int col = 1; col <= columns; ++col) {
            const char c = screen.charAt(row, col);
            // Anything outside printable ASCII becomes a space, so that columns still line up.
            line += (c >= 32 && c < 127) ? c : ' ';
        }
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line goes.
        // For "ab" followed by spaces it gives 1 + 1 = 2, and "ab" stays.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(optionTable, argc, argv);
    if (!line.error.empty()) return usageError("rozed-headless", usage, line.error);
    if (line.has("help")) {
        std::cout << usage << "\nThe game on a virtual clock, driven by a key script.\n\n" << optionsHelp(optionTable);
        return 0;
    }
    if (line.has("version")) {
        std::cout << packageName << " " << programVersion << "\n";
        return 0;
    }
    auto option = [&](std::string_view name, std::string fallback = {}) { return line.value(name).value_or(fallback); };
    const std::string data = option("data", ".");
    std::string saves = option("saves");
    std::string keysFile = option("keys"), typed = option("type"), recordFile = option("record");
    std::string screen = option("screen"), text = option("text"), transcriptFile = option("transcript");
    std::string state = option("state"), sound = option("sound"), atlas = option("atlas");
    std::optional<std::uint64_t> seed;
    if (const auto v = line.value("seed")) {
        seed = parseWholeNumber(*v);
        if (!seed) return usageError("rozed-headless", usage, "--seed needs a whole number, not \"" + *v + "\"");
    }
    if (line.value("saves") == "") return usageError("rozed-headless", usage, "--saves needs a value (DIR)");
    if (line.has("keys") && line.has("type"))
        return usageError("rozed-headless", usage, "give the keys by --keys or by --type, not both");

    std::string script = typed;
    if (line.has("keys"))
        if (const ErrorMessage error = readKeyFile(keysFile, script); !error.empty())
            return complain(program, error, 2);
    // A recording that may not replay as it was played is replayed all the
    // same, as far as it goes, but the run says so and does not pass.
    std::vector<std::string> doubts;
    if (line.has("keys")) doubts = recordingDoubts(script, programVersion);
    for (const std::string& doubt : doubts) complain(program, "the recording " + keysFile + " " + doubt);
    KeyScript keys = parseKeyScript(script);
    if (!keys.error.empty()) return complain(program, "the key script " + keys.error, 2);
    if (!seed) seed = keys.seed;
    for (std::string* path : {&screen, &text, &transcriptFile, &state, &sound, &atlas, &saves, &recordFile})
        *path = absolute(*path);
    if (!saves.empty())
        if (const ErrorMessage error = makePrivateDirectory(saves); !error.empty()) return complain(program, error, 2);
    // A recording of a game that loaded a saved game replays only with that
    // saved game (carried in it, or named by it): without it the replay
    // would go its own way unseen.
    if (const ErrorMessage missing = provideSavedGames(keys.savedGames, saves.empty() ? data : saves); !missing.empty())
        return complain(program, missing);
    // The game's files are found through the machine's file places; the
    // driver's working directory is never changed.
    if (std::error_code ec; !fs::is_directory(data, ec) || ::access(data.c_str(), X_OK) != 0)
        return complain(program, "cannot enter the data directory " + data, 2);

    HeadlessHost headless(std::move(keys.keys));
    // The game's own words stay "save failed..." and "load failed..."; the
    // reasons go to stderr only when asked, so a run's stderr stays as it was.
    if (line.has("why")) headless.sayTroubleAs(std::string(program));
    KeyRecorder recorder;
    RecordingHost recording(headless, recorder);
    if (!recordFile.empty()) {
        const ErrorMessage error = recorder.open(recordFile, std::string(program) + " " + std::string(programVersion));
        if (!error.empty()) return complain(program, error);
        if (seed) recorder.seed(*seed);
        if (line.has("record-saved-games")) recorder.nameSavedGames();
    }
    BlockingHost& host = recordFile.empty() ? static_cast<BlockingHost&>(headless) : recording;
    // Formatting every note costs a walk a sixth of its time: only when asked.
    headless.keepSoundLog(!sound.empty());
    Machine machine(host);
    if (seed) machine.fixRandomSeed(*seed);
    machine.setFilePlaces({data, saves.empty() ? fs::path(data) : fs::path(saves)});
    std::string transcript;
    machine.setTranscript(&transcript);
    auto game = std::make_unique<Game>(machine);

    if (!atlas.empty()) return writeAtlas(*game, host, atlas, data);

    int status = 0;
    if (const PlayEnd end = playToEnd(*game, {programStart}, host); end.failure)
        status = complain(program, *end.failure);

    // Every output is written that can be; each that cannot is named.
    bool written = true;
    auto check = [&](const ErrorMessage& error) {
        if (error.empty()) return;
        complain(program, error);
        written = false;
    };
    check(writeText(text, screenText(machine.screen())));
    check(writeText(transcriptFile, transcript));
    check(writeText(state, stateJson(game->s)));
    check(writeText(sound, headless.soundLog()));
    if (!screen.empty()) check(writeScreenPng(screen, machine.screen()));
    check(recorder.finish());
    if (status == 0 && (!written || !doubts.empty())) status = 1;
    return status;
}
