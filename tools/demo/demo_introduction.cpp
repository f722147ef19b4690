#include "tools/demo/demo_introduction.h"

#include "tools/demo/demo_faces.h"
#include "tools/demo/demo_gameplay.h"

namespace velna::demo {
namespace {

std::string Counter(size_t n) { return "P" + std::to_string(n); }

// The lines every arrival runs.
std::string Arrival() {
  const std::string kit = Counter(gameplay_counters::kKitGiven);
  const std::string morning = Counter(introduction::kNewMorning);
  // Back from a fight, the town is at peace and the examine key talks again. A new game's
  // morning is told here, over the town, not over the place the last game ended.
  return "PLAYMIDI town.mid\r\n"
         "WEATHERFX 0, 맑음.bmp\r\n"
         "SETHOSTILE FALSE\r\n"
         "IF GETCNT(" + morning + ") = 1 THEN\r\n"
         "SETCNT " + morning + ", 0\r\n"
         "DESCRIPT \"" + std::string(kMorningText) + "\", 1\r\n"
         "ENDIF\r\n"
         "IF GETCNT(" + kit + ") = 0 THEN\r\n"
         "SETCNT " + kit + ", 1\r\n"
         "LINKTO " + std::string(gameplay_names::kStartingKitEvent) + "\r\n"
         "ENDIF\r\n";
}

}  // namespace

std::string TownArrivalScript(bool with_introduction) {
  if (!with_introduction) return Arrival();
  const std::string seen = Counter(introduction::kSeen);
  const std::string choice = Counter(introduction::kChoice);
  const std::string lines[] = {
      "IF GETCNT(" + seen + ") = 0 THEN",
      "SETCNT " + seen + ", 1",
      Say(face::kElder, "촌장", "어서 오게, 젊은이. 이 마을은 처음인가?"),
      "SELECTION " + choice + ", \"무엇을 할까?\", -1, \"마을에 대해 묻기\", \"동쪽 들판에 대해 묻기\", \"그냥 둘러보기\", "
      "\"저장한 게임 불러오기\"",
      // A player who has played before goes straight to the saved games.
      "IF GETCNT(" + choice + ") = 4 THEN",
      "LOADGAME 0",
      "EXITEVENT",
      "ENDIF",
      "IF GETCNT(" + choice + ") = 1 THEN",
      "NOTICE \"북쪽 시장에서 물건을 사고팔 수 있습니다\", 4",
      "ELSEIF GETCNT(" + choice + ") = 2 THEN",
      "NOTICE \"동쪽 들판에는 슬라임이 나타납니다. 먼저 서쪽 훈련장에서 싸우는 법을 배우세요\", 6",
      "ELSE",
      "NOTICE \"마을을 자유롭게 둘러보세요\", 4",
      "ENDIF",
      "DESCRIPT \"" + std::string(kSquareText) + "\", 1",
      // WAITKEY shows nothing of its own and only the message keys end it: the notices say
      // what the game waits for, each until the next replaces it, and the last one that the
      // walk is free again.
      "NOTICE \"" + std::string(kKeyWaitPrompt) + "\", 0, 1",
      "WAITKEY",
      "NOTICE \"" + std::string(kNamePrompt) + "\", 0, 1",
      "NAMEDIALOG",
      "NOTICE \"" + std::string(kKeyWaitPrompt) + "\", 0, 1",
      Say(face::kElder, "촌장", "반갑네, /@. 편히 쉬다 가게나."),
      // Only once the greeting is closed do the arrows walk.
      "NOTICE \"" + std::string(kWalkNotice) + "\", 5, 1",
      "ENDIF",
  };
  std::string script = Arrival();
  for (const std::string& line : lines) script += line + "\r\n";
  return script;
}

}  // namespace velna::demo
