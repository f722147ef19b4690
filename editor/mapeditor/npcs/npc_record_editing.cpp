/*
 * Converts movement pattern lines to list rows and back, and supplies the defaults and the
 * dialogue round trip for an NPC record. The row's SmallIcon ties the two directions together:
 * RowOf picks it from the line's first letter, and ListItemToPatternCode rebuilds the line from
 * it, with the coordinates of a move taken out of the description text. A change to an icon number
 * or to the layout of the move text must therefore be made on both sides.
 */
#include "editor/mapeditor/npcs/npc_record_editing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "editor/database/frm_npc.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/npc_record.h"

namespace velna::editor {

namespace {

constexpr int16_t kVerbatimIcon = 0;
constexpr int16_t kMoveIcon = 9;
constexpr int16_t kPauseIcon = 12;
constexpr int16_t kFlipIcon = 14;

constexpr const char* kViewTexts[4] = {"남쪽을 바라봄", "북쪽을 바라봄", "서쪽을 바라봄", "동쪽을 바라봄"};
constexpr const char* kStepTexts[4] = {"남쪽으로 한 걸음", "북쪽으로 한 걸음", "서쪽으로 한 걸음",
                                       "동쪽으로 한 걸음"};

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// The whole trimmed text must be the number: " 12 " gives 12, while "12a", an empty text and a
// value beyond int32_t give nullopt.
std::optional<int32_t> WholeNumber(std::string_view s) {
  const std::string t = Trim(s);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

struct PatternRow {
  std::string text;
  std::string description;
  int16_t icon = kVerbatimIcon;
  std::string verbatim;
};

PatternRow RowOf(const std::string& line) {
  PatternRow verbatim{line, "", kVerbatimIcon, line};
  const std::string kind = line.empty() ? std::string() : Trim(line.substr(0, 1));
  // The digit is the last character of the line. "W 2" gives digit 2, the second step text and
  // icon 6, which turns back into 6 - 4 = 2.
  const int digit = line.empty() ? 0 : line.back() - '0';
  if (kind == "V" || kind == "W") {
    if (digit < 1 || digit > 4) return verbatim;
    const bool view = kind == "V";
    return {view ? "보기" : "걸음", view ? kViewTexts[digit - 1] : kStepTexts[digit - 1],
            static_cast<int16_t>(view ? digit : digit + 4), ""};
  }
  if (kind == "M") {
    // The search starts after the blank that follows M. In "M 10 20" it finds index 4, so y is 20,
    // x is " 10" and the trimmed description begins "10, 20". Only y must be a whole number; x is
    // kept as text.
    const size_t p = line.size() > 2 ? line.find(' ', 2) : std::string::npos;
    if (p == std::string::npos) return verbatim;
    const auto y = WholeNumber(line.substr(p + 1));
    if (!y) return verbatim;
    const std::string x = line.substr(1, p - 1);
    return {"이동", Trim(x + ", " + std::to_string(*y) + " 까지 자동 이동"), kMoveIcon, ""};
  }
  if (kind == "F") return {"뒤집음", "다음 이미지를 표시함", kFlipIcon, ""};
  if (kind == "X" || kind.empty()) return {"한 턴 쉼", "", kPauseIcon, ""};
  return verbatim;
}

}  // namespace

int32_t PatternToListView(ListView& List, const std::string& Line, int32_t Position) {
  const PatternRow row = RowOf(Line);
  // With three rows, 0 becomes 1 and 9 becomes 4, which appends.
  const int32_t at = std::clamp<int32_t>(Position, 1, List.Count() + 1);
  // Rows after the position move down one.
  std::vector<ListView::Item> after;
  for (int32_t i = at; i <= List.Count(); ++i) after.push_back(List.ListItems(i));
  std::vector<ListView::Item> before;
  for (int32_t i = 1; i < at; ++i) before.push_back(List.ListItems(i));
  if (!after.empty()) {
    // Add appends, so a row in the middle is inserted by rebuilding the list. Assigning the saved
    // item over the added one restores its SubItems and Tag, which Add is not given.
    List.Clear();
    for (auto& it : before) List.Add(it.Key, it.Text, it.SmallIcon) = it;
  }
  ListView::Item& added = List.Add({}, row.text, row.icon);
  added.SubItems = {row.description};
  added.Tag = row.verbatim;
  for (auto& it : after) List.Add(it.Key, it.Text, it.SmallIcon) = it;
  List.Refresh();
  return at;
}

std::string ListItemToPatternCode(ListView& List, int32_t Position) {
  if (Position < 1 || Position > List.Count()) return {};
  const ListView::Item& row = List.ListItems(Position);
  const int16_t icon = row.SmallIcon;
  if (icon >= 1 && icon <= 4) return "V " + std::to_string(icon);
  if (icon >= 5 && icon <= 8) return "W " + std::to_string(icon - 4);
  if (icon == kMoveIcon) {
    const std::string& d = row.SubItem(1);
    const size_t comma = d.find(',');
    if (comma == std::string::npos) return {};
    const std::string x = d.substr(0, comma);
    // Skips the comma and the blank after it; the bound matters because substr throws for a start
    // past the end.
    const size_t from = std::min(comma + 2, d.size());
    const size_t blank = d.find(' ', from);
    const std::string y = d.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    return "M " + x + " " + y;
  }
  if (icon == kPauseIcon) return "X";
  if (icon == kFlipIcon) return "F";
  if (icon == kVerbatimIcon) return row.Tag;
  return {};
}

void ListViewToPattern(ListView& List, std::vector<std::string>& Lines) {
  Lines.assign(static_cast<size_t>(List.Count()), std::string());
  for (int32_t i = 1; i <= List.Count(); ++i) Lines[static_cast<size_t>(i - 1)] = ListItemToPatternCode(List, i);
}

std::string TickedList(const ListView& List) {
  std::string out;
  // Rows count from 0 here and each index has its own semicolon, so ticks on the first and third
  // rows give ";0;2".
  for (size_t i = 0; i < List.All().size(); ++i)
    if (List.All()[i].SmallIcon == kTickedIcon) out += ";" + std::to_string(i);
  return out;
}

void InitNewNPCRecord(EditorContext& ctx, NPCRecord& r) {
  const auto& names = ctx.State.Sheets.CharImageNames;
  r.Name = "새 NPC";
  r.ImageFile = names.empty() ? std::string() : names.front();
  r.LightRadius = 0;
  r.CrashX = 2;
  r.CrashY = 6;
  r.WidthArea = 4;
  r.HeightArea = 2;
  // This value marks a record without an NPC; NewNPC replaces it with -1 once the dialogue is
  // accepted.
  r.NPCIndex = -999;
  r.X = 10;
  r.Y = 10;
  r.InitDirection = 1;
  r.Visible = true;
  r.MoveType = 0;
  r.PatternLineCount = 0;
  r.MovementPattern = {std::string()};
  r.SkipRate = 0;
  r.Hostile = false;
  r.Experience = 10;
  r.Money = 10;
  r.ResistAttribute = 0;
  r.ResistValue = 0;
  r.Vital = 30;
  r.CurrentVital = 30;
  r.Offense = 3;
  r.Defense = 2;
  r.DropItem.clear();
  r.SkillName.clear();
  r.ImageLine = 0;
  r.HitSound.clear();
  r.DeathSound.clear();
  r.Level = 1;
  r.AttackInterval = 3;
  r.Range = 0;
  r.MoveInterval = 0;
  r.CrashEvent.clear();
  r.SurveyEvent.clear();
  r.DeathEvent.clear();
  r.ActiveCrashEvent.clear();
  r.SelfCrash = false;
  r.AutoAttention = 1;
}

int16_t EditNPCRecord(EditorContext& ctx, NPCRecord& Record, int16_t LockArea, int32_t OthersCount) {
  if (Record.Level == 0) Record.Level = 1;
  frmNPC& f = ctx.Forms.Get<frmNPC>();
  f.FillFrom(Record, LockArea != 0, OthersCount);
  // The cancel mark is set before showing, so a window closed without changing it reads as
  // cancelled. The dialogue's values reach Record only after the test below.
  f.Tag = "CANCEL";
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
  if (f.Tag == "CANCEL" || f.Tag.empty()) return 0;
  f.StoreInto(Record);
  return -1;
}

}  // namespace velna::editor
