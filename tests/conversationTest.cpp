// SPDX-License-Identifier: MIT
// What the people say: the conversation table the build lays out, and the
// hints that make the quest learnable from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "machine/items.h"
#include "world/conversation.h"
#include "world/gameState.h"
#include "world/placeTable.h"

namespace rozed {
namespace {

std::vector<std::string> conversation() {
    std::ifstream in(std::filesystem::path(ROZED_DATA_DIR) / "data1", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    ItemReader reader(bytes);
    std::vector<std::string> items;
    while (!reader.atEnd()) items.push_back(reader.readText());
    return items;
}

std::string plain(std::string s) {
    // The layout pads rows with blanks; words are what a player reads.
    std::string out;
    for (char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Every speaker's seven entries come first; the unused ones follow them.
int spokenEntries() { return static_cast<int>(speakers().size()) * 7; }

// The speakers (by their order in the table) whose answers hold every one of the words.
std::set<int> speakersSaying(const std::vector<std::string>& items, const std::vector<std::string_view>& words,
                             bool exactCase = false) {
    std::set<int> who;
    for (int n = 0; n < spokenEntries(); ++n) {
        const std::string line =
            exactCase ? items[static_cast<std::size_t>(n)] : plain(items[static_cast<std::size_t>(n)]);
        bool all = true;
        for (std::string_view w : words) all = all && line.find(w) != std::string::npos;
        if (all) who.insert(n / 7);
    }
    return who;
}

TEST(Conversation, TheTableHoldsTheGamesEntriesLaidOutForTheTextWindow) {
    const auto items = conversation();
    ASSERT_EQ(items.size(), talkEntryCount());
    for (const std::string& item : items) {
        EXPECT_LE(item.size(), 120u) << item;  // three rows at most
        // Every row but the last is full, so no word is broken at a row's end.
        for (std::size_t row = 40; row < item.size(); row += 40) {
            EXPECT_EQ(item[row - 1], ' ') << item;
            EXPECT_NE(item[row], ' ') << item;
        }
        EXPECT_TRUE(item.empty() || item.back() != ' ') << item;
    }
}

TEST(Conversation, EachRiddleAnswerIsGivenByAtLeastTwoSpeakers) {
    const auto items = conversation();
    for (const char* answer : {"Salmaria", "Lozor", "Elam Dirge", "Yelt Bram Tobor"}) {
        std::set<int> who;
        for (int n = 0; n < spokenEntries(); ++n)
            if (plain(items[static_cast<std::size_t>(n)]).find(plain(answer)) != std::string::npos &&
                items[static_cast<std::size_t>(n)].find(std::string(answer).substr(0, 4)) != std::string::npos)
                who.insert(n / 7);
        EXPECT_GE(who.size(), 2u) << answer;
    }
    // The fifth priest's answer is the witch's to give.
    EXPECT_TRUE(speakersSaying(items, {"klleyn"}).empty());
}

TEST(Conversation, EverySpeakerStandsIndoorsAndHasSevenLinesOfItsOwn) {
    const auto items = conversation();
    ASSERT_EQ(items.size(), talkEntryCount());
    std::set<int> places;
    for (std::size_t k = 0; k < speakers().size(); ++k) {
        const Speaker& s = speakers()[k];
        SCOPED_TRACE(placeText(s.location));
        EXPECT_TRUE(places.insert(s.location).second) << "two speakers in one place";
        EXPECT_NE(findPlaceRow(s.location), nullptr);
        EXPECT_NE(s.location % placeStep, 0) << "a speaker outdoors";
        // In the order of the source, seven entries each; the talk command
        // takes entry 1 for "nobody here", so no speaker may start there.
        EXPECT_EQ(s.firstEntry, static_cast<int>(k) * 7);
        EXPECT_NE(s.firstEntry, 1);
        for (int topic = 0; topic < 7; ++topic)
            EXPECT_FALSE(items.at(static_cast<std::size_t>(s.firstEntry + topic)).empty()) << "topic " << topic + 1;
    }
}

TEST(Conversation, EveryHidingPlaceAndEveryStepOfTheQuestIsPointedTo) {
    const auto items = conversation();
    const std::vector<std::pair<const char*, std::vector<std::string_view>>> hints = {
        {"the compass at the top of the tower", {"compass", "tower"}},
        {"the dagger in the hut", {"dagger", "hut"}},
        {"the box upstairs at the healer's", {"box", "healer"}},
        {"the key in the square tower", {"key", "square tower"}},
        {"the shroud in the crypt", {"shroud", "crypt"}},
        {"the armour at the boatman's", {"armour", "boatman"}},
        {"the book in the manor", {"book", "manor"}},
        {"the orb in the narrow house", {"orb", "narrow"}},
        {"the hook at the gear seller's", {"hook", "gear"}},
        {"the mountain gear", {"gear", "99"}},
        {"the boatman", {"boatman", "19"}},
        {"the healer", {"healer", "15"}},
        {"the inn", {"inn"}},
        {"the orb in the desert", {"orb", "desert"}},
        {"the key at the castle", {"key", "castle"}},
        {"the ritual on the mountain", {"mountain", "staff"}},
        {"the light that destroys him", {"shaft of light"}},
        {"Vaalgerold", {"vaalgerold"}},
        {"the gate", {"gate"}},
    };
    for (const auto& [what, words] : hints) EXPECT_FALSE(speakersSaying(items, words).empty()) << what;
}

}  // namespace
}  // namespace rozed
