#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/image_list.h"

namespace velna::editor {

// A drop-down list. Setting ListIndex runs Click, also by code and also to the same row,
// as the forms' code expects; an index outside -1 .. ListCount - 1 is refused.
// An Editable box also takes a typed text that need not be in the list.
class ComboBox : public ControlModel {
 public:
  using ControlModel::ControlModel;
  void AddItem(std::string text);
  void Clear();
  int32_t ListCount() const { return static_cast<int32_t>(list_.size()); }
  const std::string& List(int32_t index) const { return list_.at(static_cast<size_t>(index)); }
  int32_t ListIndex() const { return index_; }
  void ListIndex(int32_t index);
  // The selected row's text, or an editable box's typed text; empty when none.
  std::string Text() const { return text_; }
  // Selects the row of that text (ListIndex -1 when none) without Click; a box that is not
  // editable refuses a text outside its list.
  void Text(std::string text);
  // The author typed into an editable box: the text is the widget's already.
  void UserText(std::string text);
  bool Editable() const { return editable_; }
  void Editable(bool v) {
    editable_ = v;
    Notify();
  }

  std::function<void()> Click;
  // Bumped when rows go (Clear): a binder then rebuilds instead of appending.
  uint32_t Generation() const { return generation_; }

 private:
  int32_t RowOf(const std::string& text) const;

  std::vector<std::string> list_;
  int32_t index_ = -1;
  std::string text_;
  bool editable_ = false;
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
  void SetCaption(int32_t index, std::string caption);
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
    int16_t SelectedImage = 0;  // the picture while selected (0: Image)
    bool Expanded = false;
    bool Sorted = false;  // its children shown in the order of their texts
  };
  using ControlModel::ControlModel;
  // Under the node of parent_key (empty: a root). The new node's index.
  int32_t Add(std::string_view parent_key, std::string key, std::string text, int16_t image = 0);
  // Under the node of that index (0: a root); for nodes without a key.
  int32_t AddUnder(int32_t parent, std::string key, std::string text, int16_t image = 0);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(nodes_.size()); }
  Node& Nodes(int32_t index) { return nodes_.at(static_cast<size_t>(index - 1)); }
  const std::vector<Node>& All() const { return nodes_; }
  Node* Find(std::string_view key);
  // 0: none.
  int32_t SelectedIndex() const { return selected_; }
  void SelectedIndex(int32_t index);
  void UserClick(int32_t index);
  // Removes a node with every node below it; later nodes move up and keep their parents.
  void Remove(int32_t index);
  // The children of a node (0: the roots), in the order they were added.
  std::vector<int32_t> Children(int32_t index) const;
  // Opens or closes a node. Opening a closed one runs Expand, whoever opens it.
  void SetExpanded(int32_t index, bool open);
  void UserDblClick(int32_t index);

  // In-place editing of the selected node's text. StartLabelEdit asks BeforeLabelEdit and
  // opens the editor unless it cancels; BeginLabelEdit only asks (the widget's own editor
  // calls it). FinishLabelEdit asks AfterLabelEdit and takes the text unless it cancels;
  // an abandoned edit finishes with an empty text.
  bool StartLabelEdit();
  bool BeginLabelEdit(int32_t index);
  void FinishLabelEdit(std::string text);
  int32_t Editing() const { return editing_; }
  // The widget opens its editor on the node a StartLabelEdit asked for (once).
  int32_t TakeEditRequest() { return std::exchange(edit_request_, 0); }

  std::function<void(Node&)> NodeClick;
  std::function<void(Node&)> Expand;
  std::function<void()> DblClick;
  std::function<void(bool& Cancel)> BeforeLabelEdit;
  std::function<void(bool& Cancel, std::string& NewString)> AfterLabelEdit;
  uint32_t Generation() const { return generation_; }

 private:
  std::vector<Node> nodes_;
  int32_t selected_ = 0;
  uint32_t generation_ = 0;
  int32_t editing_ = 0;
  int32_t edit_request_ = 0;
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
    // Selected in a list of several selected rows (MultiSelect).
    bool Selected = false;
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
  // Removes a row; the selection follows its row, none when it was the removed one.
  void Remove(int32_t index);

  // Sorting by a column's text (0 the row text), letter case aside, in code-point order;
  // SortOrder 0 ascending, 1 descending. Sort() reorders the rows when Sorted is on.
  bool Sorted = false;
  int32_t SortKey = 0;
  int16_t SortOrder = 0;
  void Sort();
  // A header click: sorting on by that column (0 the row text); the first click sorts
  // ascending, each later one flips the order, whichever column it is on.
  void ClickSort(int32_t key);
  // Rows may be selected several at once; the widget keeps each row's Selected.
  bool MultiSelect = false;
  // A row whose SmallIcon is CheckedIcon shows a ticked box, UncheckedIcon an empty one
  // (0: the list shows no boxes).
  int16_t CheckedIcon = 0;
  int16_t UncheckedIcon = 0;
  // The pictures SmallIcon numbers name (null: none); pixels of the mask value show through.
  const ImageList* SmallIcons = nullptr;
  std::optional<uint32_t> SmallIconsMask;
  // The user's click on a column header (from 1) and on a row's box.
  void UserColumnClick(int32_t column);
  std::function<void(int32_t)> ColumnClick;

  std::function<void()> ItemClick;
  std::function<void()> DblClick;

 private:
  std::vector<Item> items_;
  int32_t selected_ = 0;
  uint32_t generation_ = 0;
  bool sort_clicked_ = false;
};

}  // namespace velna::editor
