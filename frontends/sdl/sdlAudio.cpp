// SPDX-License-Identifier: MIT
#include "sdlAudio.h"

#include <algorithm>
#include <cmath>

#include "pacing.h"

namespace rozed {

namespace {
using pacing::audioLeadSeconds, pacing::rampSeconds, pacing::toneVolume;
// A device whose queue has stood empty this long is closed: an open device
// keeps SDL's audio thread waking many times a second for nothing.
constexpr double idleCloseSeconds = 1.0;
// A device opened anew starts with this much silence, so the first note
// does not begin in the device's own start-up.
constexpr double reopenSilenceSeconds = 0.012;
constexpr int bufferSamples = 512;
}  // namespace

SdlSpeaker::~SdlSpeaker() { closeDevice(); }

bool SdlSpeaker::start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Open once now, so a machine without a sound device is known at the
    // first note; the device closes itself after its first idle second.
    available_ = openDevice();
    return available_;
}

bool SdlSpeaker::openDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = bufferSamples;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    sampleRate_ = have.freq;
    drainsAt_ = Clock::now();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::closeDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

SdlSpeaker::Clock::time_point SdlSpeaker::queue(double hz, double seconds, double silenceAfter) {
    const auto now = Clock::now();
    std::size_t lead = 0;
    if (!device_) {
        if (!openDevice()) {
            // The device went away: the note is a silent wait of its length.
            return now +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds + silenceAfter));
        }
        lead = static_cast<std::size_t>(reopenSilenceSeconds * sampleRate_);
    }
    // Whole samples for the note and its silence; the parts of a sample left
    // over carry to the next note, so a tune is exact to within one sample.
    owed_ += seconds * sampleRate_;
    const auto soundSamples = static_cast<std::size_t>(std::max(0.0, std::floor(owed_)));
    owed_ -= static_cast<double>(soundSamples);
    owed_ += silenceAfter * sampleRate_;
    const auto silentSamples = static_cast<std::size_t>(std::max(0.0, std::floor(owed_)));
    owed_ -= static_cast<double>(silentSamples);

    samples_.assign(lead + soundSamples + silentSamples, 0);
    if (hz > 0) {
        const double ramp = rampSeconds * sampleRate_;
        for (std::size_t i = 0; i < soundSamples; ++i) {
            phase_ += hz / sampleRate_;
            phase_ -= std::floor(phase_);
            const double edge = std::min({1.0, (i + 1) / ramp, (soundSamples - i) / ramp});
            samples_[lead + i] = static_cast<std::int16_t>((phase_ < 0.5 ? 1 : -1) * edge * toneVolume * 32767);
        }
    }
    const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    // The queue plays out at the device's rate: the note ends when all that
    // is queued has played. Come back a little before, to queue the next.
    const double untilEnd = static_cast<double>(queued + samples_.size()) / sampleRate_;
    drainsAt_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(untilEnd));
    return drainsAt_ - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(audioLeadSeconds));
}

double SdlSpeaker::tick() {
    if (!device_) return -1;
    if (const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t)) {
        const double left = static_cast<double>(queued) / sampleRate_;
        drainsAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(left));
        return left + idleCloseSeconds;
    }
    const double idle = std::chrono::duration<double>(Clock::now() - drainsAt_).count();
    if (idle >= idleCloseSeconds) {
        closeDevice();
        return -1;
    }
    return std::max(0.001, idleCloseSeconds - idle);
}

}  // namespace rozed
