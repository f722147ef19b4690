// Every box whose text goes into a game file, in its dialog as the program opens it: a pasted
// NUL or control character is left out, a text holding one anyway (a file's own) is refused
// at accept in words that name the field, and what the game keeps stays as it was.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "editor/database/frm_modify_item.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_player_class.h"
#include "editor/database/frm_skill_modify.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/mapeditor/templates/frm_templete.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/settings/game_settings_file.h"
#include "platform/ui/message_box.h"
#include "tests/editor/shell/dialogs_fixture.h"

namespace velna::editor {
namespace {

using namespace std::string_literals;
using testing::Dialogs;

// One row of the table below: how to reach a box, which buttons end its dialog, and how to read
// the value that a refused accept must leave alone.
struct Field {
  const char* form;
  std::function<TextBox&(Form&)> box;
  // Decides two expectations: whether a pasted line end survives, and whether a line end is
  // refused at accept.
  BoxLines lines;
  const char* name;  // the words that name it
  const char* accept;
  // The button's object name exactly as findChild looks it up; the test clicks the result
  // directly.
  const char* cancel;
  std::function<std::string(Dialogs&)> kept;  // what the game keeps of it
  // Runs in the open dialog before the paste; null where the row needs no other box filled.
  std::function<void(Form&)> ready = nullptr;  // makes the accept button usable
};

// Turns a pointer to a form's member into an accessor that takes any Form, so boxes of different
// dialogs fit one table. The cast is unchecked: F must be the class that the row's form name
// opens.
template <class F>
std::function<TextBox&(Form&)> Box(TextBox F::*box) {
  return [box](Form& f) -> TextBox& { return static_cast<F&>(f).*box; };
}

// Reads the text from the Qt widget, not from the TextBox model, so the test can hold both against
// the paste. A widget of neither kind, or null, gives a text that no expectation matches.
std::string Shown(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text().toStdString();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->toPlainText().toStdString();
  return "(no box)";
}

TEST_F(Dialogs, EveryGameFileBoxLeavesOutAPastedControlCharacterAndRefusesOneAtAccept) {
  // Reads the file anew at each call, so the bytes before and after the refusal can be compared.
  const auto file = [](std::string_view name) { return [name](Dialogs& d) { return d.FileBytes(name); }; };
  // Fills the name when another box of the dialog is the one tested; a row that tests the name
  // itself fills it by its paste.
  const auto skill_named = [](Form& f) { static_cast<frmSkillModify&>(f).txtName.UserText("불꽃"); };
  const auto template_named = [](Form& f) { static_cast<frmTemplete&>(f).txtName.UserText("탑"); };
  const Field fields[] = {
      {"frmNPC", Box(&frmNPC::txtName), BoxLines::One, "NPC 이름", "cmdAccept", "cmdCancel",
       [](Dialogs& d) { return d.npc_name; }},
      {"frmPlayerCharacter", Box(&frmPlayerCharacter::txtName), BoxLines::One, "클래스 이름", "cmdAccept",
       "cmdCancel", file(kPlayerClassesFileName)},
      {"frmSkillModify", Box(&frmSkillModify::txtName), BoxLines::One, "스킬 이름", "cmdAccept", "cmdCancel",
       file(kSkillsFileName)},
      {"frmSkillModify", Box(&frmSkillModify::txtDesc), BoxLines::One, "스킬 설명", "cmdAccept", "cmdCancel",
       file(kSkillsFileName), skill_named},
      {"frmModifyItem", Box(&frmModifyItem::txtName), BoxLines::One, "아이템 이름", "cmdAccept", "cmdCancel",
       file(kItemsFileName)},
      {"frmModifyItem", Box(&frmModifyItem::txtDescribe), BoxLines::Several, "아이템 설명", "cmdAccept",
       "cmdCancel", file(kItemsFileName)},
      {"frmModifyItem", Box(&frmModifyItem::txtNotEnoghText), BoxLines::One, "스킬 모자랄때 경고문", "cmdAccept",
       "cmdCancel", file(kItemsFileName)},
      {"frmMapAttribute", Box(&frmMapAttribute::txtMapName), BoxLines::One, "맵 이름", "cmdAccept", "cmdCancel",
       [](Dialogs& d) { return d.map_description; }},
      {"frmMapAttribute", Box(&frmMapAttribute::txtDescript), BoxLines::Several, "맵 설명", "cmdAccept",
       "cmdCancel", [](Dialogs& d) { return d.map_description; }},
      {"frmTileimageAttribute", Box(&frmTileimageAttribute::txtName), BoxLines::One, "타일이미지 이름", "cmdSave",
       "cmdCance", [](Dialogs& d) { return d.s().MapChipNames.at(2); }},
      {"frmGameInfo", Box(&frmGameInfo::txtName), BoxLines::One, "게임 이름", "cmdAccept", "cmdCancel",
       file(kGameSettingsFileName)},
      {"frmGameInfo", Box(&frmGameInfo::txtAuthor), BoxLines::One, "만든 사람", "cmdAccept", "cmdCancel",
       file(kGameSettingsFileName)},
      {"frmTemplete", Box(&frmTemplete::txtName), BoxLines::One, "템플릿 이름", "cmdAccept", "cmdCancel",
       [](Dialogs& d) { return d.h.ctx->Forms.Get<frmTemplete>().Tag; }},
      {"frmTemplete", Box(&frmTemplete::txtDesc), BoxLines::One, "템플릿 설명", "cmdAccept", "cmdCancel",
       [](Dialogs& d) { return d.h.ctx->Forms.Get<frmTemplete>().Tag; }, template_named},
      {"frmTemplete", Box(&frmTemplete::txtAuthor), BoxLines::One, "만든사람", "cmdAccept", "cmdCancel",
       [](Dialogs& d) { return d.h.ctx->Forms.Get<frmTemplete>().Tag; }, template_named},
  };
  // The s suffix covers the whole joined literal and keeps its length; without it the string would
  // end at the NUL, as "npc". The split after \x01 matters too: in one piece, the c of "ctl" would
  // be read as a further hex digit.
  const std::string pasted = "npc\0nul\x01"s "ctl\r\n둘째";
  const std::string refused = "npc\0nul\x01"s "ctl";
  for (const Field& field : fields) {
    SCOPED_TRACE(std::string(field.form) + " " + field.name);
    // What the game keeps after the dialog is only cancelled.
    OpenerOf(field.form).open(*this, [&](Form& f) { f.findChild<QPushButton*>(field.cancel)->click(); });
    // Read after a cancelled opening, so that anything opening and cancelling alone change is
    // already in the value compared at the end.
    const std::string before = field.kept(*this);
    OpenerOf(field.form).open(*this, [&](Form& f) {
      TextBox& model = field.box(f);
      auto* box = f.findChild<QWidget*>(QString::fromStdString(model.Name));
      ASSERT_NE(box, nullptr);
      if (field.ready) field.ready(f);
      QApplication::clipboard()->setText(QString::fromStdString(pasted));
      // Selecting everything makes the paste replace what the dialog had loaded, so the expected
      // text does not depend on it.
      if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
      if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) lines->selectAll();
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      const bool several = field.lines == BoxLines::Several;
      // NUL and \x01 are dropped in both kinds of box. A line box also drops the line end, joining
      // "ctl" and "둘째"; a box of several lines keeps it, as \n in the widget and \r\n in the
      // model.
      EXPECT_EQ(Shown(box), several ? "npcnulctl\n둘째" : "npcnulctl둘째");
      EXPECT_EQ(model.Text(), several ? "npcnulctl\r\n둘째" : "npcnulctl둘째");

      // Set on the model rather than pasted, the text still holds its NUL and \x01 when accept is
      // clicked.
      model.Text(refused);
      h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
      auto* accept = f.findChild<QPushButton*>(field.accept);
      ASSERT_NE(accept, nullptr);
      // Qt's click() does nothing on a disabled button, and the dialog staying open would then
      // look like a refusal.
      ASSERT_TRUE(accept->isEnabled());
      accept->click();
      EXPECT_TRUE(f.Visible()) << "the accept went through";
      EXPECT_EQ(h.doubles.Boxes.Pending(), 0u);
      ASSERT_FALSE(h.doubles.Boxes.Shown().empty()) << "the refusal says why";
      // The words themselves: held against ControlCharWords' own output, a slip in its words
      // would go unseen.
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text, std::string(field.name) + "에 쓸 수 없는 제어 문자가 있습니다");
      // Focus is checked only for a box that is visible, since a hidden widget cannot hold it.
      if (box->isVisible()) {
        EXPECT_EQ(f.focusWidget(), box);
      }
      // A line box's text is one line of the file: a line end (a file's own) is refused too.
      if (!several && f.Visible()) {
        // This text has no control character but its line end, so a refusal here can only come
        // from that.
        model.Text("첫 줄\r\n둘째 줄");
        h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
        accept->click();
        EXPECT_TRUE(f.Visible()) << "a line end went through";
        EXPECT_EQ(h.doubles.Boxes.Pending(), 0u);
      }
      // Closes the dialog left open by the refusals; had an accept gone through, it would be
      // closed already.
      if (f.Visible()) f.findChild<QPushButton*>(field.cancel)->click();
    });
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
    EXPECT_EQ(field.kept(*this), before);
  }
}

