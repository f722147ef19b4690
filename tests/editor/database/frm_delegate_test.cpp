// The representative-NPC window: where each set lies in delegate.dat, what a row change
// stores, copy and paste across sets, cancel, and files it cannot read or write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/database/frm_delegate.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

struct Delegates : ::testing::Test {
  Delegates() { h.Start(); }
  std::filesystem::path File() const { return h.dir.Path() / "delegate.dat"; }
  std::vector<uint8_t> Bytes() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteBytes(const std::vector<uint8_t>& b) const {
    std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                  static_cast<std::streamsize>(b.size()));
  }
  frmDelegate& Open() {
    frmDelegate& f = h.ctx->Forms.Get<frmDelegate>();
    EXPECT_TRUE(f.Activate());
    f.Show();
    return f;
  }
  // The author's choice of a set.
  static void Choose(frmDelegate& f, int32_t level, int32_t tier) {
    f.cmbStrengh.ListIndex(tier);
    if (f.cmbStrengh.Click) f.cmbStrengh.Click();
    f.Rows.Row(0).txtValue.UserText(std::to_string(level));
  }
  static void Type(frmDelegate& f, int16_t row, const std::string& text) { f.Rows.Row(row).txtValue.UserText(text); }
  int Beeps() const { return h.doubles.Desktop.beeps; }

  testing::EditorHarness h;
};

// An absent file reads as sets of zero: the opening makes none, 확인 writes it whole.
TEST_F(Delegates, FreshGameGetsNoFileUntilAcceptWritesEveryZeroSet) {
  std::filesystem::remove(File());
  frmDelegate& f = Open();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File())));
  EXPECT_EQ(f.cmbStrengh.ListIndex(), 0);
  EXPECT_EQ(f.Rows.Row(4).txtValue.Text(), "1") << "a never-edited set shows Vital 1";
  EXPECT_FALSE(f.cmdPaste.Enabled());
  f.cmdAccept_Click();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(Bytes(), std::vector<uint8_t>(47175, 0));
}

TEST_F(Delegates, SetsLieByTierAndLevelAndOneRowStoresThemAll) {
  std::filesystem::remove(File());
  frmDelegate& f = Open();
  Type(f, 2, "300");  // Money of level 1, tier 0
  Choose(f, 255, 4);
  Type(f, 1, "12");  // Experience of level 255, tier 4
  f.cmdAccept_Click();
  const std::vector<uint8_t> b = Bytes();
  ASSERT_EQ(b.size(), 47175u);
  const std::vector<uint8_t> first(b.begin(), b.begin() + 37);
  std::vector<uint8_t> want(37, 0);
  want[5] = 300 & 0xFF, want[6] = 300 >> 8;  // Money
  want[9] = 1;                                // Vital comes along as shown
  EXPECT_EQ(first, want);
  EXPECT_EQ(b[47138 + 1], 12);
  EXPECT_EQ(b[47138 + 9], 1);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 37, b.begin() + 47138), std::vector<uint8_t>(47138 - 37, 0));
}

TEST_F(Delegates, CopyAndPasteCarryTheWholeSetReservedBytesToo) {
  std::vector<uint8_t> b(47175, 0);
  const size_t from = 37 * 9;              // tier 0, level 10
  const size_t to = 37 * (3 * 255 + 19);   // tier 3, level 20
  ASSERT_EQ(from, 333u);
  ASSERT_EQ(to, 29008u);
  b[from + 9] = 40;   // Vital
  b[from + 23] = 7;   // reserved
  b[from + 36] = 9;
  WriteBytes(b);
  frmDelegate& f = Open();
  Choose(f, 10, 0);
  EXPECT_EQ(f.Rows.Row(4).txtValue.Text(), "40");
  f.cmdCopy_Click();
  EXPECT_TRUE(f.cmdPaste.Enabled());
  Choose(f, 20, 3);
  f.cmdPaste_Click();
  EXPECT_EQ(f.Rows.Row(4).txtValue.Text(), "40");
  f.cmdAccept_Click();
  const std::vector<uint8_t> after = Bytes();
  EXPECT_TRUE(std::equal(after.begin() + from, after.begin() + from + 37, after.begin() + to));
  EXPECT_TRUE(Open().cmdPaste.Enabled()) << "the clipboard outlives the window";
}

