// Writes the demo game into the folder given on the command line.
#include <iostream>
#include <string>

#include "tools/demo/demo_game.h"
#include "tools/demo/demo_session.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_game <folder>\n";
    return 2;
  }
  auto result = velna::demo::MakeDemoGame(argv[1], {.Introduction = true});
  // The second player's folder beside it, with a game of its own to start with: a second
  // runtime joins the first from there and plays the game it downloads.
  const std::string joiner = std::string(argv[1]) + velna::demo::session_names::kJoinerSuffix;
  const auto second = velna::demo::MakeDemoGame(joiner, {.Introduction = false});
  result.Errors.insert(result.Errors.end(), second.Errors.begin(), second.Errors.end());
  for (const auto& e : result.Errors) std::cerr << "make_demo_game: " << e << '\n';
  return result ? 0 : 1;
}
