// SPDX-License-Identifier: MIT
// Saves that survive a crash, a hostile directory and another copy of the
// game: the commit record, the settling of a save cut short, planted links
// and FIFOs, a file swapped under a load, two savers at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <sstream>
#include <thread>

#include "headlessHost.h"
#include "machine/failure.h"
#include "machine/machine.h"
#include "machine/storage/commitRecord.h"
#include "machine/storage/savesDirectory.h"
#include "scenario.h"

namespace rozed {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A hang is the fault these tests look for: one that does not end in time
// ends the whole run, naming what hung.
void within(const std::string& what, const std::function<void()>& work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        std::cerr << "HUNG: " << what << "\n";
        std::_Exit(1);
    }
    done.get();
}

class ScratchDirectory {
public:
    ScratchDirectory()
        : dir_(fs::temp_directory_path() /
               ("rozed-saves-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        fs::create_directories(dir_);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& path() const { return dir_; }
    fs::path operator/(std::string_view name) const { return dir_ / name; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path dir_;
};

// A machine of its own (one copy of the game) whose files are all in `dir`.
struct MachineIn {
    HeadlessHost host;
    Machine m{host};
    explicit MachineIn(const fs::path& dir) { m.setFilePlaces({dir, dir}); }
};

const std::string token = std::to_string(static_cast<unsigned long>(::getpid()));

CommitRecord recordOf(std::string_view savBytes, std::string_view objBytes) {
    return {"game7", "42", {{"game7.sav", checkOf(savBytes)}, {"game7.obj", checkOf(objBytes)}}};
}

TEST(CommitRecords, AreReadOnlyExactlyAsWritten) {
    const CommitRecord record{"game my 7", "4242", {{"game my 7.sav", checkOf("new sav")}, {"game my 7.obj", {0, 0}}}};
    const std::string bytes = writeCommitRecord(record);
    const auto back = readCommitRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stem, "game my 7");
    EXPECT_EQ(back->token, "4242");
    ASSERT_EQ(back->files.size(), 2u);
    EXPECT_EQ(back->files[0].name, "game my 7.sav");
    EXPECT_EQ(back->files[0].check, checkOf("new sav"));
    EXPECT_EQ(back->files[1].check, FileCheck{});

    auto edited = [&](std::string_view from, std::string_view to) {
        std::string s = bytes;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string endLine = bytes.substr(bytes.rfind("end "));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case damaged[] = {
        {"torn", bytes.substr(0, bytes.size() - 1)},
        {"torn before its end line", bytes.substr(0, bytes.size() - endLine.size())},
        {"a changed check", edited(" 7 ", " 8 ")},
        {"a file of another stem", edited("game my 7.obj", "game my 8.obj")},
        {"bytes after its end", bytes + "x"},
        {"another heading", edited("rozed commit record", "rozed commit recorD")},
        {"a token that is no number", edited("4242", "42a2")},
        {"empty", ""},
    };
    for (const Case& c : damaged) EXPECT_FALSE(readCommitRecord(c.bytes)) << c.what;
    // Written again by the writer with its own check, what it must not hold is still refused.
    for (const auto& files :
         {std::vector<CommitRecord::File>{}, std::vector<CommitRecord::File>{{"game7.sav", {}}, {"game7.sav", {}}},
          std::vector<CommitRecord::File>(5, {"game7.sav", {}}), std::vector<CommitRecord::File>{{"game7.SAV", {}}},
          std::vector<CommitRecord::File>{{"../game7.sav", {}}}})
        EXPECT_FALSE(readCommitRecord(writeCommitRecord({"game7", "1", files}))) << files.size();
}

TEST(CommitRecords, TemporariesAreToldApartFromEveryOtherFile) {
    struct Case {
        const char* name;
        bool temporary;
    };
    for (const Case c :
         {Case{"game7.sav.4242.tmp", true}, Case{"game7.obj.1.tmp", true}, Case{"game7.commit.99.tmp", true},
          Case{"game7.sav", false}, Case{"game7.commit", false}, Case{"game7.sav.new", false},
          Case{"game77.sav.1.tmp", false}, Case{"game7.sav.1.sav", false},  // a saved game of the number "7.sav.1"
          Case{"game7.5.sav.1.tmp", false}, Case{"game7.sav.x1.tmp", false}, Case{"game7..1.tmp", false}})
        EXPECT_EQ(isTemporaryOf(c.name, "game7"), c.temporary) << c.name;
}

// Every point a crash can leave a save at, set out by hand: the next load
// finds the old pair or the new pair, never one file of each.
TEST(SavesDirectory, ASaveCutShortAnywhereEndsInTheOldPairOrTheNew) {
    const std::string oldSav = "old sav\r\n", oldObj = "old obj\r\n", newSav = "new sav\r\n", newObj = "new obj\r\n";
    const std::string record = writeCommitRecord(recordOf(newSav, newObj));
    enum class Ends { old, fresh, broken };
    struct Case {
        const char* when;
        std::string sav, obj, savTemporary, objTemporary, commit;
        Ends ends;
    };
    const Case cases[] = {
        {"before anything was written", oldSav, oldObj, "", "", "", Ends::old},
        {"while the new files were written", oldSav, oldObj, newSav, "new o", "", Ends::old},
        {"while the record was written", oldSav, oldObj, newSav, newObj, record.substr(0, 40), Ends::old},
        {"once the record was in place", oldSav, oldObj, newSav, newObj, record, Ends::fresh},
        {"between the two moves", newSav, oldObj, "", newObj, record, Ends::fresh},
        {"after both moves", newSav, newObj, "", "", record, Ends::fresh},
        {"with a new file torn by hand", oldSav, oldObj, newSav, "new o", record, Ends::old},
        {"with the pair's new files gone", oldSav, oldObj, "", "", record, Ends::old},
        {"with one new file moved, the other lost", newSav, oldObj, "", "", record, Ends::broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        ScratchDirectory dir;
        writeFile(dir / "game7.sav", c.sav);
        writeFile(dir / "game7.obj", c.obj);
        if (!c.savTemporary.empty()) writeFile(dir / "game7.sav.42.tmp", c.savTemporary);
        if (!c.objTemporary.empty()) writeFile(dir / "game7.obj.42.tmp", c.objTemporary);
        if (!c.commit.empty()) writeFile(dir / "game7.commit", c.commit);
        SavesDirectory saves(dir.path(), SavesDirectory::Use::saving);
        const SavesDirectory::Settled settled = saves.settle("game7");
        EXPECT_EQ(settled == SavesDirectory::Settled::broken, c.ends == Ends::broken);
        if (c.ends == Ends::broken) continue;
        const bool fresh = c.ends == Ends::fresh;
        EXPECT_EQ(readFile(dir / "game7.sav"), fresh ? newSav : oldSav);
        EXPECT_EQ(readFile(dir / "game7.obj"), fresh ? newObj : oldObj);
        EXPECT_FALSE(fs::exists(dir / "game7.commit"));
        // Settled once, a second settling changes nothing.
        EXPECT_EQ(saves.settle("game7"), SavesDirectory::Settled::whole);
        EXPECT_EQ(readFile(dir / "game7.sav"), fresh ? newSav : oldSav);
    }
}

// Entries an attacker (or an accident) may put in the saves directory before
// a save and a load of game 7: a link to a file outside, and a FIFO.
TEST(SavedGames, PlantedLinksAndFifosAreNeitherFollowedNorWaitedOn) {
    const fs::path fixtures = fs::path(ROZED_SOURCE_DIR) / "tests/fixtures";
    const std::string outsideBytes = readFile(fixtures / "game8.sav");
    const std::string planted[] = {"game7.sav",
                                   "game7.obj",
                                   "game7.sav." + token + ".tmp",
                                   "game7.obj." + token + ".tmp",
                                   "game7.commit." + token + ".tmp",
                                   "game7.commit",
                                   "game7.sav.1.tmp"};
    for (const std::string& name : planted)
        for (const bool fifo : {false, true}) {
            SCOPED_TRACE(name + (fifo ? " as a FIFO" : " as a link"));
            ScratchDirectory outside;
            const fs::path target = outside / "target.sav";
            writeFile(target, outsideBytes);
            DataCopy data;
            const fs::path entry = data.path() / name;
            if (fifo) ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
            else fs::create_symlink(target, entry);
            const bool half = name == "game7.sav" || name == "game7.obj";
            // A load of a pair that is a link or a FIFO is refused, at once.
            Scenario load;
            if (half) {
                if (name == "game7.sav") fs::copy_file(fixtures / "game8.obj", data.path() / "game7.obj");
                else fs::copy_file(fixtures / "game8.sav", data.path() / "game7.sav");
                within("a load beside " + name, [&] { load.play("{space} 4 7 {enter}", {programStart}, data.path()); });
                EXPECT_NE(load.transcript.find("load failed..."), std::string::npos);
            }
            // A save replaces the entry, or clears it away, and writes nowhere else.
            Scenario save;
            within("a save beside " + name,
                   [&] { save.play("{space} 3 Hero {enter} 2 7 {enter} no {enter}", {programStart}, data.path()); });
            EXPECT_NE(save.transcript.find("saved..."), std::string::npos);
            EXPECT_EQ(readFile(target), outsideBytes);
            EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator{}), 1);
            for (const char* file : {"game7.sav", "game7.obj"})
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.path() / file))) << file;
            EXPECT_FALSE(fs::exists(fs::symlink_status(data.path() / "game7.commit")));
            Scenario again;
            within("the load after it", [&] { again.play("{space} 4 7 {enter}", {programStart}, data.path()); });
            EXPECT_EQ(again.transcript.find("load failed..."), std::string::npos);
            EXPECT_EQ(again.s().playerName, "Hero");
        }
}

