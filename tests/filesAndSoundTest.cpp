// SPDX-License-Identifier: MIT
// Text items and records, music strings and tones, random numbers, key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "headlessHost.h"
#include "keyScript.h"
#include "machine/failure.h"
#include "machine/items.h"
#include "machine/machine.h"
#include "scenario.h"

namespace rozed {
namespace {

// Exercises the text items, files, sound, random numbers and key scripts directly, without
// starting the program. An ItemReader hands out the items of a text in order, each read taking the
// next one. The Machine tests give it a HeadlessHost, which logs tones and counts virtual seconds,
// and use finish() to run a music or tone task to its end. File tests point the machine at their
// own temporary directories with setFilePlaces(), and what they write takes its place at
// commitWrites().
TEST(Items, QuotedTextsKeepCommasAndBlanksAndEmptyLinesAreNoItems) {
    ItemReader r("first line\r\n\r\n  \"  quoted, with comma\"\r\nbefore,after\n\"\"\n12, -3 ,4.5\n");
    EXPECT_EQ(r.readText(), "first line");
    EXPECT_EQ(r.readText(), "  quoted, with comma");
    EXPECT_EQ(r.readText(), "before");
    EXPECT_EQ(r.readText(), "after");
    EXPECT_EQ(r.readText(), "");
    EXPECT_EQ(r.readNumber(), 12);
    EXPECT_EQ(r.readNumber(), -3);
    EXPECT_EQ(r.readNumber(), 4.5);
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readText(), MachineFailure);
}

TEST(Items, DamagedItemsAreRefused) {
    struct Case {
        const char* text;
        bool number;
    };
    // The bad numbers are a word, digits with a letter after them, an item with nothing in it and
    // one too large for a double (1e999). The bad texts are an input with no item left and a quote
    // that is not closed.
    for (const Case c : {Case{"abc", true}, Case{"", false}, Case{"\"open", false}, Case{"12x", true}, Case{",", true},
                         Case{"1e999", true}}) {
        ItemReader r(c.text);
        // The casts make both arms void, as the conditional needs one type. The reader is built
        // outside the check, so the failure has to come from the read.
        EXPECT_THROW(c.number ? (void)r.readNumber() : (void)r.readText(), MachineFailure) << c.text;
    }
    // With no comma or line break in it, this is a single item of 300 characters, longer than an
    // item may be.
    const std::string tooLong(300, 'a');
    ItemReader longOne(tooLong);
    EXPECT_THROW(longOne.readText(), MachineFailure);
    // The length is given because the string would otherwise end at the NUL. The result is a
    // complaint, and an empty one means the bytes are acceptable.
    EXPECT_FALSE(checkTextBytes(std::string("a\0b", 3)).empty());
    EXPECT_TRUE(checkTextBytes("plain, text\r\n").empty());
}

TEST(Items, ARecordIsWrittenAndReadBackUnchanged) {
    std::string line;
    writeRecordLine(
        line, {19.0, 99.0, -3.0, std::string_view("Hero"), std::string_view("1>Hands         "), std::string_view("")});
    // Whole numbers are written without a decimal point and texts in quotes. The quotes are what
    // keeps the blanks at the end of a slot when the line is read back.
    EXPECT_EQ(line, "19,99,-3,\"Hero\",\"1>Hands         \",\"\"\r\n");
    ItemReader r(line);
    EXPECT_EQ(r.readNumber(), 19);
    EXPECT_EQ(r.readNumber(), 99);
    EXPECT_EQ(r.readNumber(), -3);
    EXPECT_EQ(r.readText(), "Hero");
    EXPECT_EQ(r.readText(), "1>Hands         ");
    EXPECT_EQ(r.readText(), "");
}

TEST(Files, WritesReplaceTheOldFileOnlyWhenCommittedAndUnsafeNamesAreRefused) {
    HeadlessHost host;
    Machine m{host};
    const auto dir = std::filesystem::temp_directory_path() / ("rozed-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    m.setFilePlaces({dir, dir});
    std::ofstream(dir / "game1.sav") << "old\r\n";
    m.openTextFile("game1.sav", true);
    m.writeRecord({1.0, std::string_view("new")});
    m.closeTextFile();
    // The write is closed but not committed, so a reader must still get the old file. A run that
    // stops between the two steps leaves the earlier save intact.
    m.openTextFile("game1.sav", false);
    EXPECT_EQ(m.readText(), "old");
    m.commitWrites();
    m.openTextFile("game1.sav", false);
    EXPECT_EQ(m.readNumber(), 1);
    EXPECT_EQ(m.readText(), "new");
    EXPECT_THROW(m.readText(), MachineFailure);  // and the failed read closed the file
    m.openTextFile("game1.sav", false);
    m.closeTextFile();
    // These would lead out of the directory or into another: a parent, either kind of slash, a
    // drive prefix, or no name at all.
    for (const char* name : {"../game1.sav", "a/b", "c:game", "..", "", "sub\\x"})
        EXPECT_THROW(m.openTextFile(name, true), MachineFailure) << name;
    std::filesystem::create_directory(dir / "folder.sav");
    EXPECT_THROW(m.openTextFile("folder.sav", false), MachineFailure);
    std::filesystem::remove_all(dir);
}

// The game names its files as ones of its current directory; the host says
// where the data and the saves really are, and only saved games go to the saves.
TEST(Files, SavedGamesLiveInTheSavesDirectoryAndEverythingElseInTheData) {
    HeadlessHost host;
    Machine m{host};
    const auto root = std::filesystem::temp_directory_path() / ("rozed-places-" + std::to_string(::getpid()));
    const auto data = root / "data", saves = root / "saves";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(saves);
    std::ofstream(data / "data1") << "from the data\r\n";
    std::ofstream(data / "game2.sav") << "a save in the data is not seen\r\n";
    m.setFilePlaces({data, saves});
    m.openTextFile("data1", false);
    EXPECT_EQ(m.readText(), "from the data");
    m.closeTextFile();
    // A saved game is looked for in the saves alone. There is no falling back to the file of that
    // name in the data, although it exists.
    EXPECT_THROW(m.openTextFile("game2.sav", false), MachineFailure);
    m.openTextFile("game2.sav", true);
    m.writeRecord({std::string_view("saved")});
    m.closeTextFile();
    m.commitWrites();
    m.openTextFile("game2.sav", false);
    EXPECT_EQ(m.readText(), "saved");
    m.closeTextFile();
    EXPECT_TRUE(std::filesystem::exists(saves / "game2.sav"));
    std::filesystem::remove_all(root);
}

TEST(Sound, MusicStringsExpandToNotesAtTempo120WithSevenEighthsSounding) {
    HeadlessHost host;
    Machine m{host};
    // At tempo 120 a whole note lasts 2 s. The half rest p2 takes 1 s, a quarter sounds for 0.5 *
    // 7/8 = 0.4375 s and the whole note for 2 * 7/8 = 1.75 s.
    finish(m, host, m.playMusic("p2 o2 l4 c c b- c l1 a-"));
    // The machine is a parameter, not a capture, so the coroutine does not depend on the life of
    // the lambda object.
    finish(m, host, [](Machine& machine) -> Task<> {
        co_await machine.playTone(39, 20);
        co_await machine.playTone(37, 30);
    }(m));
    EXPECT_EQ(host.soundLog(),
              "rest 1\n"
              "tone 130.81 0.4375\n"
              "tone 130.81 0.4375\n"
              "tone 233.08 0.4375\n"
              "tone 130.81 0.4375\n"
              "tone 207.65 1.75\n"
              "tone 39 1.0989\n"
              "tone 37 1.64835\n");
    // Time runs on through the silent eighth of each note: 1 s of rest, four quarters (2 s), a
    // whole note (2 s) and 50 ticks at 18.2 a second, about 7.747 s in all.
    EXPECT_NEAR(host.virtualSeconds(), 1 + 2 + 2 + 50 / 18.2, 1e-9);
}

TEST(Sound, OctaveThreeIsMiddleCWithA440AndSettingsCarryOver) {
    // The second argument counts semitones up from C, so 9 is A.
    EXPECT_NEAR(noteFrequency(3, 0), 261.63, 0.01);
    EXPECT_NEAR(noteFrequency(3, 9), 440.0, 1e-9);
    HeadlessHost host;
    Machine m{host};
    finish(m, host, m.playMusic("o3 l4 c c l2 a"));
    finish(m, host, m.playMusic("a"));  // octave and length stay in force
    EXPECT_EQ(host.soundLog(), "tone 261.63 0.4375\ntone 261.63 0.4375\ntone 440 0.875\ntone 440 0.875\n");
    // The task is not run here: a frequency this low must be refused by the call itself.
    EXPECT_THROW(m.playTone(20, 1), MachineFailure);
}

TEST(Random, DrawsStayBelowNAndZeroGivesZero) {
    HeadlessHost host;
    Machine m{host};
    m.fixRandomSeed(7);
    m.seedRandomFromClock();
    std::array<int, 44> seen{};
    for (int i = 0; i < 20000; ++i) {
        const int r = m.randomBelow(44);
        // Fatal, because the draw is used as an index just below.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 44);
        ++seen[static_cast<std::size_t>(r)];
    }
    // An even spread gives 20000 / 44, about 455 draws for each number, with a standard deviation
    // near 21. A count of 300 is some seven deviations below, so a fair generator passes easily.
    for (int count : seen) EXPECT_GT(count, 300);
    // No number lies below 0, so this case has an answer of its own.
    EXPECT_EQ(m.randomBelow(0), 0);
}

TEST(KeyScripts, TokensQuotesNamedKeysRepeatsAndComments) {
    const KeyScript s = parseKeyScript("3 \"Al \\\"B\\\\\" {enter} # a comment {left}\n{right*3} ab {f1} {idle}");
    ASSERT_TRUE(s.error.empty()) << s.error;
    std::string chars;
    // Makes the keys readable as one string: @ for a scan code, _ for an idle step without a key,
    // and otherwise the character itself.
    for (const KeyValue& k : s.keys) chars += k.isScan() ? '@' : k.empty() ? '_' : k.text()[0];
    EXPECT_EQ(chars, "3Al \"B\\\r@@@ab@_");
    // Index 8 follows the 3, the six quoted characters and Enter, so it is the first of the three
    // {right} keys. The {left} in the comment must add nothing, or it would stand here. Index 13
    // is {f1}, after the a and the b.
    EXPECT_EQ(s.keys[8].lastCode(), 77);
    EXPECT_EQ(s.keys[13].lastCode(), 59);
    for (const char* bad : {"\"open", "{nokey}", "{right*x}", "{enter", "{right*9999999999}"})
        EXPECT_FALSE(parseKeyScript(bad).error.empty()) << bad;
}

}  // namespace
}  // namespace rozed
