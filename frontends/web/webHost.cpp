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
EM_JS(void, pageStatus, (const char* health, const char* money), {
    Module.rozedHost.status(UTF8ToString(health), UTF8ToString(money));
});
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

// Where the status panel prints the name and the two figures (row, column):
// those prints are the panel's redraws, not lines for the page's log.
struct PanelField {
    int row, column;
};
constexpr PanelField nameField{13, 17}, healthField{19, 28}, moneyField{19, 34};
constexpr std::size_t nameFieldWidth = 8;

// Whether `line` is what the graphics screen shows at `field`.
bool showsAt(const Screen& screen, PanelField field, std::string_view line) {
    if (screen.mode != ScreenMode::graphics || line.empty()) return false;
    if (field.column + static_cast<int>(line.size()) - 1 > screen.columns()) return false;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (screen.charAt(field.row, field.column + static_cast<int>(i)) != line[i]) return false;
    return true;
}

// A figure as the panel prints it: a sign place, digits, a blank.
bool isFigure(std::string_view line) {
    if (line.size() < 3 || (line[0] != ' ' && line[0] != '-') || line.back() != ' ') return false;
    return std::all_of(line.begin() + 1, line.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::optional<KeyValue> pageKey() {
    const int code = pageTakeKey();
    if (code < 0) return std::nullopt;
    if (code >= keyCharacterLimit) return KeyValue::scan(static_cast<std::uint8_t>(code - keyCharacterLimit));
    return KeyValue::character(static_cast<char>(code));
}
}  // namespace

std::optional<KeyValue> WebHost::takeKey() {
    auto key = pageKey();
    if (key) noteTaken(*key);
    return key;
}

// Kept as the machine's line input keeps what is typed (it prints the
// answer only once Enter ends it).
void WebHost::noteTaken(const KeyValue& key) {
    if (typedEnded_ || key.isScan()) return;
    const char c = key.text()[0];
    if (c == '\r' || c == '\n') typedEnded_ = true;
    else if (c == '\b') {
        if (!typed_.empty()) typed_.pop_back();
    } else if (c >= 32 && c <= 126 && c != '"') {
        typed_ += c;
    }
}

// The log gets lines of the text window and the pages; the panel's own
// prints (the name, the health and money figures) go to the page's status
// line instead, read back from where the screen shows them.
std::string WebHost::withoutPanelLines(std::string text, bool startsLine) {
    if (!screen_) return text;
    std::string kept;
    std::size_t pos = 0;
    bool atLineStart = startsLine;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            kept.append(text, pos);
            break;
        }
        const std::string_view line(text.data() + pos, end - pos);
        if (atLineStart && line.size() == nameFieldWidth && showsAt(*screen_, nameField, line)) {
            pos = end + 1;
            continue;
        }
        const std::size_t nextEnd = text.find('\n', end + 1);
        if (atLineStart && nextEnd != std::string::npos) {
            const std::string_view next(text.data() + end + 1, nextEnd - end - 1);
            if (isFigure(line) && isFigure(next) && showsAt(*screen_, healthField, line) &&
                showsAt(*screen_, moneyField, next)) {
                // Every time: a print of the figures is also a step of the game.
                const std::string health(trimmed(line)), money(trimmed(next));
                pageStatus(health.c_str(), money.c_str());
                pos = nextEnd + 1;
                continue;
            }
        }
        kept.append(text, pos, end + 1 - pos);
        pos = end + 1;
        atLineStart = true;
    }
    return kept;
}

// Every wait of the game passes here, so it is kept to plain loops over
// the pixels (the web build is optimized for size, and inlines little).
void WebHost::show(const Screen& screen) {
    screen_ = &screen;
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
        const bool startsLine = logged_ == 0 || transcript_[logged_ - 1] == '\n';
        std::string text = withoutPanelLines(transcript_.substr(logged_), startsLine);
        // A line the game left open (a prompt) goes on only with the answer
        // typed to it; anything else printed after it is a line of its own.
        if (lineOpen_ && !(typedEnded_ && text.starts_with(typed_ + '\n'))) text.insert(0, 1, '\n');
        if (!text.empty()) {
            lineOpen_ = text.back() != '\n';
            pageLog(text.c_str());
        }
        typed_.clear();
        typedEnded_ = false;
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
