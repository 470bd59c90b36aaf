// SPDX-License-Identifier: MIT
#include "sdlHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "pacing.h"
#include "pngFile.h"
#include "screenScaler.h"

namespace rozed {

namespace {
using pacing::frameSeconds, pacing::keyQueueDepth, pacing::pollIntervalMs, pacing::pollsBeforeSleeping;
constexpr auto titleNoteTime = std::chrono::seconds(3);
constexpr int maxScreenshotsASecond = 1000;

using Clock = std::chrono::steady_clock;
Clock::time_point after(Clock::time_point start, double seconds) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Keys without a character: code 0 and the keyboard's scan code.
std::optional<std::uint8_t> scanCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return scanCode::up;
        case SDLK_DOWN: return scanCode::down;
        case SDLK_LEFT: return scanCode::left;
        case SDLK_RIGHT: return scanCode::right;
        case SDLK_HOME: return scanCode::home;
        case SDLK_END: return scanCode::end;
        case SDLK_PAGEUP: return scanCode::pageUp;
        case SDLK_PAGEDOWN: return scanCode::pageDown;
        case SDLK_INSERT: return scanCode::insert;
        case SDLK_DELETE: return scanCode::del;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return scanCode::f(1 + (key - SDLK_F1));
    return std::nullopt;
}
}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
    stopSignals_.stop();
    // The device and the renderer go before SDL does.
    gamepads_.close();
    speaker_.close();
    presenter_.close();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

ErrorMessage SdlHost::open(const Options& options) {
    settings_ = keptSettings_ = options.settings;
    settingsFile_ = options.settingsFile;
    screenshotDirectory_ = options.screenshotDirectory;
    rawScreenshots_ = options.rawScreenshots;
    muted_ = options.mute || settings_.muted;
    const bool gpu = glHasRealGpu();  // before SDL starts: it asks in a child of its own
    if (ErrorMessage error = openVideo(); !error.empty()) return error;
    const bool fullscreen = options.fullscreen || settings_.fullscreen;
    // A remembered size larger than the display (another monitor's, or a
    // hand-edited file) would open a window no one can see whole.
    int width = settings_.windowWidth, height = settings_.windowHeight;
    if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::max(smallestWindowWidth, std::min(width, usable.w));
        height = std::max(smallestWindowHeight, std::min(height, usable.h));
    }
    window_ = SDL_CreateWindow("Rozed Evoruzod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return SDL_GetError();
    showTitle();
    setIcon();
    SDL_SetWindowMinimumSize(window_, smallestWindowWidth, smallestWindowHeight);
    if (ErrorMessage error = presenter_.open(window_, gpu); !error.empty()) return error;
    SDL_StartTextInput();
    gamepads_.start();  // welcome, not required
    if (fullscreen) startFullscreen();
    return {};
}

void SdlHost::presentIfChanged(const Screen& screen) { presenter_.showIfChanged(screen); }

void SdlHost::queueKey(KeyValue key) {
    if (keys_.size() < keyQueueDepth && !closeRequested_) keys_.push_back(key);
}

// F12: the picture the window shows, 4:3 at the window's size (or the
// screen itself with --raw-screenshots), beside the saved games; the title
// bar says where it went, for a player who started the game from a menu.
void SdlHost::screenshot(const Screen& screen) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "rozed-%Y%m%d-%H%M%S", std::localtime(&now));
    // Presses within one second each make a file of their own.
    std::string name = std::string(stamp) + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(screenshotDirectory_ / name, ec).type() !=
                        std::filesystem::file_type::not_found &&
                    n <= maxScreenshotsASecond;
         ++n)
        name = std::string(stamp).append("-").append(std::to_string(n)).append(".png");
    const std::string path = (screenshotDirectory_ / name).string();
    ErrorMessage error;
    if (rawScreenshots_) {
        error = writeScreenPng(path, screen);
    } else {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        const PictureArea area = pictureArea(std::max(w, screen.renderWidth()), std::max(h, screenHeight));
        std::vector<Rgb> source, picture(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        std::vector<std::uint32_t> argb(picture.size());
        screen.render(source);
        ScreenScaler().scale(source, screen.renderWidth(), screenHeight, argb.data(), area.w, area.w, area.h);
        for (std::size_t i = 0; i < argb.size(); ++i)
            picture[i] = Rgb{static_cast<std::uint8_t>(argb[i] >> 16), static_cast<std::uint8_t>(argb[i] >> 8),
                             static_cast<std::uint8_t>(argb[i])};
        error = writePng(path, picture, area.w, area.h);
    }
    if (!error.empty()) {
        complain("rozed", error);
        showNote("Screenshot not saved: " + error, "Screenshot not saved");
        return;
    }
    std::fprintf(stderr, "rozed: screenshot saved as %s\n", path.c_str());
    showNote("Screenshot saved: " + path, "Screenshot: " + name);
}

// The title bar says it; in full screen, where no title bar shows, so does
// a band over the picture.
void SdlHost::showNote(const std::string& title, const std::string& band) {
    titleNote_ = title;
    bandNote_ = band;
    titleNoteUntil_ = Clock::now() + titleNoteTime;
    showTitle();
}

std::string SdlHost::bandLine() const {
    if (fullscreen_ && !bandNote_.empty()) return bandNote_;
    return gamepads_.banner(SDL_GetTicks64());
}

