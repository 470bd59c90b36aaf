// SPDX-License-Identifier: MIT
#include "virtualPad.h"

#include <SDL.h>

#include <cstdlib>

#include "sdlHost.h"

namespace rozed {

// Runs a real SdlHost on an off-screen window and feeds it a virtual game controller, so button
// and stick changes made in code travel through SDL to the host like a device's. The constructor
// opens the host before attaching the pad, and whatever goes wrong is kept as text, empty on
// success.
struct VirtualPadWindow::Parts {
    SdlHost host;
    SDL_Joystick* pad = nullptr;
    int device = -1;
    std::string failure;
};

VirtualPadWindow::VirtualPadWindow() : parts_(std::make_unique<Parts>()) {
    // Overwrites a value the user set, and must precede open(), which picks desktop drivers only
    // while this variable is unset.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL gives controller events to a window with the keyboard's focus, and
    // an off-screen window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure the pad stays null and the device -1, so the destructor skips both.
    if (parts_->failure = parts_->host.open({}); !parts_->failure.empty()) return;
    parts_->device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
    if (parts_->device < 0 || !(parts_->pad = SDL_JoystickOpen(parts_->device))) parts_->failure = SDL_GetError();
}

// Runs before parts_ is destroyed, so the pad is released while the host still exists.
VirtualPadWindow::~VirtualPadWindow() {
    if (parts_->pad) SDL_JoystickClose(parts_->pad);
    if (parts_->device >= 0) SDL_JoystickDetachVirtual(parts_->device);
}

const std::string& VirtualPadWindow::failure() const { return parts_->failure; }

BlockingHost& VirtualPadWindow::host() { return parts_->host; }

void VirtualPadWindow::set(Control control, bool down) {
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_A;
    switch (control) {
        case Control::a: button = SDL_CONTROLLER_BUTTON_A; break;
        case Control::b: button = SDL_CONTROLLER_BUTTON_B; break;
        case Control::dpadLeft: button = SDL_CONTROLLER_BUTTON_DPAD_LEFT; break;
        case Control::dpadRight: button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT; break;
        case Control::start: button = SDL_CONTROLLER_BUTTON_START; break;
        case Control::leftShoulder: button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER; break;
        case Control::rightShoulder: button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER; break;
    }
    SDL_JoystickSetVirtualButton(parts_->pad, button, down ? SDL_PRESSED : SDL_RELEASED);
}

// Takes x from -1 to 1: 0.5 gives 16383, the fraction being cut off.
void VirtualPadWindow::stickX(double x) {
    SDL_JoystickSetVirtualAxis(parts_->pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * SDL_JOYSTICK_AXIS_MAX));
}

}  // namespace rozed
