/*
 * Runs the dialog that edits one screen component, as a Qt form over the rules in the
 * frm_pos_set_model files. The constructor sets up the control models and MakeWidgets binds a Qt
 * widget to each; Fill then loads an entry, hides the fields that do not apply and keeps a copy in
 * editing_. OK tries the values from Shown() on a throwaway copy and hides the form only if they
 * are accepted. Nothing here writes to the caller's record: the owner looks at Tag and applies
 * Shown() itself, so Fill must come first.
 */
#include "editor/distribution/frm_pos_set.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/database/value_row_qt.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// These are keys into Rows, and they have a gap: font size is 7, not 4. Loops therefore name the
// five keys instead of counting.
constexpr int16_t kRowX = 0;
constexpr int16_t kRowY = 1;
constexpr int16_t kRowWidth = 2;
constexpr int16_t kRowHeight = 3;
constexpr int16_t kRowFontSize = 7;

// The position in this list is the number stored in FontStyle, so 5 is bold italic. Reordering or
// inserting would change the meaning of records already saved; the same holds for kAligns.
constexpr const char* kFontStyles[] = {"(보통)",
                                       "굵음",
                                       "기울임",
                                       "밑줄",
                                       "취소선",
                                       "굵고 기울임",
                                       "굵고 밑줄",
                                       "굵고 취소선",
                                       "기울인 밑줄",
                                       "기울인 취소선",
                                       "밑줄 취소선",
                                       "굵고 기울인 밑줄",
                                       "굵고 기울인 취소선",
                                       "굵고 기울인 밑줄 취소선"};
constexpr const char* kAligns[] = {"가운데", "왼쪽", "오른쪽"};
// The order must match the docking branch of AcceptPosSet: 1 is the bottom edge, 2 the top, 3 the
// left and 4 the right.
constexpr const char* kContainers[] = {"(붙지 않음)", "아래쪽", "위쪽", "왼쪽", "오른쪽"};
// Only suggestions: the name is stored as text and the box is editable, so this order is free.
constexpr const char* kFontNames[] = {"굴림", "굴림체", "돋음", "돋음체", "바탕", "바탕체", "궁서", "궁서체"};

// A list showing the stored position; one outside the list shows nothing.
void ShowListIndex(ComboBox& list, int32_t index) {
  // Clearing first keeps the previous entry's choice from staying on screen when the list does not
  // take the new index.
  list.ListIndex(-1);
  list.ListIndex(index);
}

// Falls back to the stored number when nothing is selected. A stored style of 20, beyond the 14
// listed, shows as blank and comes back as 20 unless the author picks another.
int16_t ShownIndex(const ComboBox& list, int16_t stored) {
  return list.ListIndex() >= 0 ? static_cast<int16_t>(list.ListIndex()) : stored;
}

QGroupBox* AddFrame(QWidget* parent, FrameControl& model, Twips at) {
  auto* g = new QGroupBox(parent);
  g->setObjectName(QString::fromStdString(model.Name));
  Place(*g, at);
  BindFrame(model, *g);
  return g;
}

}  // namespace

// The context is kept by reference and must outlive the form. The FileDialogs service is
// dereferenced here, so it must be set before a dialog is made.
frmPosSet::frmPosSet(EditorContext& ctx)
    : Form(ctx.Kit, "frmPosSet", Qt::Dialog),
      Rows([&ctx] { ctx.Beep(); }),
      ColorDialog(*ctx.Services.FileDialogs),
      ctx_(ctx) {
  Caption("화면 구성 요소 편집");
  ColorDialog.BindingForm(this);
  // 32767 is the largest value the 16-bit record fields hold. NoBar goes with the null bar that
  // MakeWidgets passes to BindValueRow.
  for (int16_t row : {kRowX, kRowY, kRowWidth, kRowHeight, kRowFontSize})
    Rows.Add(row, {0, 32767, 0, ValueRowKind::NoBar});
  chkVisible.Caption("화면에 보임(&V)");
  chkVisible.Click = [this] { chkVisible_Click(); };
  lblX.Caption("&X:");
  lblY.Caption("&Y:");
  lblWidth.Caption("너비(&W):");
  lblHeight.Caption("높이(&H):");
  lblFontName.Caption("글꼴(&F):");
  lblFont.Caption("속성(&A):");
  lblFontSize.Caption("크기(&S):");
  lblAlign.Caption("정렬(&L):");
  lblContainer.Caption("컨테이너(&L):");
  for (size_t i = 0; i < 5; ++i) {
    ColorLabels()[i]->Caption("색&" + std::to_string(i + 1) + ":");
    CommandButton* b = ColorButtons()[i];
    // The button is captured as a pointer to a member of this form, so one handler serves all five
    // and changes the one clicked.
    b->Click = [this, b] { cmdColor_Click(*b); };
  }
  for (const char* s : kFontStyles) cmbFont.AddItem(s);
  for (const char* s : kAligns) cmbAlign.AddItem(s);
  for (const char* s : kContainers) cmbContainer.AddItem(s);
  for (const char* s : kFontNames) cmbFontName.AddItem(s);
  cmbFontName.Editable(true);
  chkPause.Caption("이 창 열때 일시 정지(&P)");
  chkInitShow.Caption("게임 시작할때 보여줌(&N)");
  fraPosition.Caption("위치(&L)");
  fraShape.Caption("모양(&M)");
  fraEtc.Caption("기타(&E)");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  MakeWidgets();
}

