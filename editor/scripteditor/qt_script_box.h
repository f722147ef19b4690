#pragma once
#include <QPlainTextEdit>
#include <vector>

#include "editor/scripteditor/script_box.h"

namespace velna::qt {
class EventGuard;
}

namespace velna::editor {

// The script box on a QPlainTextEdit. A block is a line; offsets map through the blocks'
// first offsets (kept until the text changes), so a key reads only the caret's block, and a
// character beyond the BMP counts once. Colouring is one edit block joined to the edit it
// follows, raises no Change and, between Hide and Show, runs with updates off.
class QtScriptBox final : public QPlainTextEdit, public ScriptBox {
 public:
  QtScriptBox(QWidget* parent, qt::EventGuard* guard);

  std::string Text() const override;
  void SetText(std::string_view text) override;
  int32_t Length() const override;
  int32_t SelStart() const override;
  void SelStart(int32_t offset) override;
  int32_t SelLength() const override;
  void SelLength(int32_t length) override;
  std::string SelText() const override;
  std::string TextRange(int32_t Start, int32_t Length) const override;
  void ReplaceSelection(std::string_view text) override;
  void SetColour(int32_t start, int32_t length, uint32_t colour, bool bold) override;
  void TypingBold(bool bold) override;
  int32_t LineCount() const override;
  int32_t LineOf(int32_t offset) const override;
  std::string LineBounds(int32_t Position, int32_t& LineEnd, int32_t& LineStart, int32_t& FirstNonBlank) const override;
  void Hide() override;
  void Show() override;
  void SetFocus() override;

  // The colour and bold of one character (tests and the look).
  uint32_t ColourAt(int32_t offset) const;
  bool BoldAt(int32_t offset) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  // Pastes and drops go in as plain text in the typing colour, only what a script line holds.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Guarded(const std::function<void()>& f);
  void PasteFrom(const QMimeData* source);
  const std::vector<int32_t>& Starts() const;
  int32_t BlockOfChar(int32_t offset) const;
  int ToQt(int32_t offset) const;
  int32_t FromQt(int position) const;
  void RaiseChange();
  void BlocksChanged(int position, int removed, int added);

  qt::EventGuard* guard_;
  mutable std::vector<int32_t> starts_;  // offset of every block's first character
  mutable std::vector<int32_t> lengths_;  // characters of every block
  mutable bool starts_dirty_ = true;
  bool colouring_ = false;
  int batch_ = 0;
  QTextCursor batch_cursor_;
};

// The window key code of a Qt key event (0 when it has none).
int16_t QtKeyEventToVk(const QKeyEvent& e);

}  // namespace velna::editor
