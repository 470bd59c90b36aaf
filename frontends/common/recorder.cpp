// SPDX-License-Identifier: MIT
#include "recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "keyScript.h"
#include "machine/machine.h"
#include "machine/savedGameFiles.h"
#include "machine/storage/commitRecord.h"
#include "machine/storage/files.h"

namespace rozed {

namespace {
// This decides where a new token starts, not how long a line may get: a token is never split, and
// a run that grows in place can pass this width.
constexpr std::size_t lineWidth = 100;

// Characters go into quoted text, the space too; keys with names (Enter, the arrows) stand alone.
bool isTypedCharacter(KeyValue key) { return key.text().size() == 1 && (key.isChar(' ') || !keyName(key)); }
}  // namespace

KeyRecorder::~KeyRecorder() {
    // An error from this finish() is lost, so a caller that wants to report it must call finish()
    // before the recorder goes.
    if (fd_ >= 0) (void)finish();
}

ErrorMessage KeyRecorder::open(const std::string& path, std::string_view program, std::string_view replay) {
    fd_ = createOutputFile(path, 0666);
    if (fd_ < 0) return "cannot create the recording " + path + ": " + std::strerror(errno);
    path_ = path;
    struct stat st {};
    // Only a regular file lets writeRun() go back and overwrite a token; for a pipe or a terminal,
    // or when fstat fails, endRun() writes each run once instead.
    seekable_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    write(std::string(recordingHeaderStart) + std::string(program) +
          ". Replay it with: " + std::string(replay.empty() ? "rozed-headless --data DIR --keys FILE" : replay) + "\n");
    lineLength_ = 0;
    return {};
}

void KeyRecorder::write(const std::string& text) {
    // After the first failure every later write is dropped, and the error waits in writeError_ for
    // finish() to report.
    if (fd_ < 0 || writeError_) return;
    // A recording is most wanted after a crash: every key goes out at once.
    if (!writeAll(fd_, text)) writeError_ = errno;
}

void KeyRecorder::separate(std::size_t tokenSize) {
    if (lineLength_ == 0) return;
    // The 1 is the space between tokens: at length 95 a token of 4 just fits (100), and one of 5
    // goes to a new line. The caller writes the token and adds its size afterwards.
    const bool wrap = lineLength_ + 1 + tokenSize > lineWidth;
    write(wrap ? "\n" : " ");
    lineLength_ = wrap ? 0 : lineLength_ + 1;
}

void KeyRecorder::seed(std::uint64_t value) {
    if (haveSeed_) return;
    haveSeed_ = true;
    // The open run must end first: rewritten later from its old start, it would overwrite the seed
    // token.
    endRun();
    const std::string token = "{seed=" + std::to_string(value) + "}";
    separate(token.size());
    write(token);
    lineLength_ += token.size();
}

std::string KeyRecorder::runToken() const {
    if (!runText_.empty()) {
        std::string token = "\"";
        for (char c : runText_) {
            // The quote and the backslash are escaped so that the text's own quotes do not end the
            // token: a"b becomes "a\"b".
            if (c == '"' || c == '\\') token += '\\';
            token += c;
        }
        return token + "\"";
    }
    const KeyValue key = runKey_.value_or(KeyValue{});
    const std::string name =
        keyName(key) ? std::string(*keyName(key)) : "scan=" + std::to_string(static_cast<int>(key.lastCode()));
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string
    // for an overlapping copy (-Wrestrict, a false positive in libstdc++).
    std::string token = "{" + name;
    // A single key has no count; three in a row end in *3.
    if (runCount_ > 1) token.append("*").append(std::to_string(runCount_));
    return token + "}";
}

// Puts the run as it stands into the file: a run only grows, so its new
// token covers the old one wherever that was written.
void KeyRecorder::writeRun() {
    if (!seekable_ || fd_ < 0 || writeError_) return;
    const std::string token = runToken();
    if (runStart_ < 0) {
        // The separator goes out before the offset is taken, so a rewrite starts at the token
        // itself and leaves the space or line break before it alone.
        separate(token.size());
        runLineStart_ = lineLength_;
        runStart_ = ::lseek(fd_, 0, SEEK_CUR);
    } else if (::lseek(fd_, runStart_, SEEK_SET) < 0) {
        writeError_ = errno;
        return;
    }
    // The write ends where the longer token ends, which leaves the file offset at the right place
    // for whatever comes next.
    write(token);
    // Counted from the length before the token; adding to lineLength_ would count the shorter
    // versions again.
    lineLength_ = runLineStart_ + token.size();
}

void KeyRecorder::endRun() {
    if (runText_.empty() && !runKey_) return;
    // Idle polls that key() only counted in memory reach the file here, before the run is cleared.
    if (seekable_ && idleUnwritten_) writeRun();
    idleUnwritten_ = false;
    if (!seekable_) {
        const std::string token = runToken();
        separate(token.size());
        write(token);
        lineLength_ += token.size();
    }
    runText_.clear();
    runKey_.reset();
    runCount_ = 0;
    // A negative start makes the next writeRun() begin a new token instead of overwriting this
    // one.
    runStart_ = -1;
}

void KeyRecorder::key(std::optional<KeyValue> key) {
    // No key becomes an empty KeyValue, so that idle polls gather into a run like any repeated
    // key.
    const KeyValue k = key.value_or(KeyValue{});
    if (isTypedCharacter(k)) {
        // Typed text and a repeated key are never open together: each ends the other, which is why
        // runToken() can choose by runText_ alone.
        if (runKey_) endRun();
        runText_ += k.text()[0];
    } else if (runKey_ && *runKey_ == k) {
        ++runCount_;
        // Polls come by the hundred a second and change nothing before the
        // next key: that key puts their count on disk.
        if (k.empty() && runStart_ >= 0) {
            // The first poll of the run is already on disk, so 500 polls cost two writes: one for
            // the first, one when the run ends. A crash in between loses only the count.
            idleUnwritten_ = true;
            return;
        }
    } else {
        endRun();
        runKey_ = k;
        runCount_ = 1;
    }
    writeRun();
}

void KeyRecorder::savedGame(const SavedGameNeed& need) {
    if (!namesSavedGames_ || std::find(savedGames_.begin(), savedGames_.end(), need) != savedGames_.end()) return;
    savedGames_.push_back(need);
    // As with the seed, the open run is ended before anything else is written, and the keys read
    // before the load stay ahead of it.
    endRun();
    if (lineLength_ > 0) write("\n");
    write("# Saved game " + need.number + " was loaded here: the recording carries it, for the replay.\n");
    const std::string token = savedGameToken(need);
    write(token);
    // The token starts a fresh line, so the length is set, not added to. If it is longer than
    // lineWidth, the next token simply wraps.
    lineLength_ = token.size();
}

ErrorMessage KeyRecorder::finish() {
    if (fd_ < 0) return {};
    endRun();
    if (lineLength_ > 0) write("\n");
    // A close can report a write that failed late, so its error counts too, unless an earlier one
    // is already kept.
    if (::close(fd_) != 0 && !writeError_) writeError_ = errno;
    fd_ = -1;
    if (writeError_) return "cannot write the recording " + path_ + ": " + std::strerror(writeError_);
    return {};
}

std::optional<KeyValue> RecordingHost::nextKey(const Screen& screen, WaitKind kind) {
    const std::optional<KeyValue> key = inner_.nextKey(screen, kind);
    if (!key) return key;  // the game stops: no key was read
    // The two sides use null differently: from the host it means stop and an empty key means an
    // idle poll, while the recorder takes null for the poll.
    recorder_.key(key->empty() ? std::nullopt : key);
    return key;
}

void RecordingHost::savedGameRead(std::string_view stem, std::string_view savBytes, std::string_view objBytes) {
    std::string_view number = stem;
    // The script names a saved game by its number alone: "game7" is recorded as "7".
    if (number.starts_with(savedGamePrefix)) number.remove_prefix(savedGamePrefix.size());
    recorder_.savedGame({std::string(number), checkOf(savBytes).crc, checkOf(objBytes).crc, true, std::string(savBytes),
                         std::string(objBytes)});
    inner_.savedGameRead(stem, savBytes, objBytes);
}

ErrorMessage provideSavedGames(const std::vector<SavedGameNeed>& needs, const std::filesystem::path& savesDir) {
    std::vector<std::string> seen;
    for (const SavedGameNeed& need : needs) {
        // A later load of a number already seen read what the game saved there since.
        if (std::find(seen.begin(), seen.end(), need.number) != seen.end()) continue;
        seen.push_back(need.number);
        const SavedGameFiles files = savedGameFiles(need.number);
        const std::string pair = files.hero + " and " + files.objects;
        struct File {
            const std::string& name;
            std::uint32_t crc;
            const std::string& bytes;
        };
        const File both[] = {{files.hero, need.savCrc, need.savBytes}, {files.objects, need.objCrc, need.objBytes}};
        // Carried bytes are checked before the directory is looked at, so a damaged recording
        // writes nothing for this saved game.
        for (const File& f : both)
            if (need.carried && checkOf(f.bytes).crc != f.crc)
                return "the recording is damaged: the " + f.name + " it carries does not match its CRC";
        // Writing waits until both files have passed, so a mismatch in the second does not leave
        // the first one newly written beside it. Pairs of earlier numbers may already be in place
        // by then.
        std::vector<const File*> toWrite;
        for (const File& f : both) {
            const std::string path = (savesDir / f.name).string();
            std::string bytes;
            const FileRead how = readPlainFile(path, maxTextFileBytes, bytes);
            // Only a missing file is filled in from the recording; one that exists but cannot be
            // read is refused even when the recording carries it.
            if (how == FileRead::missing && need.carried) {
                toWrite.push_back(&f);
                continue;
            }
            if (how != FileRead::ok)
                return "the recording loads saved game " + need.number + ", but " + savesDir.string() +
                       " holds no readable " + f.name + ": give --saves the directory that holds the player's " + pair;
            // A file that matches is left alone, so a second replay into the same directory finds
            // its pair there and writes nothing.
            if (checkOf(bytes).crc != f.crc)
                return "the recording loads saved game " + need.number + ", but " + path +
                       " is not the file it loaded (another game saved as " + need.number + "): give --saves " +
                       (need.carried ? std::string("an empty directory, and the replay puts the recorded one there")
                                     : "the directory that holds the player's " + pair);
        }
        for (const File* f : toWrite)
            if (std::string error = replaceFile((savesDir / f->name).string(), f->bytes, 0600); !error.empty())
                return error;
    }
    return {};
}

double RecordingHost::timeOfDay() {
    // The machine seeds its generator from this time; the replay hands the
    // seed over instead of a time.
    const double t = inner_.timeOfDay();
    // Each call comes through here, but seed() keeps only the first.
    recorder_.seed(seedFromTimeOfDay(t));
    return t;
}

}  // namespace rozed
