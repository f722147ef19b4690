/*
 * Puts copies of the current NPC template on the map, tracks which placed NPCs are selected and
 * keeps the current-NPC panel up to date. A placed NPC lives in two lists that must grow together:
 * its record is NPCs[k - 1] and its character is Characters[k], since Characters[0] is the test
 * character. The selection stores k and shows it by colouring that character's stand area. PutNPC
 * checks the spot and records undo before AddNPCToMap extends both lists. ActivateCurrentNPC has
 * to run after CurrentNPC or the tree's selection changes, as it derives the panel and the drag
 * size from them.
 */
#include "editor/mapeditor/npcs/npc_placement.h"

#include <algorithm>
#include <string>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/char_images.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/map/npc_record.h"
#include "platform/qt/qt_picture_box.h"
#include "editor/shell/main_tabs.h"
#include "platform/gfx/color.h"

namespace velna::editor {

namespace {

constexpr int16_t kNPCImage = 64;      // the NPC picture of the main window's image list
constexpr int32_t kSelectedColor = 65280;  // pure green
constexpr int32_t kPlacedNpcLimit = 32759;    // the most NPCs a map file is read with
constexpr uint32_t kMagenta = 16711935;

// Gives null for a negative index, one past the end or a slot without a character, so callers test
// the pointer instead of the range.
clsCharacters* CharacterAt(EditorContext& ctx, int32_t index) {
  auto& chars = ctx.State.Engine.Characters;
  if (index < 0 || static_cast<size_t>(index) >= chars.size()) return nullptr;
  return chars[static_cast<size_t>(index)].get();
}

// The tree's selected node when it carries the NPC picture.
TreeView::Node* SelectedNPCNode(frmMain& main) {
  const int32_t sel = main.tvNPC.SelectedIndex();
  if (sel <= 0 || sel > main.tvNPC.Count()) return nullptr;
  TreeView::Node& node = main.tvNPC.Nodes(sel);
  return node.Image == kNPCImage ? &node : nullptr;
}

}  // namespace

void PutNPC(EditorContext& ctx, int16_t /*Shift*/) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const int32_t x = map.CharCursorX();
  const int32_t y = map.CharCursorY();
  if (!SelectedNPCNode(main)) {
    map.Refresh(false);
    return;
  }
  // A drag must not stack NPCs on one another or on the test character.
  if (map.CharCursorChar() != -1) return;
  const NPCRecord& t = s.CurrentNPC;
  const int32_t w = map.WidthNumber(), h = map.HeightNumber();
  // Positions are in fine cells, four to each unit of the map's width and height. With a
  // WidthNumber of 20 the right limit is 4 * 20 - 1 = 79, so an NPC with WidthArea 4 fits up to x
  // = 74, and with CrashX 2 it needs an x of at least 2.
  const bool inside = x + t.WidthArea < 4 * w - 1 && x - t.CrashX >= 0 && y - t.CrashY >= 0 &&
                      y + t.HeightArea < 4 * h - 1;
  if (!inside || s.NPCCount >= kPlacedNpcLimit) {
    main.lblNotice.Caption(inside ? "맵에 더 놓을 수 없습니다" : "맵 끝에 놓을 수 없습니다");
    ctx.Beep();
    s.Canvas.LeftDown = false;
    return;
  }
  // Undo has to be recorded while NPCs still holds its old contents, so this comes before
  // AddNPCToMap.
  RecordUndo(ctx, 10, 0, 0, false);
  main.lblNotice.Caption("NPC를 배치했습니다");
  s.CurrentNPC.NPCIndex = 1;
  AddNPCToMap(ctx, x, y, s.CurrentNPC);
  MarkChanged(ctx);
  RefreshNavigator(ctx);
  map.Refresh(false);
}

void AddNPCToMap(EditorContext& ctx, int32_t X, int32_t Y, const NPCRecord& Record) {
  EditorState& s = ctx.State;
  // The character's set-up looks the sheet up (and warns of an unknown one) once.
  const NPCRecord record = Record;
  s.NPCs.resize(static_cast<size_t>(s.NPCCount) + 1);
  NPCRecord& placed = s.NPCs[static_cast<size_t>(s.NPCCount)];
  placed = record;
  placed.X = X;
  placed.Y = Y;
  ++s.NPCCount;
  // One slot more than there are NPCs, for the test character at 0. When a third NPC is added, its
  // record is NPCs[2], its character is Characters[3] and Characters has size 4.
  s.Engine.Characters.resize(static_cast<size_t>(s.NPCCount) + 1);
  SetupNPCCharacter(ctx, s.NPCCount, record, X, Y);
  clsCharacters& ch = *s.Engine.Characters[static_cast<size_t>(s.NPCCount)];
  clsLayer5& map = s.MapLayer();
  // The view's list must hold characters 0 .. NPCCount - 1 for the new one to get its number.
  if (map.BoundCharacterCount() != s.NPCCount) map.SetBindingCharacters(s.NPCCount, s.Engine.Characters);
  map.AddCharacter(ch);
  ch.Visible(ctx.Forms.Get<frmMain>().TabStrip.SelectedIndex() == kNPCTab);
}

