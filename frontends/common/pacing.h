// SPDX-License-Identifier: MIT
#pragma once
// How the hosts that play in real time pace the game and sound its speaker:
// the desktop window and the web page use the same figures. assetc writes
// them out for the page's script too (figures.js), so the page never
// carries its own copy.
#include <cstddef>

namespace rozed::pacing {

// Keys pressed ahead of the game wait in a queue this deep; more are dropped.
constexpr std::size_t keyQueueDepth = 64;
// A screen that changes is polled every few milliseconds (a scrolling text
// window empties); after this many polls of an unchanged screen the player
// has walked away, and the host sleeps until a key comes.
constexpr int pollsBeforeSleeping = 40;
constexpr int pollIntervalMs = 10;
// A picture shown alone waits one frame.
constexpr double frameSeconds = 1.0 / 60;

// The speaker: a square wave this loud, with soft edges so that no click
// falls between notes, returning this much before its tone has finished.
constexpr double toneVolume = 0.12;
constexpr double rampSeconds = 0.0015;
constexpr double audioLeadSeconds = 0.02;

// A key held on a control that does not repeat by itself (a gamepad's
// direction, the page's on-screen keys) repeats as a desktop keyboard does:
// after this long, then this often.
constexpr int repeatDelayMs = 500;
constexpr int repeatIntervalMs = 33;

// The page passes a key as one number: characters below this, scan codes
// from it on.
constexpr int keyCharacterLimit = 256;

}  // namespace rozed::pacing
