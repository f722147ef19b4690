// The game information window's frame: loading, tabs, accept, cancel, keys, and the
// procedures that show the settings.
#include <QWidget>
#include <algorithm>

#include "editor/database/file_boxes.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

namespace vk = input::vk;

// An event without a link has an empty name and shows as the bare frame "[이름]『』".
std::string Linked(const std::string& name) { return "[이름]『" + name + "』"; }

// Pairs index i of cmdHearFX with its field in the record. It returns a reference, so LoadSettings
// reads through it and Gather writes through it, and the pairing cannot drift apart. Index 4 lands
// in the default branch.
std::string& Sound(GameInfoRecord& g, size_t i) {
  switch (i) {
    case 0:
      return g.MenuMoveSound;
    case 1:
      return g.MenuSelectSound;
    case 2:
      return g.BasicSound;
    case 3:
      return g.LevelUpSound;
    default:
      return g.DialogueSound;
  }
}

}  // namespace

bool frmGameInfo::LoadSettings() {
  if (Settings.Loaded) return true;
  const auto read = Settings.Load(ctx_.Game());
  if (read.status == DataFileResult::Status::Unreadable) {
    ShowReadFailed(ctx_, kGameSettingsFileName, read);
    return false;
  }
  // A damaged file still opens the window: the user is told, and the loading goes on with what the
  // record holds. Only an unreadable file stops it.
  if (read.status == DataFileResult::Status::Damaged) ShowReadInPart(ctx_, kGameSettingsFileName, read);
  GameInfoRecord& g = Settings.Info();
  txtName.Text(g.Title);
  Rows.Fill({{0, g.Version}});
  txtAuthor.Text(g.Author);
  cmbUserMenu.ListIndex(g.UserMenuCount);
  cmdStartPos.Tag = g.StartPosition.MapName;
  StartX = g.StartPosition.X;
  StartY = g.StartPosition.Y;
  // From here on the Tags are the working copy of the links: the labels are drawn from them, and
  // Gather carries them back into the record.
  for (const Link& l : links_) l.Button->Tag = l.Field(g);
  RefreshCaptionList();
  RefreshKeyList();
  for (size_t i = 0; i < cmdHearFX.size(); ++i) cmdHearFX[i]->Tag = Sound(g, i);
  Screen.PickPreviewFace();
  // The file keeps "on" as -1, and other values show as unchecked. Loaded is still false at this
  // point, so chkWindowedOnly_Click would stay silent if setting the box reached it.
  chkWindowedOnly.Value(g.WindowedOnly == -1 ? 1 : 0);
  // These four draw from the Tags, the menu count, StartX and StartY, so they have to follow the
  // filling above.
  RefreshEventLabels();
  EnableMenuEventButtons();
  ShowStartPosition();
  RefreshSoundButtons();
  Settings.Loaded = true;
  Tag = "ALREADY";
  // Lays out the window for the tab that is current and ends in ShowKeyEvent, which reads the
  // record just loaded.
  TabStrip_Click();
  return true;
}

void frmGameInfo::Form_Activate() {
  // Returning from a picker or a file dialogue keeps every edit: only a cleared flag loads.
  if (!Settings.Loaded && !LoadSettings()) cmdCancel_Click();
}