void EnterNPCArrangeMode(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const bool npc_tab = main.TabStrip.SelectedIndex() == kNPCTab;
  SetMainCaption(ctx, npc_tab ? "NPC 배치" : "맵 디자인", npc_tab ? "Character" : "Map");
  map.VisibleCharLayer(npc_tab);
  for (int32_t n = 1; n <= s.NPCCount; ++n) {
    clsCharacters* ch = CharacterAt(ctx, n);
    if (!ch) continue;
    ch->Visible(npc_tab);
    if (npc_tab) ch->ResetMyPos();
  }
  if (npc_tab) ctx.Calls.tvNPC_NodeClick(ctx);
  // The test character walks into NPCs only while they are shown.
  if (clsCharacters* dummy = CharacterAt(ctx, 0)) dummy->IgnoreChar(!npc_tab);
  ClearNPCSelection(ctx);
  map.Refresh(false);
}

void ActivateCurrentNPC(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  clsDirectDraw& preview = s.NPCPreviewSurface();
  preview.BltColorFill(0, 0, 64, 64, 0);
  TreeView::Node* node = SelectedNPCNode(main);
  // Both tests are needed: a selected NPC node may stand for an empty slot, such as a clipboard
  // without an NPC, and a real record may remain in CurrentNPC while a folder is selected.
  if (!node || s.CurrentNPC.NPCIndex == kNoNPC) {
    main.lblNPCName.ForeColor(0);
    main.lblNPCName.Caption("(없음 / NPC선택)");
    for (Label* l : {&main.lblNPCFileName, &main.lblNPCFolderName, &main.lblNPCHostile}) l->Caption("『』");
    map.DragWidth(0);
    map.DragHeight(0);
    map.DragAllow(0);
    main.cmdCurrentNPC.Enabled(false);
    main.mnuInstantEdit->Caption("선택된 NPC가 없습니다");
    main.mnuInstantEdit->Enabled(false);
    picDummyNPC_Paint(ctx);
    return;
  }
  const NPCRecord& r = s.CurrentNPC;
  ClearNPCSelection(ctx);
  map.DragAllow(255);
  main.mnuInstantEdit->Caption("선택된 NPC『" + r.Name + "』지금 편집(&T)...");
  main.mnuInstantEdit->Enabled(true);
  main.cmdCurrentNPC.Enabled(true);
  const int16_t p = GetCharImageIndex(ctx, r.ImageFile);
  auto& sheets = s.Engine.CharImageSurfaces;
  // A negative p turns into a huge size_t and fails the bounds test, so it draws nothing.
  // Directions count from 1 and lie 256 apart in the sheet: direction 3 is read from 512, and 0 is
  // treated as 1.
  if (static_cast<size_t>(p) < sheets.size() && sheets[static_cast<size_t>(p)])
    preview.BLT(*sheets[static_cast<size_t>(p)], 0, 0, 64, 64, (std::max<int32_t>(r.InitDirection, 1) - 1) * 256, 0,
                true);
  main.lblNPCHostile.ForeColor(0);
  if (r.Hostile) {
    main.lblNPCName.ForeColor(gfx::kRgbRed);
    main.lblNPCHostile.Caption("『몬스터/레벨 " + std::to_string(r.Level) + "』");
    main.lblNPCHostile.ForeColor(kMagenta);
  } else {
    main.lblNPCName.ForeColor(0);
    main.lblNPCHostile.Caption("『일반/비전투』");
  }
  main.lblNPCName.Caption(r.Name);
  // Nodes 1 to 5 are the root, the three fixed NPCs and the npc folder; later ones are files.
  main.lblNPCFileName.Caption(node->Index > 5 ? "『" + r.Name + ".npc』" : std::string("『』"));
  const std::string parent = node->Parent > 0 ? main.tvNPC.Nodes(node->Parent).Text : std::string();
  main.lblNPCFolderName.Caption("『" + parent + "』");
  map.DragWidth(r.WidthArea);
  map.DragHeight(r.HeightArea);
  picDummyNPC_Paint(ctx);
}

