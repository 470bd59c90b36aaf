// SPDX-License-Identifier: MIT
#include "machine/machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "machine/failure.h"
#include "machine/font.h"
#include "machine/host.h"
#include "machine/storage/files.h"

namespace rozed {

namespace {
constexpr std::size_t maxPictureFileBytes = 1 << 16;
constexpr int maxTypedLength = 255;
constexpr double lowestTone = 37.0;
constexpr double highestTone = 32767.0;

// Changes A to Z only, whatever the locale.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

// ---- modes and colours ----

void Machine::setGraphicsMode() {
    // Asking for the mode already set does nothing; the screen is not even cleared.
    if (screen_.mode == ScreenMode::graphics) return;
    screen_.mode = ScreenMode::graphics;
    // The mode must be set first, as clearRows chooses its arrays by it, and the window next, as
    // clearScreen puts the cursor on the window's top row.
    setTextWindow();
    clearScreen();
}

void Machine::setTextMode() {
    // As with graphics, only a real change of mode resets the window and clears, here in the
    // current text colours.
    if (screen_.mode == ScreenMode::text) return;
    screen_.mode = ScreenMode::text;
    setTextWindow();
    clearScreen();
}

void Machine::setPalette(int background, int palette) {
    // Both values are checked before either is stored, so a failure leaves the palette as it was.
    if (background < 0 || background > 15 || palette < 0 || palette > 1) fail("", "a palette out of range");
    screen_.background = background;
    screen_.palette = palette;
}

void Machine::setBackground(int colour) {
    if (colour < 0 || colour > 15) fail("", "a background colour out of range");
    screen_.background = colour;
}

// Cells already on the screen keep the colours they were written with; the new ones apply to what
// is printed or cleared from now on.
void Machine::setTextColours(int foreground, int background, int border) {
    if (foreground < 0 || foreground > 15 || background < 0 || background > 15 || border < 0 || border > 15)
        fail("", "a text colour out of range");
    screen_.textForeground = foreground;
    screen_.textBackground = background;
    screen_.border = border;
}

// ---- text window and printing ----

void Machine::transcriptBreak() {
    // Ends a line only when one is begun, so several cursor moves in a row leave no blank lines in
    // the transcript.
    if (transcript_ && !transcript_->empty() && transcript_->back() != '\n') *transcript_ += '\n';
}

// While echoing_ is set nothing is recorded here; inputLine adds the finished line itself.
void Machine::transcriptText(std::string_view text) {
    if (transcript_ && !echoing_) *transcript_ += text;
}

// Rows count from 1 and both ends belong to the window. The cursor goes to its first row, but
// nothing is cleared.
void Machine::setTextWindow(int topRow, int bottomRow) {
    if (topRow < 1 || bottomRow > textRows || topRow > bottomRow) fail("", "a text window out of range");
    top_ = topRow;
    bottom_ = bottomRow;
    row_ = top_;
    column_ = 1;
    transcriptBreak();
}

void Machine::setTextWindow() { setTextWindow(1, textRows); }

void Machine::clearRows(int fromRow, int toRow) {
    if (screen_.mode == ScreenMode::graphics) {
        std::fill(screen_.pixels.begin() + (fromRow - 1) * 8 * screenWidth,
                  screen_.pixels.begin() + toRow * 8 * screenWidth, 0);
        // The characters are kept beside the pixels in graphics mode, so both must be cleared
        // together.
        std::fill(screen_.graphicsChars.begin() + (fromRow - 1) * graphicsColumns,
                  screen_.graphicsChars.begin() + toRow * graphicsColumns, ' ');
    } else {
        const TextCell blank{' ', static_cast<std::uint8_t>(screen_.textForeground),
                             static_cast<std::uint8_t>(screen_.textBackground)};
        std::fill(screen_.cells.begin() + (fromRow - 1) * textModeColumns,
                  screen_.cells.begin() + toRow * textModeColumns, blank);
    }
}

// Clears the rows outside the text window too, yet the cursor goes to the window's top row, not
// the screen's.
void Machine::clearScreen() {
    clearRows(1, textRows);
    row_ = top_;
    column_ = 1;
    transcriptBreak();
}

void Machine::clearTextWindow() {
    clearRows(top_, bottom_);
    row_ = top_;
    column_ = 1;
    transcriptBreak();
}

// The limits are the screen's, so the cursor may be placed outside the text window.
void Machine::moveCursor(int row, int column) {
    if (row < 1 || row > textRows || column < 1 || column > screen_.columns())
        fail("", "a cursor position out of range");
    row_ = row;
    column_ = column;
    transcriptBreak();
}

// Moves the window's second and later rows up by one, then blanks the last. Rows count from 1, so
// top_ as an offset is already the second row. Copying towards the start lets std::copy work on
// overlapping ranges. A window of one row copies nothing and is just cleared.
void Machine::scrollWindow() {
    if (screen_.mode == ScreenMode::graphics) {
        auto& px = screen_.pixels;
        std::copy(px.begin() + top_ * 8 * screenWidth, px.begin() + bottom_ * 8 * screenWidth,
                  px.begin() + (top_ - 1) * 8 * screenWidth);
        auto& ch = screen_.graphicsChars;
        std::copy(ch.begin() + top_ * graphicsColumns, ch.begin() + bottom_ * graphicsColumns,
                  ch.begin() + (top_ - 1) * graphicsColumns);
    } else {
        auto& cells = screen_.cells;
        std::copy(cells.begin() + top_ * textModeColumns, cells.begin() + bottom_ * textModeColumns,
                  cells.begin() + (top_ - 1) * textModeColumns);
    }
    clearRows(bottom_, bottom_);
}

// Scrolls only from the window's bottom row. A cursor below the window moves down to the screen's
// last row and stays there.
void Machine::nextRow() {
    column_ = 1;
    if (row_ == bottom_) scrollWindow();
    else if (row_ < textRows) ++row_;
}

// Wraps as soon as the last column is filled, so the next character has a valid column waiting.
void Machine::putChar(char c) {
    writeCell(c);
    if (++column_ > screen_.columns()) nextRow();
}

// Writes at the cursor without moving it, which inputLine needs to blank a cell.
void Machine::writeCell(char c) {
    if (screen_.mode == ScreenMode::graphics) {
        const auto& rows = glyph(static_cast<unsigned char>(c));
        const int x0 = (column_ - 1) * 8, y0 = (row_ - 1) * 8;
        for (int y = 0; y < 8; ++y) {
            std::uint8_t* line = screen_.pixels.data() + (y0 + y) * screenWidth + x0;
            // Bit 7 is the leftmost pixel. Clear bits are drawn as colour 0, so a character covers
            // whatever was under it.
            for (int x = 0; x < 8; ++x) line[x] = (rows[y] & (0x80 >> x)) ? 3 : 0;
        }
        screen_.graphicsChars[(row_ - 1) * graphicsColumns + (column_ - 1)] = c;
    } else {
        screen_.cells[(row_ - 1) * textModeColumns + (column_ - 1)] = TextCell{
            c, static_cast<std::uint8_t>(screen_.textForeground), static_cast<std::uint8_t>(screen_.textBackground)};
    }
}

// On a row of 40 columns with the cursor at 35, six cells are left: an item of six characters
// stays, one of seven moves to the next row.
void Machine::printItem(std::string_view item) {
    const int width = screen_.columns();
    const int length = static_cast<int>(item.size());
    // Measure first: an item that fits a whole row but not the rest of this
    // one starts on the next row; a longer one is broken where the row ends.
    if (column_ != 1 && length > width - column_ + 1 && length <= width) nextRow();
    // The item is recorded whole, without the breaks that the row's width causes.
    transcriptText(item);
    for (char c : item) putChar(c);
}

// nextRow does not touch the transcript, so the line end is recorded here.
void Machine::printText(std::string_view text, bool endLine) {
    printItem(text);
    if (endLine) {
        nextRow();
        if (transcript_ && !echoing_) *transcript_ += '\n';
    }
}

void Machine::printNumber(double value, bool endLine) {
    // A sign position (blank or minus), the digits, one blank.
    std::string item = value < 0 ? "-" : " ";
    // The sign is already in place, so only the absolute value is added: 5 prints as " 5 " and -3
    // as "-3 ".
    item += plainNumber(std::fabs(value));
    item += ' ';
    printText(item, endLine);
}

// Cuts or pads to eight characters, so a shorter text also covers what a longer one left there.
void Machine::printField8(std::string_view text) {
    std::string field(text.substr(0, 8));
    field.resize(8, ' ');
    printText(field, true);
}

Machine::KeyRead Machine::readKey(WaitKind kind, std::span<const Choice> choices) {
    // The three zeros are the tone, its length and the silence, which a key wait does not use; the
    // prompt is empty.
    return KeyRead(*this, {kind, 0, 0, 0, {}, choices});
}

KeyValue Machine::takeKey() {
    // Empties key_ as it reads it, so one answer is not taken twice. An empty answer is not
    // counted as a key read.
    const KeyValue key = std::exchange(key_, {});
    if (!key.empty()) ++keysRead_;
    return key;
}

// Asks again after each empty answer, so the caller gets a real key. `choices` is only a view:
// what it points at must live until the task is done.
Task<KeyValue> Machine::waitKey(WaitKind kind, std::span<const Choice> choices) {
    for (;;) {
        const KeyValue key = co_await readKey(kind, choices);
        if (!key.empty()) co_return key;
    }
}

// Shows each character as it is typed, but records the line once, when it is finished, so erased
// characters do not reach the transcript. The prompt goes with every key wait, so the text behind
// it must live until the task is done.
Task<std::string> Machine::inputLine(std::string_view prompt, WaitKind kind, std::span<const Choice> choices) {
    printText(prompt, false);
    std::string typed;
    echoing_ = true;
    for (;;) {
        KeyRead read(*this, {kind, 0, 0, 0, prompt, choices});
        const KeyValue key = co_await read;
        // Must come before the character is taken: an empty key has none.
        if (key.empty() || key.isScan()) continue;
        const char c = key.text()[0];
        if (c == '\r' || c == '\n') break;
        if (c == '\b') {
            // Stops at the start of the typed text, so the prompt cannot be erased.
            if (typed.empty()) continue;
            typed.pop_back();
            // Back one cell (to the end of the row above at a row's start) and blank it.
            if (column_ > 1) --column_;
            else if (row_ > top_) {
                // A long line may have wrapped: from column 1 of row 5 the cursor goes back to the
                // last column of row 4.
                --row_;
                column_ = screen_.columns();
            }
            // putChar would move the cursor on; it has to stay here for the next character.
            writeCell(' ');
            continue;
        }
        // Double quotes would break the record a name is saved in; other
        // control keys have no meaning here.
        if (c < 32 || c > 126 || c == '"' || static_cast<int>(typed.size()) >= maxTypedLength) continue;
        typed += c;
        putChar(c);
    }
    echoing_ = false;
    // Recorded as typed, before the outer blanks are removed.
    if (transcript_) *transcript_ += typed + '\n';
    nextRow();
    // Blanks within the answer stay; one made only of blanks comes back empty.
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string::npos) co_return std::string();
    co_return typed.substr(first, typed.find_last_not_of(' ') - first + 1);
}

// Asks until the answer is exactly one number. An empty answer counts as 0, while "5,6" is asked
// again because the reader is not at its end.
Task<double> Machine::inputNumber(std::string_view prompt) {
    for (;;) {
        const std::string answer = co_await inputLine(prompt, WaitKind::number);
        // Starts as true so that a failure thrown by readNumber, caught below, leads to another
        // question.
        bool redo = true;
        double value = 0;
        try {
            ItemReader reader(answer);
            if (answer.empty()) {
                redo = false;
            } else {
                value = reader.readNumber();
                redo = !reader.atEnd();
            }
        } catch (const MachineFailure&) {
        }
        if (!redo) co_return value;
        printText("?Redo from start", true);
    }
}

// ---- the waits' answers ----

coro::coroutine_handle<> Machine::answered() {
    // Both are cleared before the caller receives the handle, so the game can set its next wait
    // once resumed, and the same handle is not given out twice.
    wait_ = {};
    return std::exchange(waiter_, {});
}

coro::coroutine_handle<> Machine::answerKey(KeyValue key) {
    // Stored before the handle is returned, so the key is in place for takeKey when the game goes
    // on.
    key_ = key;
    return answered();
}

coro::coroutine_handle<> Machine::answerTime() { return answered(); }

coro::coroutine_handle<> Machine::answerKept(bool kept) {
    kept_ = kept;
    return answered();
}

// ---- drawing ----

void Machine::drawLine(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int i = 0;; ++i) {
        // The style's highest bit belongs to the first pixel and the pattern repeats every 16:
        // 0xF0F0 draws four and skips four.
        if (style & (0x8000 >> (i & 15))) screen_.setPixel(x1, y1, colour);
        // Tested after drawing, so a line of a single point still shows.
        if (x1 == x2 && y1 == y2) break;
        // Taken once for both tests below, since the first may change err.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// The corners may come in any order, as drawLine finds its own direction.
void Machine::drawBox(int x1, int y1, int x2, int y2, int colour) {
    drawLine(x1, y1, x2, y1, colour);
    drawLine(x1, y2, x2, y2, colour);
    drawLine(x1, y1, x1, y2, colour);
    drawLine(x2, y1, x2, y2, colour);
}

void Machine::fillBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The limits are clipped before the loops, so a box far larger than the screen costs no more
    // than the screen, and one outside it draws nothing.
    for (int y = std::max(y1, 0); y <= std::min(y2, screenHeight - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, screenWidth - 1); ++x) screen_.setPixel(x, y, colour);
}

void Machine::setPoint(int x, int y, int colour) { screen_.setPixel(x, y, colour); }

void Machine::drawCircle(int cx, int cy, int radius, int colour) {
    // Pixels of this screen are taller than wide (5:6), so the vertical
    // radius is shortened to keep the circle round on a 4:3 display.
    if (radius < 0) return;
    // A radius of 12 across becomes 10 down.
    const double ry = radius * 5.0 / 6.0;
    // The circumference is about 6.3 times the radius, so eight steps for each pixel of radius
    // leave no gaps. A radius of 0 sets just the centre.
    const int steps = std::max(16, radius * 8);
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * 3.14159265358979 * i / steps;
        screen_.setPixel(cx + static_cast<int>(std::lround(radius * std::cos(a))),
                         cy + static_cast<int>(std::lround(ry * std::sin(a))), colour);
    }
}

