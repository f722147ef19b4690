// Writes the demo game into the folder given on the command line.
#include <iostream>

#include "tools/demo/demo_game.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_game <folder>\n";
    return 2;
  }
  auto result = velna::demo::MakeDemoGame(argv[1], {.Introduction = true});
  for (const auto& e : result.Errors) std::cerr << "make_demo_game: " << e << '\n';
  return result ? 0 : 1;
}
