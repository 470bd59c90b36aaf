// SPDX-License-Identifier: MIT
// The headless driver as a command-line tool: key scripts in, files out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "keyScript.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;

// Runs the headless program through the shell and judges it by its exit status, its stderr and the
// files it leaves. headless() adds the data directory and an option for each of five outputs, then
// reads all of it back into one DriverRun; bare() passes the caller's arguments alone, so just
// status and errors are filled in. Tests of pipes, recordings and --why make two runs and compare
// them with sameGameAs(). Scratch paths carry the process id, so test processes running side by
// side stay apart, but runs within one process share headless()'s directory and must follow one
// another.
struct DriverRun {
    int status;
    std::string transcript, state, sound, text, errors, screen;
    // The errors are left out on purpose: a run with --why talks on stderr and must still count as
    // the same game. The screen is compared as the bytes of its PNG file.
    bool sameGameAs(const DriverRun& o) const {
        return status == o.status && transcript == o.transcript && state == o.state && sound == o.sound &&
               text == o.text && screen == o.screen;
    }
};

// Binary mode keeps CR LF pairs and picture bytes as they are. A file that cannot be opened gives
// an empty string, so an output that was not written looks the same here as one written empty.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The arguments go into a shell command as they stand, so a caller must put its own quotes around
// a --type script, whose blanks and braces the shell would otherwise take apart.
DriverRun headless(const std::string& arguments, const std::string& data = ROZED_DATA_DIR) {
    const fs::path out = fs::temp_directory_path() / ("rozed-driver-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string command = std::string(ROZED_HEADLESS) + " --data '" + data + "' " + arguments + " --transcript " +
                                (out / "t").string() + " --state " + (out / "s.json").string() + " --sound " +
                                (out / "snd").string() + " --text " + (out / "txt").string() + " --screen " +
                                (out / "screen.png").string() + " 2> " + (out / "err").string();
    // std::system() waits for the shell and returns a wait status, not an exit code; WEXITSTATUS
    // below takes the code out of it.
    const int status = std::system(command.c_str());
    // The values are matched to the members by position. Six of them are strings, so a member
    // moved in DriverRun without the same move here would still compile and swap two outputs.
    DriverRun r{WEXITSTATUS(status), slurp(out / "t"),   slurp(out / "s.json"),    slurp(out / "snd"),
                slurp(out / "txt"),  slurp(out / "err"), slurp(out / "screen.png")};
    // The outputs are in memory by now. Removing the directory keeps a later run that writes less
    // from picking up this run's files.
    fs::remove_all(out);
    return r;
}

// Ends in a slash, so a script's file name is simply appended.
const std::string scripts = std::string(ROZED_SOURCE_DIR) + "/tests/scripts/";

TEST(Driver, TheRegistrationPageComesBackToTheMenu) {
    const DriverRun r = headless("--type '{space} 5 {space}'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find("*** MENU ***"), std::string::npos) << r.text;
    EXPECT_NE(r.transcript.find("Registration Information"), std::string::npos);
    // Each length is a count of ticks at 18.2 a second: 20 / 18.2 = 1.0989 s and 30 / 18.2 =
    // 1.64835 s, the same figures playTone(39, 20) and playTone(37, 30) log in the sound tests.
    EXPECT_NE(r.sound.find("tone 39 1.0989\ntone 37 1.64835\n"), std::string::npos);
    EXPECT_NE(r.state.find("\"location\": 19,"), std::string::npos);
    // Slot texts are padded with blanks and an unused slot is blanks throughout, so the blanks in
    // the expected text count.
    EXPECT_NE(r.state.find("\"weaponSlots\": [\"1>Hands         \", \"                \""), std::string::npos);
}

TEST(Driver, AFightToAKill) {
    // The script's keys fit one course of the fight. The fixed seed makes the random draws, and
    // with them that course, the same on each run; another seed could leave the keys answering the
    // wrong questions.
    const DriverRun r = headless("--seed 7 --keys " + scripts + "fight-to-a-kill.keys");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.transcript.find("You are attacked."), std::string::npos);
    EXPECT_NE(r.transcript.find("Blood splatters your body as you make\nthe final blow, killing it.\nYou find"),
              std::string::npos);
    // Two quarter notes of middle C and a half note of A. At tempo 120 a quarter lasts 0.5 s and
    // sounds for seven eighths of it, 0.4375 s; the half note sounds for 0.875 s.
    EXPECT_NE(r.sound.find("tone 261.63 0.4375\ntone 261.63 0.4375\ntone 440 0.875\n"), std::string::npos);
    EXPECT_NE(r.state.find("\"location\": 18,"), std::string::npos);
}

TEST(Driver, AFightToADeathAndARestart) {
    const DriverRun r = headless("--seed 7 --keys " + scripts + "fight-to-a-death.keys");
    EXPECT_EQ(r.status, 0) << r.errors;
    // The place of the death is kept because the next two searches start from it. The menu is also
    // shown before the fight, and that earlier showing must not pass for the one after the
    // restart.
    const auto died = r.transcript.find("You have died...");
    ASSERT_NE(died, std::string::npos);
    EXPECT_NE(r.transcript.find("[R]estart  [L]oad  [Q]uit", died), std::string::npos);
    EXPECT_NE(r.transcript.find("*** MENU ***", died), std::string::npos);
    // The state is that of the end of the run, so this is the health after the restart, not at the
    // death.
    EXPECT_NE(r.state.find("\"health\": 99,"), std::string::npos);
    EXPECT_NE(r.text.find("*** MENU ***"), std::string::npos);
}

TEST(Driver, AFailureBeforeTheTrapEndsTheRunWithItsMessage) {
    // The test takes a file away, so it works on a copy and leaves the data the other tests use
    // whole.
    const fs::path data = fs::temp_directory_path() / ("rozed-driver-data-" + std::to_string(::getpid()));
    fs::copy(ROZED_DATA_DIR, data, fs::copy_options::recursive);
    // The keys start a game and take a step, which needs this picture. The run must then end with
    // a failure that names the file, not carry on without it.
    fs::remove(data / "m1.dat");
    const DriverRun r = headless("--type '{space} 3 Hero {enter} {right}'", data.string());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.errors.find("m1.dat"), std::string::npos) << r.errors;
    fs::remove_all(data);
    // A key name that does not exist must fail the run as well, and the message must quote the
    // token as it was typed.
    const DriverRun bad = headless("--type '{nosuchkey}'");
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.errors.find("{nosuchkey}"), std::string::npos);
}

}  // namespace