void Machine::captureRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    // Fails only when the rectangle lies wholly off the screen; one partly outside is captured,
    // with colour 0 for the missing pixels.
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= screenWidth || std::max(y1, y2) < 0 ||
        std::min(y1, y2) >= screenHeight)
        fail("", "a capture outside the screen");
    if (!captureBlock(screen_, x1, y1, x2, y2, buffer)) fail("", "a capture larger than its buffer");
}

void Machine::loadPicture(std::string_view fileName, std::span<std::uint8_t> buffer) {
    // Short names are compared without regard to case, and "heart." is the
    // name heart without an extension.
    std::string name = lowerCase(fileName);
    if (!name.empty() && name.back() == '.') name.pop_back();
    // Tests the name in the form that pathOf will get, after the changes above; messages show it
    // as the caller wrote it.
    if (isUnsafeFileName(name)) fail(fileName, "not a file name of the current directory");
    std::string bytes;
    const FileRead read = readPlainFile(pathOf(name), maxPictureFileBytes, bytes);
    if (read == FileRead::tooLarge) fail(fileName, "too large to be a picture file");
    if (read != FileRead::ok) fail(fileName, "cannot be opened");
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Has to precede the reading of bytes 5 and 6: it makes sure that the header and the data it
    // announces are there.
    if (const std::string_view fault = checkPictureFile(file); !fault.empty()) fail(fileName, fault);
    // Low byte first: 0x34 0x12 is 0x1234, or 4660 bytes.
    const std::size_t length = file[5] | (file[6] << 8);
    if (length > buffer.size())
        fail(fileName, "its image of " + std::to_string(length) + " bytes does not fit its buffer of " +
                           std::to_string(buffer.size()) + " bytes");
    // Copies the image block without the file's header, the form putImage expects. The buffer
    // beyond it keeps its old contents.
    std::copy_n(file.begin() + pictureHeaderBytes, length, buffer.begin());
}

