// SPDX-License-Identifier: MIT
// The desktop window's present, on SDL's off-screen video driver: the
// scaling into the window's surface and its update, as without a GPU.
#include <benchmark/benchmark.h>

#include "machine/screen.h"
#include "offscreenPresent.h"

namespace rozed {
namespace {

void fillScene(Screen& screen) {
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            screen.pixels[y * screenWidth + x] = static_cast<std::uint8_t>((x ^ y) & 3);
}

// Every present a whole new screen (the palette changes each time).
void presentWhole(benchmark::State& state) {
    OffscreenPresent window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window.ready()) {
        state.SkipWithError("no off-screen window");
        return;
    }
    Screen screen;
    fillScene(screen);
    for (auto _ : state) {
        screen.palette ^= 1;
        window.show(screen);
    }
}
BENCHMARK(presentWhole)->Args({960, 720})->Args({3200, 2400})->Unit(benchmark::kMicrosecond);

// A walking step: the player's 26 x 42 block moves 3 pixels.
void presentStep(benchmark::State& state) {
    OffscreenPresent window(960, 720);
    if (!window.ready()) {
        state.SkipWithError("no off-screen window");
        return;
    }
    Screen screen;
    fillScene(screen);
    window.show(screen);
    int x = 100;
    for (auto _ : state) {
        x = x >= 250 ? 100 : x + 3;
        for (int y = 41; y < 83; ++y)
            for (int i = 0; i < 26; ++i) screen.pixels[y * screenWidth + x + i] ^= 1;
        window.show(screen);
    }
}
BENCHMARK(presentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rozed
