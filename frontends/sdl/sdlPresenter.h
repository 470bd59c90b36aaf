// SPDX-License-Identifier: MIT
#pragma once
// Shows the game's screen in a window at 4:3: scaled once by whole pixels
// into a texture just large enough for the window, then smoothly to the
// window's size, so the rows of the screen stay even. Remembers what it
// showed, so an unchanged screen costs nothing.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "errors.h"
#include "machine/screen.h"
#include "screenScaler.h"

namespace rozed {

class SdlPresenter {
public:
    SdlPresenter() = default;
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Chooses how to draw: with a renderer on a real GPU (`gpu`, from
    // glHasRealGpu), else straight into the window's surface.
    ErrorMessage open(SDL_Window* window, bool gpu);

    void show(const Screen& screen);
    // Shows the screen unless the window already shows exactly it.
    // Returns whether it presented.
    bool showIfChanged(const Screen& screen);
    bool showing(const Screen& screen) const;
    void close();
    // The window was exposed, resized or changed mode: the next show draws
    // it whole, even where the screen has not changed.
    void markWindowChanged() { windowChanged_ = true; }
    bool needsRepaint() const { return windowChanged_; }
    // A line of the window's own shown over the top of the picture (the
    // controller's command keys), never part of the game's screen. Empty
    // shows none; a change repaints.
    void setBanner(const std::string& line);

private:
    bool fitTexture(int width, int height);
    void showWithRenderer(const Screen& screen);
    void showInSurface(const Screen& screen);
    // The rows that differ from the screen shown, when only rows changed.
    bool changedRows(const Screen& screen, int& first, int& last) const;
    void remember(const Screen& screen);
    void drawBanner(int width);

    // What the window shows: enough of the screen to tell a change.
    struct Shown {
        bool valid = false;
        ScreenMode mode = ScreenMode::graphics;
        int palette = 0, background = 0, border = 0;
        std::array<std::uint8_t, screenWidth * screenHeight> pixels{};
        std::array<TextCell, textModeColumns * textRows> cells{};
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // only on a GPU; else the window's surface
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's surface last drawn into
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    ScreenScaler scaler_;
    std::vector<Rgb> pixels_;
    std::vector<std::uint32_t> row_, staging_;
    Shown shown_;
    bool windowChanged_ = true;
    std::string banner_;
};

// Whether OpenGL here is drawn by a real GPU, asked in a child process so
// that a software GL's libraries and threads never enter the game. A child
// that gives no answer within 2 s is killed and the answer is no, said on
// stderr. Call it before SDL_Init: the child starts SDL afresh.
bool glHasRealGpu();

}  // namespace rozed
