/*
 * Builds the map attributes dialogue and carries its values between the controls and the open map.
 * The start position and the two linked event names live in control Tags while the dialogue is up,
 * and the visible texts are only a view that Form_Activate rebuilds from them. The pick handlers
 * therefore change a Tag and then call Form_Activate. Accept and cancel just record the answer and
 * hide the window, so the open map stays as it was until ApplyStartAndEvents is called.
 */
#include "editor/shell/windows/frm_map_attribute.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <charconv>

#include "editor/shell/editor_context.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/forms/focus_watch.h"
#include "editor/shell/forms/select_whole_text.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/multi_line_text_box.h"

namespace velna::editor {

namespace {

// A position kept as decimal text in a Tag; empty (or no number) counts as 0.
int32_t AttributeTagNumber(const std::string& tag) {
  // The number must fill the whole text: "12" gives 12 and "-3" gives -3, while "12a", " 12" and a
  // value too large for 32 bits all give 0.
  int32_t v = 0;
  const auto r = std::from_chars(tag.data(), tag.data() + tag.size(), v);
  return r.ec == std::errc() && r.ptr == tag.data() + tag.size() ? v : 0;
}

}  // namespace

// Creates the controls, places them and binds their handlers. No map data is read here; the texts
// set below are placeholders until the dialogue is filled and activated.
frmMapAttribute::frmMapAttribute(EditorContext& ctx) : Form(ctx.Kit, "frmMapAttribute", Qt::Dialog), ctx_(ctx) {
  Caption("맵 속성");
  // The layout is written in units of a fifteenth of a pixel, so the window is 480 by 420 pixels.
  // The rectangles below use the same units.
  resize(7200 / 15, 6300 / 15);
  FormKit& kit = ctx.Kit;
  QLineEdit* name_box = AddTextBox(kit, this, txtMapName, {1380, 120, 2700, 330});
  KeepBoxText(*name_box);
  StaticText(this, "맵이름(&N):", {120, 165, 1200, 300}, name_box);
  StaticText(this, ".map", {4140, 165, 600, 300});
  QLineEdit* width_box = AddTextBox(kit, this, txtWidth, {1380, 540, 900, 330});
  StaticText(this, "너비(&W):", {120, 585, 1200, 300}, width_box);
  QLineEdit* height_box = AddTextBox(kit, this, txtHeight, {3360, 540, 900, 330});
  StaticText(this, "높이(&H):", {2460, 585, 900, 300}, height_box);

  auto* frame = new QGroupBox(QString::fromUtf8("맵 설명(&D)"), this);
  frame->setObjectName("Frame1");
  Place(*frame, {120, 960, 6960, 1260});
  QPlainTextEdit* descript = AddMultiLineTextBox(kit, frame, txtDescript, {120, 300, 6720, 570});
  StaticText(frame, "(게임 중 저장을 할 때 이 설명이 파일 이름이 됩니다)", {120, 900, 6720, 300});
  // Entering a box selects its whole text.
  for (QLineEdit* box : {name_box, width_box, height_box})
    WatchFocus(*box, &kit, [box] { SelectWholeText(*box); }, {});
  // The description is a different widget class from the three line boxes, so it cannot join their
  // loop and gets its own watch.
  WatchFocus(*descript, &kit, [descript] { SelectWholeText(*descript); }, {});

  QLineEdit* chips = AddTextBox(kit, this, txtMapChip, {1980, 2340, 4500, 330});
  chips->setReadOnly(true);
  StaticText(this, "맵 칩 파일 (&M) :", {120, 2385, 1800, 300}, chips);
  cmdMapChip.Caption("...");
  AddButton(kit, this, cmdMapChip, {6600, 2340, 480, 330});
  // A placeholder: Form_Activate overwrites it with the coordinates.
  txtStartPos.Text("(단일 실행 위치)");
  QLineEdit* start = AddTextBox(kit, this, txtStartPos, {1980, 2760, 4500, 330});
  start->setReadOnly(true);
  StaticText(this, "단일 실행 위치(&S) :", {120, 2805, 1800, 300}, start);
  cmdStartPos.Caption("...");
  AddButton(kit, this, cmdStartPos, {6600, 2760, 480, 330});

  chkStillDie.Caption("다시 부를때 이전 맵 위치로 NPC들 자동 배치(&A)");
  chkAutoMapLoc.Caption("처음 부를때 로케이션 레이블을 맵 설명으로(&L)");
  AddCheckBox(kit, this, chkStillDie, {120, 3210, 6960, 300});
  AddCheckBox(kit, this, chkAutoMapLoc, {120, 3540, 6960, 300});

  auto* events = new QGroupBox(QString::fromUtf8("이벤트 연결 (&V)"), this);
  events->setObjectName("frameLinkedEvents");
  Place(*events, {120, 3930, 6960, 1500});
  cmdMapLoading.Caption("맵 로딩 이벤트 (&L)");
  cmdTA.Caption("적 전멸 이벤트(&T)");
  AddButton(kit, events, cmdMapLoading, {120, 330, 2100, 420});
  AddButton(kit, events, cmdTA, {120, 870, 2100, 420});
  StaticText(events, "맵 로딩시 이벤트:", {2340, 390, 1500, 300});
  StaticText(events, "적 전멸시 이벤트: ", {2340, 930, 1500, 300});
  // Both event labels start with an empty name between the brackets and are rewritten from the
  // button Tags on activation.
  lblMapLoadingID.Caption("[ID]『』");
  lblTAID.Caption("[ID]『』");
  AddLabel(events, lblMapLoadingID, {3840, 390, 3000, 300});
  AddLabel(events, lblTAID, {3840, 930, 3000, 300});

  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {4380, 5640, 1300, 420})->setDefault(true);
  AddButton(kit, this, cmdCancel, {5780, 5640, 1300, 420});
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  // The default and cancel buttons are a dialog's: this window hears Enter and Esc itself.
  KeyPreview = true;
  cmdMapChip.Click = [this] { cmdMapChip_Click(); };
  cmdStartPos.Click = [this] { cmdStartPos_Click(); };
  cmdMapLoading.Click = [this] { cmdMapLoading_Click(); };
  cmdTA.Click = [this] { cmdTA_Click(); };
}

