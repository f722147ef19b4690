// Enter and Esc in each dialog that has a default and a cancel button, keys routed as in the
// program: Enter from a box or a list presses the default button, Esc the cancel button.
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "editor/database/frm_counters.h"
#include "editor/database/frm_npc.h"
#include "editor/database/frm_player_class.h"
#include "editor/database/frm_skill.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/shell/forms/dialog_keys.h"
#include "platform/input/vk_codes.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_resisted_maps.h"
#include "editor/shell/windows/frm_tileimage_attribute.h"
#include "tests/editor/shell/dialogs_fixture.h"

namespace velna::editor {
namespace {

using testing::Dialogs;

struct Keys {
  const char* form;
  const char* focus;  // the control the keys go to
  std::function<CommandButton&(Form&)> default_button, cancel_button;
};

template <class F>
std::function<CommandButton&(Form&)> Button(CommandButton F::*button) {
  return [button](Form& f) -> CommandButton& { return static_cast<F&>(f).*button; };
}

template <class F>
Keys AcceptCancel(const char* form, const char* focus) {
  return {form, focus, Button(&F::cmdAccept), Button(&F::cmdCancel)};
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  h.ctx->Kit.InstallKeyRouter();
  const Keys dialogs[] = {
      AcceptCancel<frmNPC>("frmNPC", "txtName"),
      AcceptCancel<frmPlayerCharacter>("frmPlayerCharacter", "txtName"),
      AcceptCancel<frmSkill>("frmSkill", "lvSkillsList"),
      AcceptCancel<frmMapAttribute>("frmMapAttribute", "txtMapName"),
      {"frmTileimageAttribute", "txtName", Button(&frmTileimageAttribute::cmdSave),
       Button(&frmTileimageAttribute::cmdCance)},
      AcceptCancel<frmResistedMaps>("frmResistedMaps", "lvMapsList"),
      AcceptCancel<frmCounters>("frmCounters", "TabStrip"),
      AcceptCancel<frmGameInfo>("frmGameInfo", "txtName"),
  };
  const struct {
    Qt::Key key;
    const char* pressed;
  } keys[] = {{Qt::Key_Return, "default"}, {Qt::Key_Enter, "default"}, {Qt::Key_Escape, "cancel"}};
  for (const Keys& d : dialogs) {
    for (const auto& k : keys) {
      SCOPED_TRACE(std::string(d.form) + " " + QKeySequence(k.key).toString().toStdString());
      std::string pressed = "nothing";
      OpenerOf(d.form).open(*this, [&](Form& form) {
        CommandButton& ok = d.default_button(form);
        CommandButton& cancel = d.cancel_button(form);
        ASSERT_TRUE(ok.Enabled());
        // The buttons only tell which was pressed, for this key.
        const auto ok_click = ok.Click, cancel_click = cancel.Click;
        ok.Click = [&] {
          pressed = "default";
          form.Hide();
        };
        cancel.Click = [&] {
          pressed = "cancel";
          form.Hide();
        };
        auto* control = form.findChild<QWidget*>(d.focus);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        QTest::keyClick(control, k.key);
        if (form.Visible()) form.Hide();
        ok.Click = ok_click;
        cancel.Click = cancel_click;
      });
      EXPECT_EQ(pressed, k.pressed);
    }
  }
}

// The helper as any dialog calls it: while a list's row is edited in place the edit keeps its
// Enter and Esc (they end the edit); once it ends, the same keys are the dialog's.
TEST(DialogKeys, AnEditOpenInAListKeepsItsOwnEnterAndEsc) {
  QWidget form;
  auto* list = new QTreeWidget(&form);
  auto* row = new QTreeWidgetItem(list, QStringList{QStringLiteral("이름")});
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  CommandButton ok{"cmdAccept"}, cancel{"cmdCancel"};
  std::string pressed = "nothing";
  ok.Click = [&] { pressed = "default"; };
  cancel.Click = [&] { pressed = "cancel"; };
  form.show();
  list->setCurrentItem(row);
  list->editItem(row, 0);
  auto* edit = list->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  ASSERT_EQ(form.focusWidget(), edit);
  for (const int16_t key : {input::vk::Return, input::vk::Escape}) {
    int16_t code = key;
    DialogKeys(form, code, 0, &ok, &cancel);
    EXPECT_EQ(code, key) << "the edit's key was eaten";
    EXPECT_EQ(pressed, "nothing");
  }
  list->setFocus();
  for (const auto& [key, button] : {std::pair{input::vk::Return, "default"}, std::pair{input::vk::Escape, "cancel"}}) {
    int16_t code = key;
    DialogKeys(form, code, 0, &ok, &cancel);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pressed, button);
  }
}

}  // namespace
}  // namespace velna::editor