void Machine::putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
    // Only the top left corner must be on the screen; putBlock clips what runs over the right and
    // bottom edges.
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) fail("", "a picture put outside the screen");
    BlockSize size;
    // putBlock would silently draw nothing for such a buffer; here it becomes a failure.
    if (!readBlockSize(buffer, size)) fail("", "a picture buffer that holds no whole image");
    putBlock(screen_, x, y, buffer, mode);
}

// ---- sound and time ----

Machine::TimedWait Machine::playTone(double hz, double ticks) {
    // Written as negated ranges so that a NaN fails as well. A length of 0 ticks is allowed.
    if (!(hz >= lowestTone && hz <= highestTone) || !(ticks >= 0 && ticks <= 65535)) fail("", "a tone out of range");
    return TimedWait(*this, {WaitKind::sound, hz, ticks / ticksPerSecond, 0.0});
}

Task<> Machine::playMusic(std::string_view music) {
    // The string is read whole first (it sets the octave and the length as
    // it goes), then its notes are sounded one wait each.
    std::vector<Wait> notes;
    // music_ is passed to each call, so what one string sets there can carry over to the next. If
    // reading the string fails, no note of it has sounded.
    playMusicString(music, music_, [&notes](double hz, double seconds, double silence) {
        notes.push_back({WaitKind::sound, hz, seconds, silence});
    });
    for (const Wait& note : notes) co_await TimedWait(*this, note);
}

Machine::TimedWait Machine::idlePause(int counts) {
    return TimedWait(*this, {WaitKind::pause, 0, counts * idleCountSeconds}, counts > 0);
}

Machine::TimedWait Machine::frame() { return TimedWait(*this, {WaitKind::frame}); }

Machine::KeepWait Machine::keepSaves() { return KeepWait(*this); }

void Machine::reportTrouble(std::string_view line) { host_.saveTrouble(line); }

// A fixed seed, when there is one, makes the run repeatable, and the host's clock is not asked.
void Machine::seedRandomFromClock() { random_.seed(fixedSeed_ ? *fixedSeed_ : seedFromTimeOfDay(host_.timeOfDay())); }

}  // namespace rozed
