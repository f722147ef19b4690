/*
 * Edits the location record in the editor state's LocationBuffer through a modal dialogue.
 * EditMapLocation copies the record into the form, shows it, and writes it back only when the
 * form's Tag comes back as "ACCEPT". Until then the chosen event names live in the Tags of the two
 * link buttons, and the labels merely mirror them. The record names the barred directions while
 * the boxes show the allowed ones, so two functions convert between them.
 */
#include "editor/shell/windows/frm_location.h"

#include <QGroupBox>
#include <QLabel>

#include <cctype>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "records/location_record.h"

namespace velna::editor {

namespace {

// This order is shared by both conversions and by the boxes array in EditMapLocation; changing it
// in one place alone would swap directions.
constexpr char kLetters[4] = {'S', 'N', 'W', 'E'};

}  // namespace

// Starts with all directions allowed and clears one for each letter found, in either case: "nE"
// gives {true, false, true, false}. An empty text allows all four; repeated or unknown letters
// change nothing.
std::array<bool, 4> DirectionChecks(const std::string& Directions) {
  std::array<bool, 4> checked{true, true, true, true};
  for (char c : Directions)
    for (size_t i = 0; i < 4; ++i)
      if (std::toupper(static_cast<unsigned char>(c)) == kLetters[i]) checked[i] = false;
  return checked;
}

// The inverse, in a fixed form: capitals in table order, each at most once. A stored "en"
// therefore comes back as "NE" after an accept, and four checked boxes give an empty text.
std::string DirectionsFromChecks(const std::array<bool, 4>& Checked) {
  std::string out;
  for (size_t i = 0; i < 4; ++i)
    if (!Checked[i]) out += kLetters[i];
  return out;
}

frmLocation::frmLocation(EditorContext& ctx) : Form(ctx.Kit, "frmLocation", Qt::Dialog), ctx_(ctx) {
  Caption("맵 로케이션");
  resize(400, 250);
  FormKit& kit = ctx.Kit;
  auto* frame1 = new QGroupBox(QString::fromUtf8("이벤트 발생 허용 방향(&D)"), this);
  frame1->setObjectName("Frame1");
  Place(*frame1, {120, 120, 5700, 720});
  chkSouth.Caption("남쪽(&S)");
  chkNorth.Caption("북쪽(&S)");
  chkWest.Caption("서쪽(&S)");
  chkEast.Caption("동쪽(&S)");
  AddCheckBox(kit, frame1, chkSouth, {120, 300, 1300, 300});
  AddCheckBox(kit, frame1, chkNorth, {1500, 300, 1300, 300});
  AddCheckBox(kit, frame1, chkWest, {2880, 300, 1300, 300});
  AddCheckBox(kit, frame1, chkEast, {4260, 300, 1300, 300});

  auto* linked = new QGroupBox(QString::fromUtf8("이벤트 연결 (&V)"), this);
  linked->setObjectName("frameLinkedEvents");
  Place(*linked, {120, 960, 5700, 1320});
  cmdLinkCrash.Caption("충돌 이벤트 (&C)");
  cmdLinkSurvey.Caption("조사 이벤트 (&S)");
  AddButton(kit, linked, cmdLinkCrash, {120, 300, 1700, 390});
  AddButton(kit, linked, cmdLinkSurvey, {120, 780, 1700, 390});
  auto* crash_label = new QLabel(QString::fromUtf8("충돌시 이벤트 :"), linked);
  auto* survey_label = new QLabel(QString::fromUtf8("조사시 이벤트 :"), linked);
  Place(*crash_label, {1920, 360, 1300, 300});
  Place(*survey_label, {1920, 840, 1300, 300});
  lblCrashID.Caption("[ID]『』");
  lblSurveyID.Caption("[ID]『』");
  AddLabel(linked, lblCrashID, {3240, 360, 2400, 300});
  AddLabel(linked, lblSurveyID, {3240, 840, 2400, 300});

  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(kit, this, cmdAccept, {3120, 2400, 1300, 420});
  AddButton(kit, this, cmdCancel, {4520, 2400, 1300, 420});
  cmdLinkCrash.Click = [this] { cmdLinkCrash_Click(); };
  cmdLinkSurvey.Click = [this] { cmdLinkSurvey_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

// Must run after any change to the link buttons' Tags, since the labels do not follow them by
// themselves.
void frmLocation::RefreshEventLabels() {
  lblCrashID.Caption("[이름]『" + cmdLinkCrash.Tag + "』");
  lblSurveyID.Caption("[이름]『" + cmdLinkSurvey.Tag + "』");
}

void frmLocation::Form_Activate() { RefreshEventLabels(); }

void frmLocation::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  // Only the window's own close box is turned into a cancel; an unload for another reason goes
  // ahead.
  if (UnloadMode != vbFormControlMenu) return;
  // The close box answers as Cancel does; the dialogue stays loaded for the next use.
  Cancel = true;
  cmdCancel_Click();
}

void frmLocation::cmdLinkCrash_Click() {
  // The current name goes in and the result replaces it in the Tag only; the record stays as it
  // was until Accept.
  cmdLinkCrash.Tag = SelectEventName(ctx_, "충돌 이벤트를 연결해 주십시오", cmdLinkCrash.Tag);
  RefreshEventLabels();
}

void frmLocation::cmdLinkSurvey_Click() {
  cmdLinkSurvey.Tag = SelectEventName(ctx_, "조사 이벤트를 연결해 주십시오", cmdLinkSurvey.Tag);
  RefreshEventLabels();
}

void frmLocation::cmdAccept_Click() {
  Tag = "ACCEPT";
  Hide();
}

void frmLocation::cmdCancel_Click() {
  Tag = "CANCEL";
  Hide();
}

// Returns -1 when the record was updated and 0 when it was left untouched.
int16_t EditMapLocation(EditorContext& ctx) {
  LocationRecord& loc = ctx.State.LocationBuffer;
  frmLocation& f = ctx.Forms.Get<frmLocation>();
  f.cmdLinkCrash.Tag = loc.CrashEvent;
  f.cmdLinkSurvey.Tag = loc.SurveyEvent;
  const auto checks = DirectionChecks(loc.Directions);
  CheckBox* boxes[4] = {&f.chkSouth, &f.chkNorth, &f.chkWest, &f.chkEast};
  for (size_t i = 0; i < 4; ++i) boxes[i]->Value(checks[i] ? 1 : 0);
  f.Caption("맵 로케이션 - X : " + std::to_string(loc.X) + ", Y : " + std::to_string(loc.Y));
  // The form is reused, so an "ACCEPT" left from the last time would otherwise count as this
  // time's answer.
  f.Tag.clear();
  f.RefreshEventLabels();
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
  if (f.Tag != "ACCEPT") return 0;
  loc.CrashEvent = f.cmdLinkCrash.Tag;
  loc.SurveyEvent = f.cmdLinkSurvey.Tag;
  std::array<bool, 4> marks{};
  // Only the value 1 counts as checked; with any other the direction is stored as barred.
  for (size_t i = 0; i < 4; ++i) marks[i] = boxes[i]->Value() == 1;
  loc.Directions = DirectionsFromChecks(marks);
  return -1;
}

}  // namespace velna::editor
