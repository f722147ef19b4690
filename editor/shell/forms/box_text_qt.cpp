#include "editor/shell/forms/box_text_qt.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QValidator>

namespace velna::editor {

namespace {

// Each edit of a line box passes here before the box shows it; the cleaned text is what the
// box then holds and reports as edited.
class BoxLineValidator final : public QValidator {
 public:
  explicit BoxLineValidator(QLineEdit& box) : QValidator(&box), box_(box) {}

  State validate(QString& text, int& pos) const override {
    // The program's own text (set since the last edit) is not the author's to clean.
    if (!box_.isModified()) return Acceptable;
    const std::u32string chars = text.toStdU32String();
    if (FirstNonBoxChar(chars, BoxLines::One) == std::u32string::npos) return Acceptable;
    const std::u32string before = text.left(pos).toStdU32String();
    pos = static_cast<int>(QString::fromStdU32String(BoxPasteText(before, BoxLines::One)).size());
    text = QString::fromStdU32String(BoxPasteText(chars, BoxLines::One));
    return Acceptable;
  }

 private:
  QLineEdit& box_;
};

}  // namespace

void KeepBoxText(QLineEdit& box) { box.setValidator(new BoxLineValidator(box)); }

std::u32string PastedBoxText(QWidget& box, const QMimeData* source, BoxLines lines) {
  if (!source) return {};
  // The text is taken in one read; the data is not asked again, as it may change or go.
  const QPointer<QWidget> alive(&box);
  const QString fetched = source->text();
  if (!alive) return {};
  return BoxPasteText(fetched.toStdU32String(), lines);
}

void BoxTextEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly()) return;
  const std::u32string taken = PastedBoxText(*this, source, BoxLines::Several);
  if (taken.empty()) return;
  insertPlainText(QString::fromStdU32String(taken));
  ensureCursorVisible();
}

}  // namespace velna::editor
