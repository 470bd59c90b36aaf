// SPDX-License-Identifier: MIT
// rozed: the game in a desktop window. Its data (pictures, pages, data1) is
// read from the directory given with --data, else from the build tree's
// "data" beside the program, else from the install's share directory; saved
// games and screenshots go to the user's data directory.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "options.h"
#include "paths.h"
#include "recorder.h"
#include "sdlHost.h"
#include "version.h"

namespace fs = std::filesystem;
using namespace rozed;

namespace {

constexpr OptionSpec optionTable[] = {
    {"data", "DIR", "read the game's data (pictures, pages, data1) from DIR"},
    {"saves", "DIR", "keep saved games and screenshots in DIR (made if missing)"},
    {"fullscreen", "", "start in full screen"},
    {"mute", "", "start with the sound off"},
    {"record", "FILE", "record the seed and every key the game reads into FILE, for a bug report"},
    {"raw-screenshots", "", "F12 saves the 320 x 200 screen itself rather than the 4:3 picture shown"},
    {"version", "", "print the version and exit"},
    {"help", "", "print this help and exit", 'h'},
};

constexpr const char* usage =
    "usage: rozed [--data DIR] [--saves DIR] [--fullscreen] [--mute] [--record FILE] [--raw-screenshots]\n";

constexpr const char* windowKeys =
    "In the window:\n"
    "  Alt+Enter, F11   full screen and back\n"
    "  Ctrl+M           sound off and on\n"
    "  F12              save a screenshot of the 4:3 picture (a PNG beside the saved games)\n"
    "  a game controller: the d-pad or the left stick walks, A is Space, B is Enter;\n"
    "                   Start shows the command keys, the shoulders choose, A presses\n"
    "  closing the window ends the game (a save under way finishes first)\n";

// Where the game's data is: --data, else the first place that holds it of
// those the program looks in from where it stands (paths.h).
struct DataSearch {
    fs::path found;                  // empty when none holds it
    std::vector<fs::path> lookedIn;  // without --data
};
DataSearch searchData(const CommandLine& line, const char* argv0) {
    if (const auto given = line.value("data")) return {holdsGameData(*given) ? fs::absolute(*given) : fs::path{}, {}};
    DataSearch search{{}, dataDirectoryCandidates(programDirectory(argv0))};
    for (const fs::path& dir : search.lookedIn)
        if (holdsGameData(dir)) {
            search.found = dir;
            break;
        }
    return search;
}

// The data, or an empty path after saying where it looked.
fs::path findData(const CommandLine& line, const char* argv0) {
    const DataSearch search = searchData(line, argv0);
    if (!search.found.empty()) return search.found;
    if (const auto given = line.value("data")) {
        std::cerr << "rozed: " << *given << " holds no game data (there is no data1 in it).\n"
                  << "Give --data the directory the build made (build/data) or the installed one "
                     "(share/games/rozed-evoruzod).\n";
        return {};
    }
    std::cerr << "rozed: cannot find the game's data (data1, the pictures and pages). Looked in:\n";
    for (const fs::path& dir : search.lookedIn) std::cerr << "  " << dir.string() << "\n";
    std::cerr << "Build it with 'cmake --build build' and start build/rozed, install the game, "
                 "or give its directory with --data DIR.\n";
    return {};
}

fs::path savesDirectory(const CommandLine& line) {
    return line.has("saves") ? fs::absolute(*line.value("saves")) : userSavesDirectory();
}

// The end of --help: where this run would find and keep its files.
std::string pathsHelp(const CommandLine& line, const char* argv0) {
    const DataSearch data = searchData(line, argv0);
    std::string out = "On this machine:\n  data      ";
    if (!data.found.empty()) {
        out += data.found.string();
    } else if (line.has("data")) {
        out.append("none: ").append(*line.value("data")).append(" holds no game data");
    } else {
        out += "not found; looked in";
        // Appended piece by piece: GCC 12 at -O3 takes " " + std::string for
        // an overlapping copy (-Wrestrict, a false positive in libstdc++).
        for (const fs::path& dir : data.lookedIn) out.append(" ").append(dir.string());
    }
    const fs::path saves = savesDirectory(line), config = userConfigDirectory();
    out.append("\n  saves     ")
        .append(saves.empty() ? std::string("none (HOME is not set; give --saves DIR)") : saves.string());
    out.append("\n  settings  ")
        .append(config.empty() ? std::string("none (HOME is not set)") : (config / "settings").string());
    return out + "\n";
}

// Before the failure trap is set a failure ends the program: say why on
// stderr, and in the window until a key is pressed.
void showFailure(Machine& m, const std::string& message) {
    m.setGraphicsMode();
    m.setPalette(0, 0);
    m.setTextWindow();
    m.clearScreen();
    m.printText("The game cannot go on:", true);
    m.printText("", true);
    m.printText(message, true);
    m.printText("", true);
    m.printText("Press a key to leave.", false);
}

int play(Machine& machine, BlockingHost& host) {
    auto game = std::make_unique<Game>(machine);
    const PlayEnd end = playToEnd(*game, {programStart}, host);
    if (!end.failure) return 0;
    complain("rozed", *end.failure);
    showFailure(machine, *end.failure);
    Task<KeyValue> leave = machine.waitKey();
    (void)runTask(machine, host, leave);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(optionTable, argc, argv);
    if (!line.error.empty()) return usageError("rozed", usage, line.error);
    if (line.has("help")) {
        std::cout << usage << "\nRozed Evoruzod, an adventure in a window.\n\n"
                  << optionsHelp(optionTable) << "\n"
                  << windowKeys << "\n"
                  << pathsHelp(line, argv[0]);
        return 0;
    }
    for (const char* name : {"data", "saves", "record"})
        if (line.value(name) == "") return usageError("rozed", usage, "--" + std::string(name) + " needs a value");
    if (line.has("version")) {
        std::cout << packageName << " " << programVersion << "\n";
        return 0;
    }
    const fs::path data = findData(line, argv[0]);
    if (data.empty()) return 1;
    const fs::path saves = savesDirectory(line);
    if (saves.empty())
        return complain("rozed", "HOME is not set, so there is no place for saved games; give one with --saves DIR");

    SdlHost::Options window;
    if (const fs::path config = userConfigDirectory(); !config.empty()) {
        window.settingsFile = config / "settings";
        window.settings = loadSettings(window.settingsFile);
    }
    window.fullscreen = line.has("fullscreen");
    window.mute = line.has("mute");
    window.screenshotDirectory = saves;
    window.rawScreenshots = line.has("raw-screenshots");

    // Nothing is made on the disk (saves directory, recording) by a run that
    // cannot open its window.
    SdlHost host;
    if (const ErrorMessage error = host.open(window); !error.empty())
        return complain("rozed", "cannot open a window: " + error);
    if (const ErrorMessage error = makePrivateDirectory(saves); !error.empty()) return complain("rozed", error);
    if (!line.has("saves")) {
        // Builds before this one kept saved games in the user's data directory itself.
        const SavesMove move = moveOldSaves(userDataDirectory(), saves);
        for (const std::string& note : move.leftBehind) complain("rozed", note);
        if (!move.error.empty()) complain("rozed", move.error);
    }
    KeyRecorder recorder;
    if (const auto file = line.value("record")) {
        // The replay the player has: the headless driver goes where rozed
        // goes, and reads the data this run read.
        const std::string replay =
            "rozed-headless --data " + data.string() + " --saves EMPTY_DIR --keys " + fs::absolute(*file).string();
        if (const ErrorMessage error = recorder.open(*file, "rozed " + std::string(programVersion), replay);
            !error.empty())
            return complain("rozed", error);
        recorder.nameSavedGames();
    }
    RecordingHost recording(host, recorder);
    BlockingHost& answering = line.has("record") ? static_cast<BlockingHost&>(recording) : host;
    Machine machine(answering);
    machine.setFilePlaces({data, saves});
    int status = play(machine, answering);
    host.keepSettings();
    if (const ErrorMessage error = recorder.finish(); !error.empty()) status = complain("rozed", error);
    return status;
}
