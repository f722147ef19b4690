// The game-disk window as the author sees it: entering a box selects its text, and its
// decorative frames and rules lie inside the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "editor/distribution/frm_make_disk.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

struct MakeDiskWindow : ::testing::Test {
  MakeDiskWindow() {
    h.Start();
    form().Show();
    form().activateWindow();
    QApplication::processEvents();
  }
  ~MakeDiskWindow() override { form().Hide(); }
  frmMakeDisk& form() { return h.ctx->Forms.Get<frmMakeDisk>(); }
  QLineEdit* Box(const char* name) { return form().findChild<QLineEdit*>(name); }
  testing::EditorHarness h;
};

TEST_F(MakeDiskWindow, EnteringABoxSelectsItsWholeText) {
  form().optMulti.Value(true);  // the volume box takes the focus only when enabled
  form().txtDest.Text("/tmp/게임 디스크");
  auto* elsewhere = form().findChild<QPushButton*>("cmdCancel");
  ASSERT_NE(elsewhere, nullptr);
  for (const char* name : {"txtGameName", "txtDest", "txtVolume"}) {
    QLineEdit* box = Box(name);
    ASSERT_NE(box, nullptr) << name;
    elsewhere->setFocus(Qt::TabFocusReason);
    box->deselect();
    box->setFocus(Qt::OtherFocusReason);  // a box selects nothing itself for this reason
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus()) << name;
    EXPECT_EQ(box->selectionStart(), 0) << name;
    EXPECT_EQ(box->selectedText(), box->text()) << name;
    EXPECT_FALSE(box->text().isEmpty()) << name;
  }
  // Back into a box after another: selected again.
  Box("txtGameName")->setFocus(Qt::OtherFocusReason);
  Box("txtGameName")->deselect();
  Box("txtDest")->setFocus(Qt::OtherFocusReason);
  Box("txtGameName")->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(Box("txtGameName")->selectedText(), QString::fromUtf8("니 게임"));
}

TEST_F(MakeDiskWindow, TwoRulesAndFourFramesDecorateTheWindow) {
  const struct {
    const char* name;
    int shape;
  } parts[] = {{"Line1", QFrame::HLine}, {"Line2", QFrame::HLine}, {"Shape1", QFrame::Box},
               {"Shape2", QFrame::Box},  {"Shape3", QFrame::Box},  {"Shape4", QFrame::Box}};
  for (const auto& p : parts) {
    auto* frame = form().findChild<QFrame*>(p.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(frame, nullptr) << p.name;
    EXPECT_EQ(frame->frameShape(), p.shape) << p.name;
    EXPECT_TRUE(frame->isVisible()) << p.name;
    EXPECT_TRUE(form().rect().contains(frame->geometry())) << p.name;
  }
  // The frames lie under the controls they surround.
  const auto* shape1 = form().findChild<QFrame*>("Shape1");
  EXPECT_TRUE(shape1->geometry().contains(Box("txtGameName")->geometry()));
  EXPECT_LT(form().children().indexOf(const_cast<QFrame*>(shape1)), form().children().indexOf(Box("txtGameName")));
}

}  // namespace
}  // namespace velna::editor
