/*
 * Writes the script of the town's welcome scene and ties it to two neighbouring cells of the map.
 * Both cells name the same event, so the counter test in the script is what keeps the scene from
 * playing again on the other cell or on a later visit.
 */
#include "tools/demo/demo_cutscene.h"

#include "tools/demo/map_painter.h"

namespace velna::demo {

std::string TownCutsceneScript() {
  const std::string seen = "P" + std::to_string(cutscene::kSeen);
  const std::string home =
      std::to_string(cutscene::kElderHomeX) + ", " + std::to_string(cutscene::kElderHomeY);
  // The counter is set before the first movement, so the scene already counts as seen while it is
  // still playing.
  const std::string lines[] = {
      "IF GETCNT(" + seen + ") = 0 THEN",
      "SETCNT " + seen + ", 1",
      "GOTHERE 촌장, 44, 28, TRUE, 3",
      "GOTHERE 상인, 68, 44, TRUE",
      "CHARANI 0, 1, 4, 1, TRUE",
      "WAITSYNC",
      "LINEANI 촌장, 1, 1",
      "WALKSTEPEX 촌장, 1, 2",
      "SCROLLTO 92, 52, , 8",
      "SCROLLTO 0, 0, 0, 16",
      "POSITION 촌장, " + home,
      "FOCUS 0",
      "ENDIF",
  };
  std::string script;
  for (const std::string& line : lines) script += line + "\r\n";
  return script;
}

void AddTownCutscene(MapPainter& town) {
  town.Location(cutscene::kStepHX, cutscene::kStepHY, cutscene::kEvent, "");
  town.Location(cutscene::kStepHX + 1, cutscene::kStepHY, cutscene::kEvent, "");
  town.AddEvent(cutscene::kEvent, "처음 광장 북쪽으로 걸어갈 때: 촌장과 상인이 맞이합니다", TownCutsceneScript());
}

}  // namespace velna::demo
