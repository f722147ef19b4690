/*
 * Tells the user about a file that failed or was read in part, and logs the technical reason. The
 * three public functions differ in heading and extra detail, then share Box, which logs the
 * result's message before it shows the box.
 */
#include "editor/database/file_boxes.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "platform/ui/message_box.h"
#include "editor/shell/box_text_check.h"

namespace velna::editor {

namespace {

void Box(EditorContext& ctx, std::string_view head, std::string_view file, const DataFileResult& result) {
  if (!result.message.empty()) ctx.Log(result.message);
  ctx.Boxes().Show(std::string(head) + "\r\n\r\n" + std::string(file), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                   kEditorTitle);
}

}  // namespace

void ShowSaveFailed(EditorContext& ctx, std::string_view file, const DataFileResult& result) {
  // A text the file cannot hold is the author's to change: the box quotes it.
  const std::string cause = result.text_without_cp949.empty()
                                ? std::string()
                                : "\r\n\r\n" + NoCp949FormWords(result.text_without_cp949);
  // The cause travels with the file name because Box prints that text last.
  Box(ctx, "다음 파일을 저장하지 못했습니다.", std::string(file) + cause, result);
}

void ShowReadFailed(EditorContext& ctx, std::string_view file, const DataFileResult& result) {
  Box(ctx, "다음 파일을 읽지 못했습니다.", file, result);
}

void ShowReadInPart(EditorContext& ctx, std::string_view file, const DataFileResult& result) {
  // Box logs only the message, so the cut is logged here; frmDelegate::Activate also comes here
  // with a result that counts as a successful read.
  if (!result.cut_short.empty()) ctx.Log(std::string(file) + ": " + result.cut_short);
  Box(ctx, "다음 파일이 손상되어 읽을 수 있는 데까지만 읽었습니다.", file, result);
}

}  // namespace velna::editor
