// SPDX-License-Identifier: MIT
#pragma once
// The desktop host: an SDL window showing the 320 x 200 screen at 4:3, a
// square-wave speaker through SDL audio, and the keyboard translated once
// into the game's key values. Its event loop answers the game's waits: when
// the game polls and finds no key it shows the screen and sleeps on the
// event queue; a timed wait sleeps there until its time is up. Closing the
// window, or SIGTERM, SIGINT or SIGHUP, stops the game at once, wherever it
// waits, once the keys pressed before have been read (without waiting out
// the pauses and tones between them).
#include <SDL.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>

#include "machine/host.h"
#include "machine/screen.h"
#include "sdlAudio.h"
#include "sdlGamepad.h"
#include "sdlPresenter.h"
#include "settings.h"
#include "stopSignals.h"

namespace rozed {

class SdlHost : public BlockingHost {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // What the window starts with and where its files go.
    struct Options {
        Settings settings;                      // as remembered
        bool fullscreen = false, mute = false;  // asked for on the command line, for this run
        std::filesystem::path settingsFile;     // empty: nothing is remembered
        std::filesystem::path screenshotDirectory;
        bool rawScreenshots = false;  // F12 saves the 320 x 200 screen itself, not the 4:3 picture
    };
    ErrorMessage open(const Options& options);
    // Remembers the window's size, if it changed, for the next start.
    void keepSettings();

    std::optional<KeyValue> nextKey(const Screen& screen, WaitKind kind) override;
    bool sound(const Screen& screen, double hz, double seconds, double silenceAfter) override;
    bool pause(const Screen& screen, double seconds) override;
    bool frame(const Screen& screen) override;
    double timeOfDay() override;
    // Why a save or a load failed, on stderr as "rozed: line".
    void saveTrouble(std::string_view line) override;

    // Presents unless the window already shows this screen.
    void presentIfChanged(const Screen& screen);

private:
    void pumpEvents(const Screen& screen, int waitMs);
    void handle(const SDL_Event& e, const Screen& screen);
    void queueKey(KeyValue key);
    void screenshot(const Screen& screen);
    // False when the window was closed meanwhile with no key left to read.
    bool waitUntil(const Screen& screen, std::chrono::steady_clock::time_point end);
    bool closing() const { return closeRequested_ && keys_.empty(); }
    ErrorMessage openVideo();
    bool initAudioQuietly();
    bool speakerReady();
    void setIcon();
    void showNote(const std::string& title, const std::string& band);
    std::string bandLine() const;
    void showTitle();
    void expireTitleNote();
    bool windowIsManaged();
    void startFullscreen();
    void toggleFullscreen();
    void switchFullscreen();
    void toggleMute();

    StopSignals stopSignals_;
    SDL_Window* window_ = nullptr;
    SdlPresenter presenter_;
    SdlSpeaker speaker_;
    SdlGamepads gamepads_;

    std::deque<KeyValue> keys_;
    int unchangedPolls_ = 0;

    bool muted_ = false;
    bool speakerTried_ = false;  // the sound device is opened for the first note
    // A note in the title bar ("Screenshot saved: ...") until a moment, and
    // its short form for the band shown over the picture in full screen.
    std::string titleNote_, bandNote_;
    std::chrono::steady_clock::time_point titleNoteUntil_{};
    bool fullscreen_ = false;
    bool coveringByHand_ = false;  // full screen without a window manager
    int windowedX_ = 0, windowedY_ = 0;
    // The window was closed: the keys pressed before it still reach the
    // game, then the next wait ends the run.
    bool closeRequested_ = false;
    Settings settings_;
    Settings keptSettings_;
    std::filesystem::path settingsFile_;
    std::filesystem::path screenshotDirectory_;
    bool rawScreenshots_ = false;
};

}  // namespace rozed
