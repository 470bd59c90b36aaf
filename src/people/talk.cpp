// SPDX-License-Identifier: MIT
// The talk command: who is at this place, and the seven topics of conversation.
#include <array>
#include <string_view>
#include <vector>

#include "game/commands.h"
#include "game/mainLoop.h"
#include "people/people.h"
#include "shell/shell.h"
#include "world/conversation.h"
#include "world/gameState.h"

namespace rozed {

namespace {

// The speakers and their entries come from the conversation source (world/conversation.h).
constexpr int nobody = 1;  // no speaker's first entry (each is a multiple of seven): nobody to talk to

Task<Next> witch(Game& g) {
    g.m.printText("The witch says: Jakt marggel nweman     es-ss  'Klleyn'", true);
    co_return mainLoop;
}

Task<Next> ghost(Game& g) {
    g.m.printText("The ghost says: USE THE GATE AFTER 'HE' IS      DESTROYED", true);
    co_return mainLoop;
}

template <int Number>
Task<Next> priest(Game& g) {
    g.s.priestNumber = Number;
    co_return co_await riddle(g);
}

template <int Kind>
Task<Next> shopOfKind(Game& g) {
    g.s.shopKind = Kind;
    co_return co_await shop(g);
}

struct SpecialPlace {
    std::int16_t location;
    Next::Entry what;
};
// Places where talking means a trade, a test or a saying instead of the topics.
// clang-format off
constexpr std::array<SpecialPlace, 17> specialPlaces = {{
    {place(8.5), mountainGearSeller}, {place(18.5), plagueHealer}, {place(21.5), inn},
    {place(30.5), boatman},           {place(62), boatman},        {place(49.5), pub},
    {place(53), witch},               {place(54), ghost},          {place(2.5), priest<1>},
    {place(13.5), priest<2>},         {place(29.5), priest<3>},    {place(53.5), priest<4>},
    {place(54.5), priest<5>},         {place(14.5), shopOfKind<1>}, {place(15.5), shopOfKind<2>},
    {place(42.5), shopOfKind<3>},     {place(43.5), shopOfKind<4>},
}};
// clang-format on

constexpr std::array<std::string_view, 4> topicLines = {
    "1>who are you         2>about Ruzude",
    "3>about plague        4>about runes",
    "5>about weapons       6>about objects",
    "7>about NetherRealm   8>quit",
};

void printTopicMenu(Machine& m) {
    for (std::string_view line : topicLines) m.printText(line, true);
}

// The number of the objects topic in the printed menu; it has to move along if the topics are
// reordered.
constexpr int drinkTopic = 6;
constexpr int drinkHealthBelow = 50;
constexpr int drinkHealth = 25;

Task<> showTopic(Game& g, int topic) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.printText("", true);
    m.printText(s.talkLines[static_cast<std::size_t>(s.talkBase + topic - 1)], true);
    m.printText("", true);
    // The tavern keeper at 37.5 pours a drink with the talk of objects.
    if (s.location == place(37.5) && topic == drinkTopic) {
        m.printText("They give you a drink.", true);
        if (s.health < drinkHealthBelow) addSaturating(s.health, drinkHealth);
    }
    co_await pressSpace(g);
    printTopicMenu(m);
}

}  // namespace

Task<Next> talkCommand(Game& g) {
    Machine& m = g.m;
    GameState& s = g.s;
    m.clearTextWindow();
    s.talkBase = nobody;
    for (const Speaker& sp : speakers())
        if (sp.location == s.location) s.talkBase = sp.firstEntry;
    for (const SpecialPlace& p : specialPlaces)
        if (p.location == s.location) co_return co_await p.what(g);
    if (s.talkBase == nobody) {
        m.printText("Nobody here.", true);
        co_return mainLoop;
    }
    printTopicMenu(m);
    std::vector<Choice> topics;
    for (std::string_view line : topicLines) addChoices(line, topics);
    for (;;) {
        const KeyValue key = co_await m.readKey(WaitKind::menu, topics);
        if (key.isChar('8')) {
            m.printText("Bye...", true);
            co_return mainLoop;
        }
        for (int topic = 1; topic <= 7; ++topic)
            if (key.isChar(static_cast<char>('0' + topic))) co_await showTopic(g, topic);
    }
}

}  // namespace rozed
