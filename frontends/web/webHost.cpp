// SPDX-License-Identifier: MIT
#include "webHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "pacing.h"

// The page's side of each call lives in host.js, as Module.rozedHost.
// clang-format off
EM_JS(void, pageShow, (const std::uint8_t* rgba, int width, int height, int border), {
    Module.rozedHost.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, border);
});
EM_JS(int, pageTakeKey, (), { return Module.rozedHost.takeKey(); });
EM_JS(double, pageTimeOfDay, (), { return Module.rozedHost.timeOfDay(); });
EM_JS(void, pageLog, (const char* text), { Module.rozedHost.log(UTF8ToString(text)); });
EM_JS(void, pageStatus, (const char* health, const char* money), {
    Module.rozedHost.status(UTF8ToString(health), UTF8ToString(money));
});
EM_JS(void, pageEnded, (const char* failure), { Module.rozedHost.ended(UTF8ToString(failure)); });
// clang-format on

namespace rozed {

// host.js reads a PageWait at these offsets.
static_assert(offsetof(PageWait, kind) == 0 && offsetof(PageWait, milliseconds) == 4 && offsetof(PageWait, hz) == 8 &&
              offsetof(PageWait, seconds) == 16 && offsetof(PageWait, silenceAfter) == 24);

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
    if (!machine_) return text;
    const Screen& screen = machine_->screen();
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
        if (atLineStart && line.size() == nameFieldWidth && showsAt(screen, nameField, line)) {
            pos = end + 1;
            continue;
        }
        const std::size_t nextEnd = text.find('\n', end + 1);
        if (atLineStart && nextEnd != std::string::npos) {
            const std::string_view next(text.data() + end + 1, nextEnd - end - 1);
            if (isFigure(line) && isFigure(next) && showsAt(screen, healthField, line) &&
                showsAt(screen, moneyField, next)) {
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
}

const PageWait& WebHost::begin(Machine& machine, GameRun& run) {
    machine_ = &machine;
    run_ = &run;
    return runOn();
}

const PageWait& WebHost::step(bool kept) {
    if (run_->ended()) return wait_;
    const WaitKind kind = machine_->wait().kind;
    if (isKeyWait(kind)) {
        // The poll's time is up, or a key came: the game reads it, or none.
        afterWait();
        const std::optional<KeyValue> key = takeKey();
        if (key) unchangedPolls_ = 0;
        run_->answerKey(key.value_or(KeyValue{}));
    } else if (kind == WaitKind::keepSaves) {
        run_->answerKept(kept);
    } else {
        run_->answerTime();
    }
    return runOn();
}

// A key wait with a key ready is answered at once; every other wait is the
// page's to await. The screen is shown at each, so the page always has the
// one the game waits on.
const PageWait& WebHost::runOn() {
    for (;;) {
        if (run_->ended()) {
            afterWait();
            pageEnded(run_->end().failure.value_or("").c_str());
            return wait_ = {PageWait::ended};
        }
        const Wait& w = machine_->wait();
        const Screen& screen = machine_->screen();
        switch (w.kind) {
            case WaitKind::sound:
                show(screen);
                afterWait();
                return wait_ = {PageWait::sound, 0, w.hz, w.seconds, w.silenceAfter};
            case WaitKind::pause:
                show(screen);
                afterWait();
                return wait_ = {PageWait::sleep, 0, 0, w.seconds};
            case WaitKind::frame: show(screen); return wait_ = {PageWait::sleep, 0, 0, frameSeconds};
            case WaitKind::keepSaves: return wait_ = {PageWait::keepSaves};
            default: break;
        }
        show(screen);
        afterWait();
        if (const std::optional<KeyValue> key = takeKey()) {
            run_->answerKey(*key);
            continue;
        }
        // A screen that keeps changing is polled; an unchanged one sleeps until a key.
        return wait_ = {PageWait::key, ++unchangedPolls_ > pollsBeforeSleeping ? sleepUntilKey : pollIntervalMs};
    }
}

double WebHost::timeOfDay() { return pageTimeOfDay(); }

}  // namespace rozed
