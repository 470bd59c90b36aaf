// SPDX-License-Identifier: MIT
#pragma once
// The desktop host in a window of SDL's off-screen video driver, with a
// virtual game controller plugged in (SDL_JoystickAttachVirtual): what the
// tests of the window's controller support drive. Nothing of SDL shows through.
#include <memory>
#include <string>

#include "machine/host.h"

namespace rozed {

class VirtualPadWindow {
public:
    enum class Control { a, b, dpadLeft, dpadRight, start, leftShoulder, rightShoulder };

    VirtualPadWindow();
    ~VirtualPadWindow();
    VirtualPadWindow(const VirtualPadWindow&) = delete;
    VirtualPadWindow& operator=(const VirtualPadWindow&) = delete;

    // Empty when the window and the controller are there, else why not.
    const std::string& failure() const;
    BlockingHost& host();
    void set(Control control, bool down);
    void stickX(double x);  // the left stick, -1 (left) to 1 (right)

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace rozed
