// SPDX-License-Identifier: MIT
// The game as a coroutine its host resumes: what a wait tells the host, how
// failures and stopping travel, and that play does not deepen the frames.
#include <gtest/gtest.h>

#include "machine/failure.h"
#include "play.h"
#include "scenario.h"
#include "shell/shell.h"

namespace rozed {
namespace {

Task<int> countTo(int n) {
    int total = 0;
    for (int i = 0; i < n; ++i) total += co_await [](int v) -> Task<int> { co_return v; }(1);
    co_return total;
}

Task<int> failsAfterAKey(Machine& m) {
    co_await m.readKey();
    throw MachineFailure("x: broke");
}

Task<int> catchesItsCallee(Machine& m) {
    try {
        co_return co_await failsAfterAKey(m);
    } catch (const MachineFailure& f) {
        EXPECT_STREQ(f.what(), "x: broke");
    }
    co_return -1;
}

TEST(Resume, TasksHandOnWithoutDeepeningTheStackAndCarryFailures) {
    // Two million tasks that end without waiting run on one resume: a
    // callee's end hands control back through the loop, not by a call.
    Task<int> many = countTo(2'000'000);
    many.start();
    ASSERT_TRUE(many.done());
    EXPECT_EQ(many.result(), 2'000'000);

    HeadlessHost host;
    Machine m{host};
    Task<int> caught = catchesItsCallee(m);
    caught.start();
    EXPECT_EQ(m.wait().kind, WaitKind::key);  // suspended at the read, two frames deep
    EXPECT_FALSE(caught.done());
    resume::run(m.answerKey(KeyValue::character('k')));
    ASSERT_TRUE(caught.done());
    EXPECT_EQ(caught.result(), -1);
    EXPECT_EQ(m.wait().kind, WaitKind::none);
    EXPECT_EQ(m.keysRead(), 1u);
}

TEST(Resume, EachWaitSaysWhatItWaitsFor) {
    // The main menu is a menu, a name a line, walking the walking keys, a
    // talk's topics a menu, the press-space prompt Space alone.
    Session run(ROZED_DATA_DIR, 1);
    EXPECT_EQ(run.wait().kind, WaitKind::space);
    run.press(KeyValue::character(' '));
    EXPECT_EQ(run.wait().kind, WaitKind::menu);
    run.press(KeyValue::character('3'));
    EXPECT_EQ(run.wait().kind, WaitKind::line);
    EXPECT_EQ(run.wait().words, "What is your name>");
    keys(run, "Hero {enter}");
    EXPECT_EQ(run.wait().kind, WaitKind::walking);
    keys(run, "2");
    EXPECT_EQ(run.wait().kind, WaitKind::number);
    EXPECT_EQ(run.wait().words, "Number of Game (to Save) >");
    keys(run, "{enter} i");
    EXPECT_EQ(run.wait().kind, WaitKind::silentSpace);
}

TEST(Resume, StoppingAGameDestroysEveryFrameItHeld) {
    const long before = resume::framesInFlight();
    {
        Session run(ROZED_DATA_DIR, 1);
        keys(run, "{space} 3 Hero {enter} {left*5}");
        EXPECT_GT(resume::framesInFlight(), before);
    }
    EXPECT_EQ(resume::framesInFlight(), before);
}

TEST(Resume, AMillionKeysIntoAGameAsFewFramesAreInFlightAsAtTheFirst) {
    Session run(ROZED_DATA_DIR, 3);
    keys(run, "{space} 3 Hero {enter}");
    const long atFirstKey = resume::framesInFlight();
    long most = atFirstKey;
    // Walking to and fro across place 19 and the next ones, with the
    // inventory and a talk now and then: every kind of entry comes back
    // through the dispatcher.
    const KeyValue right = KeyValue::scan(scanCode::right), left = KeyValue::scan(scanCode::left);
    for (int i = 0; i < 1'000'000 && !run.ended(); ++i) {
        const int step = i % 400;
        if (step == 0) keys(run, "i {space} {space}");
        run.press(step < 200 ? right : left);
        if (run.wait().kind == WaitKind::menu || run.wait().kind == WaitKind::space) keys(run, "{space} a a a a");
        most = std::max(most, resume::framesInFlight());
    }
    ASSERT_FALSE(run.ended()) << run.failure();
    EXPECT_LE(most, atFirstKey + 8) << "at the first key " << atFirstKey;
    keys(run, "i {space} {space}");
    EXPECT_EQ(run.wait().kind, WaitKind::walking);
    EXPECT_EQ(resume::framesInFlight(), atFirstKey);
}

}  // namespace
}  // namespace rozed

