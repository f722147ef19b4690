/*
 * Edits a table of NPC value sets, one for each pair of level and tier. Activate loads the table
 * from its file, and the level row and the tier list choose which set the value rows show. Edits
 * go through Rows.Store into the table in memory, and only cmdAccept_Click writes it to disk.
 * mnuExpAutoDistribute_Click opens the window and must call Activate first, since that is what
 * loads the table.
 */
#include "editor/database/frm_delegate.h"

#include <QLabel>
#include <algorithm>

#include "editor/database/dialog_parts.h"
#include "editor/database/file_boxes.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"

namespace velna::editor {

namespace {

// This row chooses a set; the rows of kRows hold the chosen set's fields.
constexpr int16_t kLevelRow = 0;
constexpr const char* kTiers[] = {"매우 약한 NPC", "약한 NPC", "보통 NPC", "강한 NPC", "매우 강한 NPC"};

// The index is the link to the record: StoreDelegateSet and ShowDelegateSet name the same numbers,
// so a changed index must change in all three places. The numbers have gaps and do not follow the
// display order.
struct RowDesign {
  int16_t index;
  const char* label;
  int16_t min, max, start;
};
// In the window's order, top to bottom.
constexpr RowDesign kRows[] = {
    {3, "통과횟수 (&S):", 0, 90, 0},       {1, "경험치 (&E):", 0, 9999, 0},
    {2, "돈 (&G):", 0, 9999, 0},           {4, "생명력 (Vital) ", 1, 9999, 1},
    {5, "공력력 (Offense)", 0, 9999, 0},   {6, "방어력 (Defense)", 0, 9999, 0},
    {9, "공격 간격 (&K):", 0, 50, 0},      {10, "사정 거리(&S):", 0, 9999, 0},
    {11, "이동 간격(&P):", 0, 9999, 0},
};

}  // namespace

frmDelegate::frmDelegate(EditorContext& ctx)
    : Form(ctx.Kit, "frmDelegate", Qt::Dialog), Rows([&ctx] { ctx.Beep(); }), ctx_(ctx) {
  Caption("대표 NPC");
  Rows.Add(kLevelRow, {1, 255, 1, ValueRowKind::Plain, true});
  for (const RowDesign& r : kRows) Rows.Add(r.index, {r.min, r.max, r.start});
  // The level and tier are read at the moment of storing, so a value lands in the set chosen then.
  Rows.Store = [this](int16_t) { StoreDelegateSet(Rows.Value(kLevelRow), cmbStrengh.ListIndex()); };
  Rows.ShowSelected = [this](int16_t) { ShowDelegateSet(); };
  for (const char* t : kTiers) cmbStrengh.AddItem(t);
  // Changing the tier only shows the other set and stores nothing.
  cmbStrengh.Click = [this] { ShowDelegateSet(); };
  cmdCopy.Caption("복사");
  cmdPaste.Caption("붙여넣기");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  cmdCopy.Click = [this] { cmdCopy_Click(); };
  cmdPaste.Click = [this] { cmdPaste_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lblInfo1.Caption(
      "대표 NPC로 지정된 NPC는 스킬 데이터 등은 그대로 NPC 각각에 지정된 데이터를 사용하지만 아래에서 지정할 수 "
      "있는 데이터들은 대표NPC의 데이터를 가져옵니다.");
  lblInfo2.Caption(
      "이 기능을 사용하면 단 한번의 밸런스 조정으로 게임의 처음부터 끝까지 일어나는 모든 NPC와의 전투에서 "
      "힘들일것 없이 사용할 수 있습니다. 대표 NPC의 데이터를 사용하도록 지정된 NPC는 자신에게 지정된 수치가 아니라 "
      "이 대표 NPC에서 지정된 수치를 사용합니다. 매번 플레이어의 레벨에 맞춘 능력치가 지정되므로 항상 일정 수준의 "
      "난이도가 유지됩니다.");
  MakeWidgets();
}

void frmDelegate::MakeWidgets() {
  resize(520, 560);
  for (Label* l : {&lblInfo1, &lblInfo2}) {
    QLabel* w = AddLabel(this, *l, l == &lblInfo1 ? Twips{120, 120, 7400, 700} : Twips{120, 840, 7400, 1300});
    w->setWordWrap(true);
  }
  StaticText(this, "레벨이", {120, 2330, 700, 300});
  AddValueRow(Rows, kLevelRow, this, {820, 2300, 600, 330}, {1450, 2300, 1200, 330}, &ctx_.Kit);
  StaticText(this, "일때의", {2700, 2330, 700, 300});
  AddComboBox(ctx_.Kit, this, cmbStrengh, {3400, 2300, 2000, 330});
  StaticText(this, "용 능력치 세트", {5450, 2330, 1600, 300});
  // The nine rows of kRows, 400 apart, bring y from 2800 to 6400, which puts the buttons at 6600.
  // A further row moves them down, but the form's height is fixed above.
  int32_t y = 2800;
  for (const RowDesign& r : kRows) {
    StaticText(this, r.label, {360, y + 30, 2000, 300});
    AddValueRow(Rows, r.index, this, {2400, y, 900, 330}, {3350, y, 2600, 330}, &ctx_.Kit);
    y += 400;
  }
  AddButton(ctx_.Kit, this, cmdCopy, {120, y + 200, 1300, 420});
  AddButton(ctx_.Kit, this, cmdPaste, {1500, y + 200, 1300, 420});
  AddButton(ctx_.Kit, this, cmdAccept, {4600, y + 200, 1300, 420});
  AddButton(ctx_.Kit, this, cmdCancel, {6000, y + 200, 1300, 420});
}

DelegateRecord& frmDelegate::Current() {
  // With no tier chosen the index is negative and the first tier is used. Find counts tiers from
  // 1, hence the + 1. Its pointer is used without a test, so this relies on the level row staying
  // within 1 to 255.
  const int32_t tier = std::clamp(cmbStrengh.ListIndex(), 0, kDelegateTiers - 1);
  return *DelegateRecords.Find(Rows.Value(kLevelRow), tier + 1);
}

bool frmDelegate::Activate() {
  // A missing file reads as sets of zero: the opening makes none; 확인 writes it.
  DelegateTable read;
  const DataFileResult result = LoadDelegates(ctx_.Game(), read);
  if (!result && result.status != DataFileResult::Status::Missing) {
    ShowReadFailed(ctx_, kDelegateFileName, result);
    return false;
  }
  // Short: said before its 확인 writes the sets shown over the rest.
  if (!result.cut_short.empty()) ShowReadInPart(ctx_, kDelegateFileName, result);
  // Moved in only after the load was accepted, so a failed read leaves the earlier table in place.
  DelegateRecords = std::move(read);
  // Choosing the first tier shows its set (the list's click); otherwise show it here.
  if (cmbStrengh.ListIndex() < 0)
    cmbStrengh.ListIndex(0);
  else
    ShowDelegateSet();
  // A clipboard kept from an earlier opening counts as filled when its Vital is not 0.
  cmdPaste.Enabled(DelegateClipboard.Vital != 0);
  return true;
}

// Level counts from 1 and Tier from 0, as the list does. A pair with no set is ignored. The pass
// count fits its byte because its row ends at 90.
void frmDelegate::StoreDelegateSet(int32_t Level, int32_t Tier) {
  DelegateRecord* set = DelegateRecords.Find(Level, Tier + 1);
  if (!set) return;
  set->PassCount = static_cast<uint8_t>(Rows.Value(3));
  set->Experience = Rows.Value(1);
  set->Money = Rows.Value(2);
  set->Vital = Rows.Value(4);
  set->Offense = Rows.Value(5);
  set->Defense = Rows.Value(6);
  set->AttackInterval = Rows.Value(9);
  set->Range = Rows.Value(10);
  set->MoveInterval = Rows.Value(11);
}

void frmDelegate::ShowDelegateSet() {
  const DelegateRecord& set = Current();
  // The Vital row starts at 1, so a set still holding 0, as after a missing file, is shown as 1.
  Rows.Fill({{3, set.PassCount},
             {1, set.Experience},
             {2, set.Money},
             {4, set.Vital == 0 ? 1 : set.Vital},
             {5, set.Offense},
             {6, set.Defense},
             {9, set.AttackInterval},
             {10, set.Range},
             {11, set.MoveInterval}});
}

void frmDelegate::cmdCopy_Click() {
  DelegateClipboard = Current();
  cmdPaste.Enabled(true);
}

void frmDelegate::cmdPaste_Click() {
  // The whole set is replaced in the table at once; the rows do not follow by themselves and have
  // to be filled again.
  Current() = DelegateClipboard;
  ShowDelegateSet();
}

void frmDelegate::cmdAccept_Click() {
  // Saves the sets of all levels and tiers, not just the one on show.
  const DataFileResult result = SaveDelegates(ctx_.Game(), DelegateRecords);
  if (!result) {
    // The window stays open with the edits.
    ShowSaveFailed(ctx_, kDelegateFileName, result);
    return;
  }
  Hide();
}

// The edits stay in memory after hiding, but the next successful Activate replaces them with the
// file's sets.
void frmDelegate::cmdCancel_Click() { Hide(); }

void frmDelegate::Form_QueryUnload(bool& Cancel, int16_t /*UnloadMode*/) {
  // The close box is Cancel; the window stays loaded for the clipboard.
  Cancel = true;
  Hide();
}

void mnuExpAutoDistribute_Click(EditorContext& ctx) {
  frmDelegate& f = ctx.Forms.Get<frmDelegate>();
  // After a failed read its box has already been shown, and the window does not open.
  if (!f.Activate()) return;
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