// Every class's name goes into the file: one on a tab not shown is refused on its own tab,
// the last class's too, and nothing is written.
TEST_F(Dialogs, AClassNameOnAnotherTabIsRefusedOnItsTab) {
  // Index 1 is the first class past the first tab; the last index catches a check that stops one
  // class short.
  for (const size_t c : {size_t{1}, kPlayerClassCount - 1}) {
    SCOPED_TRACE(c);
    const std::string before = FileBytes(kPlayerClassesFileName);
    OpenerOf("frmPlayerCharacter").open(*this, [&](Form& form) {
      auto& f = static_cast<frmPlayerCharacter&>(form);
      // Gives the unnamed classes a name, so the one set next is the only name here with a reason
      // to be refused.
      for (size_t other = 0; other < kPlayerClassCount; ++other)
        if (s().EditPlayerClasses[other].Name.empty()) s().EditPlayerClasses[other].Name = "직업" + std::to_string(other);
      // Put into the edited records and not into txtName, so the check must look beyond the box on
      // screen.
      s().EditPlayerClasses[c].Name = "궁수\x01";  // a file's own text
      h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
      f.cmdAccept.UserClick();
      EXPECT_TRUE(f.Visible()) << "the accept went through";
      ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
      EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "클래스 이름에 쓸 수 없는 제어 문자가 있습니다");
      // The tab strip counts from 1 and the classes from 0: class 1 is on tab 2.
      EXPECT_EQ(f.TabStrip.SelectedIndex(), static_cast<int32_t>(c) + 1);
      // The box must show the refused class's own name, not the one of the tab left behind.
      EXPECT_EQ(f.txtName.Text(), "궁수\x01");
      if (f.Visible()) f.cmdCancel.UserClick();
    });
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
    EXPECT_EQ(FileBytes(kPlayerClassesFileName), before);
  }
}

}  // namespace
}  // namespace velna::editor
