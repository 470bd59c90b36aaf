// SPDX-License-Identifier: MIT
#pragma once
// Who speaks where: compiled by assetc from assets/text/conversation.txt,
// with the entries of data1 that the talk command shows.
#include <cstddef>
#include <cstdint>
#include <span>

namespace rozed {

struct Speaker {
    std::int16_t location;    // in tenths
    std::int16_t firstEntry;  // seven entries of talkLines from here, one per topic
};
std::span<const Speaker> speakers();
// How many entries data1 holds: every speaker's seven, then the unused ones.
std::size_t talkEntryCount();

}  // namespace rozed