namespace {

TEST(Driver, FromASavedGameUpTheMountainThroughTheNetherRealmToTheWin) {
    const fs::path data = fs::temp_directory_path() / ("rozed-driver-win-" + std::to_string(::getpid()));
    fs::copy(ROZED_DATA_DIR, data, fs::copy_options::recursive);
    // No --saves is given, so the run looks for saved games in its data directory. The pair
    // therefore goes into a private copy of the data.
    for (const char* f : {"game8.sav", "game8.obj"})
        fs::copy_file(std::string(ROZED_SOURCE_DIR) + "/tests/fixtures/" + f, data / f);
    const DriverRun r = headless("--seed 1 --keys " + scripts + "win-from-a-saved-game.keys", data.string());
    fs::remove_all(data);
    EXPECT_EQ(r.status, 0) << r.errors;
    // Each message marks a stage on the way to the end. They are looked for one by one, so a
    // failure names the stage that was not reached; their order is not checked.
    for (const char* step :
         {"You are at the Top of\nThe Mountain.", "--- THE GATE IS OPEN ---", "The Nether Realm.",
          "Vaalgerold is DEAD.", "A new day arrives in Rozed Evoruzod", "Thy Adventure has ended..."})
        EXPECT_NE(r.transcript.find(step), std::string::npos) << step;
    EXPECT_NE(r.text.find("[R]estart  [L]oad  [Q]uit"), std::string::npos);
    // An E above middle C, a third of a whole note long: 2 s / 3 = 0.6667 s, of which seven
    // eighths, 0.583333 s, sound.
    EXPECT_NE(r.sound.find("tone 329.63 0.583333\n"), std::string::npos);
}

}  // namespace

