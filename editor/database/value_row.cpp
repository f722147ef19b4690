#include "editor/database/value_row.h"

#include <cmath>
#include <cstdlib>

#include "platform/input/vk_codes.h"

namespace velna::editor {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ValueRow::ValueRow(int16_t index)
    : Index(index),
      txtValue("txtValue(" + std::to_string(index) + ")"),
      hsValue("hsValue(" + std::to_string(index) + ")") {}

std::optional<int32_t> ReadRowNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // A sign, digits, and a fraction after one point; nothing else reads as a number.
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  const std::string s(text);
  const double v = std::nearbyint(std::strtod(s.c_str(), nullptr));  // to nearest, ties to even
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::string DottedVersion(int32_t value) {
  std::string d = std::to_string(value);
  if (d.size() != 4) return d;
  return d.substr(0, 1) + "." + d.substr(1, 2) + "." + d.substr(3, 1);
}

ValueRow& ValueRows::Add(int16_t index, const ValueRowDesign& design) {
  auto row = std::make_unique<ValueRow>(index);
  ValueRow& r = *row;
  r.Kind = design.Kind;
  r.Selector = design.Selector;
  r.hsValue.Design(design.Min, design.Max, design.Start);
  if (r.Kind == ValueRowKind::NoBar) r.hsValue.Visible(false);
  rows_[index] = std::move(row);
  r.txtValue.Text(Shown(r));
  r.txtValue.Change = [this, index] { txtValue_Change(index); };
  r.hsValue.Change = [this, index] { hsValue_Change(index); };
  return r;
}

std::string ValueRows::Shown(const ValueRow& row) const {
  return row.Kind == ValueRowKind::Dotted ? DottedVersion(row.hsValue.Value()) : std::to_string(row.hsValue.Value());
}

void ValueRows::Fill(const std::map<int16_t, int32_t>& values) {
  Tag = "PUTTING";
  for (const auto& [index, value] : values) {
    ValueRow& r = Row(index);
    // The dotted row's text is never read back: its bar takes the value.
    if (r.Kind == ValueRowKind::Dotted)
      r.hsValue.Value(value);
    else
      r.txtValue.Text(std::to_string(value));
  }
  Tag.clear();
}

void ValueRows::txtValue_GotFocus(int16_t index) {
  ValueRow& r = Row(index);
  if (r.SetFocus) r.SetFocus();
}

void ValueRows::txtValue_Change(int16_t index) {
  ValueRow& r = Row(index);
  if (r.Kind == ValueRowKind::Dotted) return;
  const auto number = ReadRowNumber(r.txtValue.Text());
  if (r.Kind == ValueRowKind::NoBar) {
    if (number && *number < 0) {
      Beep();
      r.txtValue.Text("0");
    }
    return;
  }
  if (!number) {
    Beep();
    r.txtValue.Text(Shown(r));
    if (r.SetFocus) r.SetFocus();
    return;
  }
  int32_t n = *number;
  if (n > r.hsValue.Max()) {
    Beep();
    n = r.hsValue.Max();
    r.txtValue.Text(std::to_string(n));
  }
  if (n < r.hsValue.Min()) {
    Beep();
    n = r.hsValue.Min();
    r.txtValue.Text(std::to_string(n));
  }
  r.hsValue.Value(n);
}

void ValueRows::txtValue_KeyDown(int16_t index, int16_t KeyCode) {
  ValueRow& r = Row(index);
  if (r.Kind == ValueRowKind::NoBar) return;
  HScrollBar& bar = r.hsValue;
  switch (KeyCode) {
    case input::vk::Left:
    case input::vk::Up:
      if (bar.Value() == bar.Min())
        Beep();
      else
        bar.Value(bar.Value() - 1);
      break;
    case input::vk::Right:
    case input::vk::Down:
      if (bar.Value() == bar.Max())
        Beep();
      else
        bar.Value(bar.Value() + 1);
      break;
    case input::vk::Prior:
      bar.Value(bar.Max());
      break;
    case input::vk::Next:
      bar.Value(bar.Min());
      break;
    default:
      break;
  }
}

void ValueRows::hsValue_Change(int16_t index) {
  ValueRow& r = Row(index);
  r.txtValue.Text(Shown(r));
  if (r.Selector) {
    if (ShowSelected) ShowSelected(index);
  } else if (r.Kind == ValueRowKind::Plain && Tag.empty()) {
    if (Store) Store(index);
  }
}

}  // namespace velna::editor
