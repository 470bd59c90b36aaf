// SPDX-License-Identifier: MIT
#include "offscreenPresent.h"

#include <SDL.h>

#include <string>

#include "sdlPresenter.h"

namespace rozed {

// Holds an SDL window and the presenter that draws into it. A failed step in the constructor
// leaves ready false, so a caller has to test ready() before it calls show().
struct OffscreenPresent::Parts {
    SDL_Window* window = nullptr;
    SdlPresenter presenter;
    bool ready = false;
};

OffscreenPresent::OffscreenPresent(int width, int height) : parts_(std::make_unique<Parts>()) {
    // The hint must come before SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    parts_->window = SDL_CreateWindow("rozed", 0, 0, width, height, 0);
    parts_->ready = parts_->window && parts_->presenter.open(parts_->window, false).empty();
}

OffscreenPresent::~OffscreenPresent() {
    // The presenter closes while its window still exists.
    parts_->presenter.close();
    if (parts_->window) SDL_DestroyWindow(parts_->window);
    SDL_Quit();
}

bool OffscreenPresent::ready() const { return parts_->ready; }

void OffscreenPresent::show(const Screen& screen) { parts_->presenter.show(screen); }

}  // namespace rozed
