// SPDX-License-Identifier: MIT
#include "session.h"

#include "machine/failure.h"

namespace rozed {

// The headless host whose key reads wait for the player program.
class SessionHost : public HeadlessHost {
public:
    explicit SessionHost(Session& session) : session_(session) {}
    std::optional<KeyValue> nextKey(const Screen&) override {
        if (session_.choose_) {
            const std::optional<KeyValue> key = session_.choose_();
            if (!key) throw StopRequest{};
            if (key->empty()) return std::nullopt;
            return key;
        }
        std::unique_lock lock(session_.mutex_);
        session_.gameWaiting_ = true;
        session_.changed_.notify_all();
        session_.changed_.wait(lock, [&] { return session_.keyReady_ || session_.stopping_; });
        session_.gameWaiting_ = false;
        if (session_.stopping_) throw StopRequest{};
        session_.keyReady_ = false;
        if (session_.next_.empty()) return std::nullopt;
        return session_.next_;
    }

private:
    Session& session_;
};

Session::Session(const std::filesystem::path& dir, std::uint64_t seed, Next first, void (*prepare)(Game&))
    : dir_(dir),
      hostImpl_(std::make_unique<SessionHost>(*this)),
      host_(*hostImpl_),
      machine_(host_),
      game_(std::make_unique<Game>(machine_)) {
    machine_.setFilePlaces({dir_, dir_});
    machine_.fixRandomSeed(seed);
    machine_.setTranscript(&transcript_);
    std::unique_lock lock(mutex_);
    thread_ = std::thread([this, first, prepare] { run(first, prepare); });
    waitForGame(lock);
}

Session::Session(const std::filesystem::path& dir, std::uint64_t seed, Chooser choose)
    : dir_(dir),
      hostImpl_(std::make_unique<SessionHost>(*this)),
      host_(*hostImpl_),
      machine_(host_),
      game_(std::make_unique<Game>(machine_)),
      choose_(std::move(choose)) {
    machine_.setFilePlaces({dir_, dir_});
    machine_.fixRandomSeed(seed);
    machine_.setTranscript(&transcript_);
}

void Session::play(Next first) { run(first, nullptr); }

Session::~Session() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
}

void Session::run(Next first, void (*prepare)(Game&)) {
    machine_.seedRandomFromClock();
    try {
        if (prepare) prepare(*game_);  // it may load pictures, as the game does
    } catch (const MachineFailure& f) {
        failure_ = f.what();
    }
    if (failure_.empty())
        if (const PlayEnd end = playToEnd(*game_, first); end.failure) failure_ = *end.failure;
    if (choose_) {
        ended_ = true;
        return;
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void Session::waitForGame(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return (gameWaiting_ && !keyReady_) || ended_; });
}

void Session::press(KeyValue key) {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    next_ = key;
    keyReady_ = true;
    changed_.notify_all();
    // Wait until the game has taken the key and asks again (or ends).
    changed_.wait(lock, [&] { return !keyReady_ || ended_; });
    waitForGame(lock);
}

void Session::type(std::string_view text) {
    for (char c : text) press(KeyValue::character(c));
}

std::string Session::row(int r) const {
    std::string line;
    const Screen& screen = machine_.screen();
    for (int c = 1; c <= screen.columns(); ++c) line += screen.charAt(r, c);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

bool Session::screenShows(std::string_view text) const {
    for (int r = 1; r <= textRows; ++r)
        if (row(r).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace rozed
