/*
 * Lists the sound files of one kind, previews the selected row and hands the chosen name back in
 * Tag. OpenSoundList copies the mode word from Tag into Mode before it calls ActivateList, because
 * Kind() and the listen-only layout are worked out from Mode while Tag is later overwritten by the
 * answer. The caption of cmdPreHear doubles as the preview state: cmdPreHear_Click compares it
 * with kPreHearCaption to choose between starting and stopping. Accept and cancel both stop the
 * music previews, write Tag and hide the window.
 */
#include "editor/shell/pickers/frm_open_mid_and_wav.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr int16_t kWaveIcon = 1;
constexpr int16_t kMusicIcon = 2;

// Column texts compared as the author reads them: letter case aside.
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Only A to Z are folded. Other bytes, such as those of Korean names, compare by their
    // unsigned value, hence the casts below.
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    const int x = fold(static_cast<unsigned char>(a[i]));
    const int y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When the common part is equal the shorter text comes first: "ab" against "abc" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

frmOpenMidAndWav::frmOpenMidAndWav(EditorContext& ctx) : Form(ctx.Kit, "frmOpenMidAndWav", Qt::Dialog), ctx_(ctx) {
  Caption("미디파일 / WAV파일");
  resize(420, 330);
  KeyPreview = true;
  lvFilesList.ColumnHeaders = {"파일 이름", "크기"};
  FilesWidget = AddListView(ctx.Kit, this, lvFilesList, {120, 120, 6000, 3900});
  FilesWidget->header()->setSectionsClickable(true);
  // Qt counts header sections from 0 and lvFilesList_ColumnClick counts from 1, so a click on the
  // size header (section 1) arrives as column 2.
  QObject::connect(FilesWidget->header(), &QHeaderView::sectionClicked, FilesWidget, [this](int section) {
    Kit().Run([this, section] { lvFilesList_ColumnClick(section + 1); });
  });
  cmdPreHear.Caption(std::string(kPreHearCaption));
  cmdRefresh.Caption("새로 고침 (&R)");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdPreHear, {120, 4200, 1500, 420});
  AddButton(ctx.Kit, this, cmdRefresh, {1740, 4200, 1500, 420});
  AddButton(ctx.Kit, this, cmdAccept, {3480, 4200, 1260, 420});
  AddButton(ctx.Kit, this, cmdCancel, {4860, 4200, 1260, 420});
  cmdPreHear.Click = [this] { cmdPreHear_Click(); };
  cmdRefresh.Click = [this] { cmdRefresh_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lvFilesList.ItemClick = [this] { lvFilesList_ItemClick(); };
  lvFilesList.DblClick = [this] { lvFilesList_DblClick(); };
}

bool frmOpenMidAndWav::FillSoundList() {
  // The row number is remembered, not the name, so after files are added or removed the same
  // position may hold another file.
  const int32_t remembered = lvFilesList.Count() > 0 ? lvFilesList.SelectedIndex() : 0;
  lvFilesList.Clear();
  // The rows come back in the order ListSoundFiles gives, so the next header click starts
  // ascending whatever SortDescending held.
  Sorted = false;
  const int16_t icon = Kind() == SoundKind::Wave ? kWaveIcon : kMusicIcon;
  for (const SoundFile& f : ListSoundFiles(ctx_.Game(), Kind())) {
    ListView::Item& row = lvFilesList.Add(f.Name, f.Name, icon);
    row.SubItems = {SoundSizeText(f.Size)};
  }
  lvFilesList.Refresh();
  // cmdCancel_Click writes "-1" to Tag and hides the window, so an empty folder ends as no choice,
  // on opening and on refresh alike.
  if (lvFilesList.Count() == 0) {
    ctx_.Boxes().Show("파일이 하나도 없습니다", ui::MsgIcon::Exclamation);
    cmdCancel_Click();
    return false;
  }
  // Rows count from 1, and 0 means there was nothing to remember. A remembered row 8 in a list
  // that now has 5 rows is cut to 5.
  if (remembered > 0)
    lvFilesList.SelectedIndex(std::min(remembered, lvFilesList.Count()));
  else
    lvFilesList.SelectedIndex(1);
  return true;
}

// Runs on opening and again for the refresh button. Mode must be set beforehand, since both the
// file kind and the layout depend on it.
bool frmOpenMidAndWav::ActivateList() {
  cmdPreHear.Caption(std::string(kPreHearCaption));
  const bool filled = FillSoundList();
  cmdAccept.Enabled(filled);
  cmdPreHear.Enabled(filled);
  // When the user may only listen there is nothing to accept: the accept button goes away and
  // Form_KeyDown gives Enter to the preview.
  const bool listen_only = ListenOnlyMode(Mode);
  cmdAccept.Visible(!listen_only);
  cmdCancel.Caption(listen_only ? "닫기" : "취소");
  PreHearIsDefault = listen_only;
  return filled;
}

void frmOpenMidAndWav::cmdPreHear_Click() {
  const ListView::Item* row = lvFilesList.SelectedItem();
  if (!row) return;
  if (cmdPreHear.Caption() == kPreHearCaption) {
    const auto path = ctx_.Game().Find("sounds\\" + row->Text);
    if (!path) ctx_.Log("sound preview: sounds\\" + row->Text + " is not there");
    switch (Kind()) {
      case SoundKind::Wave:
        // A wave leaves the caption alone, so a further click plays again instead of reaching the
        // stop branch below.
        if (path && !ctx_.Sounds.PlayWave(*path)) PreviewFailed(row->Text);
        break;
      case SoundKind::Mp3:
      case SoundKind::Midi: {
        // The caption changes before playing starts because PreviewFailed may set it back;
        // changing it afterwards would undo that.
        cmdPreHear.Caption(std::string(kStopCaption));
        ctx_.Hourglass(true);
        // A file the device cannot play stays silent; the button still offers the stop.
        const bool played = path && (Kind() == SoundKind::Midi ? ctx_.Sounds.PlayMidi(*path) : ctx_.Sounds.PlayMp3(*path));
        ctx_.Hourglass(false);
        if (path && !played) PreviewFailed(row->Text);
        break;
      }
    }
    return;
  }
  cmdPreHear.Caption(std::string(kPreHearCaption));
  if (Kind() == SoundKind::Midi)
    ctx_.Sounds.StopMidi();
  else
    ctx_.Sounds.StopMp3();
}

