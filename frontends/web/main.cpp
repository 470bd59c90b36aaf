// SPDX-License-Identifier: MIT
// rozed in the browser: the same game as the desktop's, in a page's canvas.
// The page passes "--seed N" when its address says ?seed=N.
#include <emscripten.h>

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "game/game.h"
#include "saveImport.h"
#include "webHost.h"

using namespace rozed;

namespace {

// Where the page keeps things: its packaged data, read only; the saved
// games, in the browser's storage; and a file of saves being imported.
constexpr std::string_view dataDir = "/data";
constexpr std::string_view savesDir = "/saves";
constexpr std::string_view importDir = "/import";

std::optional<std::uint64_t> seedOption(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--seed") return std::nullopt;
    const std::string_view v = argv[2];
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seed);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return seed;
}

}  // namespace

// clang-format off
EM_JS(void, pageImportDone, (int imported, const char* message), {
    Module.rozedHost.importDone(imported != 0, UTF8ToString(message));
});
EM_ASYNC_JS(int, pageRestoreSaves, (), { return await Module.rozedHost.restoreSaves() ? 1 : 0; });
// clang-format on

int main(int argc, char** argv) {
    WebHost host;
    host.openSaves(std::string(savesDir));
    Machine machine(host);
    machine.setFilePlaces({std::string(dataDir), std::string(savesDir)});
    if (const auto seed = seedOption(argc, argv)) machine.fixRandomSeed(*seed);
    machine.setTranscript(&host.transcript());
    auto game = std::make_unique<Game>(machine);

    host.onImport([&host] {
        // The browser keeps all of an import or none of it: one sync, once every pair is in.
        host.holdKeeping(true);
        ImportResult result = importSaves(std::string(importDir), std::string(dataDir), std::string(savesDir), host);
        host.holdKeeping(false);
        if (result.imported && !host.savesWritten()) {
            result = {false, true, "Not imported: the browser could not store the saved games."};
        }
        // What a failed import wrote goes; the stored saves come back as they were.
        if (!result.imported && result.savesTouched) pageRestoreSaves();
        pageImportDone(result.imported, result.message.c_str());
    });

    host.ended(playToEnd(*game, {programStart}).failure.value_or(""));
    return 0;
}
