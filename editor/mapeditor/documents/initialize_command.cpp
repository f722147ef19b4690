/*
 * Asks twice, wipes the game data, writes Skills.dat anew with one skill and then leaves by
 * throwing ProgramEnd. Once the wipe has begun there is no normal return to the editor, whose
 * state in memory still describes the old data.
 */
#include "editor/mapeditor/documents/initialize_command.h"

#include "editor/mapeditor/documents/wipe_game_data.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "gamedata/database/skills_file.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

void mnuInitialize_Click(EditorContext& ctx) {
  ui::MessageBoxService& boxes = ctx.Boxes();
  if (boxes.Show("이것은 모든 정보를 초기화시킵니다. 계속하시겠습니까?", ui::MsgIcon::Exclamation,
                 ui::MsgButtons::YesNo) != ui::MsgAnswer::Yes)
    return;
  if (boxes.Show("한번 초기화된 정보는 복구될 수 없습니다. 계속하시겠습니까?", ui::MsgIcon::Exclamation,
                 ui::MsgButtons::YesNo) != ui::MsgAnswer::Yes)
    return;
  boxes.Show("그럼, 초기화시키겠습니다.", ui::MsgIcon::Information);

  const WipeResult wiped = WipeGameData(ctx.EditorFolder());
  // Files that failed are only logged, while read-only files that were kept are also shown to the
  // user; neither stops the command.
  for (const std::string& failed : wiped.Failed) ctx.Log("wipe: " + failed);
  if (!wiped.ReadOnly.empty()) {
    std::string list;
    for (const auto& kept : wiped.ReadOnly) list += "\r\n" + GameFileName(ctx, kept);
    boxes.Show("다음 파일은 읽기 전용이라 지우지 않았습니다." + list, ui::MsgIcon::Exclamation);
  }

  EditorState& s = ctx.State;
  // Keeps entry 0, or creates a default one if the table is empty, so that the count of 1 always
  // has its record.
  s.Skills.resize(1);
  s.SkillCount = 1;
  const DataFileResult saved = SaveSkills(ctx.Game(), SkillTable{s.SkillCount, s.Skills});
  if (!saved) {
    ctx.Log(saved.message);
    boxes.Show("다음 파일을 저장하지 못했습니다.\r\n\r\n" + GameFileName(ctx, ctx.FilePath("Skills.dat")), ui::MsgIcon::Critical);
    throw sys::ProgramEnd(1, "Skills.dat not written after the wipe");
  }
  boxes.Show("초기화되었습니다. [확인] 버튼을 누르면 프로그램이 종료됩니다.", ui::MsgIcon::Information);
  throw sys::ProgramEnd(0, "game data wiped");
}

}  // namespace velna::editor
