#include "recorder.h"

#include <cerrno>
#include <cstring>

#include "keyScript.h"

namespace rozed {

namespace {
constexpr std::size_t lineWidth = 100;

// Characters go into quoted text, the space too; keys with names (Enter, the arrows) stand alone.
bool isTypedCharacter(KeyValue key) { return key.text().size() == 1 && (key.isChar(' ') || !keyName(key)); }
}  // namespace

KeyRecorder::~KeyRecorder() {
    std::string ignored;
    if (file_) finish(ignored);
}

bool KeyRecorder::open(const std::string& path, std::string_view program, std::string& error) {
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) {
        error = "cannot create the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    emit("# A game of Rozed Evoruzod recorded by " + std::string(program) +
         ". Replay it with: rozed-headless --data DIR --keys FILE\n");
    lineLength_ = 0;
    return true;
}

void KeyRecorder::emit(const std::string& token) {
    if (!file_ || writeError_) return;
    if (lineLength_ > 0 && lineLength_ + token.size() > lineWidth) {
        if (std::fputc('\n', file_.get()) == EOF) writeError_ = errno;
        lineLength_ = 0;
    } else if (lineLength_ > 0) {
        if (std::fputc(' ', file_.get()) == EOF) writeError_ = errno;
        ++lineLength_;
    }
    // A recording is most wanted after a crash: keep the file up to date.
    if (std::fwrite(token.data(), 1, token.size(), file_.get()) != token.size() || std::fflush(file_.get()) != 0)
        writeError_ = errno;
    lineLength_ += token.size();
}

void KeyRecorder::seed(std::uint64_t value) {
    if (haveSeed_) return;
    haveSeed_ = true;
    emit("{seed=" + std::to_string(value) + "}");
}

void KeyRecorder::emitPending() {
    if (!runText_.empty()) {
        std::string token = "\"";
        for (char c : runText_) {
            if (c == '"' || c == '\\') token += '\\';
            token += c;
        }
        emit(token + "\"");
        runText_.clear();
    }
    if (runKey_) {
        const KeyValue key = *runKey_;
        const std::string name =
            keyName(key) ? std::string(*keyName(key)) : "scan=" + std::to_string(static_cast<int>(key.lastCode()));
        emit("{" + name + (runCount_ > 1 ? "*" + std::to_string(runCount_) : "") + "}");
        runKey_.reset();
        runCount_ = 0;
    }
}

void KeyRecorder::key(std::optional<KeyValue> key) {
    const KeyValue k = key.value_or(KeyValue{});
    if (isTypedCharacter(k)) {
        if (runKey_) emitPending();
        runText_ += k.text()[0];
        return;
    }
    if (runKey_ && *runKey_ == k) {
        ++runCount_;
        return;
    }
    emitPending();
    runKey_ = k;
    runCount_ = 1;
}

bool KeyRecorder::finish(std::string& error) {
    if (!file_) return true;
    emitPending();
    if (lineLength_ > 0 && std::fputc('\n', file_.get()) == EOF && !writeError_) writeError_ = errno;
    if (std::fclose(file_.release()) != 0 && !writeError_) writeError_ = errno;
    if (writeError_) {
        error = "cannot write the recording " + path_ + ": " + std::strerror(writeError_);
        return false;
    }
    return true;
}

std::optional<KeyValue> RecordingHost::nextKey(const Screen& screen) {
    std::optional<KeyValue> key = inner_.nextKey(screen);
    recorder_.key(key);
    return key;
}

double RecordingHost::timeOfDay() {
    // The machine seeds its generator from this same product; the replay
    // hands the seed over instead of a time.
    const double t = inner_.timeOfDay();
    recorder_.seed(static_cast<std::uint64_t>(t * 1000.0));
    return t;
}

}  // namespace rozed
