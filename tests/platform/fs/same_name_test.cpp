// The one rule for when two names are the same game file, letter by letter, and what the
// builders and the setup ask of it: whether a name can be kept, a hash that spellings share,
// and the first two names of a list that are one file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/same_name.h"
#include "platform/fs/same_name_list.h"

namespace velna::fs {
namespace {

// Every ASCII letter folds onto its other case and onto nothing else; the bytes beside the
// letters ("@", "[", "`", "{") and every byte above ASCII stay themselves. Caught before
// (a slip that passed every test): "Z" folded onto another letter than "z".
TEST(SameName, EachLetterFoldsOntoItsOtherCaseOnly) {
  for (int c = 0; c < 256; ++c) {
    const char upper = static_cast<char>(c);
    const bool letter = c >= 'A' && c <= 'Z';
    EXPECT_EQ(FoldedAscii(upper), letter ? static_cast<char>(c + 32) : upper) << c;
    if (!letter) continue;
    const std::string a(1, upper), b(1, static_cast<char>(c + 32));
    EXPECT_TRUE(SameGameName(a, b)) << a;
    EXPECT_EQ(SameGameNameHash(a + ".map"), SameGameNameHash(b + ".MAP. ")) << a;
    for (int other = 'a'; other <= 'z'; ++other) {
      if (other == c + 32) continue;
      EXPECT_FALSE(SameGameName(a, std::string(1, static_cast<char>(other)))) << a << other;
    }
  }
}

// Only dots stay a name (the rule keeps them whole); blanks alone, or among dots, make none.
TEST(SameName, ANameOfBlanksCannotBeKept) {
  const struct {
    const char* name;
    bool keepable;
  } cases[] = {{"", false},   {" ", false},  {"  ", false},   {" .", false},  {". .", false},
               {"...", true}, {"a ", true},  {" a", true},    {"맵", true},   {"skins ", true}};
  for (const auto& c : cases) EXPECT_EQ(KeepableName(c.name), c.keepable) << "[" << c.name << "]";
}

TEST(SameName, TheFirstTwoNamesOfOneFileAreFoundInListOrder) {
  const struct {
    std::vector<std::string_view> names;
    std::optional<std::pair<size_t, size_t>> same;
  } cases[] = {
      {{}, std::nullopt},
      {{"a.map", "b.map", "c.map"}, std::nullopt},
      {{"NOTES.TXT", "arena.map", "notes.txt"}, std::pair<size_t, size_t>{0, 2}},
      {{"x", "arena.map.", "y", "arena.map", "X "}, std::pair<size_t, size_t>{1, 3}},
      {{"..", "...", ". ."}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindSameGameNames(c.names), c.same) << ::testing::PrintToString(c.names);
}

}  // namespace
}  // namespace velna::fs
