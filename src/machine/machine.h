// SPDX-License-Identifier: MIT
#pragma once
// The machine the game runs on: screen modes and colours, the text grid with
// its window, cursor and printing rules, drawing and image blocks, picture
// files, the speaker and music strings, the key queue, the idle pause, random
// numbers and sequential text files. Every other part of the game reaches the
// outside world only through this class and the Host behind it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/image.h"
#include "machine/items.h"
#include "machine/key.h"
#include "machine/music.h"
#include "machine/random.h"
#include "machine/screen.h"
#include "machine/task.h"
#include "machine/wait.h"

namespace rozed {

class Host;  // machine/host.h: only the machine's own code and the hosts include it

// One count of the idle pause. Every pause of the game scales with it.
constexpr double idleCountSeconds = 0.00025;
// The speaker's clock tick.
constexpr double ticksPerSecond = 18.2;
// Line styles: the most significant bit governs a line's first pixel.
constexpr std::uint16_t solidLine = 0xFFFF;

// The random generator's seed from the clock: the host's time of day in
// milliseconds. A recorder of the game's keys records the same value.
inline std::uint64_t seedFromTimeOfDay(double seconds) { return static_cast<std::uint64_t>(seconds * 1000.0); }

// Where the game's files really live. The game names every file as one of
// its current directory; the machine maps each name to one of two
// directories: the saves directory holds what the game writes (saved games,
// machine/savedGameFiles.h), the data directory everything else (pictures,
// pages, data1), read only. An empty path is the current directory. The
// saves directory's transactions are in machine/storage/, which only the
// machine's own file code includes.
struct FilePlaces {
    std::string data;
    std::string saves;
};

class Machine {
public:
    explicit Machine(Host& host) : host_(host) {}

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Modes and colours
    void setGraphicsMode();
    void setTextMode();
    void setPalette(int background, int palette);
    void setBackground(int colour);
    void setTextColours(int foreground, int background, int border);

    // Text window, cursor and printing
    void setTextWindow(int topRow, int bottomRow);
    void setTextWindow();  // the whole screen
    void clearScreen();
    void clearTextWindow();
    void moveCursor(int row, int column);
    void printText(std::string_view text, bool endLine);
    void printNumber(double value, bool endLine);
    void printField8(std::string_view text);
    // A line typed and ended by Enter, trimmed; `kind` says what it is for.
    Task<std::string> inputLine(std::string_view prompt, WaitKind kind = WaitKind::line,
                                std::span<const Choice> choices = {});
    Task<double> inputNumber(std::string_view prompt);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

    // Keyboard. A key wait suspends the game until its host answers it.
    class KeyRead;
    // One poll of the keyboard: the next key, or an empty one when none came.
    // A menu's read names its choices (alive as long as the wait).
    KeyRead readKey(WaitKind kind = WaitKind::key, std::span<const Choice> choices = {});
    Task<KeyValue> waitKey(WaitKind kind = WaitKind::key, std::span<const Choice> choices = {});  // until a key comes
    std::uint64_t keysRead() const { return keysRead_; }

    // Drawing
    void drawLine(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = solidLine);
    void drawBox(int x1, int y1, int x2, int y2, int colour);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    void setPoint(int x, int y, int colour);
    void drawCircle(int cx, int cy, int radius, int colour);
    void captureRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
    void loadPicture(std::string_view fileName, std::span<std::uint8_t> buffer);
    void putImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode);

    // Sound and time: each a timed wait.
    class TimedWait;
    TimedWait playTone(double hz, double ticks);
    Task<> playMusic(std::string_view music);
    TimedWait idlePause(int counts);
    TimedWait frame();  // a moment of animation
    // The saves just committed made to last where the host keeps them;
    // false when the host could not.
    class KeepWait;
    KeepWait keepSaves();

    // ---- for the host that runs the game ----
    // What the game waits for now (kind none while it runs or once it ended).
    const Wait& wait() const { return wait_; }
    // Each answers the current wait and gives the coroutine to resume.
    coro::coroutine_handle<> answerKey(KeyValue key);  // empty: none came (an idle poll)
    coro::coroutine_handle<> answerTime();             // a timed wait's time has passed
    coro::coroutine_handle<> answerKept(bool kept);
    // Sets the current wait aside while another routine runs on this
    // machine on its own (a tool's, a test's), and puts it back after.
    struct HeldWait {
        Wait wait;
        coro::coroutine_handle<> waiter;
    };
    HeldWait holdWait() { return {std::exchange(wait_, {}), std::exchange(waiter_, {})}; }
    void restoreWait(HeldWait held) {
        wait_ = held.wait;
        waiter_ = held.waiter;
    }
    // Forgets the wait of a game that is being destroyed.
    void dropWait() {
        wait_ = {};
        waiter_ = {};
    }

