/*
 * Runs what the main window does at each activation, and the tip window it may bring up. Three
 * marks decide how much is done: NoticesShown with a stored setting for the notices,
 * MapOpenAtActivate for the start-up work, and the tip window's Tag for the tip. Once a map has
 * been open at the end of an activation, later ones only set the scroll bars and bring back the
 * navigator. ShowTipDialogue blocks until the tip closes and then may run a menu command through
 * RunTipLinkCommand.
 */
#include "editor/shell/main_activation.h"

#include <string>

#include "editor/mapeditor/documents/recent_maps.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/main_tabs.h"
#include "editor/shell/pickers/frm_tip.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/sys/settings_store.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

constexpr const char* kSection = "Settings";

constexpr const char* kKoreanNotice =
    "한국어 이외의 언어에서 벨르나를 실행할때의 문제점\r\n\r\n"
    "이 프로그램은 유니코드에서 실행해야 하도록 만들어져 있습니다. 기본적으로 한글 윈도우에서는 문제없이실행될 수 "
    "있습니다.\r\n"
    "하지만 한글 윈도우라 하더라도 사용 언어를 한글로 지정하지 않을 경우 이 프로그램을 사용할 수 없습니다. "
    "정확하게는, 맵을 열고 저장할때 '오버 플로' 라는 에러가 발생합니다.\r\n"
    "이 문제를 피하기 위해서는 제어판에서 사용 언어를 한국어로 설정해야 합니다. 이후에는 문제가 없음을 확인할 수 "
    "있을 것입니다.\r\n\r\n"
    "(!) 이 메세지를 벨르나 실행시 다시 보려면 레지스트리의 벨르나 키를 전부 삭제하시면 됩니다.";

// The language-pack sentence names no web site: the kit has none to offer.
constexpr const char* kEnglishNotice =
    "Problem in running Velna on Non-Korean version of Microsoft Windows\r\n\r\n"
    "This program is fited to using unicode system. Basically, you can run this program in Hangul Windows.\r\n"
    "But if you set the system language to not Korean, you can't not using this program. In otherwords, you see "
    "error message what : 'Overflow' when save and open maps.\r\n"
    "You can avoid this situation to change your language setting to Korean in Control Pannel. Then, you may see "
    "rightly result in using this program.\r\n\r\n"
    "(!) If you cannot change language to Korean, you need Internet Explorer Language Pack. It has been offered "
    "with the system's language support.\r\n"
    "(!) You can encounter this messege again to delete Velna key in System resistry.";

void EnableScrolling(frmMain& main) {
  // A map that fits the view has nothing to scroll.
  for (qt::QtScrollBar* bar : {main.vsTiles, main.hsTiles}) {
    if (!bar) continue;
    // A Max() of 0 disables the bar and asks the picture for a repaint; a Max() of 12 enables it
    // without one.
    const bool scrolls = bar->Max() > 0;
    bar->setEnabled(scrolls);
    if (!scrolls && main.picTiles) main.picTiles->update();
  }
}

void EnableMapCommands(EditorContext& ctx, frmMain& main, bool open) {
  if (main.picTiles) main.picTiles->setEnabled(open);
  main.cmbCurrentLayer.Enabled(open);
  for (MenuItem* menu : {&main.mnuEdit, &main.mnuView, &main.mnuEvent, &main.mnuChar, main.mnuSingleRun,
                         main.mnuAreaSelect, main.mnuSelectAll})
    menu->Enabled(open);
  for (qt::QtScrollBar* bar : {main.hsTiles, main.vsTiles})
    if (bar) bar->setEnabled(open);
  ctx.State.MapLayer().Visible(open);
  // Buttons are looked up by key, and a key that has no button is passed over.
  for (const char* key : {"tbrSave", "tbrDelete", "tbrDummyChar", "tbrSingleRun", "tbrMapProp", "tbrSelectMode"})
    if (ToolbarButton* b = main.Toolbar.Button(key)) b->Enabled(open);
  for (const char* key : {"tbrBrush", "tbrRanger", "tbrBucket"})
    if (ToolbarButton* b = main.MapChipToolbar.Button(key)) b->Enabled(open);
}

}  // namespace

void RunTipLinkCommand(EditorContext& ctx, uint8_t LinkCommand) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  // The order is the meaning of the number stored with a tip: 1 is mnuAbout, 15 is mnuOpenMap, 18
  // is mnuInfo. Moving or inserting an item makes existing tips run other commands; a new one
  // belongs at the end.
  MenuItem* const commands[] = {m.mnuAbout,       m.mnuTriggers,     m.mnuCharImage, m.mnuCounters,
                                m.mnuSET,         m.mnuFaces,        m.mnuRelease,   m.mnuItem,
                                m.mnuItemIcons,   m.mnuMakeDisk,     m.mnuMapChipAttribute,
                                m.mnuMidis,       m.mnuWaves,        m.mnuPlayerCharacter,
                                m.mnuOpenMap,     m.mnuSkills,       m.mnuSkillImages, m.mnuInfo};
  // Zero must be turned away here, since the subtraction below would make it index -1.
  if (LinkCommand < 1 || LinkCommand > std::size(commands)) return;
  commands[LinkCommand - 1]->RunClick();
}

