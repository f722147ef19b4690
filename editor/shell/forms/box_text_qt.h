#pragma once
#include <QPlainTextEdit>

#include "editor/shell/forms/box_text.h"

class QLineEdit;
class QMimeData;
class QWidget;

namespace velna::editor {

// What a paste or drop into `box` may put there: the source's text, kept to what `lines` can
// hold. Empty when it holds nothing to put, or when `box` went while another program's
// clipboard answered (events run meanwhile); the caller then must not touch the box.
std::u32string PastedBoxText(QWidget& box, const QMimeData* source, BoxLines lines);

// A box of one line keeps only what a line of a game file can hold: whatever the author's
// paste, drop or typing brings loses the characters it cannot hold. Text the program sets
// stays as it is (a file's own, which the accept check names).
void KeepBoxText(QLineEdit& box);

// A box of several lines whose paste and drop keep only what its lines can hold, line ends
// made LF.
class BoxTextEdit final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace velna::editor
