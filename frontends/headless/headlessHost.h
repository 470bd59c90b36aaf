// SPDX-License-Identifier: MIT
#pragma once
// The host of the headless driver and of the scenario tests: keys from a
// script, a virtual clock that never sleeps, and a log of every sound.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/host.h"

namespace rozed {

class HeadlessHost : public BlockingHost {
public:
    explicit HeadlessHost(std::vector<KeyValue> keys = {}) : keys_(std::move(keys)) {}

    // The script's next key; the game stops when it reads a key and the script is used up.
    std::optional<KeyValue> nextKey(const Screen&, WaitKind) override;
    bool sound(const Screen&, double hz, double seconds, double silenceAfter) override;
    bool pause(const Screen&, double seconds) override {
        clock_ += seconds;
        return true;
    }
    double timeOfDay() override;
    // Why a save or a load failed: kept, and said on stderr as
    // "PROGRAM: line" once a program's name is given.
    void saveTrouble(std::string_view line) override;
    void sayTroubleAs(std::string program) { troubleProgram_ = std::move(program); }
    const std::vector<std::string>& troubles() const { return troubles_; }

    void addKeys(const std::vector<KeyValue>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
    std::size_t keysLeft() const { return keys_.size() - next_; }
    double virtualSeconds() const { return clock_; }
    // One line per note, tone or rest: "tone HZ SECONDS" or "rest SECONDS".
    const std::string& soundLog() const { return soundLog_; }
    void keepSoundLog(bool keep) { keepSoundLog_ = keep; }

private:
    std::vector<KeyValue> keys_;
    std::size_t next_ = 0;
    double clock_ = 0;
    bool keepSoundLog_ = true;
    std::string soundLog_;
    std::vector<std::string> troubles_;
    std::string troubleProgram_;
};

}  // namespace rozed