void picDummyNPC_Paint(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!main.picDummyNPC) return;
  clsDirectDraw& primary = ctx.State.PrimarySurface();
  primary.ClippingHwnd(main.picDummyNPC->hWnd());
  primary.BLT(ctx.State.NPCPreviewSurface(), 0, 0, 64, 64, 0, 0, true);
}

int16_t FindSelectedNPC(const EditorContext& ctx, int16_t Index) {
  const auto& list = ctx.State.SelectedNPCs;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == Index) return static_cast<int16_t>(i);
  return -1;
}

bool NoNPCSelected(const EditorContext& ctx) {
  const auto& list = ctx.State.SelectedNPCs;
  return list.empty() || list.front() == -1 || list.front() == kNoNPC;
}

// An NPC not in the list is added and coloured; one already there changes only when Deselect is
// true. A lone placeholder is overwritten, so {-1} becomes {5} and then {5, 8}. Deselecting writes
// kNoNPC into the slot instead of erasing it, which leaves {5, -999} and keeps the other slots in
// place.
void ToggleNPCSelection(EditorContext& ctx, int16_t Index, bool Deselect) {
  auto& list = ctx.State.SelectedNPCs;
  const int16_t p = FindSelectedNPC(ctx, Index);
  clsCharacters* ch = CharacterAt(ctx, Index);
  if (p == -1) {
    if (list.size() == 1 && (list.front() == -1 || list.front() == kNoNPC))
      list.front() = Index;
    else
      list.push_back(Index);
    if (ch) ch->StandAreaColor(kSelectedColor);
  } else if (Deselect) {
    list[static_cast<size_t>(p)] = kNoNPC;
    if (ch) ch->StandAreaColor(0);
  }
}

void ClearNPCSelection(EditorContext& ctx) {
  auto& list = ctx.State.SelectedNPCs;
  if (!list.empty() && list.front() != -1)
    for (const int16_t k : list)
      if (k != kNoNPC)
        if (clsCharacters* ch = CharacterAt(ctx, k)) ch->StandAreaColor(0);
  list.assign(1, -1);
}

void SelectNPCAtCursor(EditorContext& ctx, int16_t Shift) {
  EditorState& s = ctx.State;
  const int16_t c = s.MapLayer().CharCursorChar();
  // An NPC is hit by its stand area, not its body: the notice says so only for a hit, so it
  // never reports a selection that did not happen.
  const bool hit = c != -1 && c != 0;
  // Character 0 is the test character and cannot be selected. A miss keeps the present selection;
  // a hit without Shift replaces it, and with Shift an NPC already selected stays so because
  // Deselect is false.
  if (hit) {
    if (Shift != 1) ClearNPCSelection(ctx);
    ToggleNPCSelection(ctx, c, false);
  }
  ctx.Calls.UpdateNPCMenuCaptions(ctx);
  UpdateEditCommands(ctx);
  ctx.Forms.Get<frmMain>().lblNotice.Caption(hit ? "NPC를 선택했습니다" : "");
  s.Canvas.LeftDown = false;
}

void mnuWholeDel_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  // The item is offered for exactly one selected NPC; without one it has nothing to match.
  if (NoNPCSelected(ctx)) return;
  const int32_t first = s.SelectedNPCs.front();
  if (first < 1 || first > s.NPCCount || static_cast<size_t>(first - 1) >= s.NPCs.size()) return;
  // The selection holds character numbers while NPCs counts from 0: a selected 3 reads NPCs[2],
  // and the loop below selects a match at n = 2 as 3 again.
  const std::string name = s.NPCs[static_cast<size_t>(first - 1)].Name;
  ClearNPCSelection(ctx);
  for (int32_t n = 0; n < s.NPCCount && static_cast<size_t>(n) < s.NPCs.size(); ++n)
    if (s.NPCs[static_cast<size_t>(n)].Name == name) ToggleNPCSelection(ctx, static_cast<int16_t>(n + 1), false);
  UpdateEditCommands(ctx);
  ctx.Forms.Get<frmMain>().lblNotice.Caption("같은 이름을 전부 선택했습니다.");
  s.MapLayer().Refresh(false);
}

bool FindListItem(std::string_view Text, ListView& List, int32_t& Item) {
  // Plain equality is passed as the comparison, so letter case and blanks count, and a row that
  // only begins with Text is no match.
  Item = List.FindItem(Text, [](std::string_view a, std::string_view b) { return a == b; });
  return Item != 0;
}

void RefreshDebugHook(EditorContext& /*ctx*/) {}

}  // namespace velna::editor
