// SPDX-License-Identifier: MIT
// The three text pages of the main menu, shown in the 80-column text mode:
// the introduction (five story pages), the instructions and the ordering page.
#include <array>
#include <string>
#include <string_view>

#include "machine/failure.h"
#include "shell/shell.h"

namespace rozed {

namespace {

namespace colour {
// Shows the text pages in text mode and brings the player back to the main menu in graphics mode.
// The introduction and the instructions read their lines from files, so they run inside showPage,
// which catches a failed read and decides between ending and returning. The ordering page takes
// its lines from a table here and needs no such guard. Each page waits for the space bar before it
// is left.
constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, brown = 6, lightRed = 12, lightMagenta = 13;
}

constexpr std::array<std::string_view, 5> storyFiles = {"story2.txt", "story3.txt", "story4.txt", "story5.txt",
                                                        "story6.txt"};
constexpr int storyItems = 12;
constexpr int instructionItems = 17;

// The array's size sets how many items are read, so it must match the page file. A failed read
// skips closeTextFile here; showPage closes the file when it returns to the menu.
template <std::size_t N>
void readPage(Machine& m, std::string_view file, std::array<std::string, N>& items) {
    m.openTextFile(file, false);
    for (std::string& item : items) item = m.readText();
    m.closeTextFile();
}

Next backToMenu(Game& g) {
    g.m.setGraphicsMode();
    g.m.setPalette(0, 0);
    return {mainMenu};
}

// A page file that cannot be read ends the program before the failure trap
// is set; once it is set, the player goes back to the menu in the graphics
// mode instead of being left in the text mode.
template <class Page>
Task<Next> showPage(Game& g, Page page) {
    try {
        // The page is awaited inside the try so that its failure is caught here; handing its task
        // back without awaiting it would let the failure pass this handler by.
        co_return co_await page(g);
    } catch (const MachineFailure&) {
        if (!g.failureTrap.entry) throw;
        g.m.closeTextFile();
    }
    co_return backToMenu(g);
}

}  // namespace

Task<Next> showIntroduction(Game& g) {
    co_return co_await showPage(g, [](Game& game) -> Task<Next> {
        Machine& m = game.m;
        m.setTextMode();
        m.setTextColours(colour::red, colour::black, colour::black);
        for (std::string_view file : storyFiles) {
            std::array<std::string, storyItems> items;
            readPage(m, file, items);
            // From the outside rows towards the middle: items 1, 12, 2, 11, ...
            for (int k = 0; k < storyItems / 2; ++k) {
                for (const int item : {k + 1, storyItems - k}) {
                    // Items count from 1 and take every second row: item 1 goes to row 1, item 7
                    // to row 13 and item 12 to row 23, which leaves row 25 for the prompt.
                    m.moveCursor(2 * item - 1, 1);
                    m.printText(items[item - 1], true);
                }
            }
            m.moveCursor(25, 23);
            m.setTextColours(colour::cyan, colour::black, colour::black);
            co_await pressSpace(game);
            // The prompt changed the colour to cyan; the next story page needs red again.
            m.setTextColours(colour::red, colour::black, colour::black);
            m.clearScreen();
        }
        co_return backToMenu(game);
    });
}

Task<Next> showInstructions(Game& g) {
    co_return co_await showPage(g, [](Game& game) -> Task<Next> {
        Machine& m = game.m;
        m.clearScreen();
        m.setTextMode();
        m.setTextColours(colour::blue, colour::black, colour::black);
        std::array<std::string, instructionItems> items;
        readPage(m, "instruct.txt", items);
        for (int item = 1; item <= instructionItems; ++item) {
            // Leaves rows 3 and 14 empty between groups: items 1 and 2 keep their rows, 3 to 12 go
            // to rows 4 to 13, and 13 to 17 go to rows 15 to 19.
            const int row = item <= 2 ? item : item <= 12 ? item + 1 : item + 2;
            m.moveCursor(row, 1);
            m.printText(items[item - 1], true);
        }
        m.moveCursor(25, 23);
        m.setTextColours(colour::cyan, colour::black, colour::black);
        co_await pressSpace(game);
        co_return backToMenu(game);
    });
}

namespace {
struct OrderLine {
    int row, column, colour;
    std::string_view text;
};
// Rows are given outright, so a gap in the numbers is an empty row: 1 followed by 3 leaves row 2
// blank.
constexpr std::array<OrderLine, 13> orderLines = {{
    {1, 24, colour::lightRed, "Registration Information"},
    {3, 1, colour::brown, "Rozed Evoruzod is a shareware-style fantasy adventure, free to copy and share."},
    {4, 1, colour::brown, "If it has given you good hours, please send 15 dollars to the team at:"},
    {6, 25, colour::green, "The Rozed Evoruzod Team"},
    {7, 25, colour::green, "7 Candlewick Lane, Mossbury Hollow"},
    {8, 25, colour::green, "Farawayshire, The Land of Nowhere"},
    {10, 1, colour::lightMagenta, "We gladly accept cheques, postal money orders and neatly folded banknotes."},
    {12, 1, colour::brown, "Every registered player receives a folded map of the realm, a little book of"},
    {13, 1, colour::brown, "hints for the priests' riddles, and our warm thanks by return of post."},
    {14, 1, colour::red, "Coming next from the team: THE SUNKEN BELLS OF ARVENMOOR"},
    {15, 1, colour::brown, "It comes with an illustrated guide to the drowned kingdom, its folk and lore."},
    {17, 1, colour::brown, "For further news of our games, write to the address above. The order form is"},
    {18, 1, colour::brown, "this very page: copy it out by hand, add your name and send it with the fee."},
}};
}  // namespace

Task<Next> showOrderingPage(Game& g) {
    Machine& m = g.m;
    m.clearScreen();
    m.setTextMode();
    for (const OrderLine& line : orderLines) {
        m.setTextColours(line.colour, colour::black, colour::black);
        m.moveCursor(line.row, line.column);
        m.printText(line.text, true);
    }
    m.moveCursor(25, 24);
    m.setTextColours(colour::blue, colour::black, colour::black);
    co_await pressSpace(g);
    // Graphics mode and palette are put back before the main menu, which draws its picture without
    // setting either.
    m.setGraphicsMode();
    m.setPalette(0, 0);
    m.clearScreen();
    co_return Next{mainMenu};
}

}  // namespace rozed
