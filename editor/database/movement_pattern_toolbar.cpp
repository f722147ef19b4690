/*
 * Carries out the buttons of the movement-pattern toolbar on the dialogue's list.
 * PatternToolbar_ButtonClick works out the insert row from the selection and then goes by the
 * button's key: fixed commands come from a table, a move from the map picker, and loading and
 * saving pass through the pattern file encoding. Failures to decode or write are logged and shown
 * in a box. The toolbar is refreshed last, whichever button was pressed.
 */
#include "editor/database/movement_pattern_toolbar.h"

#include <string_view>

#include "editor/database/frm_npc.h"
#include "editor/mapeditor/npcs/npc_record_editing.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/database/movement_patterns.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// A full pattern of movement commands, each far shorter than this.
constexpr uint64_t kMaxPatternFileBytes = kPatternSignature.size() + 4 + uint64_t{kMaxPatternLines} * 512;

constexpr const char* kPatternFilter = "패턴 파일 (*.ptn)|*.ptn|모든 파일 (*.*)|*.*";

// Null means the key has no fixed line, and the caller then tries the remaining buttons. The texts
// are literals, so the pointer stays valid.
const char* InsertedLine(std::string_view key) {
  static constexpr std::pair<std::string_view, const char*> kLines[] = {
      {"tbrViewSouth", "V 1"}, {"tbrViewNorth", "V 2"}, {"tbrViewWest", "V 3"}, {"tbrViewEast", "V 4"},
      {"tbrGoSouth", "W 1"},   {"tbrGoNorth", "W 2"},   {"tbrGoWest", "W 3"},   {"tbrGoEast", "W 4"},
      {"tbrPause", "X"},       {"tbrFlip", "F"}};
  for (const auto& [k, line] : kLines)
    if (k == key) return line;
  return nullptr;
}

// A pattern file's name in the game folder.
std::string DatasName(const std::string& name) { return "datas\\" + name; }

void Insert(ListView& list, const std::string& line, int32_t at) {
  const int32_t row = PatternToListView(list, line, at);
  // Selecting the new row makes the next insert follow it: a line put at row 3 is selected, and
  // the next one goes to row 4.
  list.SelectedIndex(row);
}

void Critical(EditorContext& ctx, const std::string& text) {
  ctx.Boxes().Show(text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
}

void LoadPattern(EditorContext& ctx, frmNPC& form) {
  std::string name;
  if (!ShowGameFileDialog(ctx, false, &form, "패턴 파일 부르기", kPatternFilter, ctx.DatasFolder(), name, "ptn")) return;
  const auto path = GameFileToRead(ctx, DatasName(name));
  if (!path) return;
  std::string why;
  std::optional<std::vector<std::string>> lines;
  // Decoding runs inside the read's callback and leaves its result in lines and its reason in why,
  // so a file that could not be read and one that is not a pattern are told apart below.
  const auto bytes = ReadRecordFile(ctx, *path, kMaxPatternFileBytes, [&](std::span<const uint8_t> head) {
    lines = DecodePatternFile(head, &why);
    return lines.has_value();
  });
  if (!bytes) return;  // named in its own box
  if (!lines) {
    // The whole file is checked before the list changes: a wrong file keeps it.
    ctx.Log("pattern file " + name + " refused: " + why);
    Critical(ctx, "패턴 파일이 아닙니다 : \r\n\r\n" + name);
    return;
  }
  ListView& list = form.lvMovementPattern;
  list.Clear();
  for (size_t i = 0; i < lines->size(); ++i) PatternToListView(list, (*lines)[i], static_cast<int32_t>(i) + 1);
  list.Refresh();
}

void SavePattern(EditorContext& ctx, frmNPC& form) {
  std::string name;
  if (!ShowGameFileDialog(ctx, true, &form, "현재 패턴을 저장", kPatternFilter, ctx.DatasFolder(), name, "ptn")) return;
  std::vector<std::string> lines;
  ListViewToPattern(form.lvMovementPattern, lines);
  // Only a name without a dot gets the extension: "walk" becomes "walk.ptn", while "walk.old"
  // stays as typed.
  if (name.find('.') == std::string::npos) name += ".ptn";
  // When the lines cannot be encoded nothing is written, so a file already under that name keeps
  // its content, and the failure takes the same path as a failed write.
  const auto bytes = EncodePatternFile(lines);
  // Written whole and renamed: an older, longer file leaves no tail behind.
  const fs::GameChange written = bytes ? fs::WriteGameFile(ctx.Game(), DatasName(name), std::span<const uint8_t>(*bytes))
                                       : fs::GameChange{{}, "a line has no CP949 form, or there are too many"};
  if (!written) {
    ctx.Log("pattern file " + name + " not written: " + written.Why);
    Critical(ctx, "패턴 파일을 저장하지 못했습니다 : \r\n\r\n" + name);
  }
}

}  // namespace

void PatternToolbar_ButtonClick(EditorContext& ctx, frmNPC& Form, ToolbarButton& Button) {
  EditorState& s = ctx.State;
  ListView& list = Form.lvMovementPattern;
  const int32_t current = list.SelectedIndex();
  // With row 3 current the new line goes to row 4; without a current row it goes to row 1.
  const int32_t at = current > 0 ? current + 1 : 1;
  // The selection is dropped before the button acts, so the code below must use current and at
  // rather than ask the list again.
  if (current > 0) list.SelectedIndex(0);
  const std::string& key = Button.Key;

  if (const char* line = InsertedLine(key)) {
    Insert(list, line, at);
  } else if (key == "tbrGoThere") {
    // Without an open map the picker asks for one.
    std::string map = s.MapOpen ? s.CurrentMapName : std::string();
    int32_t x = 0, y = 0;
    if (SelectMapPosition(ctx, &Form, map, x, y, kPickCharPos, s.MapOpen, s.SelectedPosX, s.SelectedPosY)) {
      clsLayer5& box = Form.NPCDraggerLayer();
      // The layer's selected offset is added to the picked position: x 30 with SelectedX 5 writes
      // 35.
      Insert(list, "M " + std::to_string(x + box.SelectedX()) + " " + std::to_string(y + box.SelectedY()), at);
    }
  } else if (key == "tbrDelete") {
    // Without a current row nothing is removed.
    if (current > 0) list.Remove(current);
    list.SelectedIndex(0);
    list.Refresh();
  } else if (key == "tbrLoad") {
    LoadPattern(ctx, Form);
  } else if (key == "tbrSave") {
    SavePattern(ctx, Form);
  }
  Form.RefreshPatternToolbar();
}

}  // namespace velna::editor
