/*
 * Walks the map title and the texts of the object part in a fixed order and reports, in Korean,
 * the place of the first one that ToCp949 cannot convert. PlaceOfTextWithoutCp949 hands one
 * TextWalk through the tables, with Owner building the prefix that names a record and WalkNPC
 * covering one NPC. The walk runs to its end even after a hit, so the order of the calls decides
 * which place is reported.
 */
#include "gamedata/map/map_text_places.h"

#include <utility>

#include "platform/text/cp949.h"
#include "platform/ui/quoted_text.h"

namespace velna {

namespace {

// Looks at each text of the map with its place, keeping the place of the first one without
// a code-page-949 form.
struct TextWalk {
  // Once set it stays: later texts are not converted and cannot replace the place.
  std::optional<std::string> Found;
  void Text(std::string_view text, const std::string& place) {
    if (!Found && !text::ToCp949(text)) Found = place;
  }
};

// "NPC 2『상인』의 " and the like: what comes before a field's name.
std::string Owner(std::string_view kind, size_t index, std::string_view name) {
  // index is zero-based and shown one-based, so index 1 reads as 2. An empty name leaves out the
  // brackets, as it does for locations.
  std::string owner = std::string(kind) + " " + std::to_string(index + 1);
  if (!name.empty()) owner += "『" + ui::QuotedText(name) + "』";
  return owner + "의 ";
}

void WalkNPC(TextWalk& walk, const NPCRecord& n, size_t index) {
  const std::string of = Owner("NPC", index, n.Name);
  // Pairs each string of the record with its label. A string field added to NPCRecord needs a row
  // here, or a save that fails on it can no longer name its place.
  const std::pair<const std::string*, const char*> fields[] = {
      {&n.Name, "이름"},
      {&n.ImageFile, "그림 파일"},
      {&n.DropItem, "떨어뜨리는 아이템"},
      {&n.SkillName, "스킬"},
      {&n.Unused1, "예비 칸"},
      {&n.HitSound, "맞을 때 효과음"},
      {&n.DeathSound, "사망 효과음"},
      {&n.CrashEvent, "충돌 이벤트"},
      {&n.SurveyEvent, "조사 이벤트"},
      {&n.DeathEvent, "사망 이벤트"},
      {&n.ActiveCrashEvent, "적.충 이벤트"},
      {&n.ItemTypeList, "아이템 종류 목록"},
      {&n.ItemSpecList, "아이템 목록"},
      {&n.Unused3, "예비 칸"},
      {&n.Unused4, "예비 칸"},
  };
  for (const auto& [text, field] : fields) walk.Text(*text, of + field);
  for (size_t line = 0; line < n.MovementPattern.size(); ++line)
    walk.Text(n.MovementPattern[line], of + "이동 패턴 " + std::to_string(line + 1) + "번째 줄");
}

}  // namespace

std::optional<std::string> PlaceOfTextWithoutCp949(const MapObjectPart& objects, std::string_view title) {
  TextWalk walk;
  walk.Text(title, "맵 설명");
  // The tables are walked by their size, not by their count, so the record kept behind a count of
  // 0 is looked at too.
  for (size_t i = 0; i < objects.LocalEvents.size(); ++i) {
    const EventRecord& e = objects.LocalEvents[i];
    const std::string of = Owner("지역 이벤트", i, e.Name);
    walk.Text(e.Name, of + "이름");
    walk.Text(e.Description, of + "설명");
    walk.Text(e.Script, of + "스크립트");
  }
  for (size_t i = 0; i < objects.NPCs.size(); ++i) WalkNPC(walk, objects.NPCs[i], i);
  for (size_t i = 0; i < objects.Locations.size(); ++i) {
    const LocationRecord& l = objects.Locations[i];
    const std::string of = Owner("로케이션", i, {});
    walk.Text(l.Directions, of + "방향");
    walk.Text(l.CrashEvent, of + "충돌 이벤트");
    walk.Text(l.SurveyEvent, of + "조사 이벤트");
  }
  const MapEventHeaderRecord& header = objects.MapEventHeader;
  walk.Text(header.MapLoadingEvent, "맵 로딩 이벤트");
  walk.Text(header.AllKilledEvent, "적 전멸 이벤트");
  for (const auto& s : header.Unused) walk.Text(s, "맵 이벤트의 예비 칸");
  for (const auto& s : header.Unused2) walk.Text(s, "맵 이벤트의 예비 칸");
  // Counters are named by their zero-based index, unlike the records Owner numbers from 1.
  for (size_t i = 0; i < objects.LocalCounterNames.size(); ++i)
    walk.Text(objects.LocalCounterNames[i], "지역 카운터 " + std::to_string(i) + "의 이름");
  const StartPositionRecord& start = objects.StartPosition;
  walk.Text(start.MapName, "시작 위치의 맵 이름");
  walk.Text(start.NewGameEvent, "시작 위치의 새 게임 이벤트");
  walk.Text(start.DeathEvent, "시작 위치의 사망 이벤트");
  walk.Text(objects.MapChipFile, "맵 칩 파일");
  return walk.Found;
}

}  // namespace velna
