// SPDX-License-Identifier: MIT
// The pieces both programs share: the command line, key scripts and their
// recorder, the user's directories and the remembered settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "headlessHost.h"
#include "keyScript.h"
#include "machine/screen.h"
#include "options.h"
#include "paths.h"
#include "recorder.h"
#include "settings.h"

namespace rozed {
namespace {

namespace fs = std::filesystem;

// Checks the command line, key scripts, the recorder and the settings largely by round trips: what
// one function writes, its partner must read back as the same values. The helpers parsed, recorded
// and fileText reduce a result to one string, so that tables of cases can be compared as plain
// text. A recorder's output goes back through parseKeyScript, and saved settings go back through
// loadSettings. The files the tests make lie in the temporary directory under names that hold the
// process id, so two runs at once do not meet. Only constants such as this option table are shared
// between tests.
constexpr OptionSpec table[] = {
    {"data", "DIR", "where"},
    {"mute", "", "quiet"},
    {"seed", "N", "seed"},
};

// Takes the arguments by value because it puts a program name in front of them, which parsing
// skips as argv[0]. An error replaces the options altogether; otherwise each option gives
// "name=value;" in the order it was typed, so a flag, which has no value, shows as "mute=;".
std::string parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    const CommandLine line = parseCommandLine(table, static_cast<int>(args.size()), args.data());
    if (!line.error.empty()) return "error: " + line.error;
    std::string out;
    for (const ParsedOption& o : line.options) out += std::string(o.name) + "=" + o.value + ";";
    return out;
}

// A value option without "=" takes the next argument whatever it looks like, and one with "=" is
// split at the first sign, so "--data=a=b" has the value "a=b". An empty value after "=" is
// accepted, while a missing one is an error.
TEST(CommandLine, BothSpellingsOfAValueFlagsAndTheMistakesUsersMake) {
    struct Case {
        std::vector<const char*> args;
        std::string expected;
    };
    // An unknown option is reported without the value attached to it, so "--bogus" and "--bogus=x"
    // give the same message. "--" does not end the options here: it is an unexpected argument like
    // any bare word.
    const Case cases[] = {
        {{}, ""},
        {{"--data", "d"}, "data=d;"},
        {{"--data=d"}, "data=d;"},
        {{"--data=a=b"}, "data=a=b;"},
        {{"--data="}, "data=;"},
        {{"--data", "--mute"}, "data=--mute;"},  // a value may look like an option
        {{"--mute", "--seed", "7"}, "mute=;seed=7;"},
        {{"--data"}, "error: --data needs a value (DIR)"},
        {{"--mute=yes"}, "error: --mute takes no value"},
        {{"--bogus", "x"}, "error: unknown option --bogus"},
        {{"--bogus=x"}, "error: unknown option --bogus"},
        {{"-h"}, "error: unexpected argument \"-h\""},
        {{"data"}, "error: unexpected argument \"data\""},
        {{"--"}, "error: unexpected argument \"--\""},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.args), c.expected) << c.expected;

    // A flag may have a short name, which --help shows beside the long one.
    constexpr OptionSpec withShort[] = {{"help", "", "help", 'h'}, {"data", "DIR", "where"}};
    const char* shortHelp[] = {"prog", "-h"};
    // The count of 2 includes the program name. The option is then looked up by its long name,
    // although only the short one was typed.
    const CommandLine h = parseCommandLine(withShort, 2, shortHelp);
    EXPECT_TRUE(h.error.empty() && h.has("help")) << h.error;
    EXPECT_NE(optionsHelp(withShort).find("  -h, --help   help\n"), std::string::npos) << optionsHelp(withShort);
    // "data" declares no short name, so its first letter must not work as one.
    const char* shortUnknown[] = {"prog", "-d"};
    EXPECT_EQ(parseCommandLine(withShort, 2, shortUnknown).error, "unexpected argument \"-d\"");

    const char* twice[] = {"prog", "--data", "a", "--data=b"};
    // When an option is repeated the last one decides, whichever spelling each uses.
    EXPECT_EQ(parseCommandLine(table, 4, twice).value("data"), "b");
    EXPECT_NE(optionsHelp(table).find("  --data DIR   where\n"), std::string::npos) << optionsHelp(table);
}

