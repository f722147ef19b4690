// The compares the programs make of game-file names beside the folder's own lookup.
#include "platform/fs/game_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velna::fs {
namespace {

TEST(GameNames, AnExtensionIsLookedAtAsTheFolderKeepsTheName) {
  struct Case {
    const char* name;
    bool map;
  };
  const Case cases[] = {
      {"town.map", true},   {"Town.MAP", true},  {"town.map.", true},  {"town.map ", true},
      {"town.map. .", true}, {".map", false},     {".map.", false},     {"townmap", false},
      {"town.mapx", false}, {"town.ma p", false}, {"town.map.bak", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    EXPECT_EQ(HasGameExtension(c.name, ".map"), c.map);
  }
}

TEST(GameNames, PathsAreTheSameComponentByComponent) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"maps\\town.map", "MAPS/Town.map", true},
      {"maps.\\town.map ", "maps\\town.map", true},
      {"\\mapchips.bmp", "mapchips.bmp", true},
      {".\\sub\\x.bmp", "sub//X.BMP", true},
      {"sub\\x.bmp", "x.bmp", false},
      {"sub\\x.bmp", "sub\\x.bmp\\y", false},
      {"a.bmp", "b.bmp", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(SameGamePath(c.a, c.b), c.same);
    EXPECT_EQ(SameGamePath(c.b, c.a), c.same);
  }
}

// The exact spelling wins wherever it stands in the list; another spelling is found when it
// is the only one.
// A name's key is what every spelling of it shares and no other name has, as the rule says.
TEST(GameNames, KeysAreEqualExactlyForNamesTheRuleTakesForOne) {
  const char* names[] = {"town.map", "TOWN.MAP", "town.map.", "Town.Map . ", "town.ma", "town.mapx", "town .map",
                         "마을.map", "마을.MAP", ".", "..", " ", "a\xC3\xA9", "A\xC3\x89"};
  for (const char* a : names)
    for (const char* b : names) EXPECT_EQ(GameNameKey(a) == GameNameKey(b), SameGameName(a, b)) << a << " / " << b;
}

TEST(GameNames, AListFindsTheExactSpellingFirst) {
  const std::vector<std::string> names = {"TOWN.MAP", "town.map.", "town.map", "field.map"};
  const auto at = [&](std::string_view name) {
    return FindGameName(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_EQ(at("town.map"), 2);
  EXPECT_EQ(at("town.map."), 1);
  EXPECT_EQ(at("Town.Map"), 0);
  EXPECT_EQ(at("FIELD.MAP  "), 3);
  EXPECT_EQ(at("cave.map"), 4);
}

}  // namespace
}  // namespace velna::fs