// X comes from the button's Tag and Y from the text box's Tag, so "12" and "7" show as "X:12
// Y:7". It only rebuilds texts, so the pick handlers can call it as often as they like.
void frmMapAttribute::Form_Activate() {
  txtStartPos.Text("X:" + cmdStartPos.Tag + "  Y:" + txtStartPos.Tag);
  lblMapLoadingID.Caption("[이름]『" + cmdMapLoading.Tag + "』");
  lblTAID.Caption("[이름]『" + cmdTA.Tag + "』");
  if (txtMapChip.Text().empty()) txtMapChip.Text("mapchips.bmp");
}

void frmMapAttribute::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
}

void frmMapAttribute::cmdMapChip_Click() {
  std::string name;
  // The sheet name changes only when the file dialogue reports a choice. If the box is empty
  // afterwards, Form_Activate puts the default name in.
  if (ShowGameFileDialog(ctx_, false, this, "맵칩 파일 지정", "비트맵 파일 (*.bmp)|*.bmp|모든 파일 (*.*)|*.*",
                         ctx_.Game().Root().string(), name, "bmp"))
    txtMapChip.Text(name);
  Form_Activate();
}

void frmMapAttribute::cmdStartPos_Click() {
  EditorState& s = ctx_.State;
  // The start position lies on the open map; without one there is nothing to point at.
  if (!s.MapOpen) return;
  // A local copy goes to the picker, so the open map's own name is not what it is handed to work
  // on.
  std::string map = s.CurrentMapName;
  int32_t x = 0, y = 0;
  if (SelectMapPosition(ctx_, &ctx_.Forms.Get<frmMain>(), map, x, y, kPickCharPos, true, s.SelectedPosX,
                        s.SelectedPosY)) {
    // Only the Tags take the picked position. The map's StartPosition is untouched until
    // ApplyStartAndEvents, so a cancelled dialogue drops the pick.
    cmdStartPos.Tag = std::to_string(x);
    txtStartPos.Tag = std::to_string(y);
  }
  Form_Activate();
}

void frmMapAttribute::cmdMapLoading_Click() {
  LinkEventToButton(ctx_, "맵 로딩 이벤트를 선택하십시오", cmdMapLoading, true);
  Form_Activate();
}

void frmMapAttribute::cmdTA_Click() {
  LinkEventToButton(ctx_, "적 전멸 이벤트를 선택하십시오", cmdTA, true);
  Form_Activate();
}

void frmMapAttribute::cmdAccept_Click() {
  // A name or description that fails the check leaves the dialogue open with its Tag unset by this
  // click, so the user can correct the text.
  if (!BoxTextsFit(ctx_, *this, {{txtMapName, "맵 이름"}, {txtDescript, "맵 설명", BoxLines::Several}})) return;
  Tag = "1";
  Hide();
}

void frmMapAttribute::cmdCancel_Click() {
  Tag = "2";
  Hide();
}

void frmMapAttribute::ApplyStartAndEvents() {
  EditorState& s = ctx_.State;
  // Empty Tags are filled in as well as read as 0, so the controls and the map agree afterwards.
  // With X "12" and Y empty the start becomes 12, 0.
  if (cmdStartPos.Tag.empty()) cmdStartPos.Tag = "0";
  if (txtStartPos.Tag.empty()) txtStartPos.Tag = "0";
  s.StartPosition.X = AttributeTagNumber(cmdStartPos.Tag);
  s.StartPosition.Y = AttributeTagNumber(txtStartPos.Tag);
  s.MapEventHeader.MapLoadingEvent = cmdMapLoading.Tag;
  s.MapEventHeader.AllKilledEvent = cmdTA.Tag;
}

}  // namespace velna::editor
