// SPDX-License-Identifier: MIT
// Start-up, the title, the main menu and the text pages, played through the headless host.
#include <gtest/gtest.h>

#include <fstream>

#include "scenario.h"

namespace rozed {
namespace {

// Tests here play a script of keys through a Scenario and then examine what is left behind: the
// screen's rows, cells and pixels, the transcript of printed text, the sound log, and the ended
// and failure fields. The script stops either at a wait, where ended stays false, or with the end
// of the program, so showing both takes two scenarios. The Pages tests play against a DataCopy,
// whose files must be rewritten or removed before play is called. toMenu is the one space bar that
// passes the credits prompt.
const std::string toMenu = "{space} ";

TEST(TitleSequence, PlaysItsMusicAndToneThenCreditsAndTheMenu) {
    Scenario run;
    run.play(toMenu);
    ASSERT_EQ(run.failure, "");
    // 131 is the exact length of the expected text, so only the start of the log is compared; the
    // number must change along with the text.
    EXPECT_EQ(run.host.soundLog().substr(0, 131),
              "rest 1\ntone 130.81 0.4375\ntone 130.81 0.4375\ntone 233.08 0.4375\ntone 130.81 0.4375\n"
              "tone 207.65 1.75\ntone 39 1.0989\ntone 37 1.64835\n");
    const std::string& t = run.transcript;
    const auto prompt = t.find("Press <SPACE BAR> to continue.");
    const auto menu = t.find(
        "*** MENU ***\n1>Introduction\n2>Instructions\n3>Enter Realm\n4>Load previous game\n"
        "5>Registration Info\n6>Quit to Dos");
    // Both searches must succeed before prompt serves as an iterator offset below, because npos
    // would reach far past the end of the transcript.
    ASSERT_NE(prompt, std::string::npos);
    ASSERT_NE(menu, std::string::npos);
    EXPECT_LT(prompt, menu);
    // Seven credit lines come before the prompt.
    EXPECT_EQ(std::count(t.begin(), t.begin() + static_cast<long>(prompt), '\n'), 7);
    EXPECT_EQ(run.row(11), "             *** MENU ***");
    EXPECT_EQ(run.row(18), "         6>Quit to Dos");
    EXPECT_EQ(run.m.screen().palette, 0);
    // The title has slid to the top and the menu's line is drawn across it.
    EXPECT_EQ(run.m.screen().pixel(0, 40), 1);
    EXPECT_EQ(run.m.screen().pixel(319, 40), 1);
}

TEST(TitleSequence, ThePromptIgnoresEveryKeyButTheSpaceBar) {
    Scenario waiting;
    // The 6 is a trap: had an earlier key passed the prompt, it would have quit from the menu and
    // set ended.
    waiting.play("{enter} {escape} a Q 6 {left}");
    EXPECT_TRUE(waiting.screenShows("Press <SPACE BAR> to continue."));
    EXPECT_FALSE(waiting.ended);
    Scenario run;
    run.play("{enter} {escape} a Q 6 {left} {space} 6");
    EXPECT_TRUE(run.ended);
}

TEST(MainMenu, IgnoresEveryKeyButOneToSixAndQuitsOnSix) {
    Scenario waiting;
    waiting.play(toMenu + "x 7 0 {left} {right} {enter} {f1} M");
    EXPECT_FALSE(waiting.ended);
    EXPECT_TRUE(waiting.screenShows("*** MENU ***"));
    Scenario run;
    run.play(toMenu + "x 7 0 {left} {right} {enter} {f1} M 6");
    EXPECT_TRUE(run.ended);
}

TEST(MainMenu, EnterRealmAsksTheNameAndKeepsALongOneWhole) {
    Scenario run;
    // Quotes make the spaces part of the typed name; outside them a space only separates keys. The
    // name has 21 characters, so the limit of 8 that the prompt prints is not enforced.
    run.play(toMenu + "3 \"Bartholomew the Brave\" {enter}");
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.s().playerName, "Bartholomew the Brave");
    EXPECT_NE(run.transcript.find("8 Characters or less.\n\nWhat is your name>Bartholomew the Brave\n"),
              std::string::npos);
    EXPECT_EQ(run.m.screen().palette, 1);
}

TEST(MainMenu, LoadPreviousGameNeverAsksForAName) {
    Scenario run;
    run.play(toMenu + "4");
    EXPECT_EQ(run.transcript.find("What is your name>"), std::string::npos);
    EXPECT_NE(run.transcript.find("Number of Game (to Load) >"), std::string::npos);
}

// googletest builds a new fixture object for each test, so every test here has its own DataCopy to
// change.
class Pages : public ::testing::Test {
protected:
    DataCopy data;
    // Replaces the whole file. Binary mode keeps the \r\n endings exactly as given.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(data.path() / name, std::ios::binary) << text;
    }
    std::string lines(int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\r\n";
        return s;
    }
};