void ShowTipDialogue(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmTip& tip = ctx.Forms.Get<frmTip>();
  const std::string count = std::to_string(std::max<int32_t>(0, s.TotalCount));
  Label* const digits[] = {&tip.lbl1, &tip.lbl10, &tip.lbl100, &tip.lbl1000, &tip.lblCount10000};
  // Digits go in from the right: 347 puts 7 in lbl1, 4 in lbl10 and 3 in lbl100, and the two
  // higher labels keep their captions. A sixth digit has no label, so 123456 shows as 23456.
  for (size_t i = 0; i < std::size(digits) && i < count.size(); ++i)
    digits[i]->Caption(std::string(1, count[count.size() - 1 - i]));
  // A Tag that is not empty stops an activation during the modal loop from offering the tip again.
  // It also clears an old "Direct", so the test after the loop sees only what this showing set.
  tip.Tag = "Already";
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!tip.Visible()) tip.CentreOn(main);
  ctx.Modal().ShowModal(tip, &main);
  // Read after the window closes, so it holds the user's last choice; the activation offers the
  // tip only for "Always".
  ctx.Settings().Set(kSection, "Tip_Dialogue", tip.Check1.Value() == 1 ? "Always" : "X");
  if (tip.Tag != "Direct") return;
  // A tip read from a damaged number shows tip 0; its shortcut is that tip's.
  const auto shown = s.LastTipCount >= 0 && static_cast<size_t>(s.LastTipCount) < s.Tips.size()
                         ? static_cast<size_t>(s.LastTipCount)
                         : 0;
  // Tips may be empty, and then even index 0 is out of range.
  if (shown < s.Tips.size()) RunTipLinkCommand(ctx, s.Tips[shown].LinkCommand);
}

void frmMain_Form_Activate(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!s.NoticesShown && ctx.Settings().GetOr(kSection, "Notice_Unicode", "") != "Viewed") {
    // Set before the first box opens, so an activation arriving in the box's loop does not show
    // the notices again.
    s.NoticesShown = true;
    // An end that came while a notice showed has run its steps in the box's loop: the rest of
    // the activation would open the last map and write its list after them.
    ctx.Boxes().Show(kKoreanNotice, ui::MsgIcon::Information, ui::MsgButtons::Ok, "Kestrovane Games Velna");
    if (ctx.Kit.EndPending()) return;
    ctx.Boxes().Show(kEnglishNotice, ui::MsgIcon::Information, ui::MsgButtons::Ok, "Kestrovane Games Velna");
    if (ctx.Kit.EndPending()) return;
    // Stored only after both boxes have closed with no end pending; a program ended between them
    // shows both at the next start.
    ctx.Settings().Set(kSection, "Notice_Unicode", "Viewed");
  }
  EnableScrolling(main);
  // MapOpenAtActivate still holds the result of an earlier activation here, so the navigator is
  // not brought back in the one that first opens a map. IsLoaded comes before Get, so only a
  // loaded navigator is asked whether it is visible.
  if (main.mnuNav->Checked() && s.MapOpenAtActivate && ctx.Forms.IsLoaded<frmNav>() &&
      !ctx.Forms.Get<frmNav>().Visible() && !PositionPickerShowing(ctx)) {
    frmNav& nav = ctx.Forms.Get<frmNav>();
    nav.Tag = "SHOWING";
    nav.Show(&main);
  }
  // With no map open, the work below is repeated at each activation.
  if (s.MapOpenAtActivate) return;

  EnableMapCommands(ctx, main, s.MapOpen);
  if (!main.tvTempletes.All().empty()) main.tvTempletes.SelectedIndex(1);
  ctx.Calls.frmMain_Form_Resize(ctx);
  ctx.Calls.TabStrip_Click(ctx);
  if (main.picMapChips) main.picMapChips->setFocus();
  // The File menu's handler runs before the first history item's Enabled state is read, and that
  // state decides whether the last map is reopened.
  mnuFile_Click(ctx);
  if (main.mnuHistorys[0]->Enabled() && !s.MapOpen) mnuHistorys_Click(ctx, 0);
  // Taken after the reopening: if that opened no map, this stays false and the next activation
  // tries again.
  s.MapOpenAtActivate = s.MapOpen;

  frmTip& tip = ctx.Forms.Get<frmTip>();
  if (!tip.Tag.empty()) return;
  if (ctx.Settings().GetOr(kSection, "Tip_Dialogue", "Always") == "Always") {
    // Ticked first, because ShowTipDialogue stores the box's value on closing: left alone, the
    // setting stays "Always".
    tip.Check1.Value(1);
    ShowTipDialogue(ctx);
    // Replaces whatever the showing left in Tag with another text that is not empty, so the tip is
    // not offered again.
    tip.Tag = "OH";
  } else {
    tip.Check1.Value(0);
  }
}

}  // namespace velna::editor