TEST(CommandLine, WholeNumbersAreDigitsOnlyAndFitSixtyFourBits) {
    // The largest value taken is 2^64 - 1; one more is refused and does not wrap round to 0. An
    // empty optional means refusal, which keeps a bad number apart from a typed 0.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"0", 0},
        {"7", 7},
        {"18446744073709551615", 18446744073709551615u},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-1", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"18446744073709551616", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseWholeNumber(text), value) << text;
}

TEST(KeyScripts, SeedScanCodesAndTheKeysOfTheWindowsEdges) {
    // A second seed token is accepted only because it repeats the same number; two different seeds
    // are an error, as the list of bad scripts below shows. Seeds add nothing to the keys, and
    // {pagedown*2} becomes two separate keys.
    const KeyScript s = parseKeyScript("{seed=123} {home} {delete} {scan=133} {pagedown*2} {seed=123}");
    ASSERT_TRUE(s.error.empty()) << s.error;
    EXPECT_EQ(s.seed, 123u);
    const std::vector<KeyValue> expected = {KeyValue::scan(71), KeyValue::scan(83), KeyValue::scan(133),
                                            KeyValue::scan(81), KeyValue::scan(81)};
    EXPECT_EQ(s.keys, expected);
    // A script without a seed leaves the optional empty, which is not the same as a seed of 0.
    EXPECT_FALSE(parseKeyScript("").seed);
    // A scan code stops at 255, and a seed must fit 64 bits.
    for (const char* bad : {"{seed=}", "{seed=x}", "{seed=1} {seed=2}", "{seed=-1}", "{scan=256}", "{scan=}",
                            "{seed=99999999999999999999}"})
        EXPECT_FALSE(parseKeyScript(bad).error.empty()) << bad;
}

TEST(KeyScripts, ASavedGameTokenNamesItsNumberBothChecksumsAndCarriesTheBytes) {
    // Any number the player may type comes back as typed, however odd, and
    // any bytes as they were (every length modulo 3, every byte value,
    // characters a token would end at).
    std::string everyByte;
    // The 256 bytes also leave a remainder of 1 modulo 3, so the longest content ends in padding
    // when it is written in base64.
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::pair<std::string, std::string> contents[] = {
        {"", "}"}, {"a", "ab"}, {"abc", "{x} #\n"}, {everyByte, "z"}};
    for (const char* number : {"3", "12", "a b", "x}y", "50%", "#1"}) {
        for (const bool carried : {false, true}) {
            for (const auto& [sav, obj] : contents) {
                // The checksums are fixed numbers that have nothing to do with the contents, so
                // this also shows that parsing does not compare the two. When nothing is carried,
                // the expected contents must be empty, because the token then holds the checksums
                // alone.
                const SavedGameNeed need{number,  0x0123abcdu,        0xffffffffu,
                                         carried, carried ? sav : "", carried ? obj : ""};
                const std::string token = savedGameToken(need);
                // A key on each side shows that the token ends where it should: an early or late
                // end would add a key, lose one or cause an error.
                const KeyScript s = parseKeyScript("{space} " + token + " {enter}");
                ASSERT_TRUE(s.error.empty()) << token << ": " << s.error;
                EXPECT_EQ(s.keys.size(), 2u) << token;  // no key of its own
                ASSERT_EQ(s.savedGames.size(), 1u) << token;
                EXPECT_EQ(s.savedGames[0], need) << token;
            }
        }
    }
    // A checksum is written as eight lowercase hex digits filled up with zeros, so 1 becomes
    // 00000001.
    EXPECT_EQ(savedGameToken({"3", 0xdeadbeefu, 1, false, {}, {}}), "{saved-game=3 sav=deadbeef obj=00000001}");
    // The contents follow as base64: the four bytes of "Hero" become SGVybw== and the two of "ab"
    // become YWI=.
    EXPECT_EQ(savedGameToken({"3", 0xdeadbeefu, 1, true, "Hero", "ab"}),
              "{saved-game=3 sav=deadbeef obj=00000001 sav-bytes=SGVybw== obj-bytes=YWI=}");
    // The parts of a token have a fixed order, sav before obj, and the carried bytes come as a
    // pair or not at all. A checksum of seven digits, an empty number, padding in the middle of
    // base64 and an extra word are each refused.
    for (const char* bad :
         {"{saved-game=3}", "{saved-game= sav=00000000 obj=00000000}", "{saved-game=3 sav=0000000 obj=00000000}",
          "{saved-game=3 sav=0000000g obj=00000000}", "{saved-game=3 obj=00000000 sav=00000000}",
          "{saved-game=%4 sav=00000000 obj=00000000}", "{saved-game=a}b sav=00000000 obj=00000000}",
          "{saved-game=3 sav=00000000 obj=00000000 sav-bytes=SGVybw==}",
          "{saved-game=3 sav=00000000 obj=00000000 sav-bytes=SGVyb obj-bytes=}",
          "{saved-game=3 sav=00000000 obj=00000000 sav-bytes=SG=ybw== obj-bytes=}",
          "{saved-game=3 sav=00000000 obj=00000000 sav-bytes=SGVy*w== obj-bytes=}",
          "{saved-game=3 sav=00000000 obj=00000000 obj-bytes= sav-bytes=}",
          "{saved-game=3 sav=00000000 obj=00000000 extra}"}) {
        const KeyScript s = parseKeyScript(bad);
        EXPECT_FALSE(s.error.empty()) << bad;
        // A refused token must not leave a half-read saved game for a caller to pick up.
        EXPECT_TRUE(s.savedGames.empty()) << bad;
    }
}