// A game7.commit that is no record a save wrote never keeps the number stuck:
// the load reads the pair as it stands, and the next save sets the thing
// aside and saves.
TEST(SavedGames, ACommitRecordThatIsNoRecordIsSetAsideByTheNextSave) {
    const fs::path fixtures = fs::path(ROZED_SOURCE_DIR) / "tests/fixtures";
    const std::function<void(const fs::path&)> plant[] = {
        [](const fs::path& p) { fs::create_directories(p / "inside"); },
        [](const fs::path& p) { fs::create_directory(p); },
        [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
        [](const fs::path& p) { writeFile(p, "rozed commit record\ngame7\n"); },
    };
    for (std::size_t k = 0; k < std::size(plant); ++k) {
        SCOPED_TRACE("planted record " + std::to_string(k));
        DataCopy data;
        fs::copy_file(fixtures / "game8.sav", data.path() / "game7.sav");
        fs::copy_file(fixtures / "game8.obj", data.path() / "game7.obj");
        plant[k](data.path() / "game7.commit");
        Scenario before;
        within("a load beside it", [&] { before.play("{space} 4 7 {enter}", {programStart}, data.path()); });
        EXPECT_EQ(before.transcript.find("load failed..."), std::string::npos);
        Scenario save;
        within("a save beside it",
               [&] { save.play("{space} 3 Hero {enter} 2 7 {enter} no {enter}", {programStart}, data.path()); });
        EXPECT_NE(save.transcript.find("saved..."), std::string::npos);
        EXPECT_FALSE(fs::exists(fs::symlink_status(data.path() / "game7.commit")));
        Scenario load;
        load.play("{space} 4 7 {enter}", {programStart}, data.path());
        EXPECT_EQ(load.transcript.find("load failed..."), std::string::npos);
        EXPECT_EQ(load.s().playerName, "Hero");
    }
}

// A pair read at once still fails as the game reads it, file by file: a
// .obj that is missing or damaged fails the load after the .sav's values
// are in, as a file that ends early does.
TEST(SavedGames, APairIsReadAtOnceButFailsWhereTheLoadReachesItsFault) {
    const fs::path fixtures = fs::path(ROZED_SOURCE_DIR) / "tests/fixtures";
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "no game7.obj" : "a damaged game7.obj");
        DataCopy data;
        fs::copy_file(fixtures / "game8.sav", data.path() / "game7.sav");
        if (!missing) writeFile(data.path() / "game7.obj", "\"not an object\"\r\n");
        Scenario load;
        load.play("{space} 3 Hero {enter} 1 7 {enter}", {programStart}, data.path());
        EXPECT_NE(load.transcript.find("load failed..."), std::string::npos);
        EXPECT_EQ(load.s().money, 40);  // game 8's, read before the fault
        EXPECT_EQ(load.s().armour, "Chain Mail");
    }
}

