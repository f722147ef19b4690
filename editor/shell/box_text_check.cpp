/*
 * Tests box texts against the characters a box can hold and words the refusals. BoxTextsFit goes
 * through the fields in order and stops at the first that fails, so one call shows at most one
 * message. NoCp949FormWords only builds its sentence and tests nothing itself.
 */
#include "editor/shell/box_text_check.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/control_model.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

std::string ControlCharWords(std::string_view field) {
  return std::string(field) + "에 쓸 수 없는 제어 문자가 있습니다";
}

std::string NoCp949FormWords(std::string_view text) {
  return "완성형으로 쓸 수 없는 글자가 있습니다 : " + ui::QuotedText(text);
}

bool TextFitsBox(std::string_view text, BoxLines lines) {
  const QString chars = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return FirstNonBoxChar(chars.toStdU32String(), lines) == std::u32string::npos;
}

bool BoxTextsFit(EditorContext& ctx, QWidget& form, std::initializer_list<BoxField> fields) {
  for (const BoxField& f : fields) {
    if (TextFitsBox(f.box.Text(), f.lines)) continue;
    ctx.Boxes().Show(ControlCharWords(f.name), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    // The widget is looked up by object name, which must equal the box's Name; without a match the
    // refusal still stands, but no focus moves.
    QWidget* w = form.findChild<QWidget*>(QString::fromStdString(f.box.Name));
    if (w) w->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) lines->selectAll();
    return false;
  }
  return true;
}

}  // namespace velna::editor