TEST(KeyScripts, EveryWayOfWritingKeysCountsAgainstTheLimit) {
    const std::string quoted = "\"" + std::string(maxScriptKeys + 1, 'a') + "\"";
    const std::string bare(maxScriptKeys + 1, 'a');
    // The repeat alone reaches the limit exactly, and the single x after it is the one key too
    // many.
    const std::string repeated = "{right*" + std::to_string(maxScriptKeys) + "} x";
    // The two halves add up to the limit only while maxScriptKeys is even. With an odd limit the
    // division would drop one key, and the final b would just reach the limit instead of passing
    // it.
    const std::string mixed =
        "\"" + std::string(maxScriptKeys / 2, 'a') + "\" {idle*" + std::to_string(maxScriptKeys / 2) + "} b";
    for (const std::string* script : {&quoted, &bare, &repeated, &mixed}) {
        const KeyScript s = parseKeyScript(*script);
        EXPECT_EQ(s.error, "the script is too long");
        // A script that is too long gives no keys at all, not the first ones up to the limit.
        EXPECT_TRUE(s.keys.empty());
    }
    // Exactly the limit is still accepted, which pins the boundary from the other side.
    EXPECT_TRUE(parseKeyScript("\"" + std::string(maxScriptKeys, 'a') + "\"").error.empty());
}

// What a recorder writes for a run of keys, and that it reads back as the same keys.
std::string recorded(const std::vector<std::optional<KeyValue>>& keys, std::optional<std::uint64_t> seed = {}) {
    const fs::path file = fs::temp_directory_path() / ("rozed-recorder-" + std::to_string(::getpid()));
    KeyRecorder recorder;
    // This has to be EXPECT and not ASSERT: an ASSERT macro returns without a value, which does
    // not compile in a function that returns a string.
    EXPECT_EQ(recorder.open(file.string(), "test"), "");
    // The seed goes in ahead of the keys, so that its token opens the script.
    if (seed) recorder.seed(*seed);
    for (const auto& k : keys) recorder.key(k);
    // The file is read only after finish(), because a closing run of idle polls is not sure to be
    // on disk before that.
    EXPECT_EQ(recorder.finish(), "");
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    fs::remove(file);
    const std::string script = text.str();
    const KeyScript back = parseKeyScript(script);
    EXPECT_TRUE(back.error.empty()) << back.error;
    std::vector<KeyValue> expected;
    // An idle poll is recorded as an empty optional but reads back as a default KeyValue, so the
    // expected keys are converted before they are compared.
    for (const auto& k : keys) expected.push_back(k.value_or(KeyValue{}));
    EXPECT_EQ(back.keys, expected) << script;
    EXPECT_EQ(back.seed, seed);
    // Past the comment line: the tokens alone.
    return script.substr(script.find('\n') + 1);
}

