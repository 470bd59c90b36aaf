// SPDX-License-Identifier: MIT
#include "sdlGamepad.h"

#include <algorithm>

#include "pacing.h"

namespace rozed {

namespace {
// A held direction repeats as a desktop keyboard does (pacing.h).
constexpr std::uint64_t repeatDelayMs = pacing::repeatDelayMs;
constexpr std::uint64_t repeatIntervalMs = pacing::repeatIntervalMs;
// The stick counts as pushed past half way, and as let go under a third
// (so a stick held near the line does not chatter).
constexpr int stickPushed = 16384, stickReleased = 10923;

KeyValue keyOf(int source) { return KeyValue::scan(source % 2 == 0 ? scanCode::left : scanCode::right); }
}  // namespace

SdlGamepads::~SdlGamepads() { close(); }

bool SdlGamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    // The controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED too.
    return true;
}

void SdlGamepads::close() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::set(Source source, bool on, const std::function<void(KeyValue)>& press) {
    if (on_[source] == on) return;
    on_[source] = on;
    if (on) {
        held_ = source;
        nextRepeatMs_ = SDL_GetTicks64() + repeatDelayMs;
        press(keyOf(source));
        return;
    }
    if (held_ != source) return;
    // Another source may still be held (the stick and the d-pad both).
    held_.reset();
    for (int other = 0; other < sourceCount; ++other)
        if (on_[other]) held_ = static_cast<Source>(other);
}

bool SdlGamepads::handle(const SDL_Event& e, const std::function<void(KeyValue)>& press) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (const auto it = std::find(pads_.begin(), pads_.end(), gone); it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
            }
            // A controller pulled out mid-walk lets go of everything.
            for (int s = 0; s < sourceCount; ++s) on_[s] = false;
            held_.reset();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: set(dpadLeft, down, press); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: set(dpadRight, down, press); break;
                case SDL_CONTROLLER_BUTTON_A:
                    if (down) press(KeyValue::character(' '));
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    if (down) press(KeyValue::character('\r'));
                    break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                const int x = e.caxis.value;
                set(stickLeft, on_[stickLeft] ? x < -stickReleased : x < -stickPushed, press);
                set(stickRight, on_[stickRight] ? x > stickReleased : x > stickPushed, press);
            }
            return true;
        default: return false;
    }
}

std::optional<KeyValue> SdlGamepads::dueRepeat(std::uint64_t nowMs) {
    if (!held_ || nowMs < nextRepeatMs_) return std::nullopt;
    nextRepeatMs_ = nowMs + repeatIntervalMs;
    return keyOf(*held_);
}

int SdlGamepads::msToRepeat(std::uint64_t nowMs) const {
    if (!held_) return -1;
    return nowMs >= nextRepeatMs_ ? 0 : static_cast<int>(nextRepeatMs_ - nowMs);
}

}  // namespace rozed
