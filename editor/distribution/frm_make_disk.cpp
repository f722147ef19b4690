/*
 * Lets the author enter a name, a target folder and a volume size, and starts the build of an
 * installable game disk from them. The constructor fills and places the controls and ties their
 * events to the handlers; mnuMakeDisk_Click then shows the form modally over the main window.
 * cmdView_Click copies the entries into a request for BuildGameDisk and hides the form once that
 * reports work under way. The home folder found at construction serves as the first target, as the
 * folder named in the note and as the request's fallback.
 */
#include "editor/distribution/frm_make_disk.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "editor/distribution/make_disk.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/focus_watch.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/forms/select_whole_text.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/sys/user_folders.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr int16_t kEnter = 13;
constexpr int16_t kEscape = 27;

// A sunken frame: a box around a group of controls, or an etched rule across the window.
void AddEtched(QWidget* parent, const char* name, QFrame::Shape shape, Twips at) {
  // The parent widget owns the frame and deletes it, so no pointer is kept.
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameStyle(shape | QFrame::Sunken);
  Place(*frame, at);
}

}  // namespace

frmMakeDisk::frmMakeDisk(EditorContext& ctx) : Form(ctx.Kit, "frmMakeDisk", Qt::Dialog), ctx_(ctx) {
  Caption("게임 디스크 작성");
  resize(520, 436);
  KeyPreview = true;
  // Without a known home folder the root "/" takes its place, so the note, the target box and the
  // fallback always have a path.
  HomeFolder = sys::UserHomeFolder().value_or("/");
  const std::string home = HomeFolder.string();

  // The order is that of Label1: entry i is the caption of Label1[i]. The loop below runs over
  // Label1, so a label added there needs an entry here.
  const char* captions[] = {
      "이 이름으로 게임 설치 파일을 만들어 주십시오(&N)",
      "게임을 설치할때 이 이름이 보여지게 되고, 설치 파일 이름도 이 이름으로 지정됩니다.",
      "다음 디렉토리에 설치 파일을 만들어 주십시오 (&P)",
      "",  // the note on a wrong folder names the home folder below
      "설치 파일 하나의 크기는(&Z)",
      "메가바이트 입니다.",
      "어떤 자료실에서는 업로드 파일의 용량을 제한할 때가 있습니다. 그럴때 용량별로 쪼개어, 설치 파일을 만들어 "
      "올리십시오.",
      "준비가 모두 완료되셨습니까?(&R)",
      "Powered by Quellbox Single Module",
      "만든 게임은 여러 사람과 나누어 즐겨 주십시오.",
  };
  for (size_t i = 0; i < Label1.size(); ++i) {
    Label1[i].Name = "Label1";
    Label1[i].Caption(captions[i]);
  }
  // Has to follow the loop, which sets this caption to the empty text.
  Label1[3].Caption("지정한 경로가 잘못되었을 경우 " + home + "에 설치 파일이 만들어 집니다.");

  txtGameName.Text("니 게임");
  txtDest.Text(home);
  cmdBrowse.Caption("찾기(&B)...");
  optSingle.Caption("한 장으로 모두 넣습니다(&S)");
  optMulti.Caption("두 장 이상으로 쪼개어 만듭니다(&M)");
  // Both buttons get the same list of members, which makes them one group of alternatives.
  optSingle.Group = optMulti.Group = {&optSingle, &optMulti};
  txtVolume.Text("1.4");
  cmdView.Caption("예");
  cmdCancel.Caption("닫기");

  // Decoration first, so the controls lie over it: a frame around each group of entries and
  // two rules, one above the question and one above the credit lines. The note under the
  // folder names the home folder and takes two lines when that is long; what follows it
  // lies lower by kNote.
  constexpr int32_t kNote = 240;
  AddEtched(this, "Shape1", QFrame::Box, {120, 60, 7540, 1080});
  // The frame holding the note grows by kNote and those below start lower by as much. It runs from
  // 1200 to 2520 and Shape3 starts at 2580, which keeps the gap of 60 found between the first two
  // frames.
  AddEtched(this, "Shape2", QFrame::Box, {120, 1200, 7540, 1080 + kNote});
  AddEtched(this, "Shape3", QFrame::Box, {120, 2340 + kNote, 7540, 1080});
  AddEtched(this, "Shape4", QFrame::Box, {120, 3450 + kNote, 7540, 660});
  AddEtched(this, "Line1", QFrame::HLine, {120, 4170 + kNote, 7540, 30});
  AddEtched(this, "Line2", QFrame::HLine, {120, 4740 + kNote, 7540, 30});
  AddLabel(this, Label1[0], {240, 120, 7000, 300});
  game_name_box_ = AddTextBox(ctx.Kit, this, txtGameName, {240, 420, 7300, 330});
  AddLabel(this, Label1[1], {240, 780, 7300, 300});
  AddLabel(this, Label1[2], {240, 1260, 7000, 300});
  dest_box_ = AddTextBox(ctx.Kit, this, txtDest, {240, 1560, 6000, 330});
  AddButton(ctx.Kit, this, cmdBrowse, {6360, 1545, 1180, 360});
  // 270 + 240 gives a height of 510 for two lines. Aligned to the top, a short note stays close
  // under the folder box.
  AddLabel(this, Label1[3], {240, 1950, 7300, 270 + kNote})->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AddOptionButton(ctx.Kit, this, optSingle, {240, 2400 + kNote, 7000, 300});
  AddOptionButton(ctx.Kit, this, optMulti, {240, 2700 + kNote, 7000, 300});
  AddLabel(this, VolumeCaption(), {600, 3060 + kNote, 2400, 300});
  volume_box_ = AddTextBox(ctx.Kit, this, txtVolume, {3000, 3030 + kNote, 900, 330});
  // The watchers take the boxes by reference, so they can be set up only after all three boxes are
  // made.
  WatchFocus(*game_name_box_, &ctx.Kit, [this] { txtGameName_GotFocus(); }, {});
  WatchFocus(*dest_box_, &ctx.Kit, [this] { txtDest_GotFocus(); }, {});
  WatchFocus(*volume_box_, &ctx.Kit, [this] { txtVolume_GotFocus(); }, {});
  AddLabel(this, VolumeUnit(), {4000, 3060 + kNote, 2000, 300});
  AddLabel(this, Label1[6], {240, 3480 + kNote, 7300, 600});
  AddLabel(this, Label1[7], {240, 4260 + kNote, 4000, 300});
  AddButton(ctx.Kit, this, cmdView, {4400, 4200 + kNote, 1500, 420});
  AddButton(ctx.Kit, this, cmdCancel, {6040, 4200 + kNote, 1500, 420});
  AddLabel(this, Label1[8], {240, 4860 + kNote, 7300, 300});
  AddLabel(this, Label1[9], {240, 5160 + kNote, 7300, 300});

  // A single disk has no volume size, so the size box and the labels around it are disabled;
  // optMulti's handler enables the same three.
  optSingle.Click = [this] {
    for (ControlModel* c : {static_cast<ControlModel*>(&txtVolume), static_cast<ControlModel*>(&VolumeCaption()),
                            static_cast<ControlModel*>(&VolumeUnit())})
      c->Enabled(false);
  };
  optMulti.Click = [this] {
    for (ControlModel* c : {static_cast<ControlModel*>(&txtVolume), static_cast<ControlModel*>(&VolumeCaption()),
                            static_cast<ControlModel*>(&VolumeUnit())})
      c->Enabled(true);
  };
  // Chosen after both Click handlers are in place, so that a click raised by it would find the
  // volume controls' handler ready.
  optSingle.Value(true);
  // Attached after "1.4" was put in, so the form's own first text cannot raise the warning.
  txtVolume.Change = [this] { txtVolume_Change(); };
  cmdBrowse.Click = [this] { cmdBrowse_Click(); };
  cmdView.Click = [this] { cmdView_Click(); };
  cmdCancel.Click = [this] { Hide(); };
}