    // Random numbers
    void seedRandomFromClock();
    void fixRandomSeed(std::uint64_t seed) { fixedSeed_ = seed; }
    int randomBelow(int n) { return random_.below(n); }

    // Sequential text files, one open at a time, in the current directory
    void setFilePlaces(FilePlaces places) { places_ = std::move(places); }
    // Where a file the game names lives: in the saves directory if it is one
    // the game writes (or is being written), else in the data directory.
    std::string pathOf(std::string_view name, bool forWriting = false) const;
    void openTextFile(std::string_view name, bool forWriting);
    // Both files of a saved game's pair (all of one stem), read together
    // under the saves directory's lock, after a save cut short is finished:
    // no save by another copy of the game comes between the two reads.
    // Throws MachineFailure when the pair cannot be settled; a file that
    // cannot be read carries its fault to its openTextBytes.
    struct PairFile {
        std::string bytes;
        std::string_view fault;  // empty when the file was read
    };
    std::array<PairFile, 2> readFilePair(std::string_view first, std::string_view second);
    // Opens a file read before (one of a pair) as the text file `name`, as
    // openTextFile would have opened it.
    void openTextBytes(std::string_view name, PairFile file);
    std::string readText();
    double readNumber();
    void writeRecord(std::span<const RecordValue> values);
    void writeRecord(std::initializer_list<RecordValue> values) {
        writeRecord(std::span(values.begin(), values.size()));
    }
    void closeTextFile();
    // Written files are held until committed, then replace the old files of
    // their name together (a saved game's pair: all of one stem), durably,
    // or not at all, on this machine's disk. A failure leaves the old files
    // as they were. (keepSaves then makes them last where the host keeps them.)
    // uncertain: the new files stand, but the disk failed to make them last
    // and to take them back, so after a power loss either whole set may be
    // the one kept.
    enum class Durability { lasts, uncertain };
    Durability commitWrites();
    void discardWrites();
    // One line for the player's log of why a save or a load failed (the
    // file and the reason), handed to the host, which shows it as it can.
    void reportTrouble(std::string_view line);

    // Everything printed, for the headless driver: a new line where the game
    // ends a line or moves the cursor; typed answers as typed. Off when null.
    void setTranscript(std::string* transcript) { transcript_ = transcript; }

    // A name the machine refuses to open: it would reach outside the current directory.
    static bool isUnsafeFileName(std::string_view name);

    class WaitBase {
    public:
        bool await_ready() const noexcept { return false; }
        void await_suspend(coro::coroutine_handle<> h) noexcept {
            m_.wait_ = wait_;
            m_.waiter_ = h;
        }

    protected:
        WaitBase(Machine& m, Wait wait) : m_(m), wait_(wait) {}
        Machine& m_;
        Wait wait_;
    };
    class KeyRead : public WaitBase {
    public:
        KeyRead(Machine& m, Wait wait) : WaitBase(m, wait) {}
        KeyValue await_resume() const noexcept { return m_.takeKey(); }
    };
    class TimedWait : public WaitBase {
    public:
        TimedWait(Machine& m, Wait wait, bool passes = true) : WaitBase(m, wait), passes_(passes) {}
        bool await_ready() const noexcept { return !passes_; }  // no time to pass: no wait
        void await_resume() const noexcept {}

    private:
        bool passes_;
    };
    class KeepWait : public WaitBase {
    public:
        explicit KeepWait(Machine& m) : WaitBase(m, {WaitKind::keepSaves}) {}
        bool await_resume() const noexcept { return m_.kept_; }
    };

private:
    coro::coroutine_handle<> answered();
    KeyValue takeKey();
    void putChar(char c);    // write and move on
    void writeCell(char c);  // write at the cursor, which stays
    void nextRow();
    void scrollWindow();
    void clearRows(int fromRow, int toRow);
    void transcriptBreak();
    void transcriptText(std::string_view text);
    void printItem(std::string_view item);

    Host& host_;
    Screen screen_;
    int top_ = 1, bottom_ = textRows;
    int row_ = 1, column_ = 1;
    bool echoing_ = false;
    MusicSettings music_;
    RandomGenerator random_;
    std::optional<std::uint64_t> fixedSeed_;
    std::uint64_t keysRead_ = 0;
    Wait wait_;
    coro::coroutine_handle<> waiter_;
    KeyValue key_;  // a key wait's answer
    bool kept_ = false;
    std::string* transcript_ = nullptr;
    FilePlaces places_;

    struct OpenFile {
        bool open = false;
        bool forWriting = false;
        std::string name;
        std::string contents;  // read: the whole file; write: the lines so far
        std::optional<ItemReader> reader;
    } file_;
    struct PendingWrite {
        std::string name;
        std::string bytes;
    };
    std::vector<PendingWrite> pending_;
    void startReading();
    // The stems this machine has saved: a later load of one reads what the
    // run itself wrote, which a replay writes again.
    std::vector<std::string> savedStems_;
};

}  // namespace rozed