// The data directory may be installed as links; a FIFO there is refused at once.
TEST(Files, DataFilesMayBeLinksButAFifoAmongThemIsNeverWaitedOn) {
    ScratchDirectory data, elsewhere;
    writeFile(elsewhere / "story2.txt", "linked page\r\n");
    fs::create_symlink(elsewhere / "story2.txt", data / "story2.txt");
    ASSERT_EQ(mkfifo((data / "story3.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((data / "tree1.dat").c_str(), 0600), 0);
    within("reads of FIFOs in the data", [&] {
        MachineIn copy(data.path());
        copy.m.openTextFile("story2.txt", false);
        EXPECT_EQ(copy.m.readText(), "linked page");
        EXPECT_THROW(copy.m.openTextFile("story3.txt", false), MachineFailure);
        std::array<std::uint8_t, 64> buffer{};
        EXPECT_THROW(copy.m.loadPicture("tree1.dat", buffer), MachineFailure);
    });
}

// A regular file swapped for a FIFO again and again while it is loaded: no
// load waits on the FIFO, and each either reads the file or fails.
TEST(SavedGames, AFileSwappedForAFifoUnderALoadNeverHangsIt) {
    ScratchDirectory dir;
    const std::string sav = readFile(fs::path(ROZED_SOURCE_DIR) / "tests/fixtures/game1.sav");
    writeFile(dir / "game7.sav", sav);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            writeFile(dir / "swap.reg", sav);
            fs::rename(dir / "swap.reg", dir / "game7.sav");
            mkfifo((dir / "swap.fifo").c_str(), 0600);
            fs::rename(dir / "swap.fifo", dir / "game7.sav");
        }
    });
    int read = 0, refused = 0;
    within("loads of a file swapped for a FIFO", [&] {
        MachineIn copy(dir.path());
        Machine& m = copy.m;
        for (int i = 0; i < 300; ++i) try {
                m.openTextFile("game7.sav", false);
                EXPECT_EQ(m.readNumber(), 19);
                m.closeTextFile();
                ++read;
            } catch (const MachineFailure&) {
                ++refused;
            }
    });
    stop = true;
    swapper.join();
    EXPECT_EQ(read + refused, 300);
}

