// SPDX-License-Identifier: MIT
// The text grid's printing rules: measure-then-wrap, breaking of long items,
// the number format, scrolling inside the text window, the 8-character field.
#include <gtest/gtest.h>

#include <string>

#include "headlessHost.h"
#include "machine/machine.h"
#include "scenario.h"

namespace rozed {
namespace {

// Drives a Machine over a host with no display and checks what its printing leaves behind:
// characters in the screen grid, pixels, the cursor and the transcript. The test framework builds
// a fresh host and machine for each test, so nothing printed in one reaches the next. The host is
// declared before the machine because the machine is constructed from it. Rows and columns count
// from 1, pixels from 0, and a character cell is 8 pixels high.
class Printing : public ::testing::Test {
protected:
    HeadlessHost host;
    Machine m{host};
    std::string row(int r) {
        // Trailing blanks are cut, so tests that care about them read the cells themselves. On a
        // blank row the search gives npos, and adding 1 wraps it to 0, which yields an empty
        // string.
        std::string s;
        for (int c = 1; c <= m.screen().columns(); ++c) s += m.screen().charAt(r, c);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(Printing, FortyCharactersLeaveTheCursorOnTheNextRowAndEndingTheLineLeavesABlankRow) {
    m.printText(std::string(40, 'x'), false);
    EXPECT_EQ(m.cursorRow(), 2);
    EXPECT_EQ(m.cursorColumn(), 1);
    // The fortieth character has already moved the cursor to row 2, so ending the line there steps
    // on to row 3.
    m.printText("", true);
    EXPECT_EQ(m.cursorRow(), 3);
    EXPECT_EQ(row(2), "");
}

TEST_F(Printing, AnItemThatDoesNotFitTheRestOfTheRowStartsOnTheNext) {
    m.printText(std::string(22, 'a'), false);
    // 30 characters against the 18 columns left after the a's.
    m.printText("Press <SPACE BAR> to continue.", false);
    EXPECT_EQ(row(1), std::string(22, 'a'));
    EXPECT_EQ(row(2), "Press <SPACE BAR> to continue.");
}

TEST_F(Printing, AnItemLongerThanARowIsBrokenCharacterByCharacter) {
    // Starting at column 5 leaves 36 cells, so 36 of the 47 characters land on row 1 and 11 on row
    // 2.
    m.moveCursor(1, 5);
    const std::string text(47, 'b');
    m.printText(text, false);
    // Longer than a whole row: no move to a fresh row first.
    EXPECT_EQ(row(1), std::string(4, ' ').append(36, 'b'));
    EXPECT_EQ(row(2), std::string(11, 'b'));
}

TEST_F(Printing, PaddedMessagesPutTheirLastWordsOnTheNextRow) {
    // The message has 46 characters, so the break falls inside its run of padding and three blanks
    // go down with the last word.
    m.printText("I will cure you of the plague for 15       cg.", true);
    EXPECT_EQ(row(2), "   cg.");
}

TEST_F(Printing, NumbersHaveASignPositionAndATrailingBlank) {
    struct Case {
        double value;
        const char* shown;
    };
    for (const Case c : {Case{99, " 99 "}, Case{-3, "-3 "}, Case{0, " 0 "}, Case{130, " 130 "}}) {
        m.clearScreen();
        m.printNumber(c.value, false);
        // The cursor shows the width printed, trailing blank included, which row() would hide.
        EXPECT_EQ(m.cursorColumn(), static_cast<int>(std::string(c.shown).size()) + 1) << c.value;
        std::string shown;
        for (int col = 1; col < m.cursorColumn(); ++col) shown += m.screen().charAt(1, col);
        EXPECT_EQ(shown, c.shown);
    }
    m.clearScreen();
    m.printText("You find", false);
    m.printNumber(23, false);
    m.printText("Crown Gelds.", true);
    // Both blanks around 23 come from the number itself; neither text holds one.
    EXPECT_EQ(row(1), "You find 23 Crown Gelds.");
}

TEST_F(Printing, TheWindowScrollsAndRowsOutsideItAreUntouched) {
    m.moveCursor(3, 1);
    m.printText("outside", true);
    m.fillBox(0, 0, 319, 159, 2);
    m.setTextWindow(21, 25);
    for (int i = 1; i <= 5; ++i) m.printText("line " + std::to_string(i), true);
    EXPECT_EQ(row(21), "line 2");
    EXPECT_EQ(row(24), "line 5");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(m.cursorRow(), 25);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(m.screen().pixel(x, y), 2) << x << "," << y;
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(m.screen().pixel(x, y), 0);
}

TEST_F(Printing, ClearTextWindowKeepsTheSceneAndClearScreenBlanksEverything) {
    m.fillBox(0, 0, 319, 199, 1);
    m.setTextWindow(21, 25);
    m.clearTextWindow();
    EXPECT_EQ(m.screen().pixel(10, 159), 1);
    EXPECT_EQ(m.screen().pixel(10, 160), 0);
    EXPECT_EQ(m.cursorRow(), 21);
    m.clearScreen();
    for (int y = 0; y < 200; y += 7) EXPECT_EQ(m.screen().pixel(100, y), 0);
    EXPECT_EQ(m.cursorRow(), 21);  // the window setting stays
}

TEST_F(Printing, MovingTheCursorNeverScrolls) {
    m.setTextWindow(21, 25);
    m.printText("kept", false);
    m.moveCursor(25, 1);
    // The bottom right cell is where a scroll would be likeliest; it would carry the text off row
    // 21.
    m.moveCursor(25, 40);
    EXPECT_EQ(row(21), "kept");
}

TEST_F(Printing, AGlyphIsColourThreeOnColourZero) {
    // Painted in colour 2 first, so that even a blank has to overwrite what lies under it.
    m.fillBox(0, 0, 7, 7, 2);
    m.printText(" ", false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(m.screen().pixel(x, y), 0);
    m.moveCursor(1, 1);
    m.printText("#", false);
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int p = m.screen().pixel(x, y);
            EXPECT_TRUE(p == 0 || p == 3);
            lit += p == 3;
        }
    EXPECT_GT(lit, 8);
}

TEST_F(Printing, Field8CutsOrFillsAndEndsTheLine) {
    m.printField8("Al");
    EXPECT_EQ(m.cursorRow(), 2);
    m.printField8("Bartholomew");
    std::string first, second;
    // The ninth column is read too, to show that nothing spills past the field.
    for (int c = 1; c <= 9; ++c) first += m.screen().charAt(1, c), second += m.screen().charAt(2, c);
    EXPECT_EQ(first, "Al       ");
    EXPECT_EQ(second, "Bartholo ");
}

TEST_F(Printing, TextModeHasEightyColumnsAndItsOwnColours) {
    m.setTextMode();
    m.setTextColours(4, 0, 0);
    // Sixty characters would wrap in the 40 columns of graphics mode.
    m.printText(std::string(60, 'r'), true);
    EXPECT_EQ(row(1), std::string(60, 'r'));
    EXPECT_EQ(m.screen().cells[0].foreground, 4);
    m.setGraphicsMode();
    EXPECT_EQ(m.screen().columns(), 40);
    EXPECT_EQ(m.cursorRow(), 1);
}

TEST_F(Printing, LineInputEditsTrimsAndEchoesTheAnswerInTheTranscript) {
    std::string transcript;
    m.setTranscript(&transcript);
    // The backspace removes the x, while the left arrow and the quote mark add nothing. The answer
    // loses its outer blanks, but the transcript keeps them as typed.
    host.addKeys({KeyValue::character(' '), KeyValue::character('B'), KeyValue::character('x'),
                  KeyValue::character('\b'), KeyValue::scan(scanCode::left), KeyValue::character('o'),
                  KeyValue::character('"'), KeyValue::character('b'), KeyValue::character(' '),
                  KeyValue::character('\r')});
    EXPECT_EQ(finish(m, host, m.inputLine("What is your name>")), "Bob");
    EXPECT_EQ(transcript, "What is your name> Bob \n");
    EXPECT_EQ(row(1), "What is your name> Bob");
    EXPECT_EQ(m.cursorRow(), 2);
}

TEST_F(Printing, TheTranscriptBreaksWhereTheGameEndsALineOrMovesTheCursorButNotAtAWrap) {
    std::string transcript;
    m.setTranscript(&transcript);
    m.printText(std::string(50, 'w'), false);
    m.printText("end", true);
    m.moveCursor(10, 1);
    m.printText("here", false);
    m.moveCursor(11, 1);
    // A second move with nothing printed since the first adds no break; the empty line ended after
    // it does.
    m.moveCursor(12, 1);
    m.printText("", true);
    EXPECT_EQ(transcript, std::string(50, 'w').append("end\nhere\n\n"));
}

}  // namespace
}  // namespace rozed

namespace rozed {
namespace {

TEST_F(Printing, BackspaceAtTheEndOfTheBottomRowNeverScrolls) {
    m.setTextWindow(21, 25);
    m.moveCursor(25, 1);
    host.addKeys({KeyValue::character('a')});
    // The prompt, one a and 38 b's fill all 40 columns of the bottom row. Two backspaces and the c
    // then leave 36 b's.
    for (int i = 0; i < 38; ++i) host.addKeys({KeyValue::character('b')});
    host.addKeys(
        {KeyValue::character('\b'), KeyValue::character('\b'), KeyValue::character('c'), KeyValue::character('\r')});
    m.moveCursor(24, 1);
    // A marker just above the input: each scroll would lift it by one row.
    m.printText("kept", false);
    m.moveCursor(25, 1);
    EXPECT_EQ(finish(m, host, m.inputLine(">")), std::string("a").append(36, 'b').append("c"));
    // The Enter scrolls once, as ending a line does; the backspaces did not.
    EXPECT_EQ(row(23), "kept");
    EXPECT_EQ(row(24), ">a" + std::string(36, 'b') + "c");
}

}  // namespace
}  // namespace rozed
