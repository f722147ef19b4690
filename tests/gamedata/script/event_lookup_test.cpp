/*
 * Checks how an event is found by name in two lists, the map's own and the public one, and how
 * names are compared. The returned index counts within the list that held the match, so the flag
 * is needed to tell which list that was.
 */
#include "gamedata/script/event_lookup.h"

#include <gtest/gtest.h>

namespace velna::script {
namespace {

// Only the name is filled in; the other two fields stay empty.
std::vector<EventRecord> Events(std::initializer_list<const char*> names) {
  std::vector<EventRecord> out;
  for (const char* n : names) out.push_back({n, "", ""});
  return out;
}

TEST(GetIndexFromBackup, MapEventsFirstThenPublic) {
  auto local = Events({"start", "Door", "열쇠"});
  auto pub = Events({"intro", "DOOR", "Shop", "shop"});
  struct Case {
    const char* name;
    int32_t index;
    bool found_public;
  };
  const Case cases[] = {
      {"door", 1, false},   // a map event shadows a public one
      {"SHOP", 2, true},    // the first of names that differ in case wins
      {"intro", 0, true},
      {"열쇠", 2, false},
      {"Start", 0, false},
      {" start", -1, false},  // no trimming
      {"", -1, false},
  };
  for (const auto& c : cases) {
    // Starting from true shows both effects: a map event must clear the flag, a miss must leave
    // it.
    bool is_public = true;
    EXPECT_EQ(GetIndexFromBackup(c.name, local, 3, pub, 4, &is_public), c.index) << c.name;
    // Not found: the flag is left as it was (true here).
    EXPECT_EQ(is_public, c.index >= 0 ? c.found_public : true) << c.name;
  }
}

TEST(GetIndexFromBackup, CountsBoundTheSearch) {
  auto local = Events({"a", "b"});
  auto pub = Events({"c", "b"});
  bool is_public = false;
  // "b" is at index 1 in both lists, but a map count of 1 hides the first, so only the flag
  // reveals that the public one answered.
  EXPECT_EQ(GetIndexFromBackup("b", local, 1, pub, 2, &is_public), 1);
  EXPECT_TRUE(is_public);
  EXPECT_EQ(GetIndexFromBackup("b", local, 0, pub, 0), -1);
  EXPECT_EQ(GetIndexFromBackup("b", local, 99, pub, -3), 1);  // clamped to the lists
  EXPECT_EQ(GetIndexFromBackup("a", {}, 5, {}, 5), -1);
}

TEST(EventNamesEqual, LettersLoseTheirCaseOnly) {
  // "×" and "÷" lie as far apart in Unicode as "À" and "à" but are not letters, so a plain offset
  // would wrongly match them. "ÿ" and "Ÿ" do not have that distance and must still match.
  // Full-width and ordinary letters stay different.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"abc", "ABC", true},         {"ａｂｃ", "ＡＢＣ", true},  {"αβ", "ΑΒ", true},
      {"привет", "ПРИВЕТ", true},   {"ё", "Ё", true},          {"가", "가", true},
      {"æøþàÿ", "ÆØÞÀŸ", true},     {"đħłœŋ", "ĐĦŁŒŊ", true},  {"ĳŀŧ", "ĲĿŦ", true},
      {"ßĸŉ", "ßĸŉ", true},         {"×", "÷", false},
      {"abc", "ab", false},         {"ａ", "A", false},         {"a ", "a", false},
  };
  for (const auto& [a, b, equal] : cases) EXPECT_EQ(EventNamesEqual(a, b), equal) << a << " " << b;
}

}  // namespace
}  // namespace velna::script
