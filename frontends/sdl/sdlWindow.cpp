// SPDX-License-Identifier: MIT
// The desktop host's dealings with the desktop: which display and sound
// system it uses, and the window's own keys (full screen, mute) with the
// settings they leave behind.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdlHost.h"

namespace rozed {

// Generated from the icon's drawing (assetc icon).
extern const int windowIconSide;
extern const std::uint8_t windowIconRgb[];

namespace {

constexpr int framingWaitMs = 300;

const char* variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
bool haveVariable(const char* name) { return *variable(name) != '\0'; }

// ALSA prints its own complaints on stderr when there is no sound card,
// before SDL can say so in one line. Its error handler is set through the
// library SDL itself loads, so no part of ALSA is needed to build the game.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void keepQuiet(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept loaded, so the handler stays
    if (!library) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(&keepQuiet);
}

}  // namespace

ErrorMessage SdlHost::openVideo() {
    // The window's class (X11) and app id (Wayland) are the menu entry's
    // name, so a task bar matches the window to its entry and its icon. A
    // value the user set stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", ROZED_APP_ID, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", ROZED_APP_ID, 0);
    SDL_SetHint("SDL_APP_ID", ROZED_APP_ID);
    // SDL falls back on drivers that show nothing (offscreen, dummy): the
    // game would run on unseen. Those count only when the user names them.
    if (!haveVariable("SDL_VIDEODRIVER")) {
        const bool desktopNamed = haveVariable("DISPLAY") || haveVariable("WAYLAND_DISPLAY");
        std::string drivers;
        if (haveVariable("DISPLAY")) drivers += "x11,";
        // Wayland is looked for only where it can be: asking without a
        // runtime directory prints the library's complaint.
        if (haveVariable("WAYLAND_DISPLAY") || haveVariable("XDG_RUNTIME_DIR")) drivers += "wayland,";
        // The console's own display, only where no desktop is named.
        if (!desktopNamed) drivers += "KMSDRM,";
        drivers.pop_back();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    stopSignals_.start();
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return {};
    if (haveVariable("SDL_VIDEODRIVER")) return SDL_GetError();
    if (!haveVariable("DISPLAY") && !haveVariable("WAYLAND_DISPLAY"))
        return "no display found (DISPLAY and WAYLAND_DISPLAY are not set, and there is no console display); "
               "start the game from a desktop";
    return "the display could not be opened (DISPLAY=" + std::string(variable("DISPLAY")) +
           ", WAYLAND_DISPLAY=" + variable("WAYLAND_DISPLAY") + ")";
}

bool SdlHost::initAudioQuietly() {
    // The sound servers first, then the kernel's ALSA devices, hushed; the
    // rest of SDL's list (sndio, OSS) only adds noise on a machine without sound.
    if (!haveVariable("SDL_AUDIODRIVER")) {
        silenceAlsa();
        SDL_SetHint(SDL_HINT_AUDIODRIVER,
                    haveVariable("XDG_RUNTIME_DIR") ? "pulseaudio,pipewire,alsa" : "pulseaudio,alsa");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    SDL_SetError("no sound system could be opened");
    return false;
}

// Sound is welcome but not required: without it tones are silent waits. The
// device is tried at the first note that is heard, so a muted game never
// asks, and a game that fails before its first note says only that.
bool SdlHost::speakerReady() {
    if (!speakerTried_) {
        speakerTried_ = true;
        if (!initAudioQuietly() || !speaker_.start()) complain("rozed", std::string("no sound: ") + SDL_GetError());
    }
    return speaker_.available();
}

// The icon the menu shows, drawn at build time from packaging/icons.
void SdlHost::setIcon() {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(windowIconRgb), windowIconSide, windowIconSide, 24,
                                           windowIconSide * 3, SDL_PIXELFORMAT_RGB24);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlHost::showTitle() {
    const char* title = muted_ ? "Rozed Evoruzod (muted: Ctrl+M)" : "Rozed Evoruzod";
    SDL_SetWindowTitle(window_, titleNote_.empty() ? title : titleNote_.c_str());
}

void SdlHost::expireTitleNote() {
    if ((titleNote_.empty() && bandNote_.empty()) || std::chrono::steady_clock::now() < titleNoteUntil_) return;
    titleNote_.clear();
    bandNote_.clear();
    showTitle();
}

// Without a window manager nobody carries out SDL's request for full
// screen: the window keeps its size while SDL draws for the whole display,
// and the picture is clipped. A window that no manager has framed is made
// to cover the display by hand instead.
bool SdlHost::windowIsManaged() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return true;
    return top != 0 || left != 0 || bottom != 0 || right != 0;
}

void SdlHost::startFullscreen() {
    // A window manager frames a new window a moment after it is shown; wait
    // for that (events stay queued) to know who makes it cover the display.
    for (int waited = 0; waited < framingWaitMs && !windowIsManaged(); waited += 10) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    switchFullscreen();
}

void SdlHost::toggleFullscreen() {
    switchFullscreen();
    settings_.fullscreen = fullscreen_;
    keepSettings();
}

void SdlHost::switchFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_ && !windowIsManaged()) {
        coveringByHand_ = true;
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_Rect display{0, 0, settings_.windowWidth, settings_.windowHeight};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else if (!fullscreen_ && coveringByHand_) {
        coveringByHand_ = false;
        SDL_SetWindowSize(window_, settings_.windowWidth, settings_.windowHeight);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    } else {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    presenter_.markWindowChanged();
}

void SdlHost::toggleMute() {
    muted_ = !muted_;
    if (fullscreen_) {
        // The title bar that says it is hidden.
        showNote({}, muted_ ? "Sound off (Ctrl+M turns it on)" : "Sound on (Ctrl+M turns it off)");
    } else {
        showTitle();
    }
    settings_.muted = muted_;
    keepSettings();
}

void SdlHost::keepSettings() {
    if (settingsFile_.empty() || settings_ == keptSettings_) return;
    saveSettings(settingsFile_, keptSettings_, settings_);
    keptSettings_ = settings_;
}

}  // namespace rozed
