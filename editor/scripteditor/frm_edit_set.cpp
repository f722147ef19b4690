/*
 * Builds the window in which one event's name, description and script are written, remembers its
 * placement, and hands the checked result to frmSET's event list. The constructor creates the Qt
 * widgets, files most of them by name in widgets_ and ties the controls' callbacks to handlers;
 * layout and focus then go through that map. Loading restores the stored placement, activation
 * refreshes the help and shortcut texts and colours a script not yet coloured, and accepting runs
 * all its checks before it writes anything.
 */
#include "editor/scripteditor/frm_edit_set.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>

#include "editor/scripteditor/event_manager.h"
#include "editor/scripteditor/param_inserts.h"
#include "editor/scripteditor/qt_script_box.h"
#include "editor/scripteditor/script_colouring.h"
#include "editor/scripteditor/script_text32.h"
#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/forms/box_text.h"
#include "editor/shell/forms/window_fit.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_set.h"
#include "gamedata/script/command_params.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/script_text.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/sys/settings_store.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

// The limit applies to the name, the description and the script separately, counted in CP949
// bytes. Exactly 65535 still passes.
constexpr size_t kMaxFieldBytes = 65535;
// The twelve shortcut texts are the file's first lines: only its head is read.
constexpr uint64_t kShortcutHeadBytes = 64 * 1024;

// Layout places are in pixels while the Add... helpers are given twips, so places are scaled here.
// ApplyPlaces skips this step because setGeometry takes pixels.
Twips Tw(PixelRect r) {
  constexpr int32_t k = ui::kTwipsPerPixel;
  return {r.left * k, r.top * k, r.width * k, r.height * k};
}

}  // namespace