void frmPosSet::MakeWidgets() {
  FormKit& kit = ctx_.Kit;
  // The window is sized in pixels, the controls in twips. At 15 twips to the pixel the frames end
  // at 344 across and the buttons at 364 down, which fits in 352 by 382.
  resize(352, 382);
  AddCheckBox(kit, this, chkVisible, {180, 120, 3600, 300});

  QGroupBox* pos = AddFrame(this, fraPosition, {120, 480, 5040, 1080});
  // Builds one caption and its edit box and ties the box to the value row with that key. The row
  // must already have been added by the constructor.
  const auto row = [&](QWidget* parent, Label& label, int16_t index, Twips at_label, Twips at_box) {
    QLabel* caption = AddLabel(parent, label, at_label);
    auto* box = new QLineEdit(parent);
    caption->setBuddy(box);
    box->setObjectName(QString::fromStdString(Rows.Row(index).txtValue.Name));
    Place(*box, at_box);
    BindValueRow(Rows, index, *box, nullptr, &kit);
  };
  row(pos, lblX, kRowX, {150, 330, 900, 250}, {1050, 300, 1300, 300});
  row(pos, lblY, kRowY, {2550, 330, 900, 250}, {3450, 300, 1300, 300});
  row(pos, lblWidth, kRowWidth, {150, 690, 900, 250}, {1050, 660, 1300, 300});
  row(pos, lblHeight, kRowHeight, {2550, 690, 900, 250}, {3450, 660, 1300, 300});

  QGroupBox* shape = AddFrame(this, fraShape, {120, 1680, 5040, 1500});
  // A label's access key takes the focus to its field.
  AddLabel(shape, lblFontName, {150, 330, 900, 250})
      ->setBuddy(AddComboBox(kit, shape, cmbFontName, {1050, 300, 3700, 315}));
  AddLabel(shape, lblFont, {150, 720, 900, 250})->setBuddy(AddComboBox(kit, shape, cmbFont, {1050, 690, 2100, 315}));
  row(shape, lblFontSize, kRowFontSize, {3300, 720, 800, 250}, {4050, 690, 700, 300});
  for (int32_t i = 0; i < 5; ++i) {
    // Each pair takes 960 twips: a 480 label, a 400 button and a gap of 80. The fifth starts at
    // 3990 and its button ends at 4870, inside the 5040 frame.
    const int32_t x = 150 + i * 960;
    AddLabel(shape, *ColorLabels()[static_cast<size_t>(i)], {x, 1110, 480, 250})
        ->setBuddy(AddButton(kit, shape, *ColorButtons()[static_cast<size_t>(i)], {x + 480, 1080, 400, 300}));
  }

  QGroupBox* etc = AddFrame(this, fraEtc, {120, 3300, 5040, 1560});
  // Each caption ends before its list: the toolkit's captions are wider than the design's.
  AddLabel(etc, lblAlign, {150, 330, 800, 250})->setBuddy(AddComboBox(kit, etc, cmbAlign, {1000, 300, 1300, 315}));
  AddLabel(etc, lblContainer, {2400, 330, 1200, 250})
      ->setBuddy(AddComboBox(kit, etc, cmbContainer, {3650, 300, 1250, 315}));
  AddCheckBox(kit, etc, chkPause, {150, 750, 4600, 300});
  AddCheckBox(kit, etc, chkInitShow, {150, 1110, 4600, 300});

  AddButton(kit, this, cmdAccept, {2400, 5040, 1300, 420});
  AddButton(kit, this, cmdCancel, {3840, 5040, 1300, 420});
}

