// SPDX-License-Identifier: MIT
// rozed: the game in a desktop window. Its data (pictures, pages, data1) is
// read from the directory given with --data, else from the build tree's
// "data" beside the program, else from the install's share directory; saved
// games and screenshots go to the user's data directory.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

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
    {"version", "", "print the version and exit"},
    {"help", "", "print this help and exit"},
};

constexpr const char* usage = "usage: rozed [--data DIR] [--saves DIR] [--fullscreen] [--mute] [--record FILE]\n";

constexpr const char* windowKeys =
    "In the window:\n"
    "  Alt+Enter, F11   full screen and back\n"
    "  Ctrl+M           sound off and on\n"
    "  F12              save a screenshot (a PNG beside the saved games)\n"
    "  closing the window ends the game (a save under way finishes first)\n";

// Where the game's data is, or an empty path after saying where it looked.
fs::path findData(const CommandLine& line, const char* argv0) {
    if (const auto given = line.value("data")) {
        if (holdsGameData(*given)) return fs::absolute(*given);
        std::cerr << "rozed: " << *given << " holds no game data (there is no data1 in it).\n"
                  << "Give --data the directory the build made (build/data) or the installed one "
                     "(share/rozed-evoruzod).\n";
        return {};
    }
    const std::vector<fs::path> candidates = dataDirectoryCandidates(programDirectory(argv0));
    for (const fs::path& dir : candidates)
        if (holdsGameData(dir)) return dir;
    std::cerr << "rozed: cannot find the game's data (data1, the pictures and pages). Looked in:\n";
    for (const fs::path& dir : candidates) std::cerr << "  " << dir.string() << "\n";
    std::cerr << "Build it with 'cmake --build build' and start build/rozed, install the game, "
                 "or give its directory with --data DIR.\n";
    return {};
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
    m.waitKey();
}

int play(Machine& machine) {
    auto game = std::make_unique<Game>(machine);
    const PlayEnd end = playToEnd(*game, {programStart});
    if (!end.failure) return 0;
    complain("rozed", *end.failure);
    try {
        showFailure(machine, *end.failure);
    } catch (const StopRequest&) {
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(optionTable, argc, argv);
    if (!line.error.empty()) return usageError("rozed", usage, line.error);
    if (line.has("help")) {
        std::cout << usage << "\nRozed Evoruzod, an adventure in a window.\n\n"
                  << optionsHelp(optionTable) << "\n"
                  << windowKeys;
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
    const fs::path saves = line.has("saves") ? fs::absolute(*line.value("saves")) : userDataDirectory();
    if (saves.empty())
        return complain("rozed", "HOME is not set, so there is no place for saved games; give one with --saves DIR");
    if (const ErrorMessage error = makePrivateDirectory(saves); !error.empty()) return complain("rozed", error);

    SdlHost::Options window;
    if (const fs::path config = userConfigDirectory(); !config.empty()) {
        window.settingsFile = config / "settings";
        window.settings = loadSettings(window.settingsFile);
    }
    window.fullscreen = line.has("fullscreen");
    window.mute = line.has("mute");
    window.screenshotDirectory = saves;

    KeyRecorder recorder;
    if (const auto file = line.value("record")) {
        if (const ErrorMessage error = recorder.open(*file, "rozed " + std::string(programVersion)); !error.empty())
            return complain("rozed", error);
    }
    SdlHost host;
    if (const ErrorMessage error = host.open(window); !error.empty()) return complain("rozed", "cannot open a window: " + error);
    RecordingHost recording(host, recorder);
    Machine machine(line.has("record") ? static_cast<Host&>(recording) : host);
    machine.setFilePlaces({data, saves});
    int status = play(machine);
    host.keepSettings();
    if (const ErrorMessage error = recorder.finish(); !error.empty()) status = complain("rozed", error);
    return status;
}
