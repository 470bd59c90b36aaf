// SPDX-License-Identifier: MIT
// rozed in the browser: the same game as the desktop's, in a page's canvas.
// The page passes "--seed N" when its address says ?seed=N.
#include <emscripten.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The one game of the page, alive from main() on, and what the page asks
// of it: each call answers what the page awaited and runs the game on.
struct PageGame {
    WebHost host;
    Machine machine{host};
    Game game{machine};
    std::optional<GameRun> run;
};

PageGame& pageGame() {
    static PageGame page;
    return page;
}

// What an import did, for the page: host.js reads it at these offsets.
struct ImportAnswer {
    std::int32_t imported;
    std::int32_t savesTouched;  // on a failure, the saves directory needs restoring
    const char* message;
};
static_assert(offsetof(ImportAnswer, imported) == 0 && offsetof(ImportAnswer, savesTouched) == 4 &&
              offsetof(ImportAnswer, message) == 8);

}  // namespace

// clang-format off
// Opens the saves, then awaits what `first` says and steps the game on from there.
EM_JS(void, pagePlay, (const char* savesDir, const PageWait* first), {
    Module.rozedHost.play(UTF8ToString(savesDir), first);
});
// clang-format on

extern "C" {

// The page has awaited the game's wait (`kept`: whether the saves were
// kept, for a wait to keep them): runs the game to its next.
EMSCRIPTEN_KEEPALIVE const PageWait* rozed_step(int kept) { return &pageGame().host.step(kept != 0); }

// Checks the pairs staged in /import and writes them to the saves, as the
// game saves; the page then keeps them all with one sync, or restores the
// saves. Only between steps: never while the game is in the middle of one.
EMSCRIPTEN_KEEPALIVE const ImportAnswer* rozed_importSaves() {
    static ImportResult result;
    static ImportAnswer answer;
    result = importSaves(std::string(importDir), std::string(dataDir), std::string(savesDir), pageGame().host);
    answer = {result.imported, result.savesTouched, result.message.c_str()};
    return &answer;
}
}

int main(int argc, char** argv) {
    PageGame& page = pageGame();
    page.machine.setFilePlaces({std::string(dataDir), std::string(savesDir)});
    if (const auto seed = seedOption(argc, argv)) page.machine.fixRandomSeed(*seed);
    page.machine.setTranscript(&page.host.transcript());
    page.run.emplace(page.game, Next{programStart});
    // The page resumes the game from here on; the runtime stays alive.
    pagePlay(std::string(savesDir).c_str(), &page.host.begin(page.machine, *page.run));
    return 0;
}
