#pragma once
#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/image_list.h"
#include "editor/shell/forms/list_controls.h"

class QTreeWidget;

namespace velna::editor {

class EditorContext;

// The item list over the working copy EditItems, filled and shown by FillItemPickerList.
// Tag: "999" while picking one, "" as the item editor; OK saves items.dat and leaves the
// selected row's name in Tag, Cancel (and the close box) leaves Tag as it is. Each row's key
// is "I" and the index of its record. The changed flag is the state's ItemPickerIndex.
class frmItem : public Form {
 public:
  explicit frmItem(EditorContext& ctx);

  ListView lvItemsList{"lvItemsList"};
  // The item icons: an item's icon k is picture k.
  ImageList ImageList1;
  CommandButton cmdNew{"cmdNew"};
  CommandButton cmdModify{"cmdModify"};
  CommandButton cmdDelete{"cmdDelete"};
  CommandButton cmdAccept{"cmdAccept"};
  CommandButton cmdCancel{"cmdCancel"};

  void Form_Load() override;
  // The activation (Form_Activate): at every showing and when the item editor closes.
  void Activate();
  void cmdNew_Click();
  void cmdModify_Click();
  void cmdDelete_Click();
  void cmdAccept_Click();
  void cmdCancel_Click();
  void lvItemsList_DblClick();
  void lvItemsList_ColumnClick(int32_t Column);

 private:
  bool Save();
  void OpenEditor(const char* mode, const std::string& caption);

  EditorContext& ctx_;
  QTreeWidget* list_widget_ = nullptr;
};

}  // namespace velna::editor
