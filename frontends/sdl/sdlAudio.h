// SPDX-License-Identifier: MIT
#pragma once
// The speaker: square waves queued on an SDL audio device. The device is
// opened for the first note and closed again once its queue has stood
// empty for a while, so a game waiting for a key has no audio thread
// waking it.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace rozed {

class SdlSpeaker {
public:
    using Clock = std::chrono::steady_clock;

    SdlSpeaker() = default;
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // Whether there is a sound device to play on; false when SDL has none.
    bool start();
    bool available() const { return available_; }

    // Queues `seconds` of `hz` (0: a rest) and `silenceAfter` of silence, and
    // returns the moment the caller should come back: the note's end less
    // the lead that keeps the queue from running dry.
    Clock::time_point queue(double hz, double seconds, double silenceAfter);
    // Closes the device when its queue has been empty long enough; returns
    // how long until it should be asked again (or a negative value when the
    // device is closed and needs nothing).
    double tick();
    void close() { closeDevice(); }

private:
    bool openDevice();
    void closeDevice();

    bool available_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 44100;
    double phase_ = 0;
    // Samples owed by the notes so far, as a fraction: notes land on exact
    // sample counts over a whole tune rather than losing a part of a sample each.
    double owed_ = 0;
    Clock::time_point drainsAt_{};  // when the queued samples will have played
    std::vector<std::int16_t> samples_;
};

}  // namespace rozed