TEST(Recorder, RunsOfIdlePollsAndRepeatsAreCompactAndTextIsQuoted) {
    const KeyValue right = KeyValue::scan(scanCode::right), enter = KeyValue::character('\r');
    auto c = [](char ch) { return std::optional<KeyValue>(KeyValue::character(ch)); };
    // An empty optional stands for one poll that found no key.
    const std::optional<KeyValue> idle;
    struct Case {
        std::vector<std::optional<KeyValue>> keys;
        std::string expected;
    };
    // An idle poll closes the quoted text before it. Repeated scan keys are folded into a count,
    // and a carriage return becomes {enter}, while a line feed stays as it is inside the quotes,
    // where "#" and "{" have no special meaning either.
    const Case cases[] = {
        {{}, ""},
        {{idle, idle, idle, c('3'), idle}, "{idle*3} \"3\" {idle}\n"},
        {{c('H'), c('i'), c(' '), c('"'), c('\\'), enter}, "\"Hi \\\"\\\\\" {enter}\n"},
        {{right, right, right, KeyValue::scan(75)}, "{right*3} {left}\n"},
        {{KeyValue::scan(133), KeyValue::character('\x1b')}, "{scan=133} {escape}\n"},
        {{c('#'), c('{'), c('\n')}, "\"#{\n\"\n"},
    };
    for (const Case& k : cases) EXPECT_EQ(recorded(k.keys), k.expected);
    EXPECT_EQ(recorded({c('a')}, 42), "{seed=42} \"a\"\n");
}

TEST(Recorder, TheWrapperPassesEveryKeyThroughAndTakesTheSeedFromTheClock) {
    HeadlessHost inner({KeyValue::character('x'), KeyValue{}});
    KeyRecorder recorder;
    const fs::path file = fs::temp_directory_path() / ("rozed-wrapper-" + std::to_string(::getpid()));
    ASSERT_EQ(recorder.open(file.string(), "test"), "");
    RecordingHost host(inner, recorder);
    // The clock has to be read through the wrapper, not through `inner`, for the recorder to get
    // its seed.
    const double t = host.timeOfDay();
    Screen screen;
    EXPECT_EQ(host.nextKey(screen, WaitKind::key), KeyValue::character('x'));
    EXPECT_EQ(host.nextKey(screen, WaitKind::key), KeyValue{});    // an idle poll
    EXPECT_EQ(host.nextKey(screen, WaitKind::key), std::nullopt);  // the script is used up: the game stops
    ASSERT_EQ(recorder.finish(), "");
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    fs::remove(file);
    const KeyScript back = parseKeyScript(text.str());
    // The seed is the time in whole thousandths with the rest cut off, so a time of 12.3456 would
    // give 12345.
    EXPECT_EQ(back.seed, static_cast<std::uint64_t>(t * 1000.0));
    // The idle poll is kept, but the nullopt that ended the script is not: two keys are expected
    // after three calls.
    EXPECT_EQ(back.keys, (std::vector<KeyValue>{KeyValue::character('x'), KeyValue{}}));
}

TEST(Recorder, EveryKeyIsOnDiskAsSoonAsItIsRead) {
    // A crash ends the program without finish(): what the file holds then is
    // the report, every key up to the last (idle polls once a key follows them).
    const fs::path file = fs::temp_directory_path() / ("rozed-crash-" + std::to_string(::getpid()));
    KeyRecorder recorder;
    ASSERT_EQ(recorder.open(file.string(), "test"), "");
    recorder.seed(9);
    std::vector<KeyValue> keys;
    // Records one key and at once reads the file back while the recorder still has it open. What
    // is on disk must therefore be a complete script after each key, with its quotes and braces
    // closed.
    auto press = [&](std::optional<KeyValue> k) {
        recorder.key(k);
        keys.push_back(k.value_or(KeyValue{}));
        // Idle polls are added to the expected keys but not checked yet, since they need not be on
        // disk until the next real key.
        if (!k) return;
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        const KeyScript now = parseKeyScript(text.str());
        EXPECT_EQ(now.keys, keys) << text.str();
        EXPECT_EQ(now.seed, 9u);
    };
    for (char c : std::string(150, 'x') + "y") press(KeyValue::character(c));  // one run past the line's width
    // The count of a repeat grows while the file is being read: after the fifth press the file
    // must already give five keys, not four or an unfinished token.
    for (int i = 0; i < 12; ++i) press(KeyValue::scan(scanCode::right));
    for (int i = 0; i < 120; ++i) press(std::nullopt);
    // This is the first check after the 120 idle polls, so the whole run has to appear together
    // with this key.
    press(KeyValue::character('\r'));
    // A single idle poll between two characters must land between them when z is written.
    press(std::nullopt);
    press(KeyValue::character('z'));
    ASSERT_EQ(recorder.finish(), "");
    fs::remove(file);
}

