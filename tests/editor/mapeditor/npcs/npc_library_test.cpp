// The NPC template library on a temporary game folder: the tree's fixed nodes, loading a
// template, the toolbar commands and renaming.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/templates/npc_templete_file.h"
#include "platform/fs/files.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/sparse_file.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;
using testing::EditorHarness;
using testing::PlacedNPC;
using ui::MsgAnswer;

// Drives the template tree on a real folder: two subfolders with a template of the same name, and
// one broken file. Selecting a node and running its click handler loads the template into
// CurrentNPC; toolbar commands and label edits then change files, nodes and that record together.
// Nodes count from 1, with node 5 as the library's root, folders below it and files below the
// folders. The edit dialogue is replaced by a function steered through accept and rename_to. Files
// added after the start need FillNPCTree before they have a node.
struct NPCLibrary : ::testing::Test {
  NPCLibrary() {
    lib = h.dir.Path() / "npc";
    stdfs::create_directories(lib / "마을");
    stdfs::create_directories(lib / "던전");
    // The name inside the record differs from the file name, so a test can tell which of the two
    // is used.
    Put("마을", "상인.npc", PlacedNPC("파일 속 이름", 0, 0));
    Put("던전", "상인.npc", PlacedNPC("던전 상인", 0, 0, 6, 2));
    // Five bytes are too few for a template, so loading this one must fail.
    fs::WriteFileAtomic(lib / "마을" / "깨진.npc", std::string_view("short"));
    // Started once the files exist, since the tests look up their nodes without filling the tree
    // again.
    h.Start();
    // The dialogue is the NPC editor's: here it accepts, renaming when asked.
    h.ctx->Calls.EditNPCRecord = [this](EditorContext&, NPCRecord& r, int16_t, int32_t) -> int16_t {
      // Counted before the answer is chosen, so a cancelled dialogue counts too.
      ++edits;
      if (!accept) return 0;
      if (!rename_to.empty()) r.Name = rename_to;
      return -1;
    };
  }
  void Put(const char* folder, const char* name, const NPCRecord& r) {
    ASSERT_TRUE(fs::WriteFileAtomic(lib / folder / name, *EncodeNPCTemplete(r)));
  }
  frmMain& Main() { return h.Main(); }
  TreeView& Tree() { return Main().tvNPC; }
  EditorState& s() { return h.ctx->State; }
  // Finds a folder by name below node 5, or a file by its own name and its parent's, as two
  // folders hold the same file name. Returns 0, which is no node's index, when nothing matches.
  int32_t Node(const std::string& folder, const std::string& text = {}) {
    for (const auto& n : Tree().All()) {
      if (text.empty() && n.Parent == 5 && n.Text == folder) return n.Index;
      if (!text.empty() && n.Parent > 5 && Tree().Nodes(n.Parent).Text == folder && n.Text == text) return n.Index;
    }
    return 0;
  }
  // The handler works on the selected node, so the selection has to be set first.
  void Click(int32_t node) {
    Tree().SelectedIndex(node);
    tvNPC_NodeClick(*h.ctx);
  }
  const ui::ShownBox& LastBox() { return h.doubles.Boxes.Shown().back(); }

  EditorHarness h;
  stdfs::path lib;
  int edits = 0;
  bool accept = true;
  std::string rename_to;
};

TEST_F(NPCLibrary, FixedNodesThenFoldersAndFiles) {
  ASSERT_GE(Tree().Count(), 5);
  const char* fixed[] = {"캐릭터들", "새로 만든 NPC", "지금 편집한 NPC", "클립보드에 저장된 NPC"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Tree().Nodes(i + 1).Text, fixed[i]);
  EXPECT_EQ(Tree().Nodes(5).Text, "npc") << "the folder's name, not its whole path";
  EXPECT_EQ(Tree().Nodes(5).Key, lib.string());
  EXPECT_EQ(Tree().Nodes(5).Parent, 1);
  EXPECT_NE(Node("마을", "상인"), 0);
  EXPECT_NE(Node("던전", "상인"), 0) << "same names in two folders";
}

