// SPDX-License-Identifier: MIT
// The window's game controller, through SDL's virtual joystick in a window
// of the off-screen video driver: the d-pad and the left stick walk, A is
// Space and B is Enter, Start and the shoulder buttons choose a command key
// that A then presses, a held direction repeats without queueing up, and
// letting go stops it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "machine/screen.h"
#include "sdlGamepad.h"
#include "virtualPad.h"

namespace rozed {
namespace {

using Control = VirtualPadWindow::Control;
using Clock = std::chrono::steady_clock;
const KeyValue left = KeyValue::scan(scanCode::left), right = KeyValue::scan(scanCode::right);

// The keys the game would read over `ms` of polling, as its key wait does
// while the screen changes (a still one sends the host to sleep until an event).
std::vector<KeyValue> keysOver(VirtualPadWindow& window, int ms) {
    Screen screen;
    std::vector<KeyValue> keys;
    int colour = 0;
    for (const auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
        screen.setPixel(0, 0, colour ^= 1);
        if (const auto key = window.host().nextKey(screen, WaitKind::walking); key && !key->empty())
            keys.push_back(*key);
    }
    return keys;
}

void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!window.failure().empty())
            GTEST_SKIP() << "no off-screen window with a virtual controller: " << window.failure();
        keysOver(window, 50);  // the controller is plugged in
    }
    VirtualPadWindow window;
};

TEST_F(Gamepad, ButtonsAreTheGamesKeys) {
    const std::pair<Control, KeyValue> cases[] = {
        {Control::a, KeyValue::character(' ')},
        {Control::b, KeyValue::character('\r')},
        {Control::dpadLeft, left},
        {Control::dpadRight, right},
    };
    for (const auto& [control, key] : cases) {
        window.set(control, true);
        std::vector<KeyValue> keys = keysOver(window, 60);
        window.set(control, false);
        for (const KeyValue& more : keysOver(window, 60)) keys.push_back(more);
        EXPECT_EQ(keys, std::vector<KeyValue>{key}) << "control " << static_cast<int>(control);
    }
}

TEST_F(Gamepad, AHeldDirectionRepeatsOneAtATimeAndStopsWhenLetGo) {
    window.set(Control::dpadRight, true);
    EXPECT_EQ(keysOver(window, 100), std::vector<KeyValue>{right}) << "the press, and no repeat before the delay";
    // A game busy elsewhere for a second finds one repeat waiting, not
    // thirty: what it reads next is the keyboard's pace, 30 a second.
    wait(1000);
    const std::vector<KeyValue> walked = keysOver(window, 500);
    EXPECT_GE(walked.size(), 5u);
    EXPECT_LE(walked.size(), 20u);
    for (const KeyValue& key : walked) EXPECT_EQ(key, right);
    window.set(Control::dpadRight, false);
    const std::vector<KeyValue> after = keysOver(window, 300);
    EXPECT_LE(after.size(), 1u) << "walked on after the d-pad was let go";
}

TEST_F(Gamepad, AWindowAsleepOnAStillScreenWakesForTheController) {
    Screen still;
    // By the press the host has polled a still screen long enough to sleep
    // until an event (with no sound device open, nothing else wakes it); the
    // controller's press is such an event.
    const auto start = Clock::now();
    std::thread player([this] {
        wait(800);
        window.set(Control::a, true);
    });
    std::optional<KeyValue> key;
    while (!key || key->empty()) key = window.host().nextKey(still, WaitKind::walking);
    player.join();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(800));
    EXPECT_EQ(*key, KeyValue::character(' '));
    window.set(Control::a, false);
}

TEST_F(Gamepad, TheLeftStickWalksPastHalfWayAndStopsBackInTheMiddle) {
    window.stickX(-0.8);
    EXPECT_EQ(keysOver(window, 60), std::vector<KeyValue>{left});
    window.stickX(-0.45);  // still pushed: no new press
    EXPECT_TRUE(keysOver(window, 60).empty());
    window.stickX(0);
    wait(600);
    EXPECT_TRUE(keysOver(window, 100).empty()) << "repeats after the stick came back";
    window.stickX(0.4);  // not far enough to walk
    EXPECT_TRUE(keysOver(window, 60).empty());
    window.stickX(0.9);
    EXPECT_EQ(keysOver(window, 60), std::vector<KeyValue>{right});
    window.stickX(0);
}

// A press and release of one control, and the keys the game read meanwhile.
std::vector<KeyValue> tap(VirtualPadWindow& window, Control control) {
    window.set(control, true);
    std::vector<KeyValue> keys = keysOver(window, 60);
    window.set(control, false);
    for (const KeyValue& more : keysOver(window, 60)) keys.push_back(more);
    return keys;
}

TEST_F(Gamepad, StartAndTheShouldersChooseTheCommandKeyThatAPresses) {
    const auto key = [](char c) { return std::vector<KeyValue>{KeyValue::character(c)}; };
    EXPECT_TRUE(tap(window, Control::start).empty()) << "Start is no key of the game's";
    EXPECT_EQ(tap(window, Control::a), key('e')) << "the command keys open on the first, Enter";
    EXPECT_TRUE(tap(window, Control::rightShoulder).empty());
    EXPECT_EQ(tap(window, Control::a), key('c'));
    tap(window, Control::leftShoulder);
    tap(window, Control::leftShoulder);
    EXPECT_EQ(tap(window, Control::a), key('w')) << "the left shoulder goes round to the last";
    EXPECT_EQ(tap(window, Control::b), key('\r')) << "B stays Enter while they are open";
    tap(window, Control::start);
    EXPECT_EQ(tap(window, Control::a), key(' ')) << "closed, A is Space again";
    // A shoulder opens them again where the choice was left.
    tap(window, Control::rightShoulder);
    EXPECT_EQ(tap(window, Control::a), key('w'));
    tap(window, Control::start);
}

// What the window shows over the picture, from the controller's events alone.
TEST(GamepadBanner, SaysTheChosenCommandAndHowToPressIt) {
    SdlGamepads pads;
    const auto ignore = [](KeyValue) {};
    const auto push = [&](int button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(button);
        pads.handle(e, ignore);
        e.type = SDL_CONTROLLERBUTTONUP;
        pads.handle(e, ignore);
    };
    EXPECT_EQ(pads.banner(0), "");
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(pads.banner(0), "< E Enter >  A: press  Start: close");
    push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(pads.banner(0), "< W Weapon >  A: press  Start: close");
    push(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(pads.banner(0), "");
    for (const auto& key : SdlGamepads::commandKeys())
        EXPECT_LE(std::string("< X ").append(key.word).append(" >  A: press  Start: close").size(), 40u)
            << key.word << ": the line must fit the picture's 40 letters";
}

}  // namespace
}  // namespace rozed