// Shows one page and sizes the window for it. Page 2 has a larger design than the others, so each
// change of tab works out the window, strip, pages and buttons again. The tab must be 1 to 6,
// since picPage[0] is not used.
void frmGameInfo::TabStrip_Click() {
  const int32_t tab = TabStrip.SelectedIndex();
  for (size_t i = 1; i < picPage.size(); ++i) picPage[i]->Visible(false);
  picPage[static_cast<size_t>(tab)]->Visible(true);
  const bool screen = tab == 2;
  // The window grows from its design by what the tab strip and the shown page need.
  const auto page = static_cast<size_t>(tab);
  constexpr int32_t px = ui::kTwipsPerPixel;
  const int32_t strip_width = screen ? 10230 : 7500;
  // The strip's extra width counts only as far as the wider design does not absorb it. With 15
  // twips to a pixel and a strip 40 pixels too wide, the need is 600 twips: the ordinary pages
  // grow by 600, while on page 2 it is 600 - 2730, below zero, and adds nothing.
  const int32_t wider = std::max({0, strip_wider_ * px - (strip_width - 7500), page_wider_[page] * px});
  const int32_t down = strip_taller_ * px;
  // A taller strip pushes everything under it down, and the page's own extra height comes on top
  // of that.
  const int32_t taller = down + page_taller_[page] * px;
  Width((screen ? 10485 : 7800) + wider);
  Height((screen ? 9465 : 6300) + taller);
  if (tab_widget_) Place(*tab_widget_, {60, 60, strip_width + wider, 330 + down});
  for (size_t i = 1; i < pages_.size(); ++i) {
    if (!pages_[i]) continue;
    const bool big = i == 2;
    Place(*pages_[i], {120, 450 + down, (big ? 10100 : 7380) + wider, (big ? 7900 : 4750) + page_taller_[i] * px});
  }
  // Both buttons move right and down by exactly what the window gained, which keeps their distance
  // to its lower right corner.
  const auto button = [&](Twips at) { return Twips{at.left + wider, at.top + taller, at.width, at.height}; };
  if (accept_widget_)
    Place(*accept_widget_, button(screen ? Twips{7650, 8550, 1300, 420} : Twips{4900, 5395, 1300, 420}));
  if (cancel_widget_)
    Place(*cancel_widget_, button(screen ? Twips{9030, 8565, 1300, 420} : Twips{6300, 5400, 1300, 420}));
  if (screen) Screen.ComposeScreenPreview();
  const Form& main = ctx_.Forms.Get<frmMain>();
  // Centring needs the new width and height, so it comes after both are set.
  Left(main.Left() + main.Width() / 2 - Width() / 2);
  Top(main.Top() + main.Height() / 2 - Height() / 2);
  ShowKeyEvent();
}

// The reverse of LoadSettings for what lives in controls and Tags. Captions, keys and the eight
// key events are missing here because their handlers write into Settings directly.
void frmGameInfo::Gather() {
  GameInfoRecord& g = Settings.Info();
  g.Title = txtName.Text();
  g.Version = Rows.Value(0);
  g.Author = txtAuthor.Text();
  g.StartPosition.MapName = cmdStartPos.Tag;
  g.StartPosition.X = StartX;
  g.StartPosition.Y = StartY;
  // With nothing chosen the index can be -1, which the cast would turn into 255; the lower bound
  // makes it 0.
  g.UserMenuCount = static_cast<uint8_t>(std::max(0, cmbUserMenu.ListIndex()));
  for (const Link& l : links_) l.Field(g) = l.Button->Tag;
  for (size_t i = 0; i < cmdHearFX.size(); ++i) Sound(g, i) = cmdHearFX[i]->Tag;
  g.WindowedOnly = chkWindowedOnly.Value() == 1 ? -1 : 0;
}

void frmGameInfo::cmdAccept_Click() {
  // A refused name is shown on its page.
  if ((!TextFitsBox(txtName.Text(), BoxLines::One) || !TextFitsBox(txtAuthor.Text(), BoxLines::One)) &&
      TabStrip.SelectedIndex() != 1) {
    TabStrip.SelectedIndex(1);
    TabStrip_Click();
  }
  // Checked before Gather, so a refused text never reaches the record.
  if (!BoxTextsFit(ctx_, *this, {{txtName, "게임 이름"}, {txtAuthor, "만든 사람"}})) return;
  Gather();
  const auto saved = Settings.Save(ctx_.Game());
  if (!saved) {
    // The window stays with every edit; nothing on disk changed.
    ShowSaveFailed(ctx_, kGameSettingsFileName, saved);
    return;
  }
  // Only after a successful save: the cleared flag makes the next activation read game.inf again.
  Settings.Loaded = false;
  Tag.clear();
  Hide();
}

// Does not restore the edited record; clearing the flag is enough, as the next activation loads
// afresh. Form_Activate also comes here when the loading fails.
void frmGameInfo::cmdCancel_Click() {
  Settings.Loaded = false;
  Tag.clear();
  Hide();
}