namespace {

// The driver run with nothing but the given arguments.
DriverRun bare(const std::string& arguments) {
    const fs::path err = fs::temp_directory_path() / ("rozed-driver-bare-" + std::to_string(::getpid()));
    // Stdout is thrown away, so what a test finds in errors was really written to stderr.
    const int status =
        std::system((std::string(ROZED_HEADLESS) + " " + arguments + " > /dev/null 2> " + err.string()).c_str());
    // Value-initialised: the outputs bare() does not collect stay empty, so sameGameAs() says
    // nothing useful about its runs.
    DriverRun r{};
    r.status = WEXITSTATUS(status);
    r.errors = slurp(err);
    fs::remove(err);
    return r;
}

TEST(Driver, SaysWhatIsWrongWithItsCommandLine) {
    struct Case {
        const char* arguments;
        int status;
        const char* said;
    };
    // A command line that cannot be used ends with status 2, and the message must name the option
    // or path at fault. The cases cover both ways to give a value, "--seed abc" and "--seed=-1",
    // and an option with its value left out, with and without the equals sign.
    const Case cases[] = {
        {"--help", 0, ""},
        {"--version", 0, ""},
        {"--bogus x", 2, "rozed-headless: unknown option --bogus\nusage: rozed-headless"},
        {"--seed abc", 2, "rozed-headless: --seed needs a whole number, not \"abc\"\nusage:"},
        {"--seed=-1", 2, "--seed needs a whole number"},
        {"--seed", 2, "--seed needs a value (N)"},
        {"--saves=", 2, "--saves needs a value (DIR)"},
        {"--type x --keys y", 2, "not both"},
        {"stray", 2, "unexpected argument \"stray\""},
        {"--data /nonexistent/place --type x", 2, "cannot enter the data directory /nonexistent/place"},
        {"--keys /nonexistent/k", 2, "cannot read the key file /nonexistent/k"},
    };
    for (const Case& c : cases) {
        const DriverRun r = bare(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_NE(r.errors.find(c.said), std::string::npos) << c.arguments << ": " << r.errors;
        // On success the whole of stderr is compared, not searched, so a stray warning beside the
        // right status fails too.
        if (c.status == 0) {
            EXPECT_EQ(r.errors, "") << c.arguments;
        }
    }
}

// /dev/full opens like any file and refuses the bytes, so the error turns up at the write or the
// flush. A driver that checked just the opening would report success here.
TEST(Driver, AnOutputThatCannotBeWrittenFailsTheRunWithTheReason) {
    for (const char* option : {"--transcript", "--screen", "--state", "--text", "--sound", "--record"}) {
        // bare() is used because headless() already names a file for five of these options.
        const DriverRun r =
            bare(std::string("--data ") + ROZED_DATA_DIR + " --type '{space} 5 {space}' " + option + " /dev/full");
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.errors.find("/dev/full: No space left on device"), std::string::npos) << option << ": " << r.errors;
    }
    // The other way to fail: the directory does not exist, so the file cannot even be created.
    // Both are failures of the run, status 1, not of the command line, status 2.
    const DriverRun missing = bare(std::string("--data ") + ROZED_DATA_DIR + " --type x --screen /nonexistent/s.png");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("cannot create /nonexistent/s.png"), std::string::npos) << missing.errors;
}

TEST(Driver, AKeyFilePastTheCapIsRefusedUnread) {
    const fs::path big = fs::temp_directory_path() / ("rozed-driver-big-" + std::to_string(::getpid()));
    // resize_file() needs a file that exists, so one byte is written first. The temporary stream
    // closes at the end of the statement, before the size is changed.
    std::ofstream(big) << "x";
    fs::resize_file(big, rozed::maxKeyFileBytes + 1);  // sparse: no disk is filled
    const DriverRun r = bare("--keys " + big.string());
    fs::remove(big);
    // The size is one byte over the cap, the smallest that must be refused. An unusable key file
    // counts as a bad command line, hence 2.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("is larger than 64 MiB"), std::string::npos) << r.errors;
}

