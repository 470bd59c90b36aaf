// SPDX-License-Identifier: MIT
// The operations the key loops and the title run over and over.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

#include "game/game.h"
#include "headlessHost.h"
#include "machine/machine.h"

namespace rozed {
namespace {

// Polls find no key: an endless run of idle polls.
class IdleHost : public HeadlessHost {
public:
    std::optional<KeyValue> nextKey(const Screen&, WaitKind) override { return KeyValue{}; }
};

void fillScene(Machine& m) {
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 320; ++x) m.setPoint(x, y, (x ^ y) & 3);
}

void copyPut26x42(benchmark::State& state) {
    IdleHost host;
    Machine m{host};
    fillScene(m);
    std::array<std::uint8_t, 484> buffer{};
    m.captureRect(148, 41, 173, 82, buffer);
    for (auto _ : state) {
        m.putImage(148, 110, buffer, PutMode::copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copyPut26x42);

void capture26x42(benchmark::State& state) {
    IdleHost host;
    Machine m{host};
    fillScene(m);
    std::array<std::uint8_t, 484> buffer{};
    for (auto _ : state) {
        m.captureRect(148, 41, 173, 82, buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(capture26x42);

void printThatScrolls(benchmark::State& state) {
    IdleHost host;
    Machine m{host};
    m.setTextWindow(21, 25);
    m.moveCursor(25, 1);
    for (auto _ : state) m.printText("Your aggressor batters you for ", true);
}
BENCHMARK(printThatScrolls);

// One poll of a key wait: the put of the background under the player, then
// a key read that finds nothing.
void keyWaitPollWithNoKey(benchmark::State& state) {
    IdleHost host;
    Machine m{host};
    fillScene(m);
    std::array<std::uint8_t, 484> buffer{};
    m.captureRect(148, 41, 173, 82, buffer);
    for (auto _ : state) {
        m.putImage(148, 110, buffer, PutMode::copy);
        // The game suspends at the read and its host resumes it with no key.
        Task<KeyValue> poll = [](Machine& machine) -> Task<KeyValue> { co_return co_await machine.readKey(); }(m);
        runTask(m, host, poll);
        benchmark::DoNotOptimize(poll.result());
    }
}
BENCHMARK(keyWaitPollWithNoKey);

void titleSlide(benchmark::State& state) {
    IdleHost host;
    Machine m{host};
    std::array<std::uint8_t, 4004> title{};
    fillScene(m);
    m.captureRect(0, 0, 319, 49, title);
    for (auto _ : state)
        for (int y = 30; y >= 0; --y) m.putImage(0, y, title, PutMode::copy);
}
BENCHMARK(titleSlide);

// The whole title sequence, from program start to its first key read: the
// pictures loaded, the slide drawn, the credits printed, on a virtual clock.
void titleSequence(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessHost host;  // no keys: the run stops at the title's prompt
        host.keepSoundLog(false);
        Machine m{host};
        m.setFilePlaces({ROZED_DATA_DIR, ROZED_DATA_DIR});
        m.fixRandomSeed(1);
        auto game = std::make_unique<Game>(m);
        if (const PlayEnd end = playToEnd(*game, {programStart}, host); end.failure) {
            state.SkipWithError(end.failure->c_str());
            break;
        }
    }
}
BENCHMARK(titleSequence)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rozed

BENCHMARK_MAIN();