// Two copies of the game saving the same number at once, and a third loading
// it: every pair loaded is one that a single save wrote.
TEST(SavedGames, TwoCopiesSavingOneNumberAtOnceNeverMixTheirFiles) {
    ScratchDirectory dir;
    std::atomic<bool> stop = false;
    auto saver = [&](char who) {
        MachineIn copy(dir.path());
        Machine& m = copy.m;
        for (int i = 0; !stop; ++i) {
            const std::string mark = std::string(1, who) + std::to_string(i);
            for (const char* name : {"game7.sav", "game7.obj"}) {
                m.openTextFile(name, true);
                m.writeRecord({std::string_view(mark)});
                m.closeTextFile();
            }
            try {
                m.commitWrites();
            } catch (const MachineFailure&) {  // the other copy held the lock too long: nothing changed
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));  // a player types the next number
        }
    };
    std::thread first(saver, 'a'), second(saver, 'b');
    int loads = 0;
    within("loads beside two savers", [&] {
        MachineIn copy(dir.path());
        Machine& m = copy.m;
        // From the first save on: a busy machine may start the savers late.
        while (!fs::exists(dir / "game7.obj")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 0; i < 60; ++i) try {
                auto pair = m.readFilePair("game7.sav", "game7.obj");
                m.openTextBytes("game7.sav", std::move(pair[0]));
                const std::string sav = m.readText();
                // The game reads the values of one file before it opens the
                // other: time enough for a save to come between them.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                m.openTextBytes("game7.obj", std::move(pair[1]));
                EXPECT_EQ(m.readText(), sav);
                ++loads;
            } catch (const MachineFailure&) {  // the savers held the lock too long
            }
    });
    stop = true;
    first.join();
    second.join();
    EXPECT_GT(loads, 0);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "game7.sav" || name == "game7.obj") << name;
    }
}

