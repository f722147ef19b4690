/*
 * Holds the state of the combo box, tab strip, tree and list apart from any widget. Setters refuse
 * an index out of range, store the change and call Notify, and the methods for the user's clicks
 * also run the handlers the forms set. A click on a row, tab or node stores the new selection
 * before its handler runs, so the handler can read it. Positions count from 1, except in the combo
 * box, whose rows count from 0. Where rows or nodes are removed or reordered, the generation goes
 * up too, so that a view rebuilds instead of appending.
 */
#include "editor/shell/forms/list_controls.h"

#include <algorithm>

namespace velna::editor {

void ComboBox::AddItem(std::string text) {
  list_.push_back(std::move(text));
  Notify();
}

void ComboBox::Clear() {
  ++generation_;
  list_.clear();
  index_ = -1;
  text_.clear();
  Notify();
}

// Notify comes before Click, so a bound widget already shows the row when the handler runs. Index
// -1 clears the choice and the text, and runs Click too.
void ComboBox::ListIndex(int32_t index) {
  if (index < -1 || index >= ListCount()) return;
  index_ = index;
  text_ = index >= 0 ? list_[static_cast<size_t>(index)] : std::string();
  Notify();
  if (Click) Click();
}

int32_t ComboBox::RowOf(const std::string& text) const {
  const auto it = std::find(list_.begin(), list_.end(), text);
  return it == list_.end() ? -1 : static_cast<int32_t>(it - list_.begin());
}

// The first equal row wins: with rows "a", "b", "b", the text "b" selects row 1. The text "c" is
// refused, or in an editable box kept with row -1.
void ComboBox::Text(std::string text) {
  const int32_t row = RowOf(text);
  if (row < 0 && !editable_) return;
  index_ = row;
  text_ = std::move(text);
  Notify();
}

// There is no Notify, since the widget holds the typed text already; only the matching row is
// looked up again.
void ComboBox::UserText(std::string text) {
  if (!editable_) return;
  index_ = RowOf(text);
  text_ = std::move(text);
}

void TabStrip::AddTab(std::string key, std::string caption) {
  tabs_.push_back({std::move(key), std::move(caption)});
  Notify();
}

void TabStrip::SetCaption(int32_t index, std::string caption) {
  if (index < 1 || index > Count()) return;
  tabs_[static_cast<size_t>(index - 1)].Caption = std::move(caption);
  Notify();
}

// Setting the tab that is already selected does nothing, not even Notify.
void TabStrip::SelectedIndex(int32_t index) {
  if (index < 1 || index > Count() || index == selected_) return;
  selected_ = index;
  Notify();
}

// Unlike SelectedIndex, choosing the selected tab again still runs Click.
void TabStrip::UserSelect(int32_t index) {
  if (index < 1 || index > Count()) return;
  selected_ = index;
  Notify();
  if (Click) Click();
}

// An unknown parent_key makes a root, as an empty one does. Of several nodes with the same key,
// Find takes the first.
int32_t TreeView::Add(std::string_view parent_key, std::string key, std::string text, int16_t image) {
  const Node* parent = parent_key.empty() ? nullptr : Find(parent_key);
  return AddUnder(parent ? parent->Index : 0, std::move(key), std::move(text), image);
}

// Only a node already in the list can be the parent, so a parent's index is lower than its
// children's. Remove and the tree's binder depend on that order. A parent index out of range makes
// a root.
int32_t TreeView::AddUnder(int32_t parent, std::string key, std::string text, int16_t image) {
  Node n;
  n.Index = Count() + 1;
  n.Image = image;
  n.Key = std::move(key);
  n.Text = std::move(text);
  n.Parent = parent >= 1 && parent <= Count() ? parent : 0;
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

// Removing node 1 from 1, 2 (under 1), 3 and 4 (under 3) marks 1 and 2. Then new_index maps 3 to 1
// and 4 to 2, whose parent becomes 1. A selected 4 becomes 2, and a selected 2 becomes 0.
void TreeView::Remove(int32_t index) {
  if (index < 1 || index > Count()) return;
  // A node's descendants come after it: mark the removed ones in one pass.
  std::vector<bool> gone(nodes_.size() + 1, false);
  gone[static_cast<size_t>(index)] = true;
  for (size_t i = static_cast<size_t>(index); i < nodes_.size(); ++i)
    if (nodes_[i].Parent > 0 && gone[static_cast<size_t>(nodes_[i].Parent)]) gone[i + 1] = true;
  std::vector<int32_t> new_index(nodes_.size() + 1, 0);
  std::vector<Node> kept;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (gone[i + 1]) continue;
    kept.push_back(std::move(nodes_[i]));
    new_index[i + 1] = static_cast<int32_t>(kept.size());
  }
  for (Node& n : kept) {
    n.Index = new_index[static_cast<size_t>(n.Index)];
    n.Parent = n.Parent > 0 ? new_index[static_cast<size_t>(n.Parent)] : 0;
  }
  nodes_ = std::move(kept);
  selected_ = selected_ > 0 ? new_index[static_cast<size_t>(selected_)] : 0;
  // An edit under way is dropped, since its index may now name another node.
  editing_ = edit_request_ = 0;
  ++generation_;
  Notify();
}

std::vector<int32_t> TreeView::Children(int32_t index) const {
  std::vector<int32_t> out;
  for (const Node& n : nodes_)
    if (n.Parent == index) out.push_back(n.Index);
  return out;
}

void TreeView::SetExpanded(int32_t index, bool open) {
  if (index < 1 || index > Count()) return;
  Node& n = Nodes(index);
  // Worked out before Expanded is overwritten, so that opening an open node runs no Expand.
  const bool opening = open && !n.Expanded;
  n.Expanded = open;
  Notify();
  if (opening && Expand) Expand(Nodes(index));
}

void TreeView::UserDblClick(int32_t index) {
  UserClick(index);
  if (DblClick) DblClick();
}

bool TreeView::BeginLabelEdit(int32_t index) {
  if (index < 1 || index > Count()) return false;
  bool cancel = false;
  if (BeforeLabelEdit) BeforeLabelEdit(cancel);
  editing_ = cancel ? 0 : index;
  return !cancel;
}

bool TreeView::StartLabelEdit() {
  if (!BeginLabelEdit(selected_)) return false;
  // The sync that Notify starts takes this request. As editing_ is set by then, the widget's
  // editor does not ask BeforeLabelEdit a second time.
  edit_request_ = editing_;
  Notify();
  return true;
}

void TreeView::FinishLabelEdit(std::string text) {
  // Cleared before the handler runs, so a second finish of the same edit returns at once.
  const int32_t index = std::exchange(editing_, 0);
  if (index < 1 || index > Count()) return;
  bool cancel = false;
  if (AfterLabelEdit) AfterLabelEdit(cancel, text);
  // The handler may have removed or rebuilt nodes.
  if (!cancel && index <= Count()) Nodes(index).Text = std::move(text);
  Notify();
}

const std::string& ListView::Item::SubItem(int32_t i) const {
  static const std::string kEmpty;
  if (i < 1 || static_cast<size_t>(i) > SubItems.size()) return kEmpty;
  return SubItems[static_cast<size_t>(i - 1)];
}

// Notify has run before the caller gets the row, so sub-items filled in through the reference need
// a Refresh to show. The reference holds only until the rows are next added to, removed or sorted.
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

// No Notify here: the widget the click came from has the selection already.
void ListView::UserSelect(int32_t index) {
  if (index < 0 || index > Count()) return;
  selected_ = index;
  if (ItemClick) ItemClick();
}

// With row 3 selected, removing row 1 leaves 2 selected, and removing row 3 leaves 0.
void ListView::Remove(int32_t index) {
  if (index < 1 || index > Count()) return;
  items_.erase(items_.begin() + (index - 1));
  if (selected_ == index)
    selected_ = 0;
  else if (selected_ > index)
    --selected_;
  ++generation_;
  Notify();
}

namespace {

// Code-point order of UTF-8 text is its byte order; only ASCII letters fold.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto fold = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 'A' && u <= 'Z' ? u + 32 : u;
    };
    const int x = fold(a[i]);
    const int y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text begins with the other, the shorter comes first: "ab" sorts before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// Positions are sorted rather than rows, so that the chosen row can be found again by its old
// position. Rows B, A, C with B selected give the order 1, 0, 2, and the selection moves from 1 to
// 2. Equal texts keep their order in both directions, and a row without the sub-item compares as
// empty.
void ListView::Sort() {
  if (!Sorted) return;
  const int32_t key = SortKey;
  const bool down = SortOrder != 0;
  const Item* chosen = SelectedItem();
  const size_t chosen_pos = chosen ? static_cast<size_t>(selected_ - 1) : 0;
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const std::string& a = key == 0 ? items_[x].Text : items_[x].SubItem(key);
    const std::string& b = key == 0 ? items_[y].Text : items_[y].SubItem(key);
    const int c = CompareNoCase(a, b);
    return down ? c > 0 : c < 0;
  });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  int32_t now_selected = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (chosen && order[i] == chosen_pos) now_selected = static_cast<int32_t>(i + 1);
    sorted.push_back(std::move(items_[order[i]]));
  }
  items_ = std::move(sorted);
  selected_ = now_selected;
  ++generation_;
  Notify();
}

void ListView::ClickSort(int32_t key) {
  // Over three clicks SortOrder runs 0, 1, 0; the first click sets 0 whatever it held before.
  SortOrder = sort_clicked_ ? static_cast<int16_t>(1 - SortOrder) : 0;
  sort_clicked_ = true;
  Sorted = true;
  SortKey = key;
  Sort();
}

void ListView::UserColumnClick(int32_t column) {
  if (ColumnClick) ColumnClick(column);
}

// ItemClick runs first, so DblClick finds the row selected.
void ListView::UserDblClick(int32_t index) {
  UserSelect(index);
  if (DblClick) DblClick();
}

}  // namespace velna::editor