// A file the runtime would refuse is refused in a box, saying why; nothing of it plays, so the
// button offers a preview again.
void frmOpenMidAndWav::PreviewFailed(const std::string& name) {
  ctx_.Log("sound preview: " + ctx_.Sounds.Error());
  // Without a refusal text the failure goes to the log only, and the caption stays as it is.
  if (ctx_.Sounds.Refusal().empty()) return;
  cmdPreHear.Caption(std::string(kPreHearCaption));
  ctx_.Boxes().Show("이 파일을 미리 들을 수 없습니다 :\r\n\r\n" + name + "\r\n\r\n" + ctx_.Sounds.Refusal(),
                    ui::MsgIcon::Exclamation);
}

// Stops both players without checking the caption, which may already offer a new preview while the
// old one still plays (see lvFilesList_ItemClick).
void frmOpenMidAndWav::StopPreviews() {
  ctx_.Sounds.StopMidi();
  ctx_.Sounds.StopMp3();
}

void frmOpenMidAndWav::cmdAccept_Click() {
  StopPreviews();
  const ListView::Item* row = lvFilesList.SelectedItem();
  Tag = row ? row->Text : "-1";
  Hide();
}

void frmOpenMidAndWav::cmdCancel_Click() {
  StopPreviews();
  Tag = "-1";
  Hide();
}

void frmOpenMidAndWav::cmdRefresh_Click() { ActivateList(); }

void frmOpenMidAndWav::lvFilesList_ItemClick() {
  // The preview goes on; the button offers a new one.
  if (cmdPreHear.Caption() == kStopCaption) cmdPreHear.Caption(std::string(kPreHearCaption));
}

void frmOpenMidAndWav::lvFilesList_DblClick() {
  if (ListenOnlyMode(Mode))
    cmdPreHear.UserClick();
  else
    cmdAccept.UserClick();
}

void frmOpenMidAndWav::lvFilesList_ColumnClick(int32_t Column) {
  if (Column < 1 || Column > 2) return;
  // Once sorted, each click flips the direction, whichever column it hits: name ascending, then a
  // click on size, gives size descending.
  SortDescending = Sorted ? !SortDescending : false;
  Sorted = true;
  SortKey = Column - 1;
  // The key and the rows are copied here because Clear below empties the list. Keys are file
  // names, so the selected file can be found at its new row.
  const std::string selected = lvFilesList.SelectedItem() ? lvFilesList.SelectedItem()->Key : std::string();
  std::vector<ListView::Item> rows = lvFilesList.All();
  const auto text = [this](const ListView::Item& r) -> const std::string& {
    return SortKey == 0 ? r.Text : r.SubItem(1);
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const ListView::Item& a, const ListView::Item& b) {
    const int c = CompareNoCase(text(a), text(b));
    // Both comparisons are strict, as std::stable_sort requires, so rows with equal text keep
    // their earlier order in either direction.
    return SortDescending ? c > 0 : c < 0;
  });
  lvFilesList.Clear();
  int32_t keep = 0;
  for (const ListView::Item& r : rows) {
    lvFilesList.Add(r.Key, r.Text, r.SmallIcon).SubItems = r.SubItems;
    // The row was just appended, so Count() is its number from 1; keep stays 0 when nothing was
    // selected.
    if (r.Key == selected) keep = lvFilesList.Count();
  }
  lvFilesList.Refresh();
  if (keep) lvFilesList.SelectedIndex(keep);
}

void frmOpenMidAndWav::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  // Space previews only while the list has the focus, so it keeps its usual meaning on a focused
  // button.
  if (KeyCode == input::vk::Space && FilesWidget->hasFocus()) {
    KeyCode = 0;
    cmdPreHear.UserClick();
  } else if (KeyCode == input::vk::Return && PreHearIsDefault) {
    KeyCode = 0;
    cmdPreHear.UserClick();
  }
}

void frmOpenMidAndWav::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode != vbFormControlMenu) return;
  StopPreviews();
  cmdPreHear.Caption(std::string(kPreHearCaption));
  Tag = "-1";
}

std::string OpenSoundList(EditorContext& ctx, std::string_view Mode, std::string_view Caption, Form* Owner) {
  frmOpenMidAndWav& f = ctx.Forms.Get<frmOpenMidAndWav>();
  // The window is shared, so going on here would overwrite the Mode and Tag of the choice in
  // progress.
  if (f.Visible()) {
    ctx.Log("OpenSoundList: the sound list is open already");
    return "-1";
  }
  f.Tag = std::string(Mode);
  f.Mode = f.Tag;
  f.Caption(std::string(Caption));
  // For an empty folder cmdCancel_Click has already put "-1" in Tag, and the window is not shown.
  if (!f.ActivateList()) return f.Tag;
  if (ctx.Modal().ShowModal(f, Owner ? Owner : &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) return "-1";
  return f.Tag;
}

}  // namespace velna::editor