void frmMakeDisk::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  // "예" is the default button, "닫기" the cancel button.
  if (KeyCode == kEnter) {
    KeyCode = 0;
    // Enter and the mouse both go through the button, so there is one path into the build. The
    // cleared KeyCode marks the key as used.
    cmdView.UserClick();
  } else if (KeyCode == kEscape) {
    KeyCode = 0;
    cmdCancel.UserClick();
  }
}

void frmMakeDisk::txtVolume_Change() {
  // Only warns: the text stays as typed and is handed to the build in that form.
  if (IsVolumeNumber(txtVolume.Text())) return;
  ctx_.Boxes().Show("숫자만 가능합니다.", ui::MsgIcon::Exclamation);
}

// Selecting everything on entry lets the first typed character replace the old text; the other two
// boxes do the same.
void frmMakeDisk::txtGameName_GotFocus() { SelectWholeText(*game_name_box_); }
void frmMakeDisk::txtDest_GotFocus() { SelectWholeText(*dest_box_); }
void frmMakeDisk::txtVolume_GotFocus() { SelectWholeText(*volume_box_); }

void frmMakeDisk::cmdBrowse_Click() {
  ui::FileDialogRequest request;
  request.Title = "게임 디스크가 들어갈 폴더를 선택해 주십시오.";
  request.Folder = txtDest.Text();
  // A dismissed folder dialogue gives no value, and the folder already entered stays.
  if (auto chosen = ctx_.Services.FileDialogs->PickFolder(request)) txtDest.Text(chosen->string());
}

// Passes the entries on as they are, without checking them here. VolumeText goes along even when a
// single disk is chosen.
void frmMakeDisk::cmdView_Click() {
  MakeDiskRequest request;
  request.GameName = txtGameName.Text();
  request.Destination = txtDest.Text();
  request.Single = optSingle.Value();
  request.VolumeText = txtVolume.Text();
  request.FallbackFolder = HomeFolder;
  // Null when the main window is not loaded; the callback then disables only this form.
  Form* main = ctx_.Forms.IsLoaded<frmMain>() ? &ctx_.Forms.Get<frmMain>() : nullptr;
  bool busy_started = false;
  // The build calls this with true when it starts work and with false when it ends. Both windows
  // are disabled in between, so a second build cannot be started from them. The callback refers to
  // locals of this method and may not be kept beyond the call.
  BuildGameDisk(ctx_, request, [&](bool busy) {
    busy_started = true;
    setEnabled(!busy);
    if (main) main->setEnabled(!busy);
    ctx_.Hourglass(busy);
  });
  // Only a build that got under way closes the window; after a refusal the author mends it.
  if (busy_started) Hide();
}

void mnuMakeDisk_Click(EditorContext& ctx) {
  frmMakeDisk& f = ctx.Forms.Get<frmMakeDisk>();
  frmMain& main = ctx.Forms.Get<frmMain>();
  // Centred only when it is about to appear; a form already on screen keeps the place the user
  // gave it.
  if (!f.Visible()) f.CentreOn(main);
  ctx.Modal().ShowModal(f, &main);
}

}  // namespace velna::editor
