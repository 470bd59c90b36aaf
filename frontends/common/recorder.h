// SPDX-License-Identifier: MIT
#pragma once
// A recorder for bug reports: every key the game reads, and every poll that
// found none, written as a key script with the run's random seed, so that
// the headless driver replays the run to the same screen. It wraps any host.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "keyScript.h"
#include "machine/host.h"

namespace rozed {

class KeyRecorder {
public:
    KeyRecorder() = default;
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    ~KeyRecorder();

    // Creates (or replaces) the file. Its first line names the program and
    // how to replay it (`replay`, else the headless driver's usual line).
    ErrorMessage open(const std::string& path, std::string_view program, std::string_view replay = {});
    void seed(std::uint64_t value);
    void key(std::optional<KeyValue> key);
    // A saved game the run loaded, carried (its files' bytes) where it was
    // loaded, once asked to: a replay puts the pair in its saves directory
    // before it starts, and needs nothing but the recording.
    void nameSavedGames() { namesSavedGames_ = true; }
    void savedGame(const SavedGameNeed& need);
    // Writes what is pending and closes the file; says so if any write failed.
    ErrorMessage finish();

private:
    std::string runToken() const;
    void writeRun();
    void endRun();
    void separate(std::size_t tokenSize);
    void write(const std::string& text);

    int fd_ = -1;  // written through machine/storage/files.h
    std::string path_;
    int writeError_ = 0;  // the first errno of a failed write
    std::size_t lineLength_ = 0;
    bool haveSeed_ = false;
    // The run being gathered: a key repeated `count` times, or typed text.
    // In a file it is on disk from its first key and rewritten in place as
    // it grows, so a crash loses no key; a pipe gets it when it ends.
    std::optional<KeyValue> runKey_;
    std::size_t runCount_ = 0;
    std::string runText_;
    bool seekable_ = false;
    long runStart_ = -1;            // where the run's token begins, once written
    std::size_t runLineStart_ = 0;  // the line's length before it
    bool idleUnwritten_ = false;    // an idle run has grown since it was written
    bool namesSavedGames_ = false;
    std::vector<SavedGameNeed> savedGames_;  // named already
};

// Makes `savesDir` hold each saved game a recording loaded, as it was when
// it was first loaded: a pair the recording carries is written there where
// it is missing (never over a file that differs: that is refused, and
// named); a pair named by its CRCs alone (an older recording) must be
// there already. An empty string, else a message naming what is missing or
// different.
ErrorMessage provideSavedGames(const std::vector<SavedGameNeed>& needs, const std::filesystem::path& savesDir);

class RecordingHost : public BlockingHost {
public:
    RecordingHost(BlockingHost& inner, KeyRecorder& recorder) : inner_(inner), recorder_(recorder) {}

    std::optional<KeyValue> nextKey(const Screen& screen, WaitKind kind) override;
    bool sound(const Screen& screen, double hz, double seconds, double silenceAfter) override {
        return inner_.sound(screen, hz, seconds, silenceAfter);
    }
    bool pause(const Screen& screen, double seconds) override { return inner_.pause(screen, seconds); }
    bool frame(const Screen& screen) override { return inner_.frame(screen); }
    double timeOfDay() override;
    bool savesWritten() override { return inner_.savesWritten(); }
    void saveTrouble(std::string_view line) override { inner_.saveTrouble(line); }
    void savedGameRead(std::string_view stem, std::string_view savBytes, std::string_view objBytes) override;

private:
    BlockingHost& inner_;
    KeyRecorder& recorder_;
};

}  // namespace rozed
