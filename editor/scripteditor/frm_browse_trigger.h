#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

class QTreeWidget;

namespace velna::editor {

class EditorContext;

// Pictures of the browser's nodes.
inline constexpr int16_t kTriggerCategoryOpen = 1;
inline constexpr int16_t kTriggerCategory = 2;
inline constexpr int16_t kTriggerCommand = 3;

// One help page as the browser reads it: the command key from line 2, the parent key and
// the display text from line 4. Nothing for a page of fewer than four lines.
struct TriggerPage {
  std::string Key;
  std::string Parent;
  std::string Text;
};
bool ReadTriggerPage(const std::vector<std::string>& lines, TriggerPage& page);

// The command browser "트리거 찾아보기": the commands and functions as a tree of categories
// built from the editor's helps\*.txt. Tag: the chosen command's key, "" for none.
class frmBrowseTrigger : public Form {
 public:
  explicit frmBrowseTrigger(EditorContext& ctx);
  TreeView tvTriggers{"tvTriggers"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};
  Label Label1{"Label1"};
  std::string ToolTipText;

  void BuildTree();
  void Form_Activate() override;
  void cmdAccept_Click();
  void cmdCancel_Click();
  void tvTriggers_NodeClick(TreeView::Node& node);
  // A click on the window's background: the pages are read again.
  void Form_BackgroundClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  EditorContext& ctx_;
  QTreeWidget* tree_ = nullptr;
};

// Shows the browser modally over the main window; the chosen key or "".
std::string BrowseTriggerDialog(EditorContext& ctx);

}  // namespace velna::editor