TEST_F(Pages, AStoryPageFillsTheOddRowsOutsideInAndReturnsAfterTheLastPage) {
    // Five files make five pages. The blank lines before and between the twelve numbered ones take
    // no row, as the row checks below show.
    for (int f = 2; f <= 6; ++f)
        write("story" + std::to_string(f) + ".txt", "\r\n" + lines(1, 6) + "\r\n\r\n" + lines(7, 12));
    Scenario run;
    run.play(toMenu + "1", {programStart}, data.path());
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.m.screen().mode, ScreenMode::text);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(run.row(2 * k - 1), "line " + std::to_string(k)) << k;
    EXPECT_EQ(run.row(2), "");
    EXPECT_EQ(run.row(25), std::string(22, ' ') + "Press <SPACE BAR> to continue.");
    EXPECT_EQ(run.m.screen().cells[0].foreground, 4);             // red story text
    // Rows count from 1 but cells from 0, with 80 to a row: row 25, column 23 is 24 * 80 + 22 =
    // 1942, the P of the prompt after its 22 spaces.
    EXPECT_EQ(run.m.screen().cells[24 * 80 + 22].foreground, 3);  // cyan prompt
    // The transcript keeps the order of printing, here rows 1, 23, 3, 21, 5, which the finished
    // screen cannot show.
    EXPECT_NE(run.transcript.find("line 1\nline 12\nline 2\nline 11\nline 3\n"), std::string::npos);
    Scenario fourPages;
    // The menu's 1 shows the first page and each space moves on by one, so four spaces reach the
    // fifth page, still in text mode; a fifth space returns to the menu. The enter and the x count
    // for nothing.
    fourPages.play(toMenu + "1 {enter} x {space} {space} {space} {space}", {programStart}, data.path());
    EXPECT_EQ(fourPages.m.screen().mode, ScreenMode::text);
    Scenario fivePages;
    fivePages.play(toMenu + "1 {space} {space} {space} {space} {space}", {programStart}, data.path());
    EXPECT_EQ(fivePages.m.screen().mode, ScreenMode::graphics);
    EXPECT_TRUE(fivePages.screenShows("*** MENU ***"));
}

TEST_F(Pages, ACommaOutsideQuotesSplitsALineAndPushesTheRestOn) {
    write("story2.txt", "one, two\r\n" + lines(2, 12));
    Scenario run;
    run.play(toMenu + "1", {programStart}, data.path());
    EXPECT_EQ(run.row(1), "one");
    EXPECT_EQ(run.row(3), "two");
    EXPECT_EQ(run.row(5), "line 2");
    EXPECT_EQ(run.row(23), "line 11");  // the file's twelfth line is not shown
}

TEST_F(Pages, TheInstructionsSitOnTheirRowsAndALongLineIsOverwrittenByTheNext) {
    write("instruct.txt", std::string(85, 'x').append("\r\n").append(lines(2, 17)));
    Scenario run;
    run.play(toMenu + "2", {programStart}, data.path());
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.row(1), std::string(80, 'x'));
    EXPECT_EQ(run.row(2), "line 2");  // over the five characters that ran on
    EXPECT_EQ(run.row(3), "");
    EXPECT_EQ(run.row(4), "line 3");
    EXPECT_EQ(run.row(13), "line 12");
    EXPECT_EQ(run.row(14), "");
    EXPECT_EQ(run.row(15), "line 13");
    EXPECT_EQ(run.row(19), "line 17");
    EXPECT_EQ(run.m.screen().cells[80].foreground, 1);  // blue
    Scenario back;
    back.play(toMenu + "2 {space}", {programStart}, data.path());
    EXPECT_TRUE(back.screenShows("*** MENU ***"));
}

TEST_F(Pages, TheOrderingPageShowsItsHeadingAndComesBack) {
    Scenario run;
    run.play(toMenu + "5", {programStart}, data.path());
    EXPECT_EQ(run.row(1), std::string(23, ' ').append("Registration Information"));
    // Cell 23 is the first letter of the heading, after its 23 spaces on the top row.
    EXPECT_EQ(run.m.screen().cells[23].foreground, 12);
    Scenario back;
    back.play(toMenu + "5 {space}", {programStart}, data.path());
    EXPECT_TRUE(back.screenShows("*** MENU ***"));
}

TEST_F(Pages, AMissingOrShortPageFileEndsTheProgramNamingTheFile) {
    // story4.txt is the third page, so the script needs two spaces to reach it; story2.txt and
    // story3.txt are still there and show normally.
    std::filesystem::remove(data.path() / "story4.txt");
    // Ten lines, where the instructions page reads seventeen.
    write("instruct.txt", lines(1, 10));
    Scenario missing;
    missing.play(toMenu + "1 {space} {space}", {programStart}, data.path());
    EXPECT_NE(missing.failure.find("story4.txt"), std::string::npos) << missing.failure;
    Scenario shortFile;
    shortFile.play(toMenu + "2", {programStart}, data.path());
    EXPECT_NE(shortFile.failure.find("instruct.txt"), std::string::npos) << shortFile.failure;
}

TEST(StartUp, AMissingOrShortConversationTableEndsTheProgramNamingIt) {
    DataCopy data;
    // The stream is a temporary, closed at the end of this statement, so the short table is on
    // disk before the program starts.
    std::ofstream(data.path() / "data1") << "only\r\ntwo lines\r\n";
    Scenario run;
    run.play("", {programStart}, data.path());
    EXPECT_NE(run.failure.find("data1"), std::string::npos) << run.failure;
    std::filesystem::remove(data.path() / "title.dat");
    // data1 is restored so that the second failure can come from title.dat alone. The short file
    // is still in place, and without overwrite_existing the copy would throw.
    std::filesystem::copy_file(std::filesystem::path(ROZED_DATA_DIR) / "data1", data.path() / "data1",
                               std::filesystem::copy_options::overwrite_existing);
    Scenario noTitle;
    noTitle.play("", {programStart}, data.path());
    EXPECT_NE(noTitle.failure.find("title.dat"), std::string::npos) << noTitle.failure;
}

}  // namespace
}  // namespace rozed
