/*
 * Checks the table of script words: Find turns a word into an id, 0 when there is none, and Of
 * turns the id into its command entry, parameter rule and line kind. Expected words come from
 * AllCommands and ParamRuleWords, so the loops follow those lists as they change. The tests cover
 * hits in mixed case, near misses, and long words altered by one bit.
 */
#include "runtime/interpreter/script_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/command_executor.h"

namespace velna::runtime {
namespace {

// Every command word finds its executor entry and every rule word its rule, in any letter
// case; the block words and PUTCNT their kinds.
TEST(ScriptWords, EveryWordFindsItsEntryInAnyCase) {
  const ScriptWords& words = ScriptWords::Get();
  auto lower = [](std::string_view w) {
    std::string s(w);
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  for (const CommandEntry* e : AllCommands()) {
    SCOPED_TRACE(std::string(e->Word));
    EXPECT_EQ(words.Of(words.Find(e->Word)).Command, FindCommand(e->Word));
    EXPECT_EQ(words.Find(lower(e->Word)), words.Find(e->Word));
    EXPECT_EQ(words.Of(words.Find(e->Word)).Kind, LineKind::Command);
  }
  for (const script::RuleOfWord& r : script::ParamRuleWords()) {
    SCOPED_TRACE(std::string(r.Word));
    EXPECT_EQ(words.Of(words.Find(lower(r.Word))).Rule, r.Rule);
  }
  const std::pair<const char*, LineKind> blocks[] = {
      {"If", LineKind::If},       {"elseif", LineKind::ElseIf}, {"ELSE", LineKind::Else},
      {"EndIf", LineKind::EndIf}, {"putcnt", LineKind::PutCnt}};
  for (const auto& [word, kind] : blocks) {
    EXPECT_EQ(words.Of(words.Find(word)).Kind, kind) << word;
    EXPECT_EQ(words.Of(words.Find(word)).Command, nullptr) << word;
  }
}

TEST(ScriptWords, OtherWordsAreNone) {
  const ScriptWords& words = ScriptWords::Get();
  // The embedded zero byte needs the explicit length 3: a plain literal would end at "IF", which
  // is a word.
  const std::string others[] = {
      "",          "IFF",          "I",           "ENDIF ",      " END",
      "SETTILEX",  "SCREENCOMPONENTS", "SCREENCOMPONENTSCREENCOMPONENT",
      std::string("IF\0", 3), "상점", "GETCNT(L1)", "'", "%ME",
  };
  for (const std::string& w : others) EXPECT_EQ(words.Find(w), 0) << "[" << w << "]";
  // Id 0 may be passed to Of and has kind Command, so Kind alone does not tell an unknown word
  // from a command; Command must be tested for null too.
  EXPECT_EQ(words.Of(0).Kind, LineKind::Command);
  EXPECT_EQ(words.Of(0).Command, nullptr);
  EXPECT_EQ(words.Of(0).Rule, nullptr);
  EXPECT_NE(words.Find("screencomponent"), 0) << "the longest word";
  EXPECT_EQ(words.Of(words.Find("SETTILE")).Rule, nullptr) << "a command with no rule";
  EXPECT_EQ(words.Of(words.Find("GETCNT")).Command, nullptr) << "a function, no command";
}

// The ninth byte and on are keyed apart from the first eight: one bit of them tells words
// apart.
TEST(ScriptWords, LongWordsOneBitApartInTheirNinthByteAreOtherWords) {
  const ScriptWords& words = ScriptWords::Get();
  std::set<std::string> table;
  for (const CommandEntry* e : AllCommands()) table.emplace(e->Word);
  for (const script::RuleOfWord& r : script::ParamRuleWords()) table.emplace(r.Word);
  int long_words = 0;
  for (const std::string& word : table) {
    // Shorter words have no byte at index 8 to change.
    if (word.size() < 9) continue;
    ++long_words;
    std::string other = word;
    // SCREENCOMPONENT becomes SCREENCOLPONENT: M and L differ in the lowest bit, and the first
    // eight bytes stay equal.
    other[8] = static_cast<char>(other[8] ^ 1);
    if (table.contains(other)) continue;
    EXPECT_EQ(words.Find(other), 0) << word << " -> " << other;
  }
  // Without a word of nine bytes or more the loop would pass and test nothing.
  EXPECT_GT(long_words, 0);
}

}  // namespace
}  // namespace velna::runtime
