// The forms kit: control models and their Qt widgets, loading, modal showing, activation
// between the program's own forms, unloading with cancel, key preview and the guard that
// keeps exceptions out of Qt's loop.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "editor/shell/forms/form.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/forms/qt_binders.h"
#include "engine/directdraw/direct_draw_object.h"
#include "platform/input/dik_codes.h"
#include "platform/input/vk_codes.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna::editor {
namespace {

// A form whose handlers count or record their calls. The flags let a test make a handler refuse
// the unload, end the program or swallow a key.
struct TestForm : Form {
  explicit TestForm(FormKit& kit, std::string name = "frmTest") : Form(kit, std::move(name), Qt::Window) {
    // The form owns the edit as its Qt parent; the pointer is kept only to send keys to it and
    // read its text.
    edit = new QLineEdit(this);
  }
  void Form_Load() override { ++loads; }
  void Form_Activate() override { ++activations; }
  // The mode is written into the event text, so a test can tell an unload asked for by code from
  // one by the close box.
  void Form_QueryUnload(bool& Cancel, int16_t mode) override {
    events.push_back("QueryUnload " + std::to_string(mode));
    Cancel = cancel_query;
  }
  void Form_Unload(bool& Cancel) override {
    events.push_back("Unload");
    Cancel = cancel_unload;
    // Thrown after the event is recorded and Cancel is set, so the call leaves its trace even when
    // it ends the program.
    if (end_on_unload) throw sys::ProgramEnd(3, "closed");
  }
  void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override {
    keys.push_back({KeyCode, Shift});
    // The key is recorded before it is cleared, so a swallowed key still shows up in the list.
    if (eat_keys) KeyCode = 0;
  }
  int loads = 0, activations = 0;
  bool cancel_query = false, cancel_unload = false, end_on_unload = false, eat_keys = false;
  std::vector<std::string> events;
  std::vector<std::pair<int16_t, int16_t>> keys;
  QLineEdit* edit;
};

// The order of the members matters: the draw object is built from the boxes and fonts, and the kit
// from the draw object, and they are destroyed in reverse.
struct FormsKit : ::testing::Test {
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  FormKit kit{dd};
};

// Click runs for a selection made by code as well as by the user, even when the row does not
// change. The count goes 2 for two calls with row 1, stays 2 for the refused row 7, and reaches 3
// with the widget's own choice.
TEST_F(FormsKit, ComboListIndexRunsClickFromCodeAndFromTheWidget) {
  ComboBox combo{"cmb"};
  QComboBox widget;
  // Bound while still empty, so the three rows below must reach the widget one by one as they are
  // added.
  BindComboBox(combo, widget, &kit);
  int clicks = 0;
  combo.Click = [&] { ++clicks; };
  for (const char* row : {"a", "b", "c"}) combo.AddItem(row);
  EXPECT_EQ(widget.count(), 3);
  combo.ListIndex(1);
  combo.ListIndex(1);
  EXPECT_EQ(clicks, 2) << "the same row again is a click too";
  EXPECT_EQ(widget.currentIndex(), 1);
  combo.ListIndex(7);
  EXPECT_EQ(combo.ListIndex(), 1) << "a row the list has not is refused";
  EXPECT_EQ(clicks, 2);
  // Qt emits activated when the user picks a row, not when code sets it, so emitting it stands for
  // the user's choice of the third row.
  emit widget.activated(2);
  EXPECT_EQ(combo.ListIndex(), 2);
  EXPECT_EQ(combo.Text(), "c");
  EXPECT_EQ(clicks, 3);
  combo.Clear();
  EXPECT_EQ(widget.count(), 0);
  EXPECT_EQ(combo.ListIndex(), -1);
}

// Follows one combo through both modes. While plain, its text can only be one of its rows; once
// editable, any text is kept, and the list index is -1 unless the text matches a row.
TEST_F(FormsKit, AnEditableComboTakesTextOutsideItsList) {
  ComboBox combo{"cmb"};
  QComboBox widget;
  BindComboBox(combo, widget, &kit);
  for (const char* row : {"a", "b"}) combo.AddItem(row);
  int clicks = 0;
  combo.Click = [&] { ++clicks; };
  combo.Text("z");
  EXPECT_EQ(combo.Text(), "") << "a plain list refuses a text it has not";
  combo.Text("b");
  EXPECT_EQ(combo.ListIndex(), 1);
  EXPECT_EQ(clicks, 0) << "setting the text is no click";

  combo.Editable(true);
  EXPECT_TRUE(widget.isEditable());
  combo.Text("새 글꼴");
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_EQ(widget.currentText(), "새 글꼴");
  // Text that equals a row selects that row again, in the model and in the widget.
  combo.Text("a");
  EXPECT_EQ(combo.ListIndex(), 0);
  EXPECT_EQ(widget.currentIndex(), 0);
  // Stands for typing: the change starts in the widget and must reach the model, dropping the
  // selected row.
  widget.setEditText("typed");
  EXPECT_EQ(combo.Text(), "typed");
  EXPECT_EQ(combo.ListIndex(), -1);
  // The only Click of the test. Neither setting the text by code nor typing has raised the count
  // before this.
  emit widget.activated(1);
  EXPECT_EQ(combo.Text(), "b");
  EXPECT_EQ(clicks, 1);
  combo.Clear();
  EXPECT_EQ(combo.Text(), "");
}

// Qt flips a checkable action by itself when it is triggered, while here the mark is the handler's
// business. One item leaves its mark alone and the other flips it, so a binding that let Qt's
// toggle stand would fail on the first.
TEST_F(FormsKit, MenuChecksBelongToTheHandlers) {
  MenuItem file{"mnuFile", "파일(&F)"};
  int opened = 0;
  file.Click = [&] { ++opened; };
  MenuItem& stays = file.Add("mnuStays", "그대로");
  stays.Checked(true);
  int stays_clicks = 0;
  stays.Click = [&] { ++stays_clicks; };
  MenuItem& flips = file.Add("mnuFlips", "뒤집기");
  flips.Click = [&] { flips.Checked(!flips.Checked()); };
  MenuItem& array1 = file.Add("mnuArr", "&1.", {}, 1);
  QMenuBar bar;
  BindMenuBar({&file}, bar, &kit);
  // The actions are found by the item names, so the binding has to give each action its item's
  // name as object name.
  QAction* stays_action = bar.findChild<QAction*>("mnuStays");
  QAction* flips_action = bar.findChild<QAction*>("mnuFlips");
  ASSERT_TRUE(stays_action && flips_action);
  stays_action->trigger();
  EXPECT_EQ(stays_clicks, 1);
  EXPECT_TRUE(stays.Checked());
  EXPECT_TRUE(stays_action->isChecked()) << "the widget shows the handler's mark, not its own toggle";
  flips_action->trigger();
  EXPECT_TRUE(flips.Checked());
  EXPECT_TRUE(flips_action->isChecked());
  // The second trigger runs the handler again and takes the mark off, so the widget must follow in
  // both directions.
  flips_action->trigger();
  EXPECT_FALSE(flips_action->isChecked());
  stays.Caption("새 이름");
  stays.Enabled(false);
  EXPECT_EQ(stays_action->text(), "새 이름");
  EXPECT_FALSE(stays_action->isEnabled());
  QMenu* menu = bar.findChild<QMenu*>();
  ASSERT_TRUE(menu);
  // Emitting the signal runs what opening the menu would run, without a popup that would have to
  // be closed again.
  emit menu->aboutToShow();
  EXPECT_EQ(opened, 1) << "a menu's handler runs as it opens";
  EXPECT_EQ(file.Find("mnuArr", 1), &array1);
  EXPECT_EQ(file.Find("mnuArr"), nullptr) << "an array element is found by its index";
}

// The model counts buttons from 1 and gives the separator a place: A is 1, the separator 2, B is
// 3. The widget's actions count from 0, so actions()[2] is B and reports "tbrB#3".
TEST_F(FormsKit, ToolbarsAreKeyedAndTheirPressedStateIsTheCodes) {
  Toolbar bar{"tb"};
  bar.AddButton("tbrA", "A");
  bar.AddSeparator();
  bar.AddButton("tbrB", "B");
  std::vector<std::string> clicked;
  bar.ButtonClick = [&](ToolbarButton& b) { clicked.push_back(b.Key + "#" + std::to_string(b.Index)); };
  QToolBar widget;
  BindToolbar(bar, widget, &kit);
  ASSERT_EQ(widget.actions().size(), 3);
  widget.actions()[2]->trigger();
  EXPECT_EQ(clicked, std::vector<std::string>{"tbrB#3"});
  EXPECT_FALSE(widget.actions()[2]->isChecked()) << "not pressed unless the code says so";
  bar.Button("tbrA")->Value(1);
  EXPECT_TRUE(widget.actions()[0]->isChecked());
  bar.Button("tbrA")->Enabled(false);
  // Button 1 has just been disabled and 2 is the separator, so the click list must keep its single
  // entry from the trigger above.
  bar.UserClick(1);
  bar.UserClick(2);
  EXPECT_EQ(clicked.size(), 1u) << "a disabled button and a separator run nothing";
  EXPECT_EQ(bar.Buttons(3)->Key, "tbrB");
  EXPECT_EQ(bar.Button("none"), nullptr);
}

// The model's tabs run from 1 and the widget's from 0. Selecting by code moves the widget too, so
// the binding must tell its own change from the user's, or the first selection would count as a
// click.
TEST_F(FormsKit, TabsCountFromOneAndTheUsersChoiceClicks) {
  TabStrip tabs{"TabStrip"};
  tabs.AddTab("a", "하나");
  tabs.AddTab("b", "둘");
  QTabBar widget;
  BindTabStrip(tabs, widget, &kit);
  int clicks = 0;
  tabs.Click = [&] { ++clicks; };
  tabs.SelectedIndex(2);
  EXPECT_EQ(widget.currentIndex(), 1);
  EXPECT_EQ(clicks, 0) << "choosing by code clicks nothing";
  // Changed on the widget and not through the model, this takes the place of the user's choice.
  widget.setCurrentIndex(0);
  EXPECT_EQ(tabs.SelectedIndex(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormsKit, TreesAndListsShowTheirModels) {
  TreeView tree{"tv"};
  QTreeWidget tree_widget;
  BindTreeView(tree, tree_widget, &kit);
  // An empty parent key makes a top-level node; the next call hangs its node under the one with
  // the key "root".
  tree.Add("", "root", "뿌리");
  tree.Add("root", "leaf", "잎");
  ASSERT_EQ(tree_widget.topLevelItemCount(), 1);
  EXPECT_EQ(tree_widget.topLevelItem(0)->child(0)->text(0), "잎");
  std::string clicked;
  tree.NodeClick = [&](TreeView::Node& n) { clicked = n.Key; };
  emit tree_widget.itemClicked(tree_widget.topLevelItem(0)->child(0), 0);
  EXPECT_EQ(clicked, "leaf");
  // Nodes are numbered from 1 in the order they were added, so the root is 1 and the leaf 2.
  EXPECT_EQ(tree.SelectedIndex(), 2);

  ListView list{"lv"};
  list.ColumnHeaders = {"이름", "설명"};
  QTreeWidget list_widget;
  BindListView(list, list_widget, &kit);
  // SubItems is filled in after Add has returned the row, so the list is refreshed before the
  // widget is read. Column 0 holds the row's text and column 1 its first sub-item.
  for (int i = 0; i < 500; ++i) list.Add("K" + std::to_string(i), "e" + std::to_string(i)).SubItems = {"d"};
  list.Refresh();
  EXPECT_EQ(list_widget.topLevelItemCount(), 500);
  EXPECT_EQ(list_widget.topLevelItem(499)->text(1), "d");
  list.Clear();
  EXPECT_EQ(list_widget.topLevelItemCount(), 0);
}

// Show on a form already loaded must not load it again, so the two Load calls and the Show
// together give one Form_Load.
TEST_F(FormsKit, FormsLoadOnceAndShowAndHide) {
  TestForm f(kit);
  f.Load();
  f.Load();
  f.Show();
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(f.Visible());
  f.Hide();
  EXPECT_FALSE(f.Visible());
}

TEST_F(FormsKit, ModalShowEndsWhenTheFormHidesAndRefusesAShownForm) {
  QtModalHost modal;
  modal.SetKit(kit);
  TestForm owner(kit, "frmOwner"), dialog(kit, "frmDialog");
  owner.Show();
  // ShowModal blocks, so the dialog has to be closed from inside its loop. A timer of 0 fires once
  // events are being processed, which is after the dialog is up; without the Hide the call would
  // not return.
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_TRUE(dialog.Visible());
    dialog.Tag = "1";
    dialog.Hide();
  });
  EXPECT_EQ(modal.ShowModal(dialog, &owner), ModalResult::Closed);
  EXPECT_EQ(dialog.Tag, "1");
  // The test never loads the dialog itself, so the single load comes from ShowModal.
  EXPECT_EQ(dialog.loads, 1);
  // The owner is already on show, so the call returns at once with a result of its own instead of
  // starting a loop.
  EXPECT_EQ(modal.ShowModal(owner, nullptr), ModalResult::AlreadyVisible);
}

TEST_F(FormsKit, AnEndInsideAModalLoopComesBackOutOfIt) {
  QtModalHost modal;
  modal.SetKit(kit);
  TestForm dialog(kit, "frmDialog");
  // The exception is thrown inside the guard, which must hold it, since it may not pass through
  // Qt's loop. The dialog is never hidden here, so the pending end itself has to stop the modal
  // loop, and ShowModal then throws it to its caller.
  QTimer::singleShot(0, &dialog, [&] { kit.Run([] { throw sys::ProgramEnd(4, "ended inside"); }); });
  try {
    modal.ShowModal(dialog, nullptr);
    FAIL() << "the end did not come out";
  } catch (const sys::ProgramEnd& e) {
    EXPECT_EQ(e.ExitCode(), 4);
  }
  EXPECT_FALSE(kit.EndPending()) << "rethrown once";
}

// The counter stays at 1 because the third call finds an end pending and is skipped. Rethrowing
// empties the guard, so the next rethrow does nothing and a later Run works again, keeping an
// ordinary exception in the same way.
TEST_F(FormsKit, GuardKeepsTheEndAndRunsNothingAfterIt) {
  int ran = 0;
  kit.Run([&] { ++ran; });
  kit.Run([] { throw sys::ProgramEnd(2, "end"); });
  kit.Run([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(kit.EndPending());
  EXPECT_THROW(kit.RethrowPending(), sys::ProgramEnd);
  EXPECT_NO_THROW(kit.RethrowPending());
  kit.Run([] { throw std::runtime_error("fault"); });
  EXPECT_THROW(kit.RethrowPending(), std::runtime_error);
}

// The kit is told of activations directly, without real windows. It remembers the last active form
// and runs Form_Activate only when another one takes over: A, A, B, A gives two for A and one for
// B.
TEST_F(FormsKit, ActivationIsBetweenTheProgramsOwnFormsOnly) {
  TestForm a(kit, "frmA"), b(kit, "frmB");
  kit.FormActivated(a);
  EXPECT_EQ(a.activations, 1);
  // A message box came and went: the same form is active again, no Activate.
  kit.FormActivated(a);
  EXPECT_EQ(a.activations, 1);
  kit.FormActivated(b);
  kit.FormActivated(a);
  EXPECT_EQ(b.activations, 1);
  EXPECT_EQ(a.activations, 2) << "back from another form";
  EXPECT_EQ(kit.ActiveForm(), &a);
}

// Form_QueryUnload runs first and its refusal stops the unload before Form_Unload. The five events
// are one from the refused query, two from the close refused in Form_Unload, and two from the
// close that goes through. The mode is 1 for the call by code and 0 for the close box.
TEST_F(FormsKit, UnloadRunsQueryThenUnloadAndEitherMayCancel) {
  TestForm f(kit);
  f.Show();
  f.cancel_query = true;
  EXPECT_FALSE(f.Unload(vbFormCode));
  f.cancel_query = false;
  f.cancel_unload = true;
  EXPECT_FALSE(f.close()) << "the close box is refused too";
  EXPECT_TRUE(f.Visible());
  f.cancel_unload = false;
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.events, (std::vector<std::string>{"QueryUnload 1", "QueryUnload 0", "Unload", "QueryUnload 0", "Unload"}));
  // An unload that ends the program closes the window and the end waits in the guard.
  f.Show();
  // Form_Unload leaves Cancel false and then throws. The exception must not leave close(), which
  // Qt runs, so it is looked for in the guard afterwards.
  f.end_on_unload = true;
  EXPECT_TRUE(f.close());
  EXPECT_THROW(kit.RethrowPending(), sys::ProgramEnd);
}

// The key table follows presses and releases through the router, while the form's handler sees
// presses before the focused control does. The shift argument is a sum of 1 for Shift, 2 for
// Control and 4 for Alt, so Left with Control and Alt arrives with 6.
TEST_F(FormsKit, KeyPreviewSeesWindowKeyCodesAndFeedsTheKeyTable) {
  kit.InstallKeyRouter();
  TestForm f(kit);
  f.KeyPreview = true;
  f.Show();
  // Besides setting the table, this types the "a" that the text checks at the end start from.
  QTest::keyPress(f.edit, Qt::Key_A);
  EXPECT_TRUE(kit.Keys().IsDown(input::dik::A));
  QTest::keyRelease(f.edit, Qt::Key_A);
  EXPECT_FALSE(kit.Keys().IsDown(input::dik::A));
  QTest::keyClick(f.edit, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(f.edit, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
  // The modifier keys come as keys of their own first.
  const std::vector<std::pair<int16_t, int16_t>> want = {
      {input::vk::A, 0},    {input::vk::Shift, 1},   {input::vk::Tab, 1},
      {input::vk::Control, 2}, {input::vk::Menu, 6}, {input::vk::Left, 6}};
  EXPECT_EQ(f.keys, want) << "each key once, though the widget leaves some to its parents; back-tab is Tab with Shift";
  // A handler that clears the key keeps it from the control.
  f.eat_keys = true;
  QTest::keyClick(f.edit, Qt::Key_B);
  EXPECT_EQ(f.edit->text(), "a");
  f.KeyPreview = false;
  QTest::keyClick(f.edit, Qt::Key_C);
  // One more than the expected list: the swallowed B was still recorded, while C, sent with the
  // preview off, went straight to the edit.
  EXPECT_EQ(f.keys.size(), want.size() + 1);
  EXPECT_EQ(f.edit->text(), "ac");
}

}  // namespace
}  // namespace velna::editor