void frmPosSet::Fill(const ScreenComponentRecord& Entry, std::optional<SkinSize> Skin) {
  // The copy is what Shown() falls back on and what OK is tried against, so both follow the stored
  // values and not the edits on screen.
  editing_ = Entry;
  skin_ = Skin;
  const PosSetOffers o = OfferedFields(Entry);
  const PosSetValues v = editor::FillPosSet(Entry);

  chkVisible.Value(v.Visible ? 1 : 0);
  chkVisible.Enabled(!o.VisibleFixed);
  // Called directly so that the greying matches this entry whether or not assigning Value raises
  // Click.
  chkVisible_Click();

  const auto offer = [](bool offered, std::initializer_list<ControlModel*> controls) {
    for (ControlModel* c : controls) c->Visible(offered);
  };
  // The text members refer to strings inside v, so v has to live as long as this table.
  const struct {
    bool offered;
    int16_t row;
    Label* label;
    const std::string& text;
  } rows[] = {{o.Position, kRowX, &lblX, v.X},
              {o.Position, kRowY, &lblY, v.Y},
              {o.Width, kRowWidth, &lblWidth, v.Width},
              {o.Height, kRowHeight, &lblHeight, v.Height},
              {o.FontSize, kRowFontSize, &lblFontSize, v.FontSize}};
  for (const auto& r : rows) {
    // A field that is not offered keeps the text of an earlier entry while hidden. That does no
    // harm, because AcceptPosSet skips such fields.
    if (r.offered) Rows.Row(r.row).txtValue.Text(r.text);
    offer(r.offered, {&Rows.Row(r.row).txtValue, r.label});
  }
  if (o.FontName) cmbFontName.Text(v.FontName);
  offer(o.FontName, {&cmbFontName, &lblFontName});
  if (o.FontStyle) ShowListIndex(cmbFont, v.FontStyle);
  offer(o.FontStyle, {&cmbFont, &lblFont});
  for (size_t i = 0; i < 5; ++i) {
    if (o.Colors[i]) ColorButtons()[i]->BackColor(v.Colors[i]);
    offer(o.Colors[i], {ColorButtons()[i], ColorLabels()[i]});
  }
  if (o.Align) ShowListIndex(cmbAlign, v.Align);
  offer(o.Align, {&cmbAlign, &lblAlign});
  if (o.Container) ShowListIndex(cmbContainer, v.Container);
  offer(o.Container, {&cmbContainer, &lblContainer});
  if (o.Pause) chkPause.Value(v.Pause ? 1 : 0);
  offer(o.Pause, {&chkPause});
  if (o.ShowAtStart) chkInitShow.Value(v.ShowAtStart ? 1 : 0);
  offer(o.ShowAtStart, {&chkInitShow});

  Caption("화면 구성 요소 편집 - " + Entry.Name);
}

// Reads every control, hidden or greyed ones too; AcceptPosSet decides which of the values count.
PosSetValues frmPosSet::Shown() {
  PosSetValues v;
  v.Visible = chkVisible.Value() == 1;
  v.X = Rows.Row(kRowX).txtValue.Text();
  v.Y = Rows.Row(kRowY).txtValue.Text();
  v.Width = Rows.Row(kRowWidth).txtValue.Text();
  v.Height = Rows.Row(kRowHeight).txtValue.Text();
  v.FontSize = Rows.Row(kRowFontSize).txtValue.Text();
  v.FontName = cmbFontName.Text();
  v.FontStyle = ShownIndex(cmbFont, editing_.FontStyle);
  for (size_t i = 0; i < 5; ++i) v.Colors[i] = ColorButtons()[i]->BackColor();
  v.Align = ShownIndex(cmbAlign, editing_.Align);
  v.Container = ShownIndex(cmbContainer, editing_.Container);
  v.Pause = chkPause.Value() == 1;
  v.ShowAtStart = chkInitShow.Value() == 1;
  return v;
}

// Greying only locks the fields: their values are still read, checked and stored on OK. The check
// box itself and the two closing buttons are left out of the list, so the author can always undo
// the choice or leave.
void frmPosSet::chkVisible_Click() {
  const bool on = chkVisible.Value() == 1;
  std::vector<ControlModel*> greyed = {&lblX,         &lblY,        &lblWidth,    &lblHeight, &lblFontName, &lblFont,
                                       &lblFontSize,  &lblAlign,    &lblContainer, &cmbFontName, &cmbFont, &cmbAlign,
                                       &cmbContainer, &chkPause,    &fraPosition, &fraShape,  &fraEtc};
  for (int16_t row : {kRowX, kRowY, kRowWidth, kRowHeight, kRowFontSize}) greyed.push_back(&Rows.Row(row).txtValue);
  for (size_t i = 0; i < 5; ++i) {
    greyed.push_back(ColorButtons()[i]);
    greyed.push_back(ColorLabels()[i]);
  }
  for (ControlModel* c : greyed) c->Enabled(on);
}

void frmPosSet::cmdColor_Click(CommandButton& Button) {
  // The last custom slot carries the button's present colour into the colour dialogue, replacing
  // the one put there by the previous click.
  CustomColors[15] = Button.BackColor();
  const int32_t chosen = ColorDialog.LaunchChooseColor(CustomColors);
  // -1 means no colour was chosen and leaves the button as it was.
  if (chosen != -1) Button.BackColor(chosen);
}

void frmPosSet::cmdAccept_Click() {
  // A row the entry cannot hold keeps the dialog open: nothing is stored, nothing typed lost.
  ScreenComponentRecord trial = editing_;
  if (const auto refused = AcceptPosSet(trial, Shown(), skin_)) {
    ctx_.Boxes().Show(*refused, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  // Tag is set before hiding so that the answer is in place when the owner gets control back.
  Tag = "OK";
  Hide();
}

void frmPosSet::cmdCancel_Click() {
  Tag.clear();
  Hide();
}

// Cancel is left untouched, so the close goes ahead, and clearing Tag makes it count as a cancel.
// Only the close box marks the instance as finished.
void frmPosSet::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  Tag.clear();
  if (UnloadMode == vbFormControlMenu) Destroyed = true;
}

}  // namespace velna::editor
