// rozed: the game in a desktop window. It runs in the data directory: the
// one given with --data, else the current one if it holds the game's files,
// else the "data" directory beside the program.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "display/failure.h"
#include "game/game.h"
#include "sdlHost.h"

namespace fs = std::filesystem;
using namespace rozed;

namespace {

bool enterDataDirectory(int argc, char** argv) {
    std::error_code ec;
    if (argc == 3 && std::string(argv[1]) == "--data") {
        fs::current_path(argv[2], ec);
        return !ec;
    }
    if (fs::exists("data1", ec)) return true;
    const fs::path beside = fs::path(fs::absolute(argv[0]).parent_path()) / "data";
    if (fs::exists(beside / "data1", ec)) fs::current_path(beside, ec);
    return true;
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

}  // namespace

int main(int argc, char** argv) {
    if (!enterDataDirectory(argc, argv)) {
        std::cerr << "rozed: cannot enter the data directory " << argv[2] << "\n";
        return 2;
    }
    SdlHost host;
    std::string error;
    if (!host.open(error)) {
        std::cerr << "rozed: cannot open a window: " << error << "\n";
        return 1;
    }
    Machine machine(host);
    auto game = std::make_unique<Game>(machine);
    try {
        runGame(*game, {programStart});
    } catch (const StopRequest&) {
        return 0;
    } catch (const DisplayFailure& failure) {
        std::cerr << "rozed: " << failure.what() << "\n";
        try {
            showFailure(machine, failure.what());
        } catch (const StopRequest&) {
        }
        return 1;
    }
    return 0;
}
