// The game-disk window as the author sees it: entering a box selects its text, and its
// decorative frames and rules lie inside the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "editor/distribution/frm_make_disk.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/forms/form_layout_check.h"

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
  // Every box holds a text and takes the focus (the volume box only when enabled); the
  // button the focus comes from.
  QPushButton* FilledBoxes() {
    form().optMulti.Value(true);
    form().txtDest.Text("/tmp/게임 디스크");
    return form().findChild<QPushButton*>("cmdCancel");
  }
  testing::EditorHarness h;
};

TEST_F(MakeDiskWindow, EnteringABoxSelectsItsWholeText) {
  auto* elsewhere = FilledBoxes();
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

TEST_F(MakeDiskWindow, AClickIntoABoxSelectsItsWholeTextToo) {
  auto* elsewhere = FilledBoxes();
  ASSERT_NE(elsewhere, nullptr);
  for (const char* name : {"txtGameName", "txtDest", "txtVolume"}) {
    QLineEdit* box = Box(name);
    ASSERT_NE(box, nullptr) << name;
    elsewhere->setFocus(Qt::TabFocusReason);
    box->deselect();
    QApplication::processEvents();
    // Into the middle of the text, where the caret would go.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus()) << name;
    EXPECT_EQ(box->selectedText(), box->text()) << name;
    // A second click, the focus already there, places the caret.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(box->hasSelectedText()) << name;
  }
}

// The note under the folder names the home folder; a long one takes a second line, whole
// and inside the folder's frame.
TEST(MakeDiskNote, ALongHomeFolderReadsWholeUnderTheFolderBox) {
  const char* before = std::getenv("HOME");
  const std::string kept = before ? before : "";
  for (const std::string home : {"/root", "/home/a-rather-long-author-name/작업 폴더/게임 만들기/이번 게임/설치 파일들"}) {
    setenv("HOME", home.c_str(), 1);
    testing::EditorHarness h;
    h.Start();
    frmMakeDisk& f = h.ctx->Forms.Get<frmMakeDisk>();
    f.Show();
    QApplication::processEvents();
    EXPECT_EQ(f.Label1[3].Caption(), "지정한 경로가 잘못되었을 경우 " + home + "에 설치 파일이 만들어 집니다.");
    std::string faults;
    for (const std::string& fault : testing::LayoutFaults(f)) faults += fault + "\n";
    EXPECT_EQ(faults, "") << home;
    QLabel* note = nullptr;
    for (auto* l : f.findChildren<QLabel*>("Label1"))
      if (l->text().toStdString() == f.Label1[3].Caption()) note = l;
    ASSERT_NE(note, nullptr);
    const QRect frame = f.findChild<QFrame*>("Shape2")->geometry();
    EXPECT_GE(note->y(), f.findChild<QLineEdit*>("txtDest")->geometry().bottom()) << home;
    EXPECT_LE(note->geometry().bottom(), frame.bottom()) << home;
    f.Hide();
  }
  if (before)
    setenv("HOME", kept.c_str(), 1);
  else
    unsetenv("HOME");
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
