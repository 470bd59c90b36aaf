// rozed-headless: the game on a virtual clock, driven by a key script, for
// tests and for anyone replaying a bug. See README.md for the options.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "atlas.h"
#include "display/failure.h"
#include "game/game.h"
#include "headlessHost.h"
#include "keyScript.h"
#include "pngFile.h"
#include "stateDump.h"

namespace fs = std::filesystem;
using namespace rozed;

namespace {

struct Options {
    std::string data = ".";
    std::string keysFile, script, screen, text, transcript, state, sound, atlas;
    bool haveSeed = false;
    std::uint64_t seed = 0;
};

constexpr const char* usage =
    "usage: rozed-headless [--data DIR] [--seed N] [--keys FILE | --type SCRIPT]\n"
    "                      [--screen F.png] [--text F] [--transcript F] [--state F.json] [--sound F]\n"
    "       rozed-headless [--data DIR] --atlas OUTDIR\n";

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--data") o.data = v;
        else if (a == "--seed") {
            try {
                std::size_t used = 0;
                o.seed = std::stoull(v, &used);
                if (used != v.size()) return false;
            } catch (const std::exception&) {
                return false;
            }
            o.haveSeed = true;
        } else if (a == "--keys") o.keysFile = v;
        else if (a == "--type") o.script = v;
        else if (a == "--screen") o.screen = v;
        else if (a == "--text") o.text = v;
        else if (a == "--transcript") o.transcript = v;
        else if (a == "--state") o.state = v;
        else if (a == "--sound") o.sound = v;
        else if (a == "--atlas") o.atlas = v;
        else return false;
    }
    return true;
}

// Output paths are taken from where the driver was started, before it moves into the data directory.
std::string absolute(const std::string& path) { return path.empty() ? path : fs::absolute(path).string(); }

bool writeText(const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) std::cerr << "rozed-headless: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

std::string screenText(const Screen& screen) {
    std::string out;
    const int columns = screen.columns();
    for (int row = 1; row <= textRows; ++row) {
        std::string line;
        for (int col = 1; col <= columns; ++col) {
            const char c = screen.charAt(row, col);
            line += (c >= 32 && c < 127) ? c : ' ';
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o) || (!o.keysFile.empty() && !o.script.empty())) {
        std::cerr << usage;
        return 2;
    }
    std::string script = o.script;
    if (!o.keysFile.empty()) {
        std::ifstream in(o.keysFile, std::ios::binary);
        if (!in) {
            std::cerr << "rozed-headless: cannot read the key file " << o.keysFile << "\n";
            return 2;
        }
        std::ostringstream s;
        s << in.rdbuf();
        script = s.str();
    }
    KeyScript keys = parseKeyScript(script);
    if (!keys.error.empty()) {
        std::cerr << "rozed-headless: the key script " << keys.error << "\n";
        return 2;
    }
    for (std::string* path : {&o.screen, &o.text, &o.transcript, &o.state, &o.sound, &o.atlas}) *path = absolute(*path);
    std::error_code ec;
    fs::current_path(o.data, ec);
    if (ec) {
        std::cerr << "rozed-headless: cannot enter the data directory " << o.data << "\n";
        return 2;
    }

    HeadlessHost host(std::move(keys.keys));
    Machine machine(host);
    if (o.haveSeed) machine.fixRandomSeed(o.seed);
    std::string transcript;
    machine.setTranscript(&transcript);
    auto game = std::make_unique<Game>(machine);

    if (!o.atlas.empty()) return writeAtlas(*game, o.atlas);

    int status = 0;
    try {
        runGame(*game, {programStart});
    } catch (const StopRequest&) {
    } catch (const DisplayFailure& failure) {
        std::cerr << "rozed-headless: " << failure.what() << "\n";
        status = 1;
    }

    bool written = writeText(o.text, screenText(machine.screen()));
    written = writeText(o.transcript, transcript) && written;
    written = writeText(o.state, stateJson(game->s)) && written;
    written = writeText(o.sound, host.soundLog()) && written;
    if (!o.screen.empty()) {
        if (const std::string error = writeScreenPng(o.screen, machine.screen()); !error.empty()) {
            std::cerr << "rozed-headless: " << error << "\n";
            written = false;
        }
    }
    if (status == 0 && !written) status = 1;
    return status;
}