TEST_F(NPCLibrary, LoadingTakesTheNodesNameAndItsOwnFolder) {
  Click(Node("던전", "상인"));
  // The file says "던전 상인", but the node's name wins. The width of 6 below shows that the file came
  // from the right folder.
  EXPECT_EQ(s().CurrentNPC.Name, "상인");
  EXPECT_EQ(s().CurrentNPC.WidthArea, 6);
  EXPECT_TRUE(Main().NPCToolBar.Button("tbrAttr")->Enabled());
  EXPECT_EQ(Main().mnuNPCAttribute->Caption(), "이 NPC『상인』등록 정보 편집(&A)...");
  const NPCRecord before = s().CurrentNPC;
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Click(Node("마을", "깨진"));
  // A template that cannot be read leaves the current NPC as it was.
  EXPECT_EQ(s().CurrentNPC, before);
  EXPECT_EQ(LastBox().text, "NPC 템플릿 파일을 읽을 수 없습니다 : \r\n\r\nnpc\\마을\\깨진.npc");
  Click(Node("마을"));
  EXPECT_EQ(Main().mnuNPCAttribute->Caption(), "NPC가 아닙니다");
  EXPECT_FALSE(Main().mnuNPCAttribute->Enabled());
}

// A template holds one record: a file of gigabytes is none, even when its start reads as a
// record (zeros do); it is not read, and the box for a file past its limit names it.
TEST_F(NPCLibrary, AFilePastTheLargestTemplateIsRefusedUnread) {
  Click(Node("던전", "상인"));
  const NPCRecord before = s().CurrentNPC;
  // 3 << 30 is 3221225472 bytes, the number the log must contain. A sparse file reaches that size
  // without the data being written out.
  testsupport::MakeSparseFile(lib / "마을" / "영.npc", {}, uint64_t{3} << 30);
  FillNPCTree(*h.ctx);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Click(Node("마을", "영"));
  EXPECT_EQ(s().CurrentNPC, before) << "not offered as a template";
  ASSERT_FALSE(h.doubles.Boxes.Shown().empty());
  EXPECT_EQ(LastBox().text, "다음 파일을 읽지 못했습니다.\r\n\r\nnpc\\마을\\영.npc")
      << "named by its place in the game folder, as the other template boxes name theirs";
  EXPECT_NE(h.Log().find("3221225472 bytes"), std::string::npos) << "the log says why";
}

TEST_F(NPCLibrary, NewNPCNodeOpensTheDialogueWhenEmpty) {
  accept = false;
  const NPCRecord before = s().CurrentNPC;
  Click(2);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(s().CurrentNPC, before) << "cancelled: the NPC current before stays";
  accept = true;
  // The cancelled dialogue left the node empty, so this click asks again and brings the count to
  // 2. The third click finds a record and does not ask.
  Click(2);
  EXPECT_EQ(s().NewNPCRecord.NPCIndex, -1);
  EXPECT_EQ(s().CurrentNPC.Name, "새 NPC");
  Click(2);
  EXPECT_EQ(edits, 2) << "a filled node does not ask again";
}

TEST_F(NPCLibrary, NewTemplateAndStaleTargets) {
  Click(Node("마을", "상인"));
  // Only moves the selection to a fixed node; the loaded template stays current, so the refusal of
  // tbrNew is due to the node alone.
  Tree().SelectedIndex(3);
  const int beeps = h.doubles.Desktop.beeps;
  NPCToolBar_ButtonClick(*h.ctx, "tbrNew");
  NPCToolBar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_EQ(h.doubles.Desktop.beeps, beeps + 2) << "fixed nodes are refused";
  // The refused delete clicked node 3, which is empty: the template is chosen again.
  Click(Node("마을", "상인"));
  NPCToolBar_ButtonClick(*h.ctx, "tbrNew");
  // With a file selected, the new template goes into that file's folder.
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "새NPC.npc"));
  EXPECT_TRUE(Main().LabelEditActive) << "the new node's name is being typed";
  Tree().FinishLabelEdit("경비");
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "경비.npc"));
  // Ending the label edit renames the file, the node and the current record together.
  EXPECT_EQ(s().CurrentNPC.Name, "경비");
  Tree().SelectedIndex(Node("마을"));
  NPCToolBar_ButtonClick(*h.ctx, "tbrNew");
  // An empty name is no rename, so 새NPC.npc keeps its first name and the next tbrNew runs into it.
  Tree().FinishLabelEdit("");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  Tree().SelectedIndex(Node("마을"));
  NPCToolBar_ButtonClick(*h.ctx, "tbrNew");
  EXPECT_EQ(LastBox().text, "이미 NPC 템플릿이 있습니다 - 새NPC.npc");
}

