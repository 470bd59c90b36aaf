// SPDX-License-Identifier: MIT
#pragma once
// The places of the world and what each is drawn with: the scene pictures
// (one file each, a drawing mode and the y it usually stands at, listed in
// the pictures' manifest), the rows of the place table, and the strokes of
// the line-drawn rooms.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/image.h"
#include "machine/machine.h"
#include "scenePictures.h"

namespace rozed {

// The scene pictures: their keys (Pic) and their files, modes and usual y
// (ScenePicture), made by assetc from assets/pictures/manifest.txt, the one
// list of the game's pictures.
const ScenePicture& scenePicture(Pic pic);

constexpr std::int16_t usualY = -1;

// One thing a place is drawn with: a scene picture at (x, y), or a room.
struct PlaceItem {
    Pic pic = Pic::none;
    std::int16_t x = 0;
    std::int16_t y = usualY;
    std::uint8_t room = 0;        // a line-drawn room instead of a picture
    bool whenBoatAcross = false;  // drawn only while the boat lies across the lake
};
constexpr PlaceItem pic(Pic p, int x, int y = usualY) {
    return PlaceItem{p, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, false};
}
constexpr PlaceItem room(int k) { return PlaceItem{Pic::none, 0, usualY, static_cast<std::uint8_t>(k), false}; }
constexpr PlaceItem boatWhenAcross(int x) {
    return PlaceItem{Pic::boat, static_cast<std::int16_t>(x), usualY, 0, true};
}

constexpr std::size_t maxPlacesInRow = 12;
constexpr std::size_t maxItemsInRow = 21;

// Places that share a row are drawn alike. Settings come first: water and sky
// kinds, and a health change applied at every drawing (the desert).
struct PlaceRow {
    std::array<std::int16_t, maxPlacesInRow> places{};  // in tenths; 0 ends the list
    std::int8_t waterKind = 0;
    std::int8_t skyKind = 0;
    std::int16_t healthChange = 0;
    std::array<PlaceItem, maxItemsInRow> items{};  // in drawing order; an empty item ends the list
};
std::span<const PlaceRow> placeRows();
const PlaceRow* findPlaceRow(int location);

// The upper floors (and the one cellar room that draws below the floor line)
// where the ground band is left out.
std::span<const std::int16_t> placesWithoutGround();
bool hasGround(int location);

// The strokes of the line-drawn rooms, in drawing order.
struct RoomStroke {
    enum class Shape : std::uint8_t { line, circle };
    std::uint8_t room;
    Shape shape;
    std::int16_t x1, y1, x2, y2;  // a circle: centre (x1, y1), radius x2
    std::uint8_t colour;
    std::uint16_t style = solidLine;
    bool ceiling = false;  // room 3's ceiling, drawn only in the top floors 1.7 and 20.7
};
std::span<const RoomStroke> roomStrokes();

// The thirty stars of the night sky, x then y, closed by 999, 999.
std::span<const std::int16_t> starTable();

}  // namespace rozed