TEST(Recorder, AFullDiskIsReported) {
    KeyRecorder recorder;
    // /dev/full opens normally and fails on writing, so the error can only show up later. finish()
    // is where it is handed to the caller.
    ASSERT_EQ(recorder.open("/dev/full", "test"), "");
    recorder.key(KeyValue::character('a'));
    const ErrorMessage full = recorder.finish();
    EXPECT_NE(full.find("No space left on device"), std::string::npos) << full;
    // The same recorder is opened again after its failure, and this time the message has to name
    // the path.
    const ErrorMessage missing = recorder.open("/nonexistent/dir/x.keys", "test");
    EXPECT_NE(missing.find("/nonexistent/dir/x.keys"), std::string::npos) << missing;
}

TEST(Settings, ReadBackAsWrittenAndALineThatCannotBeTakenIsPassedOverAlone) {
    // The values stand in the order fullscreen, mute, width, height. Each one differs from its
    // default, so a setting that was not written or not read would show.
    const Settings changed{true, true, 1280, 800};
    const SettingsRead back = parseSettings(settingsText(changed));
    EXPECT_EQ(back.settings, changed);
    EXPECT_EQ(back.error, "");
    const Settings defaults;
    const Settings muted{false, true, 960, 720};
    struct Case {
        const char* text;
        Settings read;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"", defaults, ""},
        {"\xEF\xBB\xBFmute = yes\n", muted, ""},                   // a byte-order mark is skipped
        {"# only a comment\n\n", defaults, ""},
        {"mute = yes\nfuture-setting = 3\n", muted, ""},           // a later version's name
        {"mute=yes\r\n", muted, ""},
        {"mute=yes", muted, ""},
        {"mute = yes\nmute = no\n", defaults, ""},                 // the last line decides
        {"mute = yes\nmute = maybe\n", muted, "line 2: `mute` wants yes or no"},
        {"mute = yes\nfullscreen = sometimes\nwindow-width = 1280\n", {false, true, 1280, 720},
         "line 2: `fullscreen` wants yes or no"},
        {"mute = 1", defaults, "line 1: `mute` wants yes or no"},
        {"\n\nwindow-width = 100\nmute = yes", muted, "line 3: `window-width` wants a whole number from 320 to 16384"},
        {"window-width = 99999\n", defaults, "line 1: `window-width` wants a whole number from 320 to 16384"},
        {"window-height = tall", defaults, "line 1: `window-height` wants a whole number from 240 to 16384"},
        {"[window]\nmute = yes\nwindow-height = -5\n", muted, "line 1 is not a setting (name = value)"},
        {"\x01\x02garbage", defaults, "line 1 is not a setting (name = value)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A later line that cannot be taken does not undo an earlier good one: "mute = yes"
        // followed by "mute = maybe" stays muted. An unknown name passes without a word, while a
        // line that has no "name = value" form is reported.
        const SettingsRead read = parseSettings(c.text);
        EXPECT_EQ(read.settings, c.read) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

// Only what changed is written, where the line that decides it stands;
// every other byte of the file stays.
TEST(Settings, AnUpdateRewritesOnlyTheSettingsThatChanged) {
    const Settings defaults;
    const Settings muted{false, true, 960, 720}, wide{false, false, 1280, 720}, full{true, false, 960, 720};
    struct Case {
        const char* text;
        Settings from, to;
        const char* updated;
    };
    // clang-format off
    const Case cases[] = {
        {"mute = no\n", defaults, muted, "mute = yes\n"},
        {"# mine\nmute=no   \r\nzoom = 3\n", defaults, muted, "# mine\nmute = yes\r\nzoom = 3\n"},
        {"mute = no", defaults, muted, "mute = yes"},
        {"mute = yes\nmute = no\n", defaults, muted, "mute = yes\nmute = yes\n"},
        {"fullscreen = borderless\nwindow-width = 1280\n", wide, {true, false, 1280, 720},
         "fullscreen = yes\nwindow-width = 1280\n"},
        {"fullscreen = borderless\nwindow-width = 1280\n", wide, {false, true, 1280, 720},
         "fullscreen = borderless\nwindow-width = 1280\nmute = yes\n"},
        {"theme = dark", defaults, full, "theme = dark\nfullscreen = yes\n"},
        {"", defaults, muted, "mute = yes\n"},
        {"\xEF\xBB\xBFmute = no\n", defaults, muted, "\xEF\xBB\xBFmute = yes\n"},
        {"window-width = 960\n# window-width = 2000\n", defaults, wide, "window-width = 1280\n# window-width = 2000\n"},
        {"just words\nmute = no\n", defaults, defaults, "just words\nmute = no\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // `from` is what was read and `to` is what is wanted, and only fields that differ between
        // them are written. That is why "fullscreen = borderless" survives a change of mute but is
        // replaced once fullscreen itself changes. A setting with no line of its own is added at
        // the end, after a line break if the text lacks one.
        const std::string updated = updatedSettingsText(c.text, c.from, c.to);
        EXPECT_EQ(updated, c.updated) << c.text;
        // The new text must also read back as the wanted settings. With "mute = yes" above "mute =
        // no" this holds only if the second line is the one rewritten, since the last line
        // decides.
        EXPECT_EQ(parseSettings(updated).settings, c.to) << c.text;
    }
}

// The settings file is opened as saved games are: nothing it can be makes
// the game wait or read much; each refusal is one line, and a file that
// cannot be read is never written over.
TEST(Settings, AFileThatIsNoSettingsFileIsRefusedAtOnceInOneLineAndKept) {
    const fs::path dir = fs::temp_directory_path() / ("rozed-settings-odd-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
    };
    // An ASSERT inside one of these lambdas leaves only the lambda, so the test would go on to the
    // checks below even if the FIFO could not be made.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "it is not a regular file"},
        {"a directory", [&] { fs::create_directory(file); }, "it is not a regular file"},
        {"a huge file",
         [&] {
             // The file starts with a valid setting, so reading just its beginning would give
             // muted. Expecting the defaults below shows that the file is refused as a whole.
             std::ofstream(file) << "mute = yes\n";
             fs::resize_file(file, std::uintmax_t{1} << 30);  // sparse
         },
         "it is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        c.make();
        // Taken before loading and saving, so that a save which put a regular file in place of the
        // FIFO or the directory would be noticed.
        const fs::file_type type = fs::status(file).type();
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadSettings(file), Settings{}) << c.name;
        // The two settings differ, so there is something to write and the refusal is a real one.
        // Loading and saving each add one line to the captured output.
        saveSettings(file, Settings{}, Settings{true, true, 960, 720});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "rozed: ignoring the settings in " + file.string() + ": " + c.said +
                            "\nrozed: the settings were not kept: " + file.string() + " was left as it is: " + c.said +
                            "\n")
            << c.name;
        EXPECT_EQ(fs::status(file).type(), type) << c.name;
        if (type == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(file), std::uintmax_t{1} << 30) << c.name;
        }
        // The next case makes its own kind of file under the same name, so the name must be free;
        // remove_all also deals with the directory.
        fs::remove_all(file);
    }
    // Just under the size a settings file may have is still read.
    {
        // The inner block closes the stream, which puts the text on disk before it is loaded.
        std::ofstream out(file);
        // The first line is 11 bytes long, and 65536 - 11 signs follow it, so the file is 65536
        // bytes: the limit of 64 KiB itself is still accepted.
        out << "mute = yes\n" << std::string((64 << 10) - 11, '#');
    }
    EXPECT_TRUE(loadSettings(file).muted);
    fs::remove_all(dir);
}

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Settings, SavedInOneStepKeepingWhatTheFileHeldAndItsLinks) {
    const fs::path dir = fs::temp_directory_path() / ("rozed-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "deep" / "settings";
    // A first save makes a private directory and a whole file, no temporary left.
    const Settings changed{false, true, 800, 600};
    saveSettings(file, Settings{}, changed);
    EXPECT_EQ(loadSettings(file), changed);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "deep").c_str(), &st), 0);
    // The mask drops the bits that hold the file's type and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // One entry in the directory means that the settings file is alone there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "deep"), fs::directory_iterator{}), 1);

    // One bad line and a later version's setting: the load takes the rest
    // and says which line it passed over; Ctrl+M then rewrites the mute
    // line alone, and the window's size survives.
    const std::string held =
        "# my settings\nwindow-width = 1600\nwindow-height = 1000\nfullscreen = sometimes\n"
        "scale = sharp\nmute = no\n";
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // before the mode is changed and the file is loaded.
    std::ofstream(file) << held;
    ::chmod(file.c_str(), 0644);
    testing::internal::CaptureStderr();
    const Settings read = loadSettings(file);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, (Settings{false, false, 1600, 1000}));
    EXPECT_EQ(said, "rozed: in the settings in " + file.string() +
                        ", line 4: `fullscreen` wants yes or no: that line is passed over, and kept\n");
    Settings muted = read;
    muted.muted = true;
    // `read` is passed as the old state, so mute is the only difference. Passing the defaults
    // instead would make the window's size count as changed too.
    saveSettings(file, read, muted);
    EXPECT_EQ(fileText(file),
              "# my settings\nwindow-width = 1600\nwindow-height = 1000\nfullscreen = sometimes\n"
              "scale = sharp\nmute = yes\n");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // the player's own choice of mode stays

    // A settings file kept elsewhere behind two links (a dotfiles
    // repository): read and written through them, the links left links.
    const fs::path dotfiles = dir / "dotfiles", real = dotfiles / "rozed" / "settings";
    fs::create_directories(real.parent_path());
    std::ofstream(real) << "# kept in git\nmute = yes\n";
    // A relative target is resolved from the directory that holds the link, so this one leads to
    // dotfiles/rozed/settings whatever the working directory is.
    fs::create_symlink("rozed/settings", dotfiles / "current");
    // The regular file has to go first, because create_symlink fails on a name that exists.
    fs::remove(file);
    fs::create_symlink(dotfiles / "current", file);
    const Settings linked = loadSettings(file);
    EXPECT_TRUE(linked.muted);
    Settings full = linked;
    full.fullscreen = true;
    saveSettings(file, linked, full);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dotfiles / "current"));
    // Mute did not change, so its line stays; fullscreen had no line and is added below.
    EXPECT_EQ(fileText(real), "# kept in git\nmute = yes\nfullscreen = yes\n");
    EXPECT_EQ(loadSettings(file), full);
    // A link to a file not made yet: the file is made where it points.
    fs::remove(real);
    // `muted` still has the 1600 by 1000 window from above, so three settings differ from the
    // defaults and all of them must reach the new file.
    saveSettings(file, Settings{}, muted);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(loadSettings(real), muted);
    // A link to a file that holds no settings at all (another program's) is
    // never added to.
    const std::string other = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/false\n";
    std::ofstream(real) << other;
    testing::internal::CaptureStderr();
    saveSettings(file, Settings{}, muted);
    // The message names the file at the end of the links, not the link that was passed in.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rozed: the settings were not kept: " + real.string() + " was left as it is: it holds no settings\n");
    EXPECT_EQ(fileText(real), other);
    // A loop of links is refused, and left as it was.
    fs::remove(dotfiles / "current");
    // `file` still points at this link, so the two now point at each other and no real file is
    // ever reached.
    fs::create_symlink(file, dotfiles / "current");
    testing::internal::CaptureStderr();
    saveSettings(file, Settings{}, muted);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is a loop of links"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(file));
    // A missing file is not an error: loading it gives the defaults.
    EXPECT_EQ(loadSettings(dir / "missing"), Settings{});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rozed
