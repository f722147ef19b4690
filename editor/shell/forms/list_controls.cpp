#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

void ComboBox::AddItem(std::string text) {
  list_.push_back(std::move(text));
  Notify();
}

void ComboBox::Clear() {
  ++generation_;
  list_.clear();
  index_ = -1;
  Notify();
}

void ComboBox::ListIndex(int32_t index) {
  if (index < -1 || index >= ListCount()) return;
  index_ = index;
  Notify();
  if (Click) Click();
}

std::string ComboBox::Text() const { return index_ >= 0 ? list_[static_cast<size_t>(index_)] : std::string(); }

void TabStrip::AddTab(std::string key, std::string caption) {
  tabs_.push_back({std::move(key), std::move(caption)});
  Notify();
}

void TabStrip::SelectedIndex(int32_t index) {
  if (index < 1 || index > Count() || index == selected_) return;
  selected_ = index;
  Notify();
}

void TabStrip::UserSelect(int32_t index) {
  if (index < 1 || index > Count()) return;
  selected_ = index;
  Notify();
  if (Click) Click();
}

int32_t TreeView::Add(std::string_view parent_key, std::string key, std::string text, int16_t image) {
  Node n;
  n.Index = Count() + 1;
  n.Image = image;
  n.Key = std::move(key);
  n.Text = std::move(text);
  if (const Node* parent = parent_key.empty() ? nullptr : Find(parent_key)) n.Parent = parent->Index;
  nodes_.push_back(std::move(n));
  Notify();
  return Count();
}

void TreeView::Clear() {
  ++generation_;
  nodes_.clear();
  selected_ = 0;
  Notify();
}

TreeView::Node* TreeView::Find(std::string_view key) {
  for (auto& n : nodes_)
    if (n.Key == key) return &n;
  return nullptr;
}

void TreeView::SelectedIndex(int32_t index) {
  if (index < 0 || index > Count()) return;
  selected_ = index;
  Notify();
}

void TreeView::UserClick(int32_t index) {
  if (index < 1 || index > Count()) return;
  selected_ = index;
  Notify();
  if (NodeClick) NodeClick(Nodes(index));
}

const std::string& ListView::Item::SubItem(int32_t i) const {
  static const std::string kEmpty;
  if (i < 1 || static_cast<size_t>(i) > SubItems.size()) return kEmpty;
  return SubItems[static_cast<size_t>(i - 1)];
}

ListView::Item& ListView::Add(std::string key, std::string text, int16_t small_icon) {
  Item item;
  item.Key = std::move(key);
  item.Text = std::move(text);
  item.SmallIcon = small_icon;
  items_.push_back(std::move(item));
  Notify();
  return items_.back();
}

void ListView::Clear() {
  ++generation_;
  items_.clear();
  selected_ = 0;
  Notify();
}

void ListView::SelectedIndex(int32_t index) {
  if (index < 0 || index > Count()) return;
  selected_ = index;
  Notify();
}

int32_t ListView::FindItem(std::string_view text,
                           const std::function<bool(std::string_view, std::string_view)>& equal) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (equal(items_[i].Text, text)) return static_cast<int32_t>(i + 1);
  return 0;
}

void ListView::UserSelect(int32_t index) {
  if (index < 0 || index > Count()) return;
  selected_ = index;
  if (ItemClick) ItemClick();
}

void ListView::UserDblClick(int32_t index) {
  UserSelect(index);
  if (DblClick) DblClick();
}

}  // namespace velna::editor
