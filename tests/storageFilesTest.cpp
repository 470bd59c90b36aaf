// SPDX-License-Identifier: MIT
// The storage module every writer of the program goes through: whole
// writes, replacements that leave the old file when they fail, directories
// made with their parents, reads that take only a small regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "machine/storage/files.h"

namespace rozed {
namespace {

namespace fs = std::filesystem;

// Runs the storage functions on real files, pipes and devices, and checks their results, messages,
// permissions and leftovers. The functions that write files or make directories return an empty
// string on success and a message on failure, while writeAll returns a truth value and
// readPlainFile a FileRead. Scratch recreates a directory named after the process id and removes
// it at the end, so two must not be alive at once in one process. Its destructor passes an
// error_code so that a failed removal does not throw.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("rozed-files-" + std::to_string(::getpid()));
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just like an
// empty one.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts direct entries only, not those inside subdirectories, and throws if the directory cannot
// be opened.
std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

TEST(StorageFiles, AWriteGoesOnUntilEveryByteIsOut) {
    // A pipe takes a few pages at a time: the rest must follow.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // One mebibyte is more than a pipe holds by default, so the writer blocks until someone reads;
    // hence the separate thread.
    const std::string bytes(1 << 20, 'x');
    std::string got;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(writeAll(ends[1], bytes));
    // Closing the write end is what makes read return 0 and the reader's loop finish; joining
    // first would wait forever. The join in turn must come before got is compared.
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(got, bytes);
    // On Linux, /dev/full accepts an open but fails every write for lack of space.
    EXPECT_EQ(writeWholeFile("/dev/full", "x", 0666), "cannot write /dev/full: No space left on device");
}

TEST(StorageFiles, AReplacementIsWholeOrLeavesTheOldFile) {
    Scratch s;
    const fs::path file = s.dir / "settings.conf";
    EXPECT_EQ(replaceFile(file, "first\n", 0600), "");
    EXPECT_EQ(replaceFile(file, "second\n", 0600), "");
    EXPECT_EQ(contents(file), "second\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A single entry shows that no temporary file stayed beside the target.
    EXPECT_EQ(entries(s.dir), 1u);
    // A directory in its place cannot be replaced: it stays, and no temporary is left.
    fs::create_directory(s.dir / "in the way");
    fs::create_directory(s.dir / "in the way" / "inside");
    EXPECT_NE(replaceFile(s.dir / "in the way", "x", 0600).find("cannot write"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(s.dir / "in the way" / "inside"));
    // The two are settings.conf and "in the way"; "inside" lies a level deeper and is not counted.
    EXPECT_EQ(entries(s.dir), 2u);
    // A link planted where the temporary goes is never written through.
    const fs::path outside = s.dir / "outside";
    std::ofstream(outside) << "keep";
    // This name must match the temporary that replaceFile creates: for process 4321,
    // settings.conf.4321.new. With another name the link would not be met and the replacement
    // would succeed.
    fs::create_symlink(outside, file.string() + "." + std::to_string(::getpid()) + ".new");
    EXPECT_NE(replaceFile(file, "third\n", 0600).find("cannot create"), std::string::npos);
    EXPECT_EQ(contents(outside), "keep");
    EXPECT_EQ(contents(file), "second\n");
}

TEST(StorageFiles, DirectoriesAreMadeWithTheirParentsOrSayWhatIsInTheWay) {
    Scratch s;
    const fs::path deep = s.dir / "a" / "b" / "c";
    EXPECT_EQ(makeDirectories(deep, 0700), "");
    // The mode applies to each parent created on the way, not just to the last directory.
    for (const fs::path& d : {s.dir / "a", s.dir / "a" / "b", deep})
        EXPECT_EQ(fs::status(d).permissions() & fs::perms::all, fs::perms::owner_all) << d;
    EXPECT_EQ(makeDirectories(deep, 0700), "");  // there already
    std::ofstream(s.dir / "file") << "x";
    // The message names the component that blocks the path, not the full path asked for.
    EXPECT_EQ(makeDirectories(s.dir / "file" / "saves", 0700),
              "cannot use " + (s.dir / "file").string() + ": it is not a directory");
    EXPECT_EQ(makeDirectories(s.dir / "file", 0700),
              "cannot use " + (s.dir / "file").string() + ": it is not a directory");
}

TEST(StorageFiles, APathIsJoinedAsTheStandardLibraryJoinsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data", "title.dat"},
        {"/data/", "title.dat"},
        {"saves", "game7.sav"},
        {"a/b//", "c"},
        {"/", "data1"},
        {"", "data1"},
        {"/data", "/abs/x"},
        {"/data", ""},
        {"/data/..", "x"},
        {".", "x y"},
        {"//", "x"},
        {"a", "b/c"},
    };
    // The expected value comes from fs::path itself. An absolute name replaces the directory
    // ("/data" and "/abs/x" give "/abs/x"), an empty name leaves a trailing slash, and ".." is
    // kept as written.
    for (const auto& [dir, name] : cases)
        EXPECT_EQ(joinPath(dir, name), (fs::path(dir) / name).string()) << dir << " / " << name;
}

TEST(StorageFiles, APlainReadTakesOnlyASmallRegularFile) {
    Scratch s;
    std::ofstream(s.dir / "small") << "12345";
    ASSERT_EQ(mkfifo((s.dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(s.dir / "dir");
    fs::create_symlink(s.dir / "small", s.dir / "link");
    struct Case {
        const char* name;
        std::size_t cap;
        FileRead result;
    };
    // The cap is inclusive: five bytes pass at 5 and are too large at 4. A link is followed to its
    // file. The fifo has no writer, so an ordinary blocking open for reading would hang here.
    for (const Case c : {Case{"small", 5, FileRead::ok}, Case{"small", 4, FileRead::tooLarge},
                         Case{"link", 5, FileRead::ok}, Case{"fifo", 5, FileRead::notAFile},
                         Case{"dir", 5, FileRead::notAFile}, Case{"missing", 5, FileRead::missing}}) {
        // The old text shows that a failed read empties the output instead of leaving it alone.
        std::string out = "stale";
        EXPECT_EQ(readPlainFile(s.dir / c.name, c.cap, out), c.result) << c.name;
        EXPECT_EQ(out, c.result == FileRead::ok ? "12345" : "") << c.name;
    }
}

}  // namespace
}  // namespace rozed
