// SPDX-License-Identifier: MIT
#pragma once
// The window's presenter in a window of SDL's off-screen video driver: the
// present measured where there is no display, as without a GPU. For the
// benchmarks; nothing of SDL shows through.
#include <memory>

#include "machine/screen.h"

namespace rozed {

class OffscreenPresent {
public:
    OffscreenPresent(int width, int height);
    ~OffscreenPresent();
    OffscreenPresent(const OffscreenPresent&) = delete;
    OffscreenPresent& operator=(const OffscreenPresent&) = delete;

    bool ready() const;
    void show(const Screen& screen);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace rozed
