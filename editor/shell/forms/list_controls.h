#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/forms/control_model.h"

namespace velna::editor {

// A drop-down list. Setting ListIndex runs Click, also by code and also to the same row,
// as the forms' code expects; an index outside -1 .. ListCount - 1 is refused.
class ComboBox : public ControlModel {
 public:
  using ControlModel::ControlModel;
  void AddItem(std::string text);
  void Clear();
  int32_t ListCount() const { return static_cast<int32_t>(list_.size()); }
  const std::string& List(int32_t index) const { return list_.at(static_cast<size_t>(index)); }
  int32_t ListIndex() const { return index_; }
  void ListIndex(int32_t index);
  // The selected row's text; empty when none.
  std::string Text() const;

  std::function<void()> Click;
  // Bumped when rows go (Clear): a binder then rebuilds instead of appending.
  uint32_t Generation() const { return generation_; }

 private:
  std::vector<std::string> list_;
  int32_t index_ = -1;
  uint32_t generation_ = 0;
};

// Tabs numbered from 1. Selecting by code does not run Click; the user's choice does.
class TabStrip : public ControlModel {
 public:
  struct Tab {
    std::string Key;
    std::string Caption;
  };
  using ControlModel::ControlModel;
  void AddTab(std::string key, std::string caption);
  int32_t Count() const { return static_cast<int32_t>(tabs_.size()); }
  const Tab& Tabs(int32_t index) const { return tabs_.at(static_cast<size_t>(index - 1)); }
  int32_t SelectedIndex() const { return selected_; }
  void SelectedIndex(int32_t index);
  void UserSelect(int32_t index);

  std::function<void()> Click;

 private:
  std::vector<Tab> tabs_;
  int32_t selected_ = 1;
};

// A tree of nodes, each addressed by its position from 1 or its Key.
class TreeView : public ControlModel {
 public:
  struct Node {
    int32_t Index = 0;
    std::string Key;
    std::string Text;
    std::string Tag;
    int32_t Parent = 0;  // 0: a root
    int16_t Image = 0;   // the picture of the main window's image list the node shows
  };
  using ControlModel::ControlModel;
  // Under the node of parent_key (empty: a root). The new node's index.
  int32_t Add(std::string_view parent_key, std::string key, std::string text, int16_t image = 0);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  Node& Nodes(int32_t index) { return nodes_.at(static_cast<size_t>(index - 1)); }
  const std::vector<Node>& All() const { return nodes_; }
  Node* Find(std::string_view key);
  // 0: none.
  int32_t SelectedIndex() const { return selected_; }
  void SelectedIndex(int32_t index);
  void UserClick(int32_t index);

  std::function<void(Node&)> NodeClick;
  uint32_t Generation() const { return generation_; }

 private:
  std::vector<Node> nodes_;
  int32_t selected_ = 0;
  uint32_t generation_ = 0;
};

// A list of rows with sub-items (the report view), rows addressed from 1.
class ListView : public ControlModel {
 public:
  struct Item {
    std::string Key;
    std::string Text;
    std::vector<std::string> SubItems;  // SubItems(1) is the second column
    int16_t SmallIcon = 0;
    std::string Tag;
    const std::string& SubItem(int32_t i) const;
  };
  using ControlModel::ControlModel;
  std::vector<std::string> ColumnHeaders;
  Item& Add(std::string key, std::string text, int16_t small_icon = 0);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  Item& ListItems(int32_t index) { return items_.at(static_cast<size_t>(index - 1)); }
  const std::vector<Item>& All() const { return items_; }
  // Call after changing rows in place.
  void Refresh() {
    ++generation_;
    Notify();
  }
  uint32_t Generation() const { return generation_; }
  // 0: none.
  int32_t SelectedIndex() const { return selected_; }
  void SelectedIndex(int32_t index);
  Item* SelectedItem() { return selected_ > 0 ? &ListItems(selected_) : nullptr; }
  // The first row whose text equals `text` under `equal`; 0 when none.
  int32_t FindItem(std::string_view text, const std::function<bool(std::string_view, std::string_view)>& equal) const;
  void UserSelect(int32_t index);
  void UserDblClick(int32_t index);

  std::function<void()> ItemClick;
  std::function<void()> DblClick;

 private:
  std::vector<Item> items_;
  int32_t selected_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace velna::editor
