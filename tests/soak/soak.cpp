// SPDX-License-Identifier: MIT
// rozed-soak: random keys into the real game, weighted towards the game's
// own keys and with lines typed at its prompts, checking after every key
// that the game keeps its rules. Any break prints the seed and writes the
// key script that reproduces it.
//
//   rozed-soak --data DIR [--keys N] [--seeds S] [--first F] [--script-out FILE]
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "machine/failure.h"
#include "game/game.h"
#include "headlessHost.h"
#include "world/gameState.h"
#include "world/placeTable.h"

namespace rozed {
namespace {

struct Broken {
    std::string what;
};
struct RunOver {};  // this seed has had its keys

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
    SoakHost(std::uint64_t seed, std::size_t keys) : random_(seed), keysLeft_(keys) { keepSoundLog(false); }

    std::optional<KeyValue> nextKey(const Screen& screen) override {
        (void)screen;
        check();
        if (keysLeft_ == 0) throw RunOver{};
        --keysLeft_;
        ++keys_;
        const KeyValue key = pick();
        record(key);
        return key;
    }

    void attach(const GameState* state, std::string* transcript) {
        state_ = state;
        transcript_ = transcript;
    }
    std::size_t keys() const { return keys_; }
    const std::string& script() const { return script_; }
    void newRun() { script_.clear(); depthMark_ = nullptr; }

private:
    void check() {
        const GameState& s = *state_;
        for (std::size_t k = 1; k <= 14; ++k)
            if (s.objectSlots[k] != objectTexts[k - 1] && s.objectSlots[k] != objectBlank(k))
                throw Broken{"object slot " + std::to_string(k) + " holds \"" + s.objectSlots[k] + "\""};
        for (std::size_t k = 1; k <= 8; ++k)
            if (s.weaponSlots[k] != weaponTexts[k - 1] && s.weaponSlots[k] != weaponBlank)
                throw Broken{"weapon slot " + std::to_string(k) + " holds \"" + s.weaponSlots[k] + "\""};
        if (!findPlaceRow(s.location)) throw Broken{"location " + placeText(s.location) + " is no place"};
        const auto side = static_cast<int>(s.entrySide);
        if (side < 0 || side > 2) throw Broken{"entrySide is " + std::to_string(side)};
        // Health and money are whole numbers by their type; they must stay sane.
        if (s.health < -100000 || s.health > 100000 || s.money < -100000 || s.money > 10000000)
            throw Broken{"health " + std::to_string(s.health) + " or money " + std::to_string(s.money) + " ran away"};
        // The control flow must not grow the stack: every key read happens at the same depth.
        char here = 0;
        if (!depthMark_) depthMark_ = &here;
        const auto depth = reinterpret_cast<std::intptr_t>(depthMark_) - reinterpret_cast<std::intptr_t>(&here);
        if (depth > 64 * 1024 || depth < -64 * 1024) throw Broken{"the stack grew by " + std::to_string(depth) + " bytes"};
        if (transcript_->size() > 4096) transcript_->erase(0, transcript_->size() - 512);
    }

    bool atPrompt() const {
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
            static constexpr std::array<const char*, 12> lines = {"1", "3", "0", "40", "-1", "yes", "no", "Salmaria",
                                                                   "Lozor", "12", "x,y", "2.5"};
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
            script_ += code == scanCode::right ? "{right} " : code == scanCode::left ? "{left} " : "{f" + std::to_string(code - scanCode::f1 + 1) + "} ";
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

    int roll(std::size_t n) { return static_cast<int>(random_() % n); }

    std::mt19937_64 random_;
    std::size_t keysLeft_;
    std::size_t keys_ = 0;
    const GameState* state_ = nullptr;
    std::string* transcript_ = nullptr;
    std::string typing_;
    std::string script_;
    const char* depthMark_ = nullptr;
};

}  // namespace
}  // namespace rozed

int main(int argc, char** argv) {
    using namespace rozed;
    std::string data = ".", scriptOut = "soak-failure.keys";
    std::size_t keysPerSeed = 100000, seeds = 10, first = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--data") data = v;
        else if (a == "--keys") keysPerSeed = std::stoull(v);
        else if (a == "--seeds") seeds = std::stoull(v);
        else if (a == "--first") first = std::stoull(v);
        else if (a == "--script-out") scriptOut = v;
        else {
            std::cerr << "usage: rozed-soak --data DIR [--keys N] [--seeds S] [--first F] [--script-out FILE]\n";
            return 2;
        }
    }
    scriptOut = std::filesystem::absolute(scriptOut).string();
    const auto scratch = std::filesystem::temp_directory_path() / ("rozed-soak-" + std::to_string(::getpid()));
    std::filesystem::copy(data, scratch, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(scratch);
    const auto started = std::chrono::steady_clock::now();
    std::size_t total = 0;
    long memoryAtStart = 0, memoryPeak = 0;
    int status = 0;
    for (std::size_t seed = first; seed < first + seeds && status == 0; ++seed) {
        SoakHost host(seed, keysPerSeed);
        // Runs that end (a quit, a death menu's Q) start a new program, until the seed's keys are used.
        for (;;) {
            Machine machine(host);
            machine.fixRandomSeed(seed);
            std::string transcript;
            machine.setTranscript(&transcript);
            auto game = std::make_unique<Game>(machine);
            host.attach(&game->s, &transcript);
            host.newRun();
            try {
                runGame(*game, {programStart});
            } catch (const RunOver&) {
                break;
            } catch (const Broken& b) {
                std::printf("BROKEN seed=%zu after %zu keys: %s\n", seed, host.keys(), b.what.c_str());
                status = 1;
            } catch (const MachineFailure& f) {
                std::printf("BROKEN seed=%zu after %zu keys: a failure escaped: %s\n", seed, host.keys(), f.what());
                status = 1;
            } catch (const StopRequest&) {
            }
            if (status) {
                std::ofstream(scriptOut) << "# rozed-headless --seed " << seed << " --keys this-file\n" << host.script() << "\n";
                std::printf("the key script that reproduces it: %s\n", scriptOut.c_str());
                break;
            }
        }
        total += host.keys();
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
    std::printf("%s keys=%zu seeds=%zu keys-per-second=%.0f memory=%ld..%ld kB\n", status ? "broken" : "clean", total, seeds,
                total / seconds, memoryAtStart, memoryPeak);
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return status;
}