void frmGameInfo::Form_QueryUnload(bool& /*Cancel*/, int16_t /*UnloadMode*/) {
  // The close box is a cancel: nothing is written and the next showing loads again.
  Settings.Loaded = false;
  Tag.clear();
}

// Offers the key to the screen page, then to a caption being edited, then to the focused list, and
// last to the dialogue's accept and cancel keys. A KeyCode set to 0 marks the key as used.
void frmGameInfo::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  if (Screen.KeyDown(KeyCode, Kit().KeyRepeat())) {
    KeyCode = 0;
    return;
  }
  // An edit in place takes its own keys.
  if (CaptionEditing && CaptionEditing()) return;
  const FocusOn on = Focus ? Focus() : FocusOn::Other;
  // Has to come before DialogKeys, so that Enter on a key row starts a capture and does not reach
  // the accept button.
  if (on == FocusOn::KeyList && (KeyCode == vk::Return || KeyCode == vk::Space)) {
    KeyCode = 0;
    CaptureSelectedKey();
  } else if (on == FocusOn::CaptionList && KeyCode == vk::Space) {
    KeyCode = 0;
    if (StartCaptionEdit) StartCaptionEdit();
  } else if (on == FocusOn::CaptionList && KeyCode == vk::Escape) {
    // Esc in the caption list is the list's, never the window's.
    KeyCode = 0;
  } else {
    DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
  }
}

void frmGameInfo::RefreshEventLabels() {
  for (const Link& l : links_) l.Display->Caption(Linked(l.Button->Tag));
}

// The number counts from 1: 1 gives KeyEvent1, 8 gives KeyEvent8, and 0 or 9 gives null. The
// pointer leads into the record itself, so writing through it is already the edit.
std::string* frmGameInfo::KeyEventField(int32_t n) {
  GameInfoRecord& g = Settings.Info();
  std::string* fields[] = {&g.KeyEvent1, &g.KeyEvent2, &g.KeyEvent3, &g.KeyEvent4,
                           &g.KeyEvent5, &g.KeyEvent6, &g.KeyEvent7, &g.KeyEvent8};
  return n >= 1 && n <= 8 ? fields[n - 1] : nullptr;
}

// With a number outside 1 to 8 the label and the button keep their last text. The "&" before the
// number makes the digit the access key, as in "키 이벤트 #&3".
void frmGameInfo::ShowKeyEvent() {
  const int32_t n = Rows.Value(1);
  if (std::string* field = KeyEventField(n)) {
    lblKeyEvent.Caption(Linked(*field));
    cmdKeyEvent.Caption("키 이벤트 #&" + std::to_string(n));
  }
}

// List rows count from 1 and captions from 0, so caption 0 goes to row 1. The rows must exist
// already; only their text is replaced.
void frmGameInfo::RefreshCaptionList() {
  Settings.RefreshCaptions();
  for (int i = 0; i < kShownCaptionCount; ++i)
    lvSysCap.ListItems(i + 1).Text = Settings.Captions()[static_cast<size_t>(i)];
  lvSysCap.Refresh();
}

void frmGameInfo::RefreshSoundButtons() {
  for (auto& b : cmdHearFX) {
    b->Enabled(!b->Tag.empty());
    b->Caption(b->Tag.empty() ? "▶" : "▶ " + b->Tag);
  }
}

void frmGameInfo::ShowStartPosition() {
  if (!cmdStartPos.Tag.empty())
    txtStartPos.Text(cmdStartPos.Tag + ", X:" + std::to_string(StartX) + ", Y:" + std::to_string(StartY));
  else
    txtStartPos.Text("(지정되지 않았습니다)");
}

// The list index is itself the number of user menus: 0 disables both groups, 1 enables the first,
// 2 enables both.
void frmGameInfo::EnableMenuEventButtons() {
  const int32_t count = cmbUserMenu.ListIndex();
  const bool one = count >= 1, two = count >= 2;
  for (ControlModel* c : std::initializer_list<ControlModel*>{&lblMenu1, &lblMenu1ID, &cmdMenu1}) c->Enabled(one);
  for (ControlModel* c : std::initializer_list<ControlModel*>{&lblMenu2, &lblMenu2ID, &cmdMenu2}) c->Enabled(two);
}

}  // namespace velna::editor