// Naming a new template, then Ctrl+S, is one gesture: the rename box takes the key as the end
// of the rename (what was typed is kept) and the map is saved, with keys routed as in the
// program.
TEST_F(NPCLibrary, CtrlSInTheRenameBoxEndsTheRenameAndSaves) {
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  s().MapChanged = true;
  h.ctx->Kit.InstallKeyRouter();
  Click(Node("마을", "상인"));
  NPCToolBar_ButtonClick(*h.ctx, "tbrNew");
  ASSERT_TRUE(Main().LabelEditActive);
  QApplication::processEvents();
  auto* tree = Main().findChild<QTreeWidget*>("tvNPC");
  ASSERT_NE(tree, nullptr);
  // Qt places an item's editor inside the tree's viewport, so the box is looked for there and not
  // among the window's direct children.
  auto* box = tree->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(box, nullptr) << "the rename box is open";
  box->setText("경비");
  QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(Main().LabelEditActive) << "the rename ended";
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "경비.npc")) << "with the name typed";
  EXPECT_FALSE(stdfs::exists(lib / "마을" / "새NPC.npc"));
  EXPECT_FALSE(s().MapChanged) << "and the map was saved";
}

TEST_F(NPCLibrary, RenamesAndAttributes) {
  Tree().SelectedIndex(Node("마을", "상인"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  EXPECT_TRUE(Tree().StartLabelEdit());
  // The name would lead out of the template's folder; it is refused before a file moves.
  Tree().FinishLabelEdit("../x");
  EXPECT_EQ(LastBox().text, "허락되지 않은 이름입니다 : ../x");
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "상인.npc"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  EXPECT_TRUE(Tree().StartLabelEdit());
  Tree().FinishLabelEdit("깨진");
  EXPECT_EQ(LastBox().text, "이미 있는 템플릿입니다 - 깨진.npc");
  // The name left as it was is no rename: no box, the file and the node stay.
  const size_t boxes = h.doubles.Boxes.Shown().size();
  const int32_t merchant = Node("마을", "상인");
  EXPECT_TRUE(Tree().StartLabelEdit());
  Tree().FinishLabelEdit("상인");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), boxes);
  EXPECT_EQ(Tree().Nodes(merchant).Text, "상인");
  EXPECT_EQ(Tree().Nodes(merchant).Key, "상인.npc");
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "상인.npc"));
  EXPECT_FALSE(Main().LabelEditActive);
  Tree().SelectedIndex(2);
  // A fixed node refuses the edit at the start and explains itself in the notice label, so no box
  // answer is queued.
  EXPECT_FALSE(Tree().StartLabelEdit());
  EXPECT_EQ(Main().lblNotice.Caption(), "고칠 수 없는 캐릭터입니다");

  // The dialogue's name renames the file; a taken name keeps the names and says why.
  Put("마을", "경비.npc", PlacedNPC("경비", 0, 0));
  FillNPCTree(*h.ctx);
  Click(Node("마을", "상인"));
  // The record is saved to its own file before the rename is tried. When the rename is refused,
  // 상인.npc therefore stays under that name but holds the name "경비".
  rename_to = "경비";
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  NPCToolBar_ButtonClick(*h.ctx, "tbrAttr");
  EXPECT_EQ(LastBox().text, "이미 있는 템플릿입니다 - 경비.npc");
  EXPECT_EQ(Tree().Nodes(Node("마을", "상인")).Key, "상인.npc");
  EXPECT_EQ(DecodeNPCTemplete(*fs::ReadWholeFile(lib / "마을" / "상인.npc"))->Name, "경비")
      << "the record went to the template's own file";
  rename_to = "대장장이";
  // Loading again sets the record's name back to the node's, 상인, before the dialogue gives it a
  // free one.
  Click(Node("마을", "상인"));
  NPCToolBar_ButtonClick(*h.ctx, "tbrAttr");
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "대장장이.npc"));
  EXPECT_FALSE(stdfs::exists(lib / "마을" / "상인.npc"));
  EXPECT_NE(Node("마을", "대장장이"), 0);
}

TEST_F(NPCLibrary, DeleteAFolderAndAFile) {
  // Deleting goes by the selection alone: this template was never loaded.
  Tree().SelectedIndex(Node("던전", "상인"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  NPCToolBar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_FALSE(stdfs::exists(lib / "던전" / "상인.npc"));
  EXPECT_TRUE(stdfs::exists(lib / "마을" / "상인.npc"));
  // The folder still holds two files, so deleting it has to take its contents along, after a
  // single confirming box.
  Tree().SelectedIndex(Node("마을"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  NPCToolBar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_FALSE(stdfs::exists(lib / "마을"));
  EXPECT_EQ(Node("마을"), 0);
}

}  // namespace
}  // namespace velna::editor