namespace rozed {
namespace {

TEST(Choices, AMenuLineNamesItsChoicesAsTheScreenShowsThem) {
    struct Case {
        std::string_view line;
        std::vector<Choice> choices;
    };
    const Case cases[] = {
        {"3>Enter Realm", {{"3", "Enter Realm"}}},
        {"[R]estart  [L]oad  [Q]uit", {{"R", "Restart"}, {"L", "Load"}, {"Q", "Quit"}}},
        {"7>about NetherRealm   8>quit", {{"7", "about NetherRealm"}, {"8", "quit"}}},
        {"1>Leather Armour  56 c.g.", {{"1", "Leather Armour"}}},
        {"3>NOTHING        free   ", {{"3", "NOTHING"}}},
        {"10>Shadow Key       ", {{"10", "Shadow Key"}}},
        {"1>Rune of Oblivion ", {{"1", "Rune of Oblivion"}}},
        {"*** MENU ***", {}},
        {"What is your name>", {}},  // a prompt is no choice
        {"                ", {}},    // an empty slot
    };
    for (const Case& c : cases) {
        std::vector<Choice> found;
        addChoices(c.line, found);
        EXPECT_EQ(found, c.choices) << c.line;
    }
}

std::vector<std::string> answers(const Session& run) {
    std::vector<std::string> out;
    for (const Choice& c : run.wait().choices) out.push_back(c.answer + " " + c.words);
    return out;
}

using Answers = std::vector<std::string>;

TEST(Choices, EachPromptOffersExactlyItsAnswers) {
    const DataCopy data;  // it saves a game
    Session run(data.path(), 1);
    keys(run, "{space}");
    EXPECT_EQ(run.wait().kind, WaitKind::menu);
    EXPECT_EQ(answers(run), (Answers{"1 Introduction", "2 Instructions", "3 Enter Realm", "4 Load previous game",
                                     "5 Registration Info", "6 Quit to Dos"}));
    keys(run, "3");
    EXPECT_EQ(run.wait().kind, WaitKind::line);
    EXPECT_TRUE(run.wait().choices.empty());
    keys(run, "Hero {enter} 2 5 {enter}");
    EXPECT_EQ(run.wait().kind, WaitKind::line);
    EXPECT_EQ(run.wait().words, "Quit [yes/no] >");
    EXPECT_EQ(answers(run), (Answers{"yes yes", "no no"}));
    keys(run, "no {enter} u");
    EXPECT_EQ(run.wait().kind, WaitKind::silentSpace);  // the list's first half
    keys(run, "{space}");
    EXPECT_EQ(run.wait().kind, WaitKind::number);
    EXPECT_TRUE(run.wait().choices.empty());  // nothing held yet

    auto house = standAt(37.5, 150);
    keys(*house, "t");
    EXPECT_EQ(house->wait().kind, WaitKind::menu);
    EXPECT_EQ(answers(*house), (Answers{"1 who are you", "2 about Ruzude", "3 about plague", "4 about runes",
                                        "5 about weapons", "6 about objects", "7 about NetherRealm", "8 quit"}));

    auto healer = standAt(18.5, 150);
    keys(*healer, "t");
    EXPECT_EQ(healer->wait().kind, WaitKind::yesNo);

    auto smith = standAt(14.5, 150);
    keys(*smith, "t {space} {space}");
    EXPECT_EQ(smith->wait().kind, WaitKind::line);
    EXPECT_EQ(smith->wait().words, "What'll it be, sir>");
    EXPECT_EQ(answers(*smith).size(), 7u);
    EXPECT_EQ(answers(*smith)[3], "4 Tkachi Blade");

    auto laden = standAt(23, 100, [](GameState& s) {
        s.objectSlots[13] = objectTexts[12];
        s.objectSlots[2] = objectTexts[1];
    });
    keys(*laden, "u {space}");
    EXPECT_EQ(laden->wait().kind, WaitKind::number);
    EXPECT_EQ(answers(*laden), (Answers{"2 Rune of Winter", "13 Mountain Gear"}));

    auto dying = standAt(19, 150, [](GameState& s) { s.health = -1; });
    keys(*dying, "{left} {space}");
    EXPECT_EQ(dying->wait().kind, WaitKind::menu);
    EXPECT_EQ(answers(*dying), (Answers{"R Restart", "L Load", "Q Quit"}));
}

}  // namespace
}  // namespace rozed
