// SPDX-License-Identifier: MIT
#include "session.h"

#include "machine/failure.h"

namespace rozed {

// Plays a game in steps on a host with a virtual clock, keeping the whole run in one object. The
// constructor sets file places, seed and transcript before the optional preparation and the first
// routine; it and press both finish in runToKeyWait, which stops at a key wait or the end. ended_
// marks the end, and failure_ holds the reason when there is one.
Session::Session(const std::filesystem::path& dir, std::uint64_t seed, Next first, void (*prepare)(Game&))
    : dir_(dir), machine_(host_), game_(std::make_unique<Game>(machine_)) {
    machine_.setFilePlaces({dir_, dir_});
    machine_.fixRandomSeed(seed);
    machine_.setTranscript(&transcript_);
    machine_.seedRandomFromClock();
    try {
        if (prepare) prepare(*game_);
    } catch (const MachineFailure& f) {
        failure_ = f.what();
        ended_ = true;
        // run_ is still null here; press returns early on ended_, so it never reaches it.
        return;
    }
    run_ = std::make_unique<GameRun>(*game_, first);
    runToKeyWait();
}

// Tones, pauses, frames and the keeping of saves are answered on the
// virtual clock; a key wait is the player program's.
void Session::runToKeyWait() {
    while (!run_->ended() && !isKeyWait(machine_.wait().kind)) resume::run(*answerWait(machine_, host_));
    if (run_->ended()) {
        ended_ = true;
        if (const PlayEnd end = run_->end(); end.failure) failure_ = *end.failure;
    }
}

void Session::press(KeyValue key) {
    if (ended_) return;
    run_->answerKey(key);
    runToKeyWait();
}

void Session::type(std::string_view text) {
    for (char c : text) press(KeyValue::character(c));
}

std::string Session::row(int r) const {
    std::string line;
    const Screen& screen = machine_.screen();
    for (int c = 1; c <= screen.columns(); ++c) line += screen.charAt(r, c);
    // A blank row gives npos, and npos + 1 wraps to 0, so the result is empty.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

bool Session::screenShows(std::string_view text) const {
    for (int r = 1; r <= textRows; ++r)
        if (row(r).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace rozed
