#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/forms/list_controls.h"

class QPlainTextEdit;

namespace velna::editor {

class EditorContext;

// The help browser: the release help and the update information of the `helps` folder on
// two tabs, each page listed under one line of its text; View shows the page in the viewer
// and hides the browser meanwhile. Its lists are filled once, when it is loaded.
class frmHelpBrowse : public Form {
 public:
  explicit frmHelpBrowse(EditorContext& ctx);

  editor::TabStrip TabStrip{"TabStrip"};
  ListView lvRelease{"lvRelease"};
  ListView lvUpdate{"lvUpdate"};
  CommandButton cmdView{"cmdView"};
  CommandButton cmdCancel{"cmdCancel"};

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // Shows only the list of the selected tab.
  void TabStrip_Click();
  void cmdView_Click();
  void cmdCancel_Click();

 private:
  EditorContext& ctx_;
};

// The text viewer. Tag: "HIDED" when it hid the window it was opened from (the browser),
// "NORMAL" otherwise.
class frmHelpViewer : public Form {
 public:
  explicit frmHelpViewer(EditorContext& ctx);

  TextBox txtViewer{"txtViewer"};
  QPlainTextEdit* ViewerWidget = nullptr;

  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // The close box is Esc.
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;
  void Form_Resize() override;

 private:
  void Leave();

  EditorContext& ctx_;
};

// Fills one list of the browser from the game's `Folder` ("helps\\release"): a row for each
// "*.txt" page, key = the page's path, text = its line TitleLine. Rows already there stay.
void FillHelpList(EditorContext& ctx, ListView& List, std::string_view Folder, uint8_t TitleLine, int16_t LargeIcon,
                  int16_t SmallIcon);

// Shows the page at Path (code page 949) in the viewer and returns when the viewer is closed.
// HideOwner False: modal over OwnerForm. HideOwner True: modeless, OwnerForm hidden, waiting
// for the viewer to close while window events run. A page that cannot be read gets the
// critical box "파일이 없습니다 : " and the path, and no viewer.
void ShowTextFileInViewer(EditorContext& ctx, const std::string& Path, Form* OwnerForm, bool HideOwner);

// Shows the browser modeless over the main window; Tab 1 (release help) or 2 (update
// information) is then selected, 0 keeps the tab.
void ShowHelpBrowser(EditorContext& ctx, int32_t Tab = 0);

}  // namespace velna::editor
