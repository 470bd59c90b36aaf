#include "sdlHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "pngFile.h"

namespace rozed {

namespace {
constexpr std::size_t keyQueueDepth = 64;
// Polls of an unchanged screen before the host stops waking on a timer and
// sleeps until an event comes: enough for a scrolling text window to empty.
constexpr int pollsBeforeSleeping = 40;
constexpr int pollIntervalMs = 10;
constexpr double toneVolume = 0.12;
constexpr double rampSeconds = 0.0015;      // soft edges: no click between notes
constexpr double audioLeadSeconds = 0.02;   // a tone returns this much before it has finished

// Keys without a character: code 0 and the keyboard's scan code.
std::optional<std::uint8_t> scanCodeOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return scanCode::up;
        case SDLK_DOWN: return scanCode::down;
        case SDLK_LEFT: return scanCode::left;
        case SDLK_RIGHT: return scanCode::right;
        case SDLK_HOME: return 71;
        case SDLK_END: return 79;
        case SDLK_PAGEUP: return 73;
        case SDLK_PAGEDOWN: return 81;
        case SDLK_INSERT: return 82;
        case SDLK_DELETE: return 83;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(scanCode::f1 + (key - SDLK_F1));
    return std::nullopt;
}
}  // namespace

SdlHost::SdlHost() = default;

SdlHost::~SdlHost() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (upscaled_) SDL_DestroyTexture(upscaled_);
    for (SDL_Texture* t : source_)
        if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::open(std::string& error, const Options& options) {
    settings_ = keptSettings_ = options.settings;
    settingsFile_ = options.settingsFile;
    screenshotDirectory_ = options.screenshotDirectory;
    muted_ = options.mute || settings_.muted;
    if (!openVideo(error)) return false;
    const bool fullscreen = options.fullscreen || settings_.fullscreen;
    window_ = SDL_CreateWindow("Rozed Evoruzod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.windowWidth,
                               settings_.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    showTitle();
    SDL_SetWindowMinimumSize(window_, smallestWindowWidth, smallestWindowHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        source_[i] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, i ? 640 : 320, 200);
        if (!source_[i]) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetTextureScaleMode(source_[i], SDL_ScaleModeNearest);
    }
    // Sound is welcome but not required: without it tones are silent waits.
    if (initAudioQuietly()) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio_) {
            sampleRate_ = have.freq;
            SDL_PauseAudioDevice(audio_, 0);
        } else {
            std::fprintf(stderr, "rozed: no sound: %s\n", SDL_GetError());
        }
    } else {
        std::fprintf(stderr, "rozed: no sound: %s\n", SDL_GetError());
    }
    SDL_StartTextInput();
    if (fullscreen) startFullscreen();
    return true;
}

void SdlHost::present(const Screen& screen) {
    screen.render(pixels_);
    const bool text = screen.mode == ScreenMode::text;
    SDL_Texture* source = source_[text ? 1 : 0];
    SDL_UpdateTexture(source, nullptr, pixels_.data(), screen.renderWidth() * 3);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // 4:3, as the screen's 200 rows were shown as 240 on a monitor of the time.
    int dw = w, dh = w * 3 / 4;
    if (dh > h) { dh = h; dw = h * 4 / 3; }
    const SDL_Rect dest{(w - dw) / 2, (h - dh) / 2, dw, dh};
    // Scale up by whole pixels first (sharp), then smoothly to the window
    // (even rows), so no row of the screen looks thicker than its neighbour.
    const int k = std::max(1, (dh + 199) / 200);
    if (!upscaled_ || upscaledWidth_ != 640 * k || upscaledHeight_ != 200 * k) {
        if (upscaled_) SDL_DestroyTexture(upscaled_);
        upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 640 * k, 200 * k);
        upscaledWidth_ = 640 * k;
        upscaledHeight_ = 200 * k;
        if (upscaled_) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
    }
    const Rgb border = screen.borderColour();
    if (upscaled_) {
        SDL_SetRenderTarget(renderer_, upscaled_);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    SDL_SetRenderDrawColor(renderer_, border.r, border.g, border.b, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, upscaled_ ? upscaled_ : source, nullptr, &dest);
    SDL_RenderPresent(renderer_);

    shown_.assign(screen.pixels.begin(), screen.pixels.end());
    if (text) {
        for (const TextCell& c : screen.cells) {
            shown_.push_back(static_cast<std::uint8_t>(c.ch));
            shown_.push_back(c.foreground);
        }
    }
    shownMode_ = screen.mode;
    dirtyWindow_ = false;
}

