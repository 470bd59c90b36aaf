#pragma once
// The desktop host: an SDL window showing the 320 x 200 screen at 4:3, a
// square-wave speaker through SDL audio, and the keyboard translated once
// into the game's key values. When the game polls and finds no key it shows
// the screen and sleeps on the event queue.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "display/host.h"
#include "display/screen.h"

namespace rozed {

class SdlHost : public Host {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    bool open(std::string& error);

    std::optional<KeyValue> nextKey(const Screen& screen) override;
    void sound(const Screen& screen, double hz, double seconds, double silenceAfter) override;
    void pause(const Screen& screen, double seconds) override;
    void frame(const Screen& screen) override;
    double timeOfDay() override;

    void present(const Screen& screen);

private:
    void pumpEvents(const Screen& screen, int waitMs);
    void handle(const SDL_Event& e, const Screen& screen);
    void queueKey(KeyValue key);
    void screenshot(const Screen& screen);
    void waitFor(const Screen& screen, double seconds);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_[2] = {nullptr, nullptr};  // 320 and 640 wide
    SDL_Texture* upscaled_ = nullptr;
    int upscaledWidth_ = 0, upscaledHeight_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    int sampleRate_ = 44100;
    double phase_ = 0;

    std::deque<KeyValue> keys_;
    std::vector<Rgb> pixels_;
    std::vector<std::uint8_t> shown_;  // the pixels last presented, to tell when to sleep
    ScreenMode shownMode_ = ScreenMode::graphics;
    int unchangedPolls_ = 0;
    bool dirtyWindow_ = true;
    std::vector<std::int16_t> samples_;
};

}  // namespace rozed