frmEditSET::frmEditSET(EditorContext& ctx) : Form(ctx.Kit, "frmEditSET", Qt::Dialog), ctx_(ctx) {
  // It opens at the size it was left: its layout follows that size.
  setProperty(kPlacesControlsItself, true);
  // The text boxes count from 1 (txtF1 to txtF12) and the labels from 0 (lblShotCut0 to
  // lblShotCut11). These names are the keys into places_ and widgets_, and MakeWidgets
  // dereferences the pointers, so this loop comes first.
  for (size_t i = 0; i < 12; ++i) {
    txtF[i] = std::make_unique<TextBox>("txtF" + std::to_string(i + 1));
    lblShotCut[i] = std::make_unique<Label>("lblShotCut" + std::to_string(i));
  }
  MakeWidgets();
  // Attached after MakeWidgets, so the sample texts written there reach no handler.
  txtEventName.Change = [this] { txtEventName_Change(); };
  txtEventDesc.Change = [this] { UpdateAcceptButton(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdHelp.Click = [this] { cmdHelp_Click(); };
  cmdInsertTrigger.Click = [this] { cmdInsertTrigger_Click(); };
  cmdCharImage.Click = [this] { InsertCharImageParam(ctx_, *this); };
  cmdInsertNPC.Click = [this] { InsertCharacterNameParam(ctx_, *this); };
  cmdInsertMP3.Click = [this] { InsertMp3Param(ctx_, *this); };
  cmdInsertSkill.Click = [this] { InsertSkillParam(ctx_, *this); };
  // The last argument tells the two map buttons apart: 1 for the one captioned as the current map,
  // 0 for cmdInsertPos, captioned as another map.
  cmdInsertMapPos.Click = [this] { InsertMapPositionParam(ctx_, *this, 1); };
  cmdInsertMIDI.Click = [this] { InsertMidiParam(ctx_, *this); };
  cmdInsertWave.Click = [this] { InsertWaveParam(ctx_, *this); };
  cmdInsrtItem.Click = [this] { InsertItemParam(ctx_, *this); };
  cmdInsertFace.Click = [this] { InsertFaceParam(ctx_, *this); };
  cmdInsertCounter.Click = [this] { InsertCounterParam(ctx_, *this); };
  cmdInsertPos.Click = [this] { InsertMapPositionParam(ctx_, *this, 0); };
}

frmEditSET::~frmEditSET() = default;

// Creates every widget as a child of the window or of the insert frame, so Qt deletes them and
// widgets_ only borrows the pointers. The twelve insert buttons stay out of widgets_: they keep
// their place inside the frame, and ApplyPlaces moves the frame as a whole.
void frmEditSET::MakeWidgets() {
  resize(640, 480);
  FormKit& kit = ctx_.Kit;
  places_ = DesignEditSetPlaces();
  auto place = [this](const char* name) { return Tw(places_[name]); };
  auto shape = [this](const char* name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #808080; background: #ece9d8; }"));
    f->lower();
    widgets_[name] = f;
  };
  // Each frame is lowered beneath its siblings as it is made, so the last of the list, Shape2,
  // ends up at the very bottom. Changing the order changes which frame covers which.
  for (const char* s : {"Shape3", "Shape1", "Shape4", "Shape5", "Shape6", "Shape7", "Shape2"}) shape(s);
  lblStartEvent1.Caption("StartEvent :");
  auto* start = AddLabel(this, lblStartEvent1, place("lblStartEvent1"));
  QFont bold = start->font();
  bold.setBold(true);
  start->setFont(bold);
  widgets_["lblStartEvent1"] = start;
  txtTriggerName.Text("TriggerName (Parameters, Parameters, Parameters...)");
  txtTriggerDesc.Text("트리거 설명 설명, 설명, 설명, 설명!");
  for (TextBox* t : {&txtTriggerName, &txtTriggerDesc}) {
    auto* w = AddTextBox(kit, this, *t, place(t->Name.c_str()));
    w->setReadOnly(true);
    w->setFrame(false);
    w->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffe1; }"));
    widgets_[t->Name] = w;
  }
  cmdHelp.Caption("도움말(&H)");
  widgets_["cmdHelp"] = AddButton(kit, this, cmdHelp, place("cmdHelp"));
  txtEventName.Text("이벤트 이름");
  txtEventDesc.Text("이벤트 설명");
  widgets_["txtEventName"] = AddTextBox(kit, this, txtEventName, place("txtEventName"));
  widgets_["txtEventDesc"] = AddTextBox(kit, this, txtEventDesc, place("txtEventDesc"));
  for (size_t i = 0; i < 12; ++i) {
    lblShotCut[i]->Caption("F" + std::to_string(i + 1));
    widgets_[lblShotCut[i]->Name] = AddLabel(this, *lblShotCut[i], place(lblShotCut[i]->Name.c_str()));
    // Sample text only: Form_Activate replaces it with the lines of shortcut.dat.
    txtF[i]->Text("ConvMsg 1,");
    auto* w = AddTextBox(kit, this, *txtF[i], place(txtF[i]->Name.c_str()));
    // The shortcut texts are shown, not edited: the focus goes straight back to the script.
    w->setReadOnly(true);
    w->setFocusPolicy(Qt::NoFocus);
    widgets_[txtF[i]->Name] = w;
  }
  auto* script_box = new QtScriptBox(this, &kit);
  script_box->setObjectName("txtTrigger");
  widgets_["txtTrigger"] = script_box;
  // box_ is null until this call, and txtTrigger() dereferences it without a check.
  UseScriptBox(*script_box);
  lblEndEvent.Caption("End Event");
  auto* end = AddLabel(this, lblEndEvent, place("lblEndEvent"));
  end->setFont(bold);
  widgets_["lblEndEvent"] = end;
  lblLine.Caption("0줄/0줄");
  auto* line = AddLabel(this, lblLine, place("lblLine"));
  line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  widgets_["lblLine"] = line;

  auto* frame = new QGroupBox(QStringLiteral("삽입 (&I)"), this);
  frame->setObjectName("freInsert");
  widgets_["freInsert"] = frame;
  struct Insert {
    CommandButton* button;
    const char* caption;
  };
  const Insert inserts[] = {{&cmdCharImage, "캐릭터이미지(&A)"}, {&cmdInsertNPC, "NPC(&N)"},
                            {&cmdInsertMP3, "MP&3"},             {&cmdInsertSkill, "스킬(&K)"},
                            {&cmdInsertMapPos, "현재 맵(&M)"},    {&cmdInsertMIDI, "미디 (&D)"},
                            {&cmdInsertWave, "웨이브 (&W)"},       {&cmdInsertTrigger, "찾아보기(&T)..."},
                            {&cmdInsrtItem, "아이템(&E)"},        {&cmdInsertFace, "얼굴(&F)"},
                            {&cmdInsertCounter, "카운터(&C)"},    {&cmdInsertPos, "다른 맵 (&R)"}};
  constexpr int32_t k = ui::kTwipsPerPixel;
  // Six buttons to a row, placed relative to the frame. For i = 7 the column is 1 and the row is
  // 1, which gives x = 6 + 104 = 110 and y = 18 + 30 = 48 pixels.
  for (size_t i = 0; i < 12; ++i) {
    inserts[i].button->Caption(inserts[i].caption);
    const auto col = static_cast<int32_t>(i % 6), row = static_cast<int32_t>(i / 6);
    AddButton(kit, frame, *inserts[i].button, {(6 + col * 104) * k, (18 + row * 30) * k, 100 * k, 25 * k});
  }
  chkAutoComplete.Caption("자동완성 사용(&U)");
  // On from the start; ExpandMacro replaces macros only while this value is 1.
  chkAutoComplete.Value(1);
  widgets_["chkAutoComplete"] = AddCheckBox(kit, this, chkAutoComplete, place("chkAutoComplete"));
  cmdAccept.Caption("확인(&O)");
  cmdCancel.Caption("취소(&X)");
  widgets_["cmdAccept"] = AddButton(kit, this, cmdAccept, place("cmdAccept"));
  widgets_["cmdCancel"] = AddButton(kit, this, cmdCancel, place("cmdCancel"));
  ApplyPlaces();
}

// Makes the given box the one all typing handlers work on. A box used before is unhooked first,
// otherwise its events would still run handlers that read and change the new one. The window does
// not own the box, so it has to live as long as it is in use here.
void frmEditSET::UseScriptBox(ScriptBox& box) {
  if (box_ && box_ != &box) {
    box_->KeyDown = nullptr;
    box_->KeyPress = nullptr;
    box_->Change = nullptr;
    box_->KeyUp = nullptr;
    box_->MouseUp = nullptr;
    box_->Pasted = nullptr;
  }
  box_ = &box;
  box.KeyDown = [this](int16_t& key, int16_t shift) { txtTrigger_KeyDown(key, shift); };
  box.KeyPress = [this](int32_t& ch) { txtTrigger_KeyPress(ch); };
  box.Change = [this] { txtTrigger_Change(); };
  box.KeyUp = [this](int16_t key, int16_t shift) { txtTrigger_KeyUp(key, shift); };
  box.MouseUp = [this] { txtTrigger_MouseUp(); };
  box.Pasted = [this](int32_t start, int32_t length) { txtTrigger_Pasted(start, length); };
}

void frmEditSET::ApplyPlaces() {
  for (const auto& [name, r] : places_) {
    const auto it = widgets_.find(name);
    // Names without a widget are passed over. A size of zero or less, as a very small window may
    // give, becomes one pixel.
    if (it != widgets_.end()) it->second->setGeometry(r.left, r.top, std::max(1, r.width), std::max(1, r.height));
  }
  // The help button sits over the syntax line's right end: the line ends before it.
  QWidget* syntax = widgets_["txtTriggerName"];
  const QWidget* help = widgets_["cmdHelp"];
  // Leaves a gap of 4 pixels: with the button at x = 500 and the line at x = 10 the line becomes
  // 500 - 4 - 10 = 486 wide. Only the widget is shortened, not its entry in places_, so the next
  // layout starts from the full width again.
  if (syntax && help && syntax->geometry().intersects(help->geometry()))
    syntax->resize(std::max(1, help->x() - 4 - syntax->x()), syntax->height());
}

void frmEditSET::Form_Resize() {
  // While Form_Load sets the edges one by one, a layout for each step would be wasted; it calls
  // this once at the end.
  if (Tag == "D") return;
  LayoutEditSet(width(), height(), places_);
  ApplyPlaces();
}

// Restores the stored placement. Tag is used as a busy mark and left empty, so the opener has to
// set the mode after loading, or it is lost.
void frmEditSET::Form_Load() {
  Tag = "D";
  sys::SettingsStore& store = ctx_.Settings();
  // Only a stored 2 counts as maximised. A missing, unreadable or different value opens the window
  // in its normal state.
  const auto state = StoredNumber(store.GetOr(kPositionsSection, "SET_WindowState", "0"));
  const bool maximised = state && *state == 2;
  WindowState(static_cast<int16_t>(maximised ? 2 : 0));
  // A maximised window takes its size from the screen, so the stored edges are not applied.
  if (!maximised) {
    Left(StoredTwips(store, "SET_Left", Left()));
    Top(StoredTwips(store, "SET_Top", Top()));
    Width(StoredTwips(store, "SET_Width", Width()));
    Height(StoredTwips(store, "SET_Height", Height()));
  }
  Tag.clear();
  Form_Resize();
}

void frmEditSET::Form_Unload(bool& /*Cancel*/) {
  auto store = [this](const char* key, const std::string& value) { StoreSetting(ctx_, kPositionsSection, key, value); };
  const int16_t state = WindowState();
  store("SET_WindowState", std::to_string(state));
  // The edges of a maximised window are not stored, so those of its last other state survive for a
  // later session.
  if (state != 2) {
    store("SET_Left", std::to_string(Left()));
    store("SET_Top", std::to_string(Top()));
    store("SET_Width", std::to_string(Width()));
    store("SET_Height", std::to_string(Height()));
  }
  cmdCancel_Click();
}

void frmEditSET::Form_Activate() {
  // Pages may have changed on disk since the last activation, so each is read again when next
  // needed.
  help_cache_.clear();
  UpdateAcceptButton();
  // Missing lines leave their boxes empty.
  std::vector<std::string> lines;
  if (const auto path = ctx_.Game().Find("shortcut.dat"))
    if (const auto head = fs::ReadFileHead(*path, kShortcutHeadBytes); head.Ok()) lines = SplitTextLines(head.Bytes);
  for (size_t i = 0; i < 12; ++i) {
    txtF[i]->Text(i < lines.size() ? lines[i] : std::string());
    // Shown from their start.
    if (auto* w = qobject_cast<QLineEdit*>(widgets_[txtF[i]->Name])) w->setCursorPosition(0);
  }
  // Key code 0 matches no key case: this parses and describes the caret's line and updates the
  // counter without expanding a macro. It runs after the cache is emptied, so the help shown is
  // fresh.
  txtTrigger_KeyUp(0, 0);
  txtTrigger().SetFocus();
  // For a new event the name is wanted first, so it takes the focus just given to the script.
  if (Tag == "1")
    if (auto* w = widgets_["txtEventName"]) w->setFocus();
  // The whole script is coloured only while the marker is empty. It is set afterwards, so
  // returning from another window does not repeat the work; whoever loads another script must
  // empty it again.
  if (txtEventDesc.Tag.empty()) {
    // The colouring may overwrite the caption through the callback it is given, so the caption is
    // kept and put back.
    const std::string caption = Caption();
    ctx_.Hourglass(true);
    ColorizeScript(txtTrigger(), [this](const std::string& c) { Caption(c); });
    ctx_.Hourglass(false);
    txtEventDesc.Tag = "_";
    txtTrigger().SetFocus();
    Caption(caption);
  }
}

// Only an empty name blocks accepting; the description may be empty.
bool frmEditSET::UpdateAcceptButton() {
  const bool ok = !txtEventName.Text().empty();
  cmdAccept.Enabled(ok);
  return ok;
}

void frmEditSET::txtEventName_Change() {
  UpdateAcceptButton();
  Caption("SET -『" + txtEventName.Text() + "』");
}

void frmEditSET::UpdateLineCounter() {
  const int32_t n = txtTrigger().LineCount();
  const int32_t c = txtTrigger().LineOf(txtTrigger().SelStart());
  lblLine.Caption("행 : " + std::to_string(c) + "  |  (" + std::to_string(n - 1) + "중)");
}

void frmEditSET::ReadCurrentLine() {
  LineStart = 0;
  LineEnd = 0;
  int32_t first = 0;
  CurrentLine = txtTrigger().LineBounds(txtTrigger().SelStart(), LineEnd, LineStart, first);
  // Blanks are one byte each; a blank line's indent ends at its start.
  const size_t blanks = std::min(CurrentLine.find_first_not_of(' '), CurrentLine.size());
  CurrentIndent.assign(blanks, ' ');
  // Counted from 1, to be compared with the caret's distance from LineStart. For four blanks and a
  // word it is 5, so a caret right before the word, at distance 4, is still in the indent. An
  // empty or blank line gives 1.
  IndentEnd = blanks == CurrentLine.size() ? 1 : static_cast<int32_t>(blanks) + 1;
}

// Tests that the three texts can be stored as CP949 within the limit. On the first failure it
// marks the offending place, shows the reason and returns false. Control characters are tested
// before missing CP949 forms, and length last, so the message names the first of these causes.
bool frmEditSET::CheckFieldBytes() {
  auto refuse = [this](const std::string& what) {
    ctx_.Boxes().Show("이벤트를 저장할 수 없습니다 : " + what + "\r\n\r\n고쳐서 다시 시도해 주십시오",
                      ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    // The hourglass set by cmdAccept_Click ends here, so that method can return at once when this
    // check fails.
    ctx_.Hourglass(false);
    return false;
  };
  for (TextBox* t : {&txtEventName, &txtEventDesc}) {
    const char* what = t == &txtEventName ? "이벤트 이름" : "이벤트 설명";
    // A control character has a CP949 form but no place in an event (a NUL ends the text
    // where the game reads it).
    const bool control = FirstNonBoxChar(ToU32(t->Text()), BoxLines::One) != std::u32string::npos;
    const bool no_form = !control && !text::ToCp949(t->Text());
    // A Hangul syllable takes two bytes in CP949: 32767 of them make 65534 bytes and pass, 32768
    // make 65536 and are refused.
    if (control || no_form || text::Cp949ByteCount(t->Text()) > kMaxFieldBytes) {
      if (auto* w = qobject_cast<QLineEdit*>(widgets_[t->Name])) {
        w->setFocus();
        w->selectAll();
      }
      return refuse(std::string(what) + (control   ? "에 쓸 수 없는 제어 문자가 있습니다"
                                         : no_form ? "에 완성형으로 쓸 수 없는 글자가 있습니다"
                                                   : "이 65,535 바이트를 넘습니다"));
    }
  }
  const std::string script = txtTrigger().Text();
  // The text is widened to UTF-32 first because the box's positions count characters, not UTF-8
  // bytes. The index found can thus be used as the selection's start.
  if (const size_t bad = FirstNonBoxChar(ToU32(script), BoxLines::Script); bad != std::u32string::npos) {
    txtTrigger().SelStart(static_cast<int32_t>(bad));
    txtTrigger().SelLength(1);
    txtTrigger().SetFocus();
    return refuse("스크립트에 쓸 수 없는 제어 문자가 있습니다");
  }
  if (!text::ToCp949(script)) {
    // The first character without a CP949 form.
    const std::u32string chars = ToU32(script);
    // Character by character only after the whole text has failed, so a good script is converted
    // in one go.
    for (size_t i = 0; i < chars.size(); ++i) {
      if (!text::ToCp949(FromU32(chars.substr(i, 1)))) {
        txtTrigger().SelStart(static_cast<int32_t>(i));
        txtTrigger().SelLength(1);
        break;
      }
    }
    txtTrigger().SetFocus();
    return refuse("스크립트에 완성형으로 쓸 수 없는 글자가 있습니다");
  }
  if (text::Cp949ByteCount(script) > kMaxFieldBytes) {
    // Selects everything from the first character that no longer fits to the end, which shows how
    // much has to go.
    const int32_t fits = script::CharLength(text::CutToCp949Bytes(script, kMaxFieldBytes));
    txtTrigger().SelStart(fits);
    txtTrigger().SelLength(txtTrigger().Length() - fits);
    txtTrigger().SetFocus();
    return refuse("스크립트가 65,535 바이트를 넘습니다");
  }
  return true;
}

// Checks the script, the name and the stored form in turn, and changes the list only when all have
// passed. Each refusal leaves the window open with its texts untouched, and every way out ends the
// hourglass.
void frmEditSET::cmdAccept_Click() {
  ctx_.Hourglass(true);
  if (!CheckScript(txtTrigger(), ctx_.Boxes())) {
    ctx_.Hourglass(false);
    return;
  }
  frmSET& set = ctx_.Forms.Get<frmSET>();
  const bool local = set.TabStrip.SelectedIndex() == 1;
  ListView& list = local ? set.lvSET : set.lvPublicSET;
  EventManager& events = set.Events;
  const std::string name = txtEventName.Text();
  // Stays -1 for a new event or when no row is selected. In mode "2" it is the index of the event
  // being edited, which goes to NameTaken with the name and later picks the record to overwrite.
  int32_t edited = -1;
  if (Tag == "2")
    if (const ListView::Item* row = list.SelectedItem()) edited = frmSET::KeyIndex(*row);
  if (events.NameTaken(name, local, edited)) {
    ctx_.Boxes().Show("이미 존재하는 이벤트 이름입니다 :『" + ui::QuotedText(name) + "』\r\n\r\n다른 이름을 지정해 주십시오",
                      ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    ctx_.Hourglass(false);
    if (Tag != "2")
      if (auto* w = widgets_["txtEventName"]) w->setFocus();
    return;
  }
  if (!script::IsNotIntegerText(name)) {
    ctx_.Boxes().Show("이벤트 이름은 숫자로만 지정될 수 없습니다 :『" + ui::QuotedText(name) + "』\r\n\r\n다른 이름을 지정해 주십시오",
                      ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    if (auto* w = widgets_["txtEventName"]) w->setFocus();
    ctx_.Hourglass(false);
    return;
  }
  if (!CheckFieldBytes()) return;
  const EventRecord e{name, txtEventDesc.Text(), txtTrigger().Text()};
  if (Tag == "1") {
    // The returned index goes into the row's key, for example "K7" for index 7, and ties the row
    // to its record.
    const int32_t index = events.Append(local, e);
    auto& row = list.Add("K" + std::to_string(index), name, 1);
    row.SubItems = {e.Description};
    list.Refresh();
    list.SelectedIndex(list.Count());
  } else if (Tag == "2" && edited >= 0 && edited < events.Count(local)) {
    // edited is 0 or more only if a row was selected above, so the pointer is not null here. The
    // record is overwritten at its old index, which keeps the keys of the other rows valid.
    ListView::Item& row = *list.SelectedItem();
    row.Text = name;
    row.SubItems = {e.Description};
    list.Refresh();
    events.List(local)[static_cast<size_t>(edited)] = e;
  }
  ctx_.Hourglass(false);
  Hide();
}

void frmEditSET::cmdCancel_Click() { Hide(); }

void frmEditSET::cmdHelp_Click() {
  // cmdHelp.Tag is the page's file name, as the line description last set it. If the page is not
  // found, the path in the editor's own helps folder is passed on instead.
  const auto path = script::HelpPagePath(ctx_.Game(), cmdHelp.Tag);
  ShowTextFileInViewer(ctx_, path ? path->string() : (ctx_.EditorFolder() / "helps" / cmdHelp.Tag).string(), this,
                       false);
}

void frmEditSET::cmdInsertTrigger_Click() {
  std::string key = BrowseTriggerDialog(ctx_);
  if (key.empty()) return;
  // One leading '$' or '#' belongs to the key and not to the script: "#Abc" is inserted as "Abc".
  // The text replaces the selection, if there is one.
  if (key[0] == '$' || key[0] == '#') key.erase(0, 1);
  txtTrigger().ReplaceSelection(key);
}

}  // namespace velna::editor
