#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/canvas.h"

namespace velna::demo {

// Character sheets: 1,024 pixels wide, image lines of 16 frames of 64 x 64 (four per
// facing: south, north, west, east). Line 0 walks, line 1 strikes. The body box of every
// demo character is 4 x 2 fine cells whose top left lies at fine cell (2, 6) of the frame,
// so the feet stand on the frame's lower middle.
enum class Figure { Person, Slime, Bat, Scarecrow };

struct CharacterLook {
  std::string file;  // sheet name in "chars"
  Figure figure = Figure::Person;
  uint8_t body = 0;   // clothes, or the creature's colour
  uint8_t hair = 0;   // hair, hat or wing colour
  uint8_t trim = 0;   // belt, eyes or details (a scarecrow's arms: what it holds)
};

// The looks of every sheet the demo ships, "dumchar.bmp" (the stand-in sheet) among them.
const std::vector<CharacterLook>& DemoCharacterLooks();

Canvas MakeCharacterSheet(const CharacterLook& look);

}  // namespace velna::demo
