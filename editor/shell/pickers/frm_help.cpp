/*
 * Lists the help pages of two folders and shows a chosen page as plain text. The browser fills
 * both lists on loading, keeps the file path as the row key and passes it to ShowTextFileInViewer.
 * That function either shows the viewer modally or hides its owner and pumps events until the
 * viewer closes. The viewer's Tag records which way was taken, and Leave reads it to bring the
 * browser back.
 */
#include "editor/shell/pickers/frm_help.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/folder_listing.h"
#include "editor/shell/pickers/help_files.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/fs/bounded_read.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// How long one round of the viewer's wait may sleep in the pump for an event.
constexpr int kViewerWaitMs = 50;

// The list takes each page's title from its first lines: that much is read, whatever the page.
constexpr uint64_t kTitleHeadBytes = 64 * 1024;

// Pages are stored in CP949; list titles and the viewer both need the converted text.
std::string PageText(std::span<const uint8_t> bytes) {
  return text::FromCp949(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

frmHelpBrowse::frmHelpBrowse(EditorContext& ctx) : Form(ctx.Kit, "frmHelpBrowse", Qt::Dialog), ctx_(ctx) {
  Caption("Kestrovane Games Velna 도움말");
  resize(480, 400);
  KeyPreview = true;
  TabStrip.AddTab("Release", "릴리즈 도움말(&R)");
  TabStrip.AddTab("Update", "업데이트 정보(&U)");
  AddTabStrip(ctx.Kit, this, TabStrip, {120, 120, 6960, 360});
  lvRelease.ColumnHeaders = {"항목"};
  lvUpdate.ColumnHeaders = {"항목"};
  AddListView(ctx.Kit, this, lvRelease, {120, 480, 6960, 4560});
  // Both lists occupy the same rectangle; TabStrip_Click decides which one is seen.
  AddListView(ctx.Kit, this, lvUpdate, {120, 480, 6960, 4560});
  cmdView.Caption("표시");
  cmdCancel.Caption("닫기");
  AddButton(ctx.Kit, this, cmdView, {4440, 5160, 1260, 420});
  AddButton(ctx.Kit, this, cmdCancel, {5820, 5160, 1260, 420});
  TabStrip.Click = [this] { TabStrip_Click(); };
  cmdView.Click = [this] { cmdView_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lvRelease.DblClick = [this] { cmdView_Click(); };
  lvUpdate.DblClick = [this] { cmdView_Click(); };
}

void frmHelpBrowse::Form_Load() {
  FillHelpList(ctx_, lvRelease, "helps\\release", 2, 1, 1);
  FillHelpList(ctx_, lvUpdate, "helps\\updates", 9, 2, 1);
  TabStrip_Click();
}

void frmHelpBrowse::Form_Activate() { TabStrip_Click(); }

void frmHelpBrowse::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode != input::vk::Return) return;
  // Clearing the code marks Return as used, so the control with the focus does not act on it too.
  KeyCode = 0;
  cmdView_Click();
}

// Hides both lists before showing the one for the selected tab, numbered from 1, so the two never
// stay visible together.
void frmHelpBrowse::TabStrip_Click() {
  lvRelease.Visible(false);
  lvUpdate.Visible(false);
  if (TabStrip.SelectedIndex() == 1) lvRelease.Visible(true);
  if (TabStrip.SelectedIndex() == 2) lvUpdate.Visible(true);
}

void frmHelpBrowse::cmdView_Click() {
  ListView& list = TabStrip.SelectedIndex() == 2 ? lvUpdate : lvRelease;
  const ListView::Item* row = list.SelectedItem();
  // An empty folder: nothing to show.
  if (!row) return;
  // Copied out of the row because the call below runs events until the viewer closes, and the row
  // pointer should not be needed by then.
  const std::string path = row->Key;
  ShowTextFileInViewer(ctx_, path, this, true);
}

void frmHelpBrowse::cmdCancel_Click() {
  frmMain& main = ctx_.Forms.Get<frmMain>();
  if (main.Visible()) main.activateWindow();
  Hide();
}

frmHelpViewer::frmHelpViewer(EditorContext& ctx) : Form(ctx.Kit, "frmHelpViewer", Qt::Dialog), ctx_(ctx) {
  Caption("Kestrovane Games Velna 참조");
  resize(560, 480);
  KeyPreview = true;
  ViewerWidget = new QPlainTextEdit(this);
  ViewerWidget->setObjectName("txtViewer");
  ViewerWidget->setReadOnly(true);
  ViewerWidget->setGeometry(0, 0, width(), height());
  // The text box is a model without a widget of its own; this carries its text to the Qt control
  // on a change.
  txtViewer.Changed = [this] { ViewerWidget->setPlainText(QString::fromStdString(txtViewer.Text())); };
}

// Brings the browser back if it was hidden to make room for the viewer; with the tag "NORMAL"
// nothing was hidden. Esc and the close box both come through here, so a new way to close the
// viewer must call it too, or the browser stays hidden.
void frmHelpViewer::Leave() {
  if (Tag == "HIDED") ctx_.Forms.Get<frmHelpBrowse>().Show(&ctx_.Forms.Get<frmMain>());
}

void frmHelpViewer::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode != input::vk::Escape) return;
  KeyCode = 0;
  Leave();
  Hide();
}

