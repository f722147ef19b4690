/*
 * Keeps a toolbar's buttons and reports each real change of their state through the owner's
 * Notify, while UserClick carries a click the other way, to the ButtonClick handler.
 */
#include "editor/shell/forms/toolbar.h"

namespace velna::editor {

void ToolbarButton::Enabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  owner_->ButtonChanged();
}

void ToolbarButton::Visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  owner_->ButtonChanged();
}

void ToolbarButton::Value(int16_t v) {
  if (v == value_) return;
  value_ = v;
  owner_->ButtonChanged();
}

ToolbarButton& Toolbar::AddButton(std::string key, std::string tooltip) {
  // Positions start at 1, so the first button gets 0 + 1. Appending to a deque leaves the
  // references handed out earlier valid.
  buttons_.emplace_back(*this, static_cast<int16_t>(buttons_.size() + 1), std::move(key), std::move(tooltip), false);
  Notify();
  return buttons_.back();
}

ToolbarButton& Toolbar::AddSeparator() {
  buttons_.emplace_back(*this, static_cast<int16_t>(buttons_.size() + 1), std::string(), std::string(), true);
  Notify();
  return buttons_.back();
}

ToolbarButton* Toolbar::Buttons(int16_t index) {
  if (index < 1 || index > Count()) return nullptr;
  return &buttons_[static_cast<size_t>(index - 1)];
}

ToolbarButton* Toolbar::Button(std::string_view key) {
  // Separators are stored with an empty key, so an empty search would otherwise find the first of
  // them.
  if (key.empty()) return nullptr;
  for (auto& b : buttons_)
    if (b.Key == key) return &b;
  return nullptr;
}

void Toolbar::EnableButton(std::string_view key, bool on) {
  if (ToolbarButton* b = Button(key)) b->Enabled(on);
}

void Toolbar::UserClick(int16_t index) {
  ToolbarButton* b = Buttons(index);
  if (!b || b->Separator || !b->Enabled() || !Enabled() || !ButtonClick) return;
  ButtonClick(*b);
}

}  // namespace velna::editor
