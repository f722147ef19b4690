/*
 * Simulates a script box on plain vectors. Text, colours and bold flags are three parallel arrays,
 * and Insert and Erase change them together so that one offset fits all three. Those two raise no
 * event; the public methods and Press raise Change after the edit is complete. Type turns text
 * into calls of Press, which plays the key events and does the edit between them.
 */
#include "editor/scripteditor/fake_script_box.h"

#include <algorithm>

#include "editor/scripteditor/script_text32.h"
#include "platform/input/vk_codes.h"

namespace velna::editor {

namespace vk = input::vk;

std::string FakeScriptBox::Text() const { return FromU32(text_); }

void FakeScriptBox::SetText(std::string_view text) {
  text_ = ToU32(text);
  colours_.assign(text_.size(), 0);
  bold_.assign(text_.size(), 0);
  // The selection is reset before Change is raised, so a handler never sees offsets of the old
  // text.
  sel_start_ = 0;
  sel_length_ = 0;
  if (Change) Change();
}

// Drops the selection, so SelStart has to be set before SelLength.
void FakeScriptBox::SelStart(int32_t offset) {
  sel_start_ = std::clamp(offset, 0, Length());
  sel_length_ = 0;
}

void FakeScriptBox::SelLength(int32_t length) { sel_length_ = std::clamp(length, 0, Length() - sel_start_); }

std::string FakeScriptBox::SelText() const {
  return FromU32(text_.substr(static_cast<size_t>(sel_start_), static_cast<size_t>(sel_length_)));
}

// The range must lie within the text: the vectors' iterators are not clipped. The selection is
// left to the caller.
void FakeScriptBox::Erase(int32_t start, int32_t length) {
  const auto s = static_cast<size_t>(start), n = static_cast<size_t>(length);
  text_.erase(s, n);
  colours_.erase(colours_.begin() + static_cast<std::ptrdiff_t>(s), colours_.begin() + static_cast<std::ptrdiff_t>(s + n));
  bold_.erase(bold_.begin() + static_cast<std::ptrdiff_t>(s), bold_.begin() + static_cast<std::ptrdiff_t>(s + n));
}

// Replaces the selection if there is one. New characters get colour 0 and the current typing
// weight, and the caret ends behind them.
void FakeScriptBox::Insert(const std::u32string& s) {
  if (sel_length_ > 0) Erase(sel_start_, sel_length_);
  const auto at = static_cast<size_t>(sel_start_);
  text_.insert(at, s);
  colours_.insert(colours_.begin() + static_cast<std::ptrdiff_t>(at), s.size(), 0u);
  bold_.insert(bold_.begin() + static_cast<std::ptrdiff_t>(at), s.size(), typing_bold_ ? 1 : 0);
  sel_start_ += static_cast<int32_t>(s.size());
  sel_length_ = 0;
}

void FakeScriptBox::ReplaceSelection(std::string_view text) {
  Insert(ToU32(text));
  if (Change) Change();
}

// Clips the range to the text: start -3 with length 5 colours offsets 0 and 1. No Change is
// raised, so a Change handler can colour without calling itself.
void FakeScriptBox::SetColour(int32_t start, int32_t length, uint32_t colour, bool bold) {
  const int32_t from = std::clamp(start, 0, Length());
  const int32_t to = std::clamp(start + std::max(length, 0), from, Length());
  for (int32_t i = from; i < to; ++i) {
    colours_[static_cast<size_t>(i)] = colour;
    bold_[static_cast<size_t>(i)] = bold ? 1 : 0;
  }
}

// Empty text counts as one line.
int32_t FakeScriptBox::LineCount() const { return LineOf(Length()) + 1; }

int32_t FakeScriptBox::LineOf(int32_t offset) const {
  // Line breaks wholly before the offset; an offset between CR and LF is still on the line.
  const int32_t end = std::clamp(offset, 0, Length());
  int32_t line = 0;
  for (int32_t i = 0; i + 2 <= end; ++i)
    if (text_[static_cast<size_t>(i)] == U'\r' && text_[static_cast<size_t>(i) + 1] == U'\n') ++line;
  return line;
}

void FakeScriptBox::Press(int16_t key, int32_t ch, int16_t shift) {
  int16_t code = key;
  if (KeyDown) KeyDown(code, shift);
  // A KeyDown handler swallows the key by setting code to 0. Any other change has no effect, since
  // the branches below test key.
  if (code != 0) {
    if (ch != 0) {
      int32_t c = ch;
      // The handler may replace the character, or set it to 0 to drop it.
      if (KeyPress) KeyPress(c);
      if (c == 8) {
        // Without a selection, the character before the caret, or a whole CR LF, is made the
        // selection, and the erase below serves both cases.
        if (sel_length_ == 0 && sel_start_ > 0) {
          const bool pair = sel_start_ >= 2 && text_[static_cast<size_t>(sel_start_) - 1] == U'\n' &&
                            text_[static_cast<size_t>(sel_start_) - 2] == U'\r';
          sel_start_ -= pair ? 2 : 1;
          sel_length_ = pair ? 2 : 1;
        }
        if (sel_length_ > 0) {
          Erase(sel_start_, sel_length_);
          sel_length_ = 0;
          if (Change) Change();
        }
      } else if (c == 13) {
        Insert(U"\r\n");
        if (Change) Change();
      } else if (c != 0) {
        Insert(std::u32string(1, static_cast<char32_t>(c)));
        if (Change) Change();
      }
    } else if (key == vk::Left) {
      // Steps over CR LF as one. At offset 0 this asks for -1, which SelStart clamps back to 0.
      SelStart(sel_start_ >= 2 && text_[static_cast<size_t>(sel_start_) - 1] == U'\n' ? sel_start_ - 2 : sel_start_ - 1);
    } else if (key == vk::Right) {
      SelStart(sel_start_ < Length() && text_[static_cast<size_t>(sel_start_)] == U'\r' ? sel_start_ + 2
                                                                                      : sel_start_ + 1);
    } else if (key == vk::Home || key == vk::End || key == vk::Up || key == vk::Down) {
      int32_t end = 0, start = 0, first = 0;
      LineBounds(sel_start_, end, start, first);
      if (key == vk::Home) SelStart(start);
      // Where a line break follows, end is treated as the offset of its LF, so end - 1 lies before
      // the CR.
      if (key == vk::End) SelStart(end < Length() || (end > 0 && text_[static_cast<size_t>(end) - 1] == U'\r') ? end - 1 : end);
      // Lands before the CR LF of the line above, at that line's end; the column is not kept. Down
      // goes to the start of the next line.
      if (key == vk::Up && start > 0) SelStart(start - 2);
      if (key == vk::Down && end < Length()) SelStart(end + 1);
    } else if (key == vk::Delete && sel_start_ < Length()) {
      const bool pair = text_[static_cast<size_t>(sel_start_)] == U'\r';
      // A selection goes as a whole; otherwise one character goes, or two at a CR.
      Erase(sel_start_, sel_length_ > 0 ? sel_length_ : (pair ? 2 : 1));
      sel_length_ = 0;
      if (Change) Change();
    }
  }
  // Raised even for a swallowed key, and with the original key code.
  if (KeyUp) KeyUp(key, shift);
}

void FakeScriptBox::Type(std::string_view keys) {
  for (char32_t c : ToU32(keys)) {
    if (c == U'\n') {
      Press(vk::Return, 13);
    } else if (c == U'\t') {
      Press(vk::Tab, 9);
    } else if (c == U'\b') {
      Press(vk::Back, 8);
    } else if (c == U' ') {
      Press(vk::Space, 32);
    } else {
      // Letters share one key code for both cases: 'a' and 'A' both give 65 and differ only in the
      // character passed. Shift stays 0.
      const int16_t code = c >= U'a' && c <= U'z'   ? static_cast<int16_t>(c - U'a' + U'A')
                           : c >= U'A' && c <= U'Z' ? static_cast<int16_t>(c)
                           : c >= U'0' && c <= U'9' ? static_cast<int16_t>(c)
                                                    : static_cast<int16_t>(229);  // a typed symbol or text
      Press(code, static_cast<int32_t>(c));
    }
  }
}

void FakeScriptBox::Click(int32_t offset) {
  // The caret moves first, so the MouseUp handler sees the new position.
  SelStart(offset);
  if (MouseUp) MouseUp();
}

}  // namespace velna::editor
