#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/database/h_scroll_bar.h"
#include "editor/shell/forms/control_model.h"

namespace velna::editor {

// How a row differs from the plain one (text box and scroll bar; every change stored at once
// unless the window is filling its rows).
enum class ValueRowKind {
  Plain,
  // The bar's change only rewrites the text; the window reads the values when accepted.
  StoreOnAccept,
  // The text is read-only and shows the value as d.dd.d; only the bar and the keys move it.
  Dotted,
  // No bar and no keys: the text is read when the window is accepted; a number below 0 is
  // rewritten as "0" with a beep, text that is no number is left alone.
  NoBar,
};

struct ValueRowDesign {
  int16_t Min = 0;
  int16_t Max = 9999;
  int16_t Start = 0;
  ValueRowKind Kind = ValueRowKind::Plain;
  // A selector row shows another record when it moves and is never stored.
  bool Selector = false;
};

// One row: element i of the window's txtValue and hsValue arrays.
struct ValueRow {
  explicit ValueRow(int16_t index);
  int16_t Index;
  TextBox txtValue;
  HScrollBar hsValue;
  ValueRowKind Kind = ValueRowKind::Plain;
  bool Selector = false;
  // Set by the widget binding: put the focus in the text box and select its whole text.
  std::function<void()> SetFocus;
};

// The text as a whole number: blanks around it ignored, a fraction rounded to the nearest
// (a half to the even neighbour); nothing for empty text, letters, a lone sign or a number
// outside the signed 32-bit range.
std::optional<int32_t> ReadRowNumber(std::string_view text);
// 1234 as "1.23.4".
std::string DottedVersion(int32_t value);

// The value rows of one window and their four shared handlers, by row index.
class ValueRows {
 public:
  explicit ValueRows(std::function<void()> beep) : beep_(std::move(beep)) {}

  ValueRow& Add(int16_t index, const ValueRowDesign& design);
  ValueRow& Row(int16_t index) { return *rows_.at(index); }
  bool Has(int16_t index) const { return rows_.count(index) != 0; }
  int16_t Value(int16_t index) const { return rows_.at(index)->hsValue.Value(); }

  // "PUTTING" while the window fills its rows; a changed row is stored only while empty.
  std::string Tag;
  // The window's store operation (a non-selector row moved) and show operation (a selector
  // row moved), given the row.
  std::function<void(int16_t)> Store;
  std::function<void(int16_t)> ShowSelected;

  // Fills rows from a record: each value written as text, nothing stored meanwhile.
  void Fill(const std::map<int16_t, int32_t>& values);
  // Alive as long as the rows: widget events that outlive them check it.
  std::weak_ptr<void> Token() const { return token_; }

  // A row's value by code, as its bar being moved.
  void SetValue(int16_t index, int32_t value) { Row(index).hsValue.Value(value); }
  // A row's text box and bar enabled or disabled together.
  void Enabled(int16_t index, bool on) {
    Row(index).txtValue.Enabled(on);
    Row(index).hsValue.Enabled(on);
  }

  void txtValue_GotFocus(int16_t index);
  void txtValue_Change(int16_t index);
  // Arrow and page keys step the bar; the key still reaches the text box.
  void txtValue_KeyDown(int16_t index, int16_t KeyCode);
  void hsValue_Change(int16_t index);

 private:
  void Beep() const {
    if (beep_) beep_();
  }
  std::string Shown(const ValueRow& row) const;

  std::function<void()> beep_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::map<int16_t, std::unique_ptr<ValueRow>> rows_;
};

}  // namespace velna::editor
