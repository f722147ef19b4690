#include "editor/database/unread_files.h"

#include <algorithm>
#include <string>

#include "editor/database/file_boxes.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

void NoteUnreadFile(EditorContext& ctx, std::string_view file, const DataFileResult& result) {
  if (!result.cut_short.empty()) ctx.State.CutDatabaseFiles.emplace_back(file, result.cut_short);
  if (result || result.status == DataFileResult::Status::Missing) return;
  ctx.Log(result.message);
  if (!FileUnread(ctx.State, file)) ctx.State.UnreadDatabaseFiles.emplace_back(file);
}

void ShowUnreadFiles(EditorContext& ctx) {
  for (const std::string& file : ctx.State.UnreadDatabaseFiles)
    ctx.Boxes().Show("다음 파일이 손상되었거나 열 수 없어서 읽지 못했습니다.\r\n\r\n" + file +
                         "\r\n\r\n그 목록을 저장하기 전에는 이 파일을 바꾸지 않습니다.",
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  for (const auto& [file, words] : ctx.State.CutDatabaseFiles) {
    DataFileResult cut;
    cut.cut_short = words;
    ShowReadInPart(ctx, file, cut);
  }
  ctx.State.CutDatabaseFiles.clear();
}

bool FileUnread(const EditorState& s, std::string_view file) {
  const auto& names = s.UnreadDatabaseFiles;
  return std::find(names.begin(), names.end(), file) != names.end();
}

void FileWritten(EditorState& s, std::string_view file) {
  auto& names = s.UnreadDatabaseFiles;
  names.erase(std::remove(names.begin(), names.end(), file), names.end());
}

}  // namespace velna::editor
