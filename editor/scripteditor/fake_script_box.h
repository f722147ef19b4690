#pragma once
#include <string>
#include <vector>

#include "editor/scripteditor/script_box.h"

namespace velna::editor {

// A script box in memory, one colour and bold flag per character, for tests and the bench.
// The key helpers play the events a real box raises for one key stroke.
class FakeScriptBox final : public ScriptBox {
 public:
  std::string Text() const override;
  void SetText(std::string_view text) override;
  int32_t Length() const override { return static_cast<int32_t>(text_.size()); }
  int32_t SelStart() const override { return sel_start_; }
  void SelStart(int32_t offset) override;
  int32_t SelLength() const override { return sel_length_; }
  void SelLength(int32_t length) override;
  std::string SelText() const override;
  void ReplaceSelection(std::string_view text) override;
  void SetColour(int32_t start, int32_t length, uint32_t colour, bool bold) override;
  void TypingBold(bool bold) override { typing_bold_ = bold; }
  int32_t LineCount() const override;
  int32_t LineOf(int32_t offset) const override;
  void Hide() override { visible_ = false; }
  void Show() override { visible_ = true; }
  void SetFocus() override { ++focus_count_; }

  uint32_t ColourAt(int32_t offset) const { return colours_.at(static_cast<size_t>(offset)); }
  bool BoldAt(int32_t offset) const { return bold_.at(static_cast<size_t>(offset)) != 0; }
  bool Shown() const { return visible_; }
  int FocusCount() const { return focus_count_; }

  // One key stroke: key-down, then (for a character) key-press and the edit, change,
  // key-up. Character 13 types CR LF; 8 deletes back (a line break whole). Without a
  // character the arrows, Home, End and Delete move or delete as a box does.
  void Press(int16_t vk, int32_t ch = 0, int16_t shift = 0);
  // Types UTF-8 text character by character ('\n' is Enter, '\t' Tab, '\b' Backspace).
  void Type(std::string_view keys);
  void Click(int32_t offset);

 private:
  void Insert(const std::u32string& s);
  void Erase(int32_t start, int32_t length);
  std::u32string text_;
  std::vector<uint32_t> colours_;
  std::vector<char> bold_;
  int32_t sel_start_ = 0;
  int32_t sel_length_ = 0;
  bool typing_bold_ = false;
  bool visible_ = true;
  int focus_count_ = 0;
};

}  // namespace velna::editor