void SdlHost::handle(const SDL_Event& e, const Screen& screen) {
    switch (e.type) {
        case SDL_QUIT:
            // Keys pressed before the close (the Enter of a save) are the
            // player's last wishes: they are handed over first.
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            presenter_.markWindowChanged();
            // The size to come back to, and to start with next time.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_)
                SDL_GetWindowSize(window_, &settings_.windowWidth, &settings_.windowHeight);
            break;
        case SDL_TEXTINPUT: {
            // Characters come as text, so the keyboard's layout and Shift apply.
            const char c = e.text.text[0];
            if (e.text.text[1] == '\0' && c >= 32 && c < 127) queueKey(KeyValue::character(c));
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const Uint16 mod = e.key.keysym.mod;
            // The window's own keys never reach the game: F11, F12, and
            // Ctrl+M, whose text SDL does not deliver either.
            if (((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) || key == SDLK_F11) {
                if (!e.key.repeat) toggleFullscreen();
            } else if (key == SDLK_m && (mod & KMOD_CTRL)) {
                if (!e.key.repeat) toggleMute();
            } else if (key == SDLK_F12) {
                screenshot(screen);
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                queueKey(KeyValue::character('\r'));
            } else if (key == SDLK_BACKSPACE) {
                queueKey(KeyValue::character('\b'));
            } else if (key == SDLK_ESCAPE) {
                queueKey(KeyValue::character('\x1b'));
            } else if (key == SDLK_TAB) {
                queueKey(KeyValue::character('\t'));
            } else if (auto scan = scanCodeOf(key)) {
                queueKey(KeyValue::scan(*scan));
            }
            break;
        }
        default: gamepads_.handle(e, [this](KeyValue key) { queueKey(key); }); break;
    }
}

void SdlHost::pumpEvents(const Screen& screen, int waitMs) {
    // A note in the title bar or the band wakes the wait when its time is up.
    if ((!titleNote_.empty() || !bandNote_.empty()) && waitMs != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(titleNoteUntil_ - Clock::now()).count();
        const int noteMs = static_cast<int>(std::max<long long>(1, left));
        if (waitMs < 0 || waitMs > noteMs) waitMs = noteMs;
    }
    // So does the end of a controller's passing banner.
    if (const int bannerMs = gamepads_.msToBannerEnd(SDL_GetTicks64());
        bannerMs >= 0 && waitMs != 0 && (waitMs < 0 || waitMs > bannerMs))
        waitMs = std::max(1, bannerMs);
    SDL_Event e;
    if (waitMs != 0 && (waitMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, waitMs))) handle(e, screen);
    while (SDL_PollEvent(&e)) handle(e, screen);
    if (stopSignals_.requested()) closeRequested_ = true;
    expireTitleNote();
    presenter_.setBanner(bandLine());
    // A held direction repeats only once the game has read every other key.
    if (keys_.empty())
        if (const auto repeat = gamepads_.dueRepeat(SDL_GetTicks64())) queueKey(*repeat);
}

std::optional<KeyValue> SdlHost::nextKey(const Screen& screen, WaitKind) {
    pumpEvents(screen, 0);
    if (keys_.empty()) {
        if (!presenter_.showing(screen)) {
            presentIfChanged(screen);
            unchangedPolls_ = 0;
        }
        // A screen that keeps still for a while is a player who walked away:
        // sleep until an event instead of waking every few milliseconds,
        // waking once more only to close an idle sound device.
        const double speakerDue = speaker_.tick();
        int waitMs = pollIntervalMs;
        if (++unchangedPolls_ > pollsBeforeSleeping)
            waitMs = speakerDue < 0 ? -1 : static_cast<int>(std::ceil(speakerDue * 1000));
        if (const int repeatMs = gamepads_.msToRepeat(SDL_GetTicks64());
            repeatMs >= 0 && (waitMs < 0 || repeatMs < waitMs))
            waitMs = repeatMs;
        pumpEvents(screen, waitMs);
        if (presenter_.needsRepaint()) presentIfChanged(screen);
    }
    if (closing()) return std::nullopt;
    if (keys_.empty()) return KeyValue{};
    unchangedPolls_ = 0;
    const KeyValue key = keys_.front();
    keys_.pop_front();
    return key;
}

// Waits to the moment `end`, showing the window again if it needs it: one
// sleep on the event queue, more only when events come meanwhile.
bool SdlHost::waitUntil(const Screen& screen, Clock::time_point end) {
    for (;;) {
        // Once the window is closed no wait takes its time: the keys
        // pressed before the close are read at once, then the run ends.
        if (closeRequested_) return !closing();
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        if (left <= 0) break;
        if (left < 0.001) {
            std::this_thread::sleep_until(end);
            break;
        }
        pumpEvents(screen, static_cast<int>(left * 1000));
        if (presenter_.needsRepaint()) presentIfChanged(screen);
    }
    return !closing();
}

// Each wait runs from the moment the game asked for it, so a present made
// on its way is part of its length rather than added to it.
bool SdlHost::sound(const Screen& screen, double hz, double seconds, double silenceAfter) {
    const auto start = Clock::now();
    if (closeRequested_) return !closing();
    presentIfChanged(screen);
    if (muted_ || !speakerReady()) return waitUntil(screen, after(start, seconds + silenceAfter));
    return waitUntil(screen, speaker_.queue(hz, seconds, silenceAfter));
}

bool SdlHost::pause(const Screen& screen, double seconds) {
    const auto start = Clock::now();
    presentIfChanged(screen);
    return waitUntil(screen, after(start, seconds));
}

bool SdlHost::frame(const Screen& screen) {
    const auto start = Clock::now();
    presentIfChanged(screen);
    return waitUntil(screen, after(start, frameSeconds));
}

void SdlHost::saveTrouble(std::string_view line) { std::cerr << "rozed: " << line << "\n"; }

double SdlHost::timeOfDay() {
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    return t->tm_hour * 3600.0 + t->tm_min * 60.0 + t->tm_sec +
           std::fmod(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(), 1.0);
}

}  // namespace rozed