void SdlHost::queueKey(KeyValue key) {
    if (keys_.size() < keyQueueDepth && !closeRequested_) keys_.push_back(key);
}

void SdlHost::screenshot(const Screen& screen) {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "rozed-%Y%m%d-%H%M%S.png", std::localtime(&now));
    const std::string path = (screenshotDirectory_ / name).string();
    const std::string error = writeScreenPng(path, screen);
    if (error.empty()) std::fprintf(stderr, "rozed: screenshot saved as %s\n", path.c_str());
    else std::fprintf(stderr, "rozed: %s\n", error.c_str());
}

void SdlHost::handle(const SDL_Event& e, const Screen& screen) {
    switch (e.type) {
        case SDL_QUIT:
            // Keys pressed before the close (the Enter of a save) are the
            // player's last wishes: they are handed over first.
            closeRequested_ = true;
            if (keys_.empty()) throw StopRequest{true};
            break;
        case SDL_WINDOWEVENT:
            dirtyWindow_ = true;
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
        default: break;
    }
}

void SdlHost::pumpEvents(const Screen& screen, int waitMs) {
    SDL_Event e;
    if (waitMs != 0 && (waitMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, waitMs))) handle(e, screen);
    while (SDL_PollEvent(&e)) handle(e, screen);
}

std::optional<KeyValue> SdlHost::nextKey(const Screen& screen) {
    pumpEvents(screen, 0);
    if (keys_.empty()) {
        const bool same = !dirtyWindow_ && screen.mode == shownMode_ && shown_.size() >= screen.pixels.size() &&
                          std::equal(screen.pixels.begin(), screen.pixels.end(), shown_.begin()) &&
                          (screen.mode == ScreenMode::graphics || shown_.size() == screen.pixels.size() + 2 * screen.cells.size());
        if (!same) {
            present(screen);
            unchangedPolls_ = 0;
        }
        // A screen that keeps still for a while is a player who walked away:
        // sleep until an event instead of waking every few milliseconds.
        pumpEvents(screen, ++unchangedPolls_ > pollsBeforeSleeping ? -1 : pollIntervalMs);
        if (dirtyWindow_) present(screen);
    }
    if (keys_.empty() && closeRequested_) throw StopRequest{true};
    if (keys_.empty()) return std::nullopt;
    unchangedPolls_ = 0;
    const KeyValue key = keys_.front();
    keys_.pop_front();
    return key;
}

void SdlHost::waitFor(const Screen& screen, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pumpEvents(screen, std::max(1, static_cast<int>(left * 1000)));
        if (dirtyWindow_) present(screen);
    }
}

void SdlHost::sound(const Screen& screen, double hz, double seconds, double silenceAfter) {
    present(screen);
    if (!audio_ || muted_) {
        waitFor(screen, seconds + silenceAfter);
        return;
    }
    const auto soundSamples = static_cast<std::size_t>(seconds * sampleRate_);
    const auto silentSamples = static_cast<std::size_t>(silenceAfter * sampleRate_);
    samples_.assign(soundSamples + silentSamples, 0);
    if (hz > 0) {
        const double ramp = rampSeconds * sampleRate_;
        for (std::size_t i = 0; i < soundSamples; ++i) {
            phase_ += hz / sampleRate_;
            phase_ -= std::floor(phase_);
            const double edge = std::min({1.0, (i + 1) / ramp, (soundSamples - i) / ramp});
            samples_[i] = static_cast<std::int16_t>((phase_ < 0.5 ? 1 : -1) * edge * toneVolume * 32767);
        }
    }
    SDL_QueueAudio(audio_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    const auto lead = static_cast<Uint32>(audioLeadSeconds * sampleRate_ * sizeof(std::int16_t));
    while (SDL_GetQueuedAudioSize(audio_) > lead) {
        pumpEvents(screen, 1);
        if (dirtyWindow_) present(screen);
    }
}

void SdlHost::pause(const Screen& screen, double seconds) {
    present(screen);
    waitFor(screen, seconds);
}

void SdlHost::frame(const Screen& screen) {
    present(screen);
    waitFor(screen, 1.0 / 60);
}

double SdlHost::timeOfDay() {
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    return t->tm_hour * 3600.0 + t->tm_min * 60.0 + t->tm_sec +
           std::fmod(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(), 1.0);
}

}  // namespace rozed