// Without flock, a lock file left in the directory: taken at once when its
// owner is known gone, after the take-over time when nobody can be asked
// (a live process that may not be the game, another system), never by
// waiting for good. One that stays held past the wait fails, naming it.
TEST(SavesDirectory, ALockFileNobodyCanAnswerForIsTakenOverInBoundedTime) {
    std::string boot;
    std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
    struct utsname system {};
    ASSERT_EQ(uname(&system), 0);
    const std::string host = system.nodename;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a process id that names no process now
    using namespace std::chrono_literals;
    // Waits long beside what a loaded machine may add, so that "at once"
    // and "after the wait" stay apart however busy the tests are.
    const Locking locking{false, 8000ms, 1500ms, 1000ms};
    struct Case {
        const char* owner;
        std::string line;
        std::chrono::milliseconds atLeast, below;
    };
    const auto line = [&](long pid, const std::string& system) {
        return std::to_string(pid) + " " + boot + " " + system + "\n";
    };
    const Case cases[] = {
        {"a process that has ended", line(child, host), 0ms, 1000ms},
        {"this very process, which holds no lock", line(::getpid(), host), 0ms, 1000ms},
        {"an earlier boot", std::to_string(::getppid()) + " 0-0-0 " + host + "\n", 0ms, 1000ms},
        {"a live process (the test's parent)", line(::getppid(), host), 1500ms, 7000ms},
        {"another system", line(::getpid(), "elsewhere.example"), 1500ms, 7000ms},
        {"garbage", "not an owner's line", 1000ms, 7000ms},
        {"an empty file", "", 1000ms, 7000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        ScratchDirectory dir;
        writeFile(dir / "saves.lock", c.line);
        const auto start = std::chrono::steady_clock::now();
        within(c.owner, [&] {
            SavesDirectory taken(dir.path(), SavesDirectory::Use::saving, locking);
            const auto took = std::chrono::steady_clock::now() - start;
            if (!boot.empty()) {
                EXPECT_GE(took, c.atLeast);
            }
            EXPECT_LT(took, c.below);
            EXPECT_EQ(readFile(dir / "saves.lock"), line(::getpid(), host));  // this copy's own line now
        });
        EXPECT_FALSE(fs::exists(dir / "saves.lock"));  // given back
        EXPECT_FALSE(fs::exists(dir / "saves.lock.break"));
    }
    // Held by a live process for longer than the wait: the failure names the
    // lock file and its owner.
    ScratchDirectory dir;
    writeFile(dir / "saves.lock", line(::getppid(), host));
    try {
        SavesDirectory held(dir.path(), SavesDirectory::Use::loading, Locking{false, 300ms, 10s, 10s});
        ADD_FAILURE() << "the lock of a live process was taken within the wait";
    } catch (const MachineFailure& f) {
        const std::string what = f.what();
        EXPECT_NE(what.find("saves.lock"), std::string::npos) << what;
        EXPECT_NE(what.find("process " + std::to_string(::getppid())), std::string::npos) << what;
    }
    EXPECT_TRUE(fs::exists(dir / "saves.lock"));
}

}  // namespace
}  // namespace rozed

namespace rozed {
namespace {

// A save is "saved..." only once its host has made it last where it keeps
// the saves (the browser's storage); a host that cannot makes it a failure.
TEST(Saves, ASaveIsSavedOnlyOnceItsHostHasKeptIt) {
    for (const bool keeps : {true, false}) {
        struct KeepingHost : HeadlessHost {
            bool keeps = true;
            int asked = 0;
            bool savesWritten() override {
                ++asked;
                return keeps;
            }
        } host;
        host.keeps = keeps;
        host.addKeys(parseKeyScript("{space} 3 Hero {enter} 2 7 {enter} no {enter}").keys);
        const DataCopy dir;
        Machine m{host};
        std::string transcript;
        m.setTranscript(&transcript);
        m.setFilePlaces({dir.path(), dir.path()});
        Game g{m};
        EXPECT_TRUE(playToEnd(g, {programStart}, host).stopped);
        SCOPED_TRACE(keeps ? "kept" : "not kept");
        EXPECT_EQ(host.asked, 1);
        EXPECT_EQ(transcript.find("saved...") != std::string::npos, keeps);
        EXPECT_EQ(transcript.find("save failed...") != std::string::npos, !keeps);
        EXPECT_EQ(transcript.find("Quit [yes/no] >") != std::string::npos, keeps);
    }
}

}  // namespace
}  // namespace rozed
