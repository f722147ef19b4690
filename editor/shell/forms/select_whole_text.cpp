/*
 * Selects a Qt text box's contents now and again from the event loop, with one template serving
 * both box types.
 */
#include "editor/shell/forms/select_whole_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace velna::editor {

namespace {

template <class Box>
void SelectNowAndAfter(Box& box) {
  box.selectAll();
  QPointer<Box> later(&box);
  QTimer::singleShot(0, &box, [later] {
    // The focus may have moved on by then, and a box the user has left keeps its selection as it
    // is.
    if (later && later->hasFocus()) later->selectAll();
  });
}

}  // namespace

void SelectWholeText(QLineEdit& box) { SelectNowAndAfter(box); }
void SelectWholeText(QPlainTextEdit& box) { SelectNowAndAfter(box); }

}  // namespace velna::editor
