// SPDX-License-Identifier: MIT
#include "machine/wait.h"

namespace rozed {

namespace {
bool isAnswerChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the answer of an "N>" or "NN>" choice at `i`, or 0.
std::size_t arrowAnswer(std::string_view line, std::size_t i) {
    // At most two characters count: "12>" gives 2, but "123>" gives 0 because the third is not
    // '>'.
    std::size_t n = 0;
    while (n < 2 && i + n < line.size() && isAnswerChar(line[i + n])) ++n;
    return n > 0 && i + n < line.size() && line[i + n] == '>' ? n : 0;
}
}  // namespace

// Appends to what earlier lines gave. "Y>Yes  [R]estart" adds answer Y with words "Yes", then
// answer R with words "Restart".
void addChoices(std::string_view line, std::vector<Choice>& choices) {
    std::size_t i = 0;
    while (i < line.size()) {
        // Without this, the "op>" inside "stop>" would pass for a choice.
        const bool atStart = i == 0 || line[i - 1] == ' ';
        const std::size_t arrow = atStart ? arrowAnswer(line, i) : 0;
        const bool bracket =
            atStart && i + 2 < line.size() && line[i] == '[' && isAnswerChar(line[i + 1]) && line[i + 2] == ']';
        if (!arrow && !bracket) {
            ++i;
            continue;
        }
        const std::size_t wordsStart = arrow ? i + arrow + 1 : i + 3;
        // Only a double space ends the words, so "A>One B>Two" is a single choice with the words
        // "One B>Two".
        std::size_t end = line.find("  ", wordsStart);
        if (end == std::string_view::npos) end = line.size();
        std::string_view words = line.substr(wordsStart, end - wordsStart);
        while (!words.empty() && words.back() == ' ') words.remove_suffix(1);
        Choice choice{std::string(arrow ? line.substr(i, arrow) : line.substr(i + 1, 1)), {}};
        if (bracket) choice.words = choice.answer;  // "[R]estart": the key is the words' first letter
        choice.words.append(words);
        choices.push_back(std::move(choice));
        i = end;
    }
}

}  // namespace rozed
