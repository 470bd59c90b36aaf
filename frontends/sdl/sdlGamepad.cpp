// SPDX-License-Identifier: MIT
#include "sdlGamepad.h"

#include <algorithm>
#include <utility>

#include "pacing.h"

namespace rozed {

namespace {
// The stick counts as pushed past half way, and as let go under a third
// (so a stick held near the line does not chatter).
constexpr int stickPushed = 16384, stickReleased = 10923;
constexpr std::uint64_t newsMs = 4000;  // how long a controller's coming or going is shown

// The parity of the Source values carries the direction: dpadLeft (0) and stickLeft (2) give Left,
// dpadRight (1) and stickRight (3) give Right. A new source must keep to this order.
KeyValue keyOf(int source) { return KeyValue::scan(source % 2 == 0 ? scanCode::left : scanCode::right); }
}  // namespace

SdlGamepads::~SdlGamepads() { close(); }

const std::vector<CommandKey>& SdlGamepads::commandKeys() {
    // Built on the first call and kept for the run, so the references handed out stay valid. Of
    // entries sharing a key, the first is kept.
    static const std::vector<CommandKey> keys = [] {
        std::vector<CommandKey> once;
        for (const CommandKey& c : rozed::commandKeys)
            if (std::none_of(once.begin(), once.end(), [&](const CommandKey& o) { return o.key == c.key; }))
                once.push_back(c);
        return once;
    }();
    return keys;
}

void SdlGamepads::announce(std::string what) {
    news_ = std::move(what);
    newsUntilMs_ = SDL_GetTicks64() + newsMs;
}

void SdlGamepads::button(int which, const std::function<void(KeyValue)>& press) {
    // Unsigned, so a step back adds count - 1 rather than subtracting: with 10 keys, 3 goes to (3
    // + 9) % 10 = 2, and 0 wraps to 9.
    const std::size_t count = commandKeys().size();
    switch (which) {
        // The keys stay open after A, so the same command can be pressed again.
        case SDL_CONTROLLER_BUTTON_A: press(KeyValue::character(choosing_ ? commandKeys()[chosen_].key : ' ')); break;
        case SDL_CONTROLLER_BUTTON_B: press(KeyValue::character('\r')); break;
        case SDL_CONTROLLER_BUTTON_START: choosing_ = !choosing_; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            // The first shoulder press opens the keys on the one last chosen.
            if (choosing_) chosen_ = (chosen_ + (which == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ? 1 : count - 1)) % count;
            choosing_ = true;
            break;
        default: break;
    }
}

bool SdlGamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    // The controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED too.
    return true;
}

// Can be called twice: pads_ is emptied and started_ cleared, so the destructor finds nothing left
// to do after an earlier close. Controllers are closed before the subsystem that owns them.
void SdlGamepads::close() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::set(Source source, bool on, const std::function<void(KeyValue)>& press) {
    // A moving stick sends a stream of events; only a change of state goes further, so one push
    // makes one press.
    if (on_[source] == on) return;
    on_[source] = on;
    if (on) {
        held_ = source;
        nextRepeatMs_ = SDL_GetTicks64() + pacing::repeatDelayMs;
        press(keyOf(source));
        return;
    }
    // Letting go of an older direction leaves the newer one repeating.
    if (held_ != source) return;
    // Another source may still be held (the stick and the d-pad both).
    held_.reset();
    // The last source still on takes over without a new press and keeps the repeat time already
    // set. With the d-pad held left and the stick then pushed right, releasing the stick makes the
    // repeats go left.
    for (int other = 0; other < sourceCount; ++other)
        if (on_[other]) held_ = static_cast<Source>(other);
}

bool SdlGamepads::handle(const SDL_Event& e, const std::function<void(KeyValue)>& press) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(pad);
                announce("Controller connected. Start: commands");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is an instance id, whereas in the added event it is a device index. A
            // controller that was never opened is not found in pads_.
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (const auto it = std::find(pads_.begin(), pads_.end(), gone); it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                announce("Controller disconnected");
            }
            // A controller pulled out mid-walk lets go of everything.
            for (int s = 0; s < sourceCount; ++s) on_[s] = false;
            // The state is shared by all controllers, so a direction held on another one stops too
            // until it is pressed again.
            held_.reset();
            choosing_ = false;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: set(dpadLeft, down, press); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: set(dpadRight, down, press); break;
                default:
                    if (down) button(e.cbutton.button, press);
                    break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Negative is left. At 12000 a stick already counted as right stays so (above
                // 10923), but one at rest does not start (not above 16384).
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
    // Counted from now, not from the time it was due, so a late call yields one repeat and no
    // burst to catch up.
    nextRepeatMs_ = nowMs + pacing::repeatIntervalMs;
    return keyOf(*held_);
}

int SdlGamepads::msToRepeat(std::uint64_t nowMs) const {
    if (!held_) return -1;
    // The comparison comes first because the unsigned difference would wrap once the repeat is
    // overdue.
    return nowMs >= nextRepeatMs_ ? 0 : static_cast<int>(nextRepeatMs_ - nowMs);
}

std::string SdlGamepads::banner(std::uint64_t nowMs) const {
    if (choosing_) {
        const CommandKey& key = commandKeys()[chosen_];
        std::string line = "< ";
        // Lower-case letters are shown as capitals: 't' (116) less 32 is 'T' (84). Keys below 'a'
        // are shown unchanged.
        line += static_cast<char>(key.key - (key.key >= 'a' ? 'a' - 'A' : 0));
        line.append(" ").append(key.word).append(" >  A: press  Start: close");
        return line;
    }
    return nowMs < newsUntilMs_ ? news_ : std::string();
}

int SdlGamepads::msToBannerEnd(std::uint64_t nowMs) const {
    // While the keys are open the banner has no end time, so it must not shorten the host's wait.
    return !choosing_ && nowMs < newsUntilMs_ ? static_cast<int>(newsUntilMs_ - nowMs) : -1;
}

}  // namespace rozed