TEST_F(Delegates, CopyingANeverEditedSetLeavesPasteOffNextTime) {
  frmDelegate& f = Open();
  f.cmdCopy_Click();
  EXPECT_TRUE(f.cmdPaste.Enabled());
  f.cmdCancel_Click();
  EXPECT_FALSE(Open().cmdPaste.Enabled());
}

TEST_F(Delegates, CancelDropsTheEditsAndTheChoiceStays) {
  frmDelegate& f = Open();
  Choose(f, 7, 2);
  Type(f, 5, "88");
  bool cancel = false;
  f.Form_QueryUnload(cancel, 0);  // the close box is Cancel
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(f.Visible());
  frmDelegate& again = Open();
  EXPECT_EQ(again.cmbStrengh.ListIndex(), 2);
  EXPECT_EQ(again.Rows.Value(0), 7);
  EXPECT_EQ(again.Rows.Row(5).txtValue.Text(), "0");
}

TEST_F(Delegates, StoredValueOutOfRangeShowsClampedAndStaysUntilEdited) {
  std::vector<uint8_t> b(47175, 0);
  b[1] = 20000 & 0xFF, b[2] = 20000 >> 8;  // Experience of the first set
  b[9] = 5;
  WriteBytes(b);
  const int before = Beeps();
  frmDelegate& f = Open();
  EXPECT_EQ(Beeps(), before + 1);
  EXPECT_EQ(f.Rows.Row(1).txtValue.Text(), "9999");
  EXPECT_EQ(f.Current().Experience, 20000);
  Choose(f, 2, 0);
  Choose(f, 1, 0);
  EXPECT_EQ(f.Current().Experience, 20000) << "moving the level stores nothing";
  Type(f, 11, "3");
  EXPECT_EQ(f.Current().Experience, 9999);
  EXPECT_EQ(f.Current().MoveInterval, 3);
}

TEST_F(Delegates, ALongerFileKeepsItsTail) {
  std::vector<uint8_t> b(47175 + 3, 0);
  b[47175] = 1, b[47176] = 2, b[47177] = 3;
  WriteBytes(b);
  Open().cmdAccept_Click();
  const std::vector<uint8_t> after = Bytes();
  ASSERT_EQ(after.size(), b.size());
  EXPECT_EQ(after[47177], 3);
}

TEST_F(Delegates, UnreadableFileKeepsTheWindowClosedAndUnwritableKeepsItOpen) {
  std::filesystem::remove(File());
  std::filesystem::create_directory(File());
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_FALSE(h.ctx->Forms.Get<frmDelegate>().Activate());
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_NE(h.doubles.Boxes.Shown()[0].text.find("delegate.dat"), std::string::npos);

  std::filesystem::remove(File());
  frmDelegate& f = Open();
  Type(f, 2, "5");
  // A folder in the file's place (root may write anywhere, but not over a folder).
  std::filesystem::remove(File());
  std::filesystem::create_directories(File() / "in the way");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  f.cmdAccept_Click();
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 2u);
  EXPECT_TRUE(f.Visible()) << "the edits stay on screen";
  EXPECT_EQ(f.Current().Money, 5);
}

TEST_F(Delegates, MenuOpensTheWindowModally) {
  int shown = 0;
  h.doubles.Modal.Expect("frmDelegate", [&](Form& f) {
    ++shown;
    EXPECT_EQ(f.Caption(), "대표 NPC");
    static_cast<frmDelegate&>(f).cmdCancel_Click();
  });
  h.Main().mnuExpAutoDistribute->RunClick();
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace velna::editor