void frmHelpViewer::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Leave();
}

void frmHelpViewer::Form_Resize() { ViewerWidget->setGeometry(0, 0, width(), height()); }

void FillHelpList(EditorContext& ctx, ListView& List, std::string_view Folder, uint8_t TitleLine,
                  int16_t /*LargeIcon*/, int16_t SmallIcon) {
  // The report view shows the small icons only.
  for (const ListedFile& f : ListFolderFiles(ctx.Game(), Folder, "txt")) {
    const fs::FileBytes head = fs::ReadFileHead(f.Path, kTitleHeadBytes);
    // A page that cannot be read is logged but still gets a row, titled from whatever bytes were
    // returned.
    if (!head.Ok()) ctx.Log("help page not readable: " + f.Path.string() + ": " + fs::ReadFailureText(head));
    List.Add(f.Path.string(), HelpTitle(PageText(head.Bytes), TitleLine, f.Name), SmallIcon);
  }
  List.Refresh();
  // Selects the first row if none is selected, so the view button and Return have a page to open.
  // An empty folder leaves the selection at 0.
  if (List.Count() > 0 && List.SelectedIndex() == 0) List.SelectedIndex(1);
}

// Reads the page before touching the viewer, so a failed read leaves the viewer as it was. Only a
// missing file brings up the box here; other failures just return.
void ShowTextFileInViewer(EditorContext& ctx, const std::string& Path, Form* OwnerForm, bool HideOwner) {
  bool missing = false;
  const auto bytes = ReadEditorFile(ctx, Path, kMaxTextFileBytes, &missing);
  if (!bytes) {
    if (missing) ctx.Boxes().Show("파일이 없습니다 : " + GameFileName(ctx, Path), ui::MsgIcon::Critical);
    return;
  }
  const std::string text = PageText(*bytes);
  frmHelpViewer& viewer = ctx.Forms.Get<frmHelpViewer>();
  // The viewer is a single shared form. This check comes before its text is set, so a nested
  // request cannot replace the page being read.
  if (viewer.Visible()) {
    ctx.Log("ShowTextFileInViewer: the viewer is open already");
    return;
  }
  viewer.txtViewer.Text(ViewerText(text));
  // Without an owner there is nothing to hide, so HideOwner is ignored and the viewer runs modally
  // over the main window.
  if (!HideOwner || !OwnerForm) {
    viewer.Tag = "NORMAL";
    ctx.Modal().ShowModal(viewer, OwnerForm ? OwnerForm : &ctx.Forms.Get<frmMain>());
    return;
  }
  // This way is not modal: the viewer is shown first and the owner hidden after it, and the loop
  // below keeps the caller waiting as a modal call would.
  viewer.Show(OwnerForm);
  viewer.Tag = "HIDED";
  OwnerForm->Hide();
  // The viewer's Esc or close box ends the wait; so does the end of the program.
  while (viewer.Visible() && !ctx.Kit.EndPending()) ctx.WaitEvents(kViewerWaitMs);
  ctx.Kit.RethrowPending();
}

void ShowHelpBrowser(EditorContext& ctx, int32_t Tab) {
  frmHelpBrowse& browser = ctx.Forms.Get<frmHelpBrowse>();
  browser.Show(&ctx.Forms.Get<frmMain>());
  // Tabs count from 1; another value, such as 0, keeps the current tab.
  if (Tab == 1 || Tab == 2) browser.TabStrip.SelectedIndex(Tab);
  // Called directly so that the visible list matches the tab even when the selection did not
  // change.
  browser.TabStrip_Click();
}

}  // namespace velna::editor