// A key file that is no regular file (a pipe) is read in pieces to its end.
TEST(Driver, AKeyFileFromAPipeIsTheSameScriptAsFromTheDisk) {
    const fs::path fifo = fs::temp_directory_path() / ("rozed-driver-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string keys = scripts + "fight-to-a-kill.keys";
    // The trailing & matters: opening a FIFO for writing blocks until somebody opens it for
    // reading, so without it this call would wait for a driver that has not been started yet.
    ASSERT_EQ(std::system(("cat '" + keys + "' > '" + fifo.string() + "' &").c_str()), 0);
    const DriverRun piped = headless("--seed 7 --keys " + fifo.string());
    fs::remove(fifo);
    EXPECT_EQ(piped.status, 0) << piped.errors;
    // Seed and keys are the same in both runs, so a difference could come only from the way the
    // file was read, such as a piece lost or doubled between two reads.
    EXPECT_TRUE(piped.sameGameAs(headless("--seed 7 --keys " + keys)));
}

TEST(Driver, SavedGamesGoToTheSavesDirectoryAndComeBackFromIt) {
    // Neither directory exists yet, so the driver has to make the whole path itself.
    const fs::path saves = fs::temp_directory_path() / ("rozed-driver-saves-" + std::to_string(::getpid())) / "new";
    const std::string where = " --saves=" + saves.string();
    const DriverRun saved = headless("--seed 3 --type '{space} 3 Hero {enter} 2 7 {enter}'" + where);
    EXPECT_EQ(saved.status, 0) << saved.errors;
    EXPECT_TRUE(fs::exists(saves / "game7.sav"));
    EXPECT_TRUE(fs::exists(saves / "game7.obj"));
    // The data directory is shared with other tests and may not be writable for a player, so a
    // save must leave nothing in it.
    EXPECT_FALSE(fs::exists(fs::path(ROZED_DATA_DIR) / "game7.sav"));
    // This run types no name and shares nothing but the saves directory with the first, so "Hero"
    // can only have come out of the saved pair.
    const DriverRun loaded = headless("--seed 3 --type '{space} 4 7 {enter}'" + where);
    EXPECT_NE(loaded.state.find("\"playerName\": \"Hero\""), std::string::npos) << loaded.state;
    fs::remove_all(saves.parent_path());
}

// A run recorded, then replayed from the recording alone: the same game to the last byte of every output.
void expectReplaysAlike(const std::string& keys, const std::string& data = ROZED_DATA_DIR) {
    const fs::path recording = fs::temp_directory_path() / ("rozed-driver-rec-" + std::to_string(::getpid()) + ".keys");
    const DriverRun original = headless(keys + " --record " + recording.string(), data);
    // A fatal assertion needs a function that returns void, and it leaves just this function: the
    // caller still goes on to its next recording.
    ASSERT_EQ(original.status, 0) << original.errors;
    const std::string script = slurp(recording);
    // The replay below is given no --seed, so the recording has to bring the seed itself.
    EXPECT_NE(script.find("{seed="), std::string::npos) << script;
    const DriverRun replayed = headless("--keys " + recording.string(), data);
    fs::remove(recording);
    EXPECT_TRUE(replayed.sameGameAs(original)) << keys << "\n" << script << "\n" << replayed.errors;
}

TEST(Driver, ARecordingReplaysToTheSameGameWithoutASeed) {
    // Seeded from the clock: only the recording knows the seed, which the
    // state shows in its last encounter roll.
    expectReplaysAlike("--type '{space} 3 Hero {enter} {left} x {left*30} {right*30} {idle*5} s i {space}'");
    // A seed given on the command line has to reach the recording just as one from the clock does.
    expectReplaysAlike("--seed 7 --keys " + scripts + "fight-to-a-kill.keys");
    expectReplaysAlike("--seed 7 --keys " + scripts + "fight-to-a-death.keys");
}

// A recording carries each saved game it loaded that the run had not
// written, so a replay needs nothing but the recording: it puts the pair in
// its saves directory, never over a file that differs. An older recording,
// which names the pair by its CRCs alone, replays only where that very pair
// is, rather than going its own way to the menu unseen.
TEST(Driver, ARecordingOfALoadedGameCarriesThatGame) {
    const fs::path work = fs::temp_directory_path() / ("rozed-driver-needs-" + std::to_string(::getpid()));
    // One saves directory for each situation: the player's own, an empty one, one holding a
    // different game 3, and one for the recording without the carried bytes.
    const fs::path player = work / "player", bare = work / "bare", other = work / "other", old = work / "old";
    for (const fs::path& dir : {player, bare, other, old}) fs::create_directories(dir);
    const fs::path fixtures = fs::path(ROZED_SOURCE_DIR) / "tests/fixtures";
    // The fixture is stored under another number, so the 3 in the recording must come from the
    // game that was loaded.
    fs::copy_file(fixtures / "game1.sav", player / "game3.sav");
    fs::copy_file(fixtures / "game1.obj", player / "game3.obj");
    fs::copy_file(fixtures / "game1.sav", other / "game3.sav");
    // The .sav half matches the recording and the .obj half does not. A check that stopped at the
    // first file would let this pair through.
    fs::copy_file(fixtures / "game8.obj", other / "game3.obj");  // another game's half
    // The player loads game 3, walks, and saves over it: the recording must
    // still hold game 3 as it was loaded.
    const fs::path recording = work / "bug.keys";
    const DriverRun original = headless("--type '{space} 4 3 {enter} {right*3} 2 3 {enter}' --saves " +
                                        player.string() + " --record-saved-games --record " + recording.string());
    ASSERT_EQ(original.status, 0) << original.errors;
    // The rest of the test stands on this: if the save had left the file as it was, the bytes as
    // loaded and as saved over would be equal, and the checks below could not tell which the
    // recording holds.
    ASSERT_NE(slurp(player / "game3.sav"), slurp(fixtures / "game1.sav")) << "the walk changed nothing saved";
    const std::string script = slurp(recording);
    const rozed::KeyScript parsed = rozed::parseKeyScript(script);
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(parsed.savedGames.size(), 1u) << script;
    EXPECT_EQ(parsed.savedGames[0].number, "3");
    EXPECT_EQ(parsed.savedGames[0].savBytes, slurp(fixtures / "game1.sav"));
    EXPECT_EQ(parsed.savedGames[0].objBytes, slurp(fixtures / "game1.obj"));
    EXPECT_NE(script.find("# Saved game 3 was loaded here"), std::string::npos) << script;

    // From the recording alone, into an empty directory: the same game, and
    // the same saved game at its end.
    const DriverRun alone = headless("--keys " + recording.string() + " --saves " + bare.string());
    EXPECT_EQ(alone.status, 0) << alone.errors;
    EXPECT_TRUE(alone.sameGameAs(original)) << alone.errors;
    // The replay first puts down the carried pair and then saves over it as the player did, so the
    // two directories must end alike.
    EXPECT_EQ(slurp(bare / "game3.sav"), slurp(player / "game3.sav"));
    EXPECT_EQ(slurp(bare / "game3.obj"), slurp(player / "game3.obj"));
    // Where another game 3 stands, nothing is written over it.
    const std::string otherObj = slurp(other / "game3.obj");
    const DriverRun mixed = headless("--keys " + recording.string() + " --saves " + other.string());
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.errors.find((other / "game3.obj").string() + " is not the file it loaded"), std::string::npos)
        << mixed.errors;
    EXPECT_EQ(slurp(other / "game3.obj"), otherObj);
    // A recording whose carried bytes were damaged on the way is refused.
    std::string damaged = script;
    // "obj-bytes=" is 10 characters long, so 20 past its start is the character at index 10 of the
    // carried text. It is swapped for another letter, which leaves the token well formed; the CRC
    // has to find the damage.
    const std::size_t bytesAt = damaged.find("obj-bytes=") + 20;
    damaged[bytesAt] = damaged[bytesAt] == 'A' ? 'B' : 'A';
    // The replay above left a game 3 here. Without a fresh directory the last check of this part
    // would find that file.
    fs::remove_all(bare);
    fs::create_directories(bare);
    std::ofstream(work / "damaged.keys") << damaged;
    const DriverRun torn = headless("--keys " + (work / "damaged.keys").string() + " --saves " + bare.string());
    EXPECT_EQ(torn.status, 1);
    EXPECT_NE(torn.errors.find("does not match its CRC"), std::string::npos) << torn.errors;
    // The bytes are checked before anything is written, so a refused recording leaves no half of a
    // pair behind.
    EXPECT_FALSE(fs::exists(bare / "game3.sav"));

    // An older recording, the CRCs alone: only with the pair itself.
    std::string older = script;
    // Cuts from the carried bytes up to the closing brace, which stays: {saved-game=3 sav=...
    // obj=... sav-bytes=... obj-bytes=...} becomes {saved-game=3 sav=... obj=...}.
    const std::size_t from = older.find(" sav-bytes="), to = older.find('}', from);
    older.erase(from, to - from);
    std::ofstream(work / "old.keys") << older;
    const DriverRun without = headless("--keys " + (work / "old.keys").string() + " --saves " + old.string());
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(
        without.errors.find("the recording loads saved game 3, but " + old.string() + " holds no readable game3.sav"),
        std::string::npos)
        << without.errors;
    // The same recording and the same directory as in the refused run. With the pair in place, the
    // CRCs match and the replay goes through.
    fs::copy_file(fixtures / "game1.sav", old / "game3.sav");
    fs::copy_file(fixtures / "game1.obj", old / "game3.obj");
    EXPECT_TRUE(headless("--keys " + (work / "old.keys").string() + " --saves " + old.string()).sameGameAs(original));

    // A game the run saved itself and loaded again needs nothing: the replay saves it too.
    fs::remove_all(bare);
    fs::create_directories(bare);
    const DriverRun own = headless("--type '{space} 3 Hero {enter} 2 5 {enter} no {enter} 1 5 {enter}' --saves " +
                                   bare.string() + " --record-saved-games --record " + recording.string());
    ASSERT_EQ(own.status, 0) << own.errors;
    EXPECT_NE(own.transcript.find("Number of Game (to Load) >5"), std::string::npos) << own.transcript;
    // Game 5 was written by the run before it was loaded, and a replay writes it at the same
    // point, so there is nothing to carry.
    EXPECT_EQ(slurp(recording).find("saved-game"), std::string::npos) << slurp(recording);
    fs::remove_all(work);
}

}  // namespace

