// The town's loading event with and without the introduction.
#include "tools/demo/demo_introduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/script/script_validator.h"
#include "tools/demo/demo_screen.h"

namespace velna::demo {
namespace {

std::vector<std::string> Words(const std::string& script) {
  std::vector<std::string> words;
  for (size_t at = 0; at < script.size();) {
    const size_t end = script.find("\r\n", at);
    const std::string line = script.substr(at, end - at);
    words.push_back(line.substr(0, line.find(' ')));
    at = end == std::string::npos ? script.size() : end + 2;
  }
  return words;
}

TEST(DemoIntroduction, TheLoadingEventPassesTheValidatorAndTalksToThePlayer) {
  const std::string script = TownArrivalScript(true);
  std::vector<int32_t> depths;
  int32_t start = 0, end = 0;
  EXPECT_EQ(script::ValidateScript(script, depths, start, end), script::kScriptOk)
      << script.substr(static_cast<size_t>(std::max(start, 1) - 1), static_cast<size_t>(end - start + 1));
  const std::vector<std::string> words = Words(script);
  for (const char* word : {"PLAYMIDI", "CONVMSG", "SELECTION", "IF", "NOTICE", "DESCRIPT", "WAITKEY", "NAMEDIALOG"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  EXPECT_EQ(words.front(), "PLAYMIDI") << "the music first, every time";
  // Every arrival: the music, clear skies, peace, a new game's morning told once, and the
  // starting kit once.
  const std::string arrival = TownArrivalScript(false);
  EXPECT_EQ(Words(arrival), (std::vector<std::string>{"PLAYMIDI", "WEATHERFX", "SETHOSTILE", "IF", "SETCNT", "DESCRIPT",
                                                      "ENDIF", "IF", "SETCNT", "LINKTO", "ENDIF"}));
  EXPECT_TRUE(script.starts_with(arrival)) << "the introduction follows what every arrival does";
  EXPECT_EQ(script::ValidateScript(arrival, depths, start, end), script::kScriptOk);
  // Keys 2 to 4 count in counters of their own: pressing one must not skip the welcome.
  for (size_t counter : {introduction::kSeen, introduction::kChoice, introduction::kNewMorning})
    EXPECT_TRUE(counter < screen_counters::kKeyEvent2 || counter > screen_counters::kKeyEvent2 + 2) << counter;
}

}  // namespace
}  // namespace velna::demo
