#pragma once
// The desktop host: an SDL window showing the 320 x 200 screen at 4:3, a
// square-wave speaker through SDL audio, and the keyboard translated once
// into the game's key values. When the game polls and finds no key it shows
// the screen and sleeps on the event queue.
#include <SDL.h>

#include <chrono>
#include <deque>
#include <string>

#include "display/host.h"
#include "display/screen.h"
#include "sdlAudio.h"
#include "sdlPresenter.h"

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
    // Presents unless the window already shows this screen.
    void presentIfChanged(const Screen& screen);

private:
    void pumpEvents(const Screen& screen, int waitMs);
    void handle(const SDL_Event& e, const Screen& screen);
    void queueKey(KeyValue key);
    void screenshot(const Screen& screen);
    void waitUntil(const Screen& screen, std::chrono::steady_clock::time_point end);

    SDL_Window* window_ = nullptr;
    SdlPresenter presenter_;
    SdlSpeaker speaker_;

    std::deque<KeyValue> keys_;
    int unchangedPolls_ = 0;
    bool dirtyWindow_ = true;
};

}  // namespace rozed
