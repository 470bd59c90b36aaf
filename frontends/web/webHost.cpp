// SPDX-License-Identifier: MIT
#include "webHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "pacing.h"

// The page's side of each call lives in host.js, as Module.rozedHost.
// clang-format off
EM_JS(void, pageShow, (const std::uint8_t* rgba, int width, int height, int border), {
    Module.rozedHost.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, border);
});
EM_JS(int, pageTakeKey, (), { return Module.rozedHost.takeKey(); });
EM_ASYNC_JS(void, pageWaitForKey, (int milliseconds), { await Module.rozedHost.waitForKey(milliseconds); });
EM_ASYNC_JS(void, pageSleep, (double seconds), { await Module.rozedHost.sleep(seconds); });
EM_ASYNC_JS(void, pageSound, (double hz, double seconds, double silenceAfter), {
    await Module.rozedHost.sound(hz, seconds, silenceAfter);
});
EM_JS(double, pageTimeOfDay, (), { return Module.rozedHost.timeOfDay(); });
EM_JS(void, pageLog, (const char* text), { Module.rozedHost.log(UTF8ToString(text)); });
EM_JS(int, pageImportAsked, (), { return Module.rozedHost.importAsked() ? 1 : 0; });
EM_ASYNC_JS(int, pageOpenSaves, (const char* dir), { return await Module.rozedHost.openSaves(UTF8ToString(dir)) ? 1 : 0; });
EM_ASYNC_JS(int, pageSyncSaves, (), { return await Module.rozedHost.syncSaves() ? 1 : 0; });
EM_JS(void, pageEnded, (const char* failure), { Module.rozedHost.ended(UTF8ToString(failure)); });
// clang-format on

namespace rozed {

namespace {
// Paced as on the desktop (pacing.h).
using pacing::frameSeconds, pacing::keyCharacterLimit, pacing::pollIntervalMs, pacing::pollsBeforeSleeping;
constexpr int sleepUntilKey = -1;

std::optional<KeyValue> takeKey() {
    const int code = pageTakeKey();
    if (code < 0) return std::nullopt;
    if (code >= keyCharacterLimit) return KeyValue::scan(static_cast<std::uint8_t>(code - keyCharacterLimit));
    return KeyValue::character(static_cast<char>(code));
}
}  // namespace

// Every wait of the game passes here, so it is kept to plain loops over
// the pixels (the web build is optimized for size, and inlines little).
void WebHost::show(const Screen& screen) {
    screen.render(rgb_);
    const std::size_t pixels = rgb_.size();
    // The border is shown too, so a change of the background alone counts.
    rgba_.resize(pixels * 4 + 3);
    std::uint8_t* out = rgba_.data();
    for (const Rgb* in = rgb_.data(), *end = in + pixels; in != end; ++in, out += 4) {
        out[0] = in->r;
        out[1] = in->g;
        out[2] = in->b;
        out[3] = 255;
    }
    const Rgb border = screen.borderColour();
    out[0] = border.r;
    out[1] = border.g;
    out[2] = border.b;
    if (shown_.size() == rgba_.size() && std::memcmp(shown_.data(), rgba_.data(), rgba_.size()) == 0) return;
    shown_.assign(rgba_.begin(), rgba_.end());
    unchangedPolls_ = 0;
    pageShow(rgba_.data(), screen.renderWidth(), screenHeight, (border.r << 16) | (border.g << 8) | border.b);
}

void WebHost::afterWait() {
    if (transcript_.size() > logged_) {
        pageLog(transcript_.c_str() + logged_);
        // The machine decides where a line breaks by the text's last
        // character, so that one stays.
        transcript_.erase(0, transcript_.size() - 1);
        logged_ = 1;
    }
    if (importer_ && pageImportAsked()) importer_();
}

std::optional<KeyValue> WebHost::nextKey(const Screen& screen) {
    show(screen);
    afterWait();
    if (auto key = takeKey()) return key;
    pageWaitForKey(++unchangedPolls_ > pollsBeforeSleeping ? sleepUntilKey : pollIntervalMs);
    afterWait();
    auto key = takeKey();
    if (key) unchangedPolls_ = 0;
    return key;
}

void WebHost::sound(const Screen& screen, double hz, double seconds, double silenceAfter) {
    show(screen);
    afterWait();
    pageSound(hz, seconds, silenceAfter);
}

void WebHost::pause(const Screen& screen, double seconds) {
    show(screen);
    afterWait();
    pageSleep(seconds);
}

void WebHost::frame(const Screen& screen) {
    show(screen);
    pageSleep(frameSeconds);
}

double WebHost::timeOfDay() { return pageTimeOfDay(); }

bool WebHost::savesWritten() { return keepingHeld_ || pageSyncSaves() != 0; }

bool WebHost::openSaves(const std::string& savesDir) { return pageOpenSaves(savesDir.c_str()) != 0; }

void WebHost::ended(const std::string& failure) {
    afterWait();
    pageEnded(failure.c_str());
}

}  // namespace rozed