namespace {

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before a driver is started on it. What it held before is replaced.
void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A hostile key file is refused with one short line, whatever it holds: a
// huge token is cut, control characters are shown, not written out.
TEST(Driver, RefusesAHostileKeyFileInOneShortLine) {
    // 1 << 20 is 1,048,576 digits: too large for any integer type, and far too long to repeat in a
    // message.
    const std::string huge(1 << 20, '9');
    struct Case {
        const char* what;
        std::string script;
        const char* said;
    };
    // The last script gives its length because a C string would end at its NUL. {space} takes
    // bytes 0 to 6, the 5 is byte 8, the quote byte 10 and the a byte 11, so the NUL is byte 12 of
    // 15.
    const Case cases[] = {
        {"an unknown key", "{" + std::string(1 << 20, 'a') + "}", "no key is called {aaaa"},
        {"a seed", "{seed=" + huge + "}", "a bad seed in {seed=9999"},
        {"a repeat count", "{right*" + huge + "}", "a bad repeat count in {right*...}"},
        {"a saved game", "{saved-game=" + huge + "}", "a bad {saved-game=N sav=CRC obj=CRC ...} in {saved-game=999"},
        {"lines in a token", "{no\nsuch\r\nkey}", "no key is called {no\\x0asuch\\x0d\\x0akey}"},
        {"NUL bytes", std::string(1'000'000, '\0'), "holds a NUL byte (at byte 0): a key script is text"},
        {"a NUL in quotes", std::string("{space} 5 \"a\0b\"", 15), "holds a NUL byte (at byte 12)"},
    };
    const fs::path file = fs::temp_directory_path() / ("rozed-driver-hostile-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        put(file, c.script);
        const DriverRun r = bare(std::string("--data ") + ROZED_DATA_DIR + " --keys " + file.string());
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_NE(r.errors.find(c.said), std::string::npos) << c.what << ": " << r.errors.substr(0, 300);
        EXPECT_LE(r.errors.size(), 200u) << c.what;
        // The first line break must be the last byte, which makes the message exactly one line. An
        // empty stderr would pass here, since npos equals 0 - 1, but the search above has already
        // failed it.
        EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << c.what << ": " << r.errors.substr(0, 300);
    }
    fs::remove(file);
}

// A recording replays as far as it goes; one that may not be the game it
// recorded (cut short, or made by another version) says so and fails. A
// whole one of this version, or a script written by hand, is as ever.
TEST(Driver, ARecordingCutShortOrOfAnotherVersionSaysSoAndFails) {
    const fs::path work = fs::temp_directory_path() / ("rozed-driver-doubt-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const fs::path recording = work / "rec.keys";
    const DriverRun original =
        headless("--type '{space} 3 Hero {enter} {left} x {right*3} s' --record " + recording.string());
    ASSERT_EQ(original.status, 0) << original.errors;
    const std::string whole = slurp(recording);
    // The first line with its line break. It names the program and version, so the cases below can
    // put another in front of the same keys.
    const std::string header = whole.substr(0, whole.find('\n') + 1);
    const std::string body = whole.substr(header.size());
    const std::string desktopHeader =
        std::string(rozed::recordingHeaderStart) + "rozed " + std::string(rozed::programVersion) + ". Replay it.\n";
    const std::string otherVersion = "was made by rozed 0.9.1: its replay by this version (" +
                                     std::string(rozed::programVersion) + ") may go another way";
    std::string crlf;
    // Turns each line break into CR LF, as an editor or a transfer might, and copies the other
    // characters.
    for (const char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string said;  // empty for nothing said
    };
    // The keys are the same in every case; what changes is the first line or the line ends.
    // Cutting one character takes just the last line break, which is enough to count as cut short.
    // The same cut does no harm in the script written by hand, because without the recording's
    // first line it makes no claim to be whole.
    const Case cases[] = {
        {"whole", whole, 0, ""},
        {"by the desktop program", desktopHeader + body, 0, ""},
        {"with CR LF line ends", crlf, 0, ""},
        {"cut short", whole.substr(0, whole.size() - 1), 1, "is cut short (its last line is not whole)"},
        {"of another version", std::string(rozed::recordingHeaderStart) + "rozed 0.9.1. Replay it.\n" + body, 1,
         otherVersion},
        {"of no version", std::string(rozed::recordingHeaderStart) + "\n" + body, 1,
         "does not say which version made it"},
        {"written by hand, no line end", "# my script\n" + body.substr(0, body.size() - 1), 0, ""},
    };
    const fs::path script = work / "replay.keys";
    for (const Case& c : cases) {
        put(script, c.script);
        const DriverRun r = headless("--keys " + script.string());
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.errors;
        if (!c.said.empty()) {
            EXPECT_NE(r.errors.find("rozed-headless: the recording " + script.string() + " " + c.said),
                      std::string::npos)
                << c.what << ": " << r.errors;
        } else {
            EXPECT_EQ(r.errors, "") << c.what;
        }
        // The same game either way: a doubt stops nothing.
        EXPECT_EQ(r.transcript, original.transcript) << c.what;
        EXPECT_EQ(r.state, original.state) << c.what;
        EXPECT_EQ(r.screen, original.screen) << c.what;
    }
    fs::remove_all(work);
}

// A FIFO nobody writes is given up, not waited on for ever.
TEST(Driver, AKeyFileThatSendsNothingIsGivenUp) {
    const fs::path fifo = fs::temp_directory_path() / ("rozed-driver-silent-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The steady clock is not moved when the system time is set, so the measured wait is real.
    const auto started = std::chrono::steady_clock::now();
    const DriverRun r = bare(std::string("--data ") + ROZED_DATA_DIR + " --keys " + fifo.string());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fs::remove(fifo);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("the key file " + fifo.string() + " sent nothing for 5 s"), std::string::npos) << r.errors;
    // Far above the 5 s the driver waits, to leave room for a slow machine; the message above is
    // the exact check.
    EXPECT_LT(seconds, 30);
}

}  // namespace

namespace {

// The game says only "load failed..."; with --why the driver says on stderr
// which file and why, and without it a run's stderr stays empty.
TEST(Driver, WhyALoadFailedGoesToStderrOnlyWhenAsked) {
    const std::string keys = "--type '{space} 3 Hero {enter} 1 nosuchgame {enter}'";
    const DriverRun quiet = headless(keys);
    // A load that fails is part of the game, not a failure of the run, so the status stays 0 with
    // or without --why.
    EXPECT_EQ(quiet.status, 0);
    EXPECT_NE(quiet.transcript.find("load failed..."), std::string::npos);
    EXPECT_EQ(quiet.errors, "");
    const DriverRun told = headless(keys + " --why");
    EXPECT_EQ(told.status, 0);
    EXPECT_TRUE(told.sameGameAs(quiet));
    // Compared whole: one line and nothing else. The file name is "game", the text typed at the
    // prompt and ".sav".
    EXPECT_EQ(told.errors, "rozed-headless: load failed: gamenosuchgame.sav: cannot be opened\n");
}

}  // namespace
