#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velna::editor {

// The script text box of the script editor. Text is UTF-8 with lines joined by CR LF;
// every offset counts characters from 0 and every line break as two of them, as the
// colouring, the line checks and the selection of a bad line expect. Colours are RGB
// longs (red in the low byte).
//
// Events come in the order key-down, key-press, change, key-up; a handler that sets the
// key or the character to 0 consumes it. Change is raised for text changes only, never for
// a change of colour.
class ScriptBox {
 public:
  virtual ~ScriptBox() = default;

  virtual std::string Text() const = 0;
  // New text, all black and not bold; the caret at 0.
  virtual void SetText(std::string_view text) = 0;
  virtual int32_t Length() const = 0;

  virtual int32_t SelStart() const = 0;
  // Moves the caret there; the selection becomes empty.
  virtual void SelStart(int32_t offset) = 0;
  virtual int32_t SelLength() const = 0;
  virtual void SelLength(int32_t length) = 0;
  virtual std::string SelText() const = 0;
  // Length characters from Start (the text between the typing anchor and the caret).
  virtual std::string TextRange(int32_t Start, int32_t Length) const;
  // Replaces the selection with `text` as typing would; the caret ends behind it.
  virtual void ReplaceSelection(std::string_view text) = 0;

  // Colour and bold of a range (colouring never changes the text or raises Change).
  virtual void SetColour(int32_t start, int32_t length, uint32_t colour, bool bold) = 0;
  // Whether newly typed text is bold (the typing format is always black).
  virtual void TypingBold(bool bold) = 0;

  // The line of the caret's kind: number of lines, and the line (from 0) of an offset.
  virtual int32_t LineCount() const = 0;
  virtual int32_t LineOf(int32_t offset) const = 0;
  // The line that holds character `Position` as FindLineBounds reads it from the whole
  // text, without the box having to hand its whole text over.
  virtual std::string LineBounds(int32_t Position, int32_t& LineEnd, int32_t& LineStart, int32_t& FirstNonBlank) const;

  // Hidden while a long colouring runs (no repainting); shown again after.
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void SetFocus() = 0;

  std::function<void(int16_t& KeyCode, int16_t Shift)> KeyDown;
  std::function<void(int32_t& KeyAscii)> KeyPress;
  std::function<void()> Change;
  std::function<void(int16_t KeyCode, int16_t Shift)> KeyUp;
  std::function<void()> MouseUp;
  // After a paste or a drop, once its text and the caret behind it are in place: the offset
  // and length of what came in.
  std::function<void(int32_t Start, int32_t Length)> Pasted;
};

}  // namespace velna::editor
