// The template library on a temporary editor folder: the tree, a node click, renaming, the
// toolbar commands and the properties' mirror and renumber.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/mapeditor/templates/frm_templete.h"
#include "editor/mapeditor/templates/frm_templete_info.h"
#include "editor/mapeditor/templates/templete_commands.h"
#include "editor/mapeditor/templates/templete_info.h"
#include "editor/mapeditor/templates/templete_names.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/templates/templete_file.h"
#include "platform/fs/files.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;
using testing::EditorHarness;
using ui::MsgAnswer;

// Checks that the template library keeps its tree, its files and the current template in step, and
// that mirroring and renumbering give the right chips. Sized builds the records, and the library
// fixture writes them into two folders before the editor starts, so that the first filling of the
// tree finds them. The tests look nodes up by text, act by click, label edit or toolbar key, then
// compare tree, disk and message boxes. Box answers and dialog steps are queued before the command
// that needs them. The change function is tested alone first, then through its dialog.
TempleteRecord Sized(int32_t w, int32_t h, int32_t fill = 0) {
  TempleteRecord t;
  t.Kind = "이름";
  t.Width = w;
  t.Height = h;
  for (auto* g : {&t.Layer1, &t.Layer2A, &t.Layer2B, &t.Layer2C, &t.Layer3}) g->Dim(w, h);
  // Layer 5 has two cells per tile in each direction: a 3 × 2 template gives 6 × 4, so its last
  // cell is (5, 3).
  t.Layer5.Dim(2 * w, 2 * h);
  // One marked tile is enough to tell the files apart after loading; 0 leaves the floor empty.
  if (fill) t.Layer1.Set(0, 0, fill);
  return t;
}

// Both folders hold a 나무, one 2 × 3 and one 4 × 1, so the width of the current template tells
// which file was loaded.
struct TempleteLibrary : ::testing::Test {
  TempleteLibrary() {
    lib = h.dir.Path() / "templete";
    stdfs::create_directories(lib / "숲");
    stdfs::create_directories(lib / "성");
    Put("숲", "나무.tmp", Sized(2, 3, 7));
    // The capital extension is deliberate: it serves the tests that list, rename and compare names
    // without regard to case.
    Put("숲", "바위.TMP", Sized(1, 1, 9));
    Put("성", "나무.tmp", Sized(4, 1, 11));
    // Neither this file nor loose.tmp may appear in the tree; notes.txt also has to go when its
    // folder is deleted.
    fs::WriteFileAtomic(lib / "성" / "notes.txt", std::string_view("x"));
    fs::WriteFileAtomic(lib / "loose.tmp", std::string_view("x"));
    // Started last, since starting fills the tree from the disk; a test that adds files later has
    // to fill it again.
    h.Start();
  }
  // Returns nothing because ASSERT_TRUE needs a void function. The texts in the record must be
  // encodable, as the encoder's result is used directly.
  void Put(const char* folder, const char* name, const TempleteRecord& t) {
    ASSERT_TRUE(fs::WriteFileAtomic(lib / folder / name, *EncodeTempleteFile(t)));
  }
  frmMain& Main() { return h.Main(); }
  TreeView& Tree() { return Main().tvTempletes; }
  EditorState& s() { return h.ctx->State; }
  // The node of a folder, or of a file in a folder.
  int32_t Node(const std::string& folder, const std::string& text = {}) {
    for (const auto& n : Tree().All()) {
      // Folders are the children of node 1, the root, and a file is matched together with its
      // parent's text. Nodes count from 1, so 0 can mean not found.
      if (text.empty() && n.Parent == 1 && n.Text == folder) return n.Index;
      if (!text.empty() && n.Parent > 0 && Tree().Nodes(n.Parent).Text == folder && n.Text == text) return n.Index;
    }
    return 0;
  }
  // The selection is set as well as passed on, because the toolbar commands act on the selected
  // node.
  void Click(int32_t node) {
    Tree().SelectedIndex(node);
    tvTempletes_NodeClick(*h.ctx, node);
  }
  bool Enabled(const char* key) { return Main().TempleteToolbar.Button(key)->Enabled(); }
  // Returns the node's text after the edit, so a refused rename shows as the old name coming back.
  std::string Rename(int32_t node, std::string text) {
    Tree().SelectedIndex(node);
    EXPECT_TRUE(Tree().StartLabelEdit());
    Tree().FinishLabelEdit(text);
    return Tree().Nodes(node).Text;
  }
  // Needs at least one box to have been shown, as back() on an empty list is undefined.
  const ui::ShownBox& LastBox() { return h.doubles.Boxes.Shown().back(); }

  EditorHarness h;
  stdfs::path lib;
};

TEST_F(TempleteLibrary, TreeShowsFoldersAndTheirTemplatesOnly) {
  ASSERT_GE(Tree().Count(), 1);
  EXPECT_EQ(Tree().Nodes(1).Text, "templete") << "the folder's name, not its whole path";
  EXPECT_TRUE(Tree().Nodes(1).Expanded);
  EXPECT_NE(Node("숲"), 0);
  EXPECT_NE(Node("성"), 0);
  EXPECT_NE(Node("숲", "바위"), 0) << "*.TMP matches";
  EXPECT_NE(Node("숲", "나무"), 0);
  EXPECT_NE(Node("성", "나무"), 0) << "the same name in two folders";
  for (const auto& n : Tree().All()) EXPECT_NE(n.Text, "loose") << "files beside the folders are not shown";
  // The root, two folders and three templates.
  EXPECT_EQ(Tree().Count(), 6);
}

TEST_F(TempleteLibrary, SameNamesInTwoFoldersLoadTheirOwnFiles) {
  Click(Node("성", "나무"));
  EXPECT_EQ(s().CurrentTemplete.Width, 4);
  EXPECT_EQ(s().MapLayer().DragWidth(), 4);
  EXPECT_EQ(Main().lblNotice.Caption(), "템플릿을 선택했습니다");
  Click(Node("숲", "나무"));
  EXPECT_EQ(s().CurrentTemplete.Width, 2);
  EXPECT_EQ(s().CurrentTemplete.Layer1.Get(0, 0), 7);
  // The buttons follow the kind of node: a template enables new, current and attributes, a folder
  // turns new and attributes off but keeps delete, and the root loses delete too.
  EXPECT_TRUE(Enabled("tbrNew"));
  EXPECT_TRUE(Enabled("tbrCurrent"));
  EXPECT_TRUE(Enabled("tbrAttr"));
  EXPECT_TRUE(Main().mnuTempleteAttr->Enabled());
  Click(Node("숲"));
  EXPECT_FALSE(Enabled("tbrNew"));
  EXPECT_FALSE(Enabled("tbrAttr"));
  EXPECT_TRUE(Enabled("tbrDelete"));
  Click(1);
  EXPECT_FALSE(Enabled("tbrDelete"));
}

TEST_F(TempleteLibrary, DamagedFilesAreRefusedAndTheCurrentTemplateStays) {
  Click(Node("숲", "나무"));
  // Compared as a whole record below, so a load that fails halfway may not leave even one changed
  // field.
  const TempleteRecord before = s().CurrentTemplete;
  const auto good = *EncodeTempleteFile(Sized(3, 3));
  // An empty file, one cut off after 60 bytes, and one without its first byte, which shifts all
  // that follows.
  const std::vector<std::vector<uint8_t>> damaged = {
      {}, std::vector<uint8_t>(good.begin(), good.begin() + 60), std::vector<uint8_t>(good.begin() + 1, good.end())};
  for (const auto& bytes : damaged) {
    // The damage is written over a file that already has its node, so the tree need not be filled
    // again and the click is what meets the bad bytes.
    ASSERT_TRUE(fs::WriteFileAtomic(lib / "숲" / "바위.TMP", bytes));
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    Click(Node("숲", "바위"));
    EXPECT_EQ(s().CurrentTemplete, before);
    EXPECT_EQ(LastBox().icon, ui::MsgIcon::Critical);
    EXPECT_EQ(LastBox().text, "이 파일은 벨르나 템플릿이 아닙니다. : \r\n\r\ntemplete\\숲\\바위.TMP");
    EXPECT_EQ(Tree().SelectedIndex(), Node("숲")) << "the parent folder is selected";
  }
}

TEST_F(TempleteLibrary, MapMadeTemplateStaysCurrent) {
  // While the current template has the map kind, a click on a file does not replace it. A notice
  // and one beep tell the user, and new and current stay enabled for the map-made template.
  s().CurrentTemplete = Sized(2, 2, 5);
  s().CurrentTemplete.Kind = std::string(kMapTempleteKind);
  s().MapLayer().DragWidth(2);
  s().MapLayer().DragHeight(2);
  Click(Node("성", "나무"));
  EXPECT_EQ(s().CurrentTemplete.Kind, kMapTempleteKind);
  EXPECT_EQ(Main().lblNotice.Caption(), "맵 템플릿이 선택되어 있습니다");
  EXPECT_EQ(h.doubles.Desktop.beeps, 1);
  EXPECT_TRUE(Enabled("tbrNew"));
  EXPECT_TRUE(Enabled("tbrCurrent"));
}

// Spaces inside a name are fine, but not at the start. Path separators, wildcards, control
// characters, a dot at either end and the empty name are refused, and the limit is 255 bytes.
TEST(TempleteNames, OnlyPlainComponentsAreAllowed) {
  struct Case {
    // A std::string and not a C string, because one case has a NUL in the middle: read as a C
    // string it would be plain "a" and pass.
    std::string name;
    bool ok;
  } cases[] = {{"돌담", true},   {"a b", true},        {"../x", false},       {"..", false},  {".", false},
               {"a/b", false},   {"a\\b", false},      {" a", false},         {"a.", false},  {".a", false},
               {"a:b", false},   {"a*b", false},       {"a?b", false},        {"a\"b", false}, {"a<b>", false},
               {"a|b", false},   {std::string("a\0b", 3), false}, {"a\tb", false}, {"", false},
               {std::string(255, 'x'), true}, {std::string(256, 'x'), false}};
  for (const Case& c : cases) EXPECT_EQ(IsAllowedLibraryName(c.name), c.ok) << c.name;
  // 128 Hangul syllables are 256 bytes in the game's code page.
  std::string hangul;
  for (int i = 0; i < 128; ++i) hangul += "가";
  EXPECT_FALSE(IsAllowedLibraryName(hangul));
}

TEST_F(TempleteLibrary, RenamesFollowTheRules) {
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  EXPECT_EQ(Rename(Node("숲", "나무"), "../x"), "나무");
  EXPECT_EQ(LastBox().text, "허락되지 않은 이름입니다 : ../x");
  // The number of boxes is kept so that the two unchanged names below can be shown to raise none.
  const size_t boxes = h.doubles.Boxes.Shown().size();
  EXPECT_EQ(Rename(Node("숲", "나무"), "나무"), "나무");
  // Its file is 바위.TMP, so a search for an existing 바위.tmp would find the template itself. The
  // unchanged name has to be recognised before that search.
  EXPECT_EQ(Rename(Node("숲", "바위"), "바위"), "바위");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), boxes) << "an unchanged name is no rename";
  EXPECT_TRUE(stdfs::exists(lib / "숲" / "나무.tmp"));
  EXPECT_FALSE(Main().LabelEditActive);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  EXPECT_EQ(Rename(Node("숲", "나무"), "바위"), "나무") << "case-blind: 바위.tmp finds 바위.TMP";
  EXPECT_EQ(LastBox().text, "이미 있는 템플릿입니다 - 바위.tmp");
  EXPECT_EQ(LastBox().title, "Velna Extra");
  EXPECT_EQ(Rename(Node("숲", "나무"), "소나무"), "소나무");
  EXPECT_TRUE(stdfs::exists(lib / "숲" / "소나무.tmp"));
  EXPECT_FALSE(stdfs::exists(lib / "숲" / "나무.tmp"));
  // The template of the same name in the other folder is not touched.
  EXPECT_TRUE(stdfs::exists(lib / "성" / "나무.tmp"));
  // Loading by the new name shows that the node and the file were renamed together.
  Click(Node("숲", "소나무"));
  EXPECT_EQ(s().CurrentTemplete.Width, 2);
  EXPECT_EQ(Rename(Node("성"), "궁전"), "궁전");
  EXPECT_TRUE(stdfs::is_directory(lib / "궁전"));
  // The child node was not edited itself, so its path has to follow the folder's new name.
  Click(Node("궁전", "나무"));
  EXPECT_EQ(s().CurrentTemplete.Width, 4) << "templates under a renamed folder keep loading";
  Tree().SelectedIndex(1);
  EXPECT_FALSE(Tree().StartLabelEdit()) << "the root is not renamed";
  EXPECT_EQ(Main().lblNotice.Caption(), "고칠 수 없는 폴더입니다");
  // A refused start must not leave the flag set, or the main window's shortcuts would stay muted
  // with no edit open to end them.
  EXPECT_FALSE(Main().LabelEditActive);
}

// The flag is up only between the start and the end of an edit, and an abandoned edit has to lower
// it just as a finished one does.
TEST_F(TempleteLibrary, LabelEditMutesTheMainWindowKeys) {
  Tree().SelectedIndex(Node("숲"));
  EXPECT_TRUE(Tree().StartLabelEdit());
  EXPECT_TRUE(Main().LabelEditActive);
  Tree().FinishLabelEdit("");  // abandoned
  EXPECT_FALSE(Main().LabelEditActive);
  EXPECT_EQ(Tree().Nodes(Node("숲")).Text, "숲");
}

TEST_F(TempleteLibrary, NewTemplateSavesIntoTheSelectedFolderOrOverwrites) {
  // The clicked template gives both the content, 4 × 1, and the target: the new file goes into the
  // folder that holds it.
  Click(Node("성", "나무"));
  h.doubles.Modal.Expect("frmTemplete", [](Form& f) {
    auto& d = static_cast<frmTemplete&>(f);
    EXPECT_FALSE(d.cmdAccept.Enabled()) << "no name yet";
    EXPECT_EQ(d.lblSize.Caption(), "[너비] 4   [높이] 1");
    d.txtName.Text("탑");
    d.txtAuthor.Text("나");
    // The caption follows the name as it is typed, before anything is saved.
    EXPECT_EQ(d.Caption(), "템플릿 정보 - 탑");
    d.cmdAccept.UserClick();
  });
  TempleteToolbar_ButtonClick(*h.ctx, "tbrNew");
  const auto saved = DecodeTempleteFile(*fs::ReadWholeFile(lib / "성" / "탑.tmp"));
  ASSERT_TRUE(saved);
  // Saving as new sets Kind; the template it was made from had "이름" there.
  EXPECT_EQ(saved->Kind, kNormalTempleteKind);
  EXPECT_EQ(saved->Author, "나");
  EXPECT_EQ(saved->Width, 4);
  EXPECT_NE(Node("성", "탑"), 0);
  const int32_t count = Tree().Count();
  h.doubles.Modal.Expect("frmTemplete", [](Form& f) {
    auto& d = static_cast<frmTemplete&>(f);
    d.txtName.Text("탑");
    d.cmdAccept.UserClick();
  });
  // The second save meets the file written by the first and asks before overwriting. Both the
  // dialog step and this answer have to be queued before the button is pressed.
  h.doubles.Boxes.Expect(MsgAnswer::Yes);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrNew");
  EXPECT_EQ(Tree().Count(), count) << "an overwrite adds no node";
  EXPECT_EQ(LastBox().text, "[탑]\r\n이 템플릿은 이미 존재합니다.\r\n\r\n덮어 쓰겠습니다. 좋습니까?");
}

TEST_F(TempleteLibrary, NewFolderTwiceAndDeletes) {
  TempleteToolbar_ButtonClick(*h.ctx, "tbrNewFolder");
  EXPECT_TRUE(stdfs::is_directory(lib / "제목없음"));
  // The new folder is the last node and is at once open for naming. Ending that edit with an empty
  // text keeps the default name, which is what makes the second attempt collide.
  EXPECT_EQ(Tree().Editing(), Tree().Count());
  Tree().FinishLabelEdit("");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrNewFolder");
  EXPECT_EQ(LastBox().text, "이미 폴더가 있습니다 - \"제목없음\"");

  // A folder holding a folder is kept whole.
  stdfs::create_directories(lib / "숲" / "깊은");
  Tree().SelectedIndex(Node("숲"));
  // Two answers, one for the question and one for the box that reports the refusal; a delete that
  // succeeds uses only the first.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_TRUE(stdfs::exists(lib / "숲" / "나무.tmp"));
  EXPECT_NE(Node("숲"), 0);

  // Every plain file goes with the folder.
  Tree().SelectedIndex(Node("성"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  // notes.txt never had a node, yet it has to be deleted with the rest for the folder to go.
  EXPECT_FALSE(stdfs::exists(lib / "성"));
  EXPECT_EQ(Node("성"), 0);
  EXPECT_NE(Node("숲", "나무"), 0);

  Tree().SelectedIndex(Node("숲", "바위"));
  // Cancel has to leave the file alone; the same delete is then repeated with Ok.
  h.doubles.Boxes.Expect(MsgAnswer::Cancel);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_TRUE(stdfs::exists(lib / "숲" / "바위.TMP"));
  Tree().SelectedIndex(Node("숲", "바위"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_FALSE(stdfs::exists(lib / "숲" / "바위.TMP"));

  Tree().SelectedIndex(1);
  // The root is refused with a single box.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_EQ(LastBox().text, "이 폴더는 삭제할 수 없습니다.");
}

// Templates are named as the game folder keeps their names: "돌.tmp." is the template 돌,
// and a rename onto it is a rename onto a template that stands.
TEST_F(TempleteLibrary, ATemplateNameIsTakenAsTheFolderKeepsIt) {
  // A dot or spaces after the extension do not count and neither does its case, so this file and
  // the next are listed as 돌 and 풀.
  Put("숲", "돌.tmp.", Sized(3, 3, 5));
  Put("숲", "풀.TMP  ", Sized(1, 2, 6));
  // The two files were written after the editor started, so the tree has to be filled again to
  // show them.
  FillTemplateTree(*h.ctx);
  ASSERT_NE(Node("숲", "돌"), 0);
  ASSERT_NE(Node("숲", "풀"), 0);
  Click(Node("숲", "돌"));
  EXPECT_EQ(s().CurrentTemplete.Width, 3) << "its own file loads";
  for (const char* onto : {"돌", "풀"}) {
    SCOPED_TRACE(onto);
    // The clash is found although neither file is literally called 돌.tmp or 풀.tmp on the disk; the
    // box gives the name the rename would have made.
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    EXPECT_EQ(Rename(Node("숲", "나무"), onto), "나무");
    EXPECT_EQ(LastBox().text, std::string("이미 있는 템플릿입니다 - ") + onto + ".tmp");
  }
  EXPECT_TRUE(stdfs::exists(lib / "숲" / "나무.tmp"));
}

// Deleting a folder deletes its templates as deleting each alone would: a read-only one is
// refused, named, and stays with its folder; the others go.
TEST_F(TempleteLibrary, DeletingAFolderKeepsItsReadOnlyTemplatesAndNamesThem) {
  const stdfs::path kept = lib / "성" / "나무.tmp";
  // Only the read bits are left. On POSIX systems a file's own write bit does not prevent its
  // removal, so the delete has to look at it before removing anything.
  stdfs::permissions(kept, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
  Tree().SelectedIndex(Node("성"));
  // The first answer is for the question, the second for the report that names the file which was
  // kept.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_TRUE(stdfs::exists(kept));
  EXPECT_FALSE(stdfs::exists(lib / "성" / "notes.txt")) << "the other files go";
  EXPECT_NE(Node("성"), 0);
  EXPECT_NE(Node("성", "나무"), 0);
  EXPECT_EQ(LastBox().text,
            "[성]\r\n\r\n다음 파일은 읽기 전용이라 삭제하지 않았습니다. 폴더는 남겨 둡니다.\r\n\r\n" + GameFileName(*h.ctx, kept));
  EXPECT_EQ(LastBox().icon, ui::MsgIcon::Exclamation);

  // As deleting it alone does.
  Tree().SelectedIndex(Node("성", "나무"));
  // Again two boxes, but the second is now an error with the Critical icon, where the folder's
  // report was an Exclamation.
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_TRUE(stdfs::exists(kept));
  EXPECT_EQ(LastBox().icon, ui::MsgIcon::Critical);

  // Writable again, the folder goes whole.
  stdfs::permissions(kept, stdfs::perms::owner_write, stdfs::perm_options::add);
  Tree().SelectedIndex(Node("성"));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrDelete");
  EXPECT_FALSE(stdfs::exists(lib / "성"));
  EXPECT_EQ(Node("성"), 0);
}

TEST_F(TempleteLibrary, AttributesOfAFileWhileAMapTemplateIsCurrentChangeOnlyItsTexts) {
  s().CurrentTemplete = Sized(2, 2, 5);
  s().CurrentTemplete.Kind = std::string(kMapTempleteKind);
  // Compared at the end, to show that editing the file's attributes leaves the map-made template
  // as it was.
  const TempleteRecord map_made = s().CurrentTemplete;
  // The node is only selected, without a click on it. The dialog has to take its data from this
  // file, 4 × 1, and not from the current 2 × 2 template.
  Tree().SelectedIndex(Node("성", "나무"));
  h.doubles.Modal.Expect("frmTemplete", [](Form& f) {
    auto& d = static_cast<frmTemplete&>(f);
    EXPECT_FALSE(d.NameEditable());
    EXPECT_EQ(d.lblSize.Caption(), "[너비] 4   [높이] 1");
    d.txtDesc.Text("새 설명");
    d.cmdAccept.UserClick();
  });
  TempleteToolbar_ButtonClick(*h.ctx, "tbrAttr");
  const auto saved = DecodeTempleteFile(*fs::ReadWholeFile(lib / "성" / "나무.tmp"));
  ASSERT_TRUE(saved);
  // Sized had written "이름"; saving the attributes puts the template's own name into Kind.
  EXPECT_EQ(saved->Kind, "나무");
  EXPECT_EQ(saved->Description, "새 설명");
  EXPECT_EQ(saved->Width, 4) << "the file's own layers";
  // 11 is the mark of this file. A 5 here would mean that the current template's layers had been
  // written over it.
  EXPECT_EQ(saved->Layer1.Get(0, 0), 11);
  EXPECT_EQ(s().CurrentTemplete, map_made);

  Tree().SelectedIndex(Node("성"));
  // No dialog step is queued, because for a folder the command gives only a notice.
  TempleteToolbar_ButtonClick(*h.ctx, "tbrAttr");
  EXPECT_EQ(Main().lblNotice.Caption(), "폴더는 등록정보가 없습니다");
}

// A save refused because code page 949 cannot hold a text says so, quoting the text; the old
// file stays. Caught before: the box named only the file.
TEST_F(TempleteLibrary, ASaveRefusedForATextTheCodePageCannotHoldQuotesTheText) {
  // The raw bytes are kept, so that the comparison at the end catches any rewriting, even one that
  // decodes to the same template.
  const std::vector<uint8_t> before = h.dir.Read("templete/성/나무.tmp");
  Tree().SelectedIndex(Node("성", "나무"));
  h.doubles.Modal.Expect("frmTemplete", [](Form& f) {
    auto& d = static_cast<frmTemplete&>(f);
    // The emoji has no code in page 949, so the encoding fails and the old file must not have been
    // replaced by then.
    d.txtDesc.Text("탑 🏯");
    d.cmdAccept.UserClick();
  });
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  TempleteToolbar_ButtonClick(*h.ctx, "tbrAttr");
  EXPECT_EQ(LastBox().text,
            "템플릿 파일을 쓰지 못했습니다. 이전 파일은 그대로 있습니다 : \r\n\r\ntemplete\\성\\나무.tmp\r\n\r\n"
            "완성형으로 쓸 수 없는 글자가 있습니다 : 탑 🏯");
  EXPECT_EQ(h.dir.Read("templete/성/나무.tmp"), before);
}

// A 3 × 2 template: chips 1 2 3 / 4 0 6 on the floor; partners: 1↔2, 3 none, 4 → 30 (beyond
// the sheet), 6 → 5.
struct TempleteChanges : ::testing::Test {
  TempleteChanges() : t(Sized(3, 2)) {
    const int32_t chips[2][3] = {{1, 2, 3}, {4, 0, 6}};
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x) t.Layer1.Set(x, y, chips[y][x]);
    t.Layer5.Set(0, 0, 2);
    // Indexed by chip number, with entry 0 unused; a partner of 0 means none. The partners need
    // not be mutual: 6 gives 5, but 5 gives nothing.
    each_x = {0, 2, 1, 0, 30, 0, 5};
    each_y = {0, 0, 0, 0, 0, 0, 0};
  }
  // The tables cover chips up to 6 and the sheet ends at 20, which is why partner 30 does not
  // count.
  TempleteChipTables Tables() { return {each_x, each_y, 6, 20}; }
  // The cells come row by row, so the first three values are the top row.
  std::vector<int32_t> Floor(const TempleteRecord& r) {
    return std::vector<int32_t>(r.Layer1.Cells().begin(), r.Layer1.Cells().end());
  }
  TempleteRecord t;
  std::vector<int16_t> each_x, each_y;
};

TEST_F(TempleteChanges, MirrorLeftRightUsesPartnersAndKeepsChipsWithoutOne) {
  const TempleteRecord m = ChangedTemplete(t, TempleteChange::MirrorLeftRight, false, 0, Tables());
  // Top row 1 2 3 turns into 3 2 1, and partners make that 3 1 2. Bottom row 4 0 6 turns into 6 0
  // 4 and then 5 0 4: 4 keeps its number because 30 is beyond the sheet.
  EXPECT_EQ(Floor(m), (std::vector<int32_t>{3, 1, 2, 5, 0, 4}));
  EXPECT_EQ(m.Layer5.Get(5, 0), 2) << "road/wall moved, not renumbered";
  EXPECT_EQ(m.Layer5.Get(0, 0), 0);
  // The function returns a changed copy and leaves its input alone, so a second call starts from
  // the same template again.
  EXPECT_EQ(ChangedTemplete(t, TempleteChange::MirrorLeftRight, false, 0, Tables()), m) << "never piles up";
}

TEST_F(TempleteChanges, MirrorTopBottomAndRenumber) {
  const TempleteRecord m = ChangedTemplete(t, TempleteChange::MirrorTopBottom, false, 0, Tables());
  // The rows change places, and the chips keep their numbers because each_y holds no partners.
  EXPECT_EQ(Floor(m), (std::vector<int32_t>{4, 0, 6, 1, 2, 3}));
  // The layer is 4 cells high, so row 0 lands in row 3.
  EXPECT_EQ(m.Layer5.Get(0, 3), 2);
  EXPECT_EQ(Floor(ChangedTemplete(t, TempleteChange::Pattern, false, 0, Tables())), Floor(t));
  // 15 is added to each chip, 1 to 16 up to 4 to 19. Chip 0 is empty and stays 0, and 6 would
  // become 21.
  EXPECT_EQ(Floor(ChangedTemplete(t, TempleteChange::Pattern, false, 15, Tables())),
            (std::vector<int32_t>{16, 17, 18, 19, 0, 6})) << "6 + 15 is beyond the sheet's 20: kept";
  // With true the number is subtracted: 3, 4 and 6 become 1, 2 and 4. Chips 1 and 2 would fall
  // below 1 and are kept.
  EXPECT_EQ(Floor(ChangedTemplete(t, TempleteChange::Pattern, true, 2, Tables())),
            (std::vector<int32_t>{1, 2, 1, 2, 0, 4}));
}

// A step is 50 to the left. The line is 500 wide, so at -499 a last bit still shows; from -451 the
// step would reach -501, entirely out of view, and the line starts again at the right edge, 2000.
TEST(TempleteLine, ScrollsLeftAndReentersFromTheRight) {
  EXPECT_EQ(ScrollTempleteLine(100, 500, 2000), 50);
  EXPECT_EQ(ScrollTempleteLine(-449, 500, 2000), -499);
  EXPECT_EQ(ScrollTempleteLine(-451, 500, 2000), 2000);
}

}  // namespace
}  // namespace velna::editor

namespace velna::editor {
namespace {

// Runs the changes through the properties dialog, with the chip tables set in the editor's state:
// 1 and 2 are partners, 3 has none.
struct TempleteProperties : ::testing::Test {
  TempleteProperties() {
    h.Start();
    EditorState& s = h.ctx->State;
    s.CurrentTemplete = Sized(3, 2);
    s.CurrentTemplete.Layer1.Set(0, 0, 1);
    s.CurrentTemplete.Layer1.Set(2, 1, 3);
    // The count leaves out the unused entry 0, so the tables are one longer than it.
    s.MapChipCount = 3;
    s.MapChipEachX = {0, 2, 1, 0};
    s.MapChipEachY = {0, 0, 0, 0};
  }
  TempleteRecord Run(std::function<void(frmTempleteInfo&)> step) {
    h.doubles.Modal.Expect("frmTempleteInfo", [step](Form& f) {
      auto& d = static_cast<frmTempleteInfo&>(f);
      // Called by hand before the step, so that the step works on an activated form.
      d.Form_Activate();
      step(d);
    });
    mnuTempleteAttr_Click(*h.ctx);
    // A copy taken after the dialog has closed, so the results of several runs can be compared.
    return h.ctx->State.CurrentTemplete;
  }
  EditorHarness h;
};

TEST_F(TempleteProperties, OkAtOnceKeepsTheTemplateAndMirrorApplies) {
  const TempleteRecord before = h.ctx->State.CurrentTemplete;
  EXPECT_EQ(Run([](frmTempleteInfo& d) { d.cmdAccept.UserClick(); }), before);
  const TempleteRecord mirrored = Run([](frmTempleteInfo& d) {
    d.optHorizonSymet.Value(true);
    d.cmdAccept.UserClick();
  });
  // Chip 1 moves from (0, 0) to (2, 0) and becomes its partner 2; chip 3 moves from (2, 1) to (0,
  // 1) and keeps its number.
  EXPECT_EQ(mirrored.Layer1.Get(2, 0), 2);
  EXPECT_EQ(mirrored.Layer1.Get(0, 1), 3);
  EXPECT_EQ(mirrored.Kind, before.Kind);
  // This run starts from the mirrored template, so Cancel has to give back that one and not the
  // first.
  EXPECT_EQ(Run([](frmTempleteInfo& d) {
              d.optVerticalSymet.Value(true);
              d.cmdCancel.UserClick();
            }),
            mirrored)
      << "Cancel keeps it";
}

TEST_F(TempleteProperties, NumberBoxClampsAndRestores) {
  Run([this](frmTempleteInfo& d) {
    d.Values.Row(0).txtValue.UserText("40000");
    // 32767 is the largest value a signed 16-bit number holds. An emptied box goes back to the
    // last accepted value, and each of the two corrections beeps once.
    EXPECT_EQ(d.Values.Row(0).txtValue.Text(), "32767");
    d.Values.Row(0).txtValue.UserText("");
    EXPECT_EQ(d.Values.Row(0).txtValue.Text(), "32767");
    EXPECT_EQ(h.doubles.Desktop.beeps, 2);
    d.cmdCancel.UserClick();
  });
}

}  // namespace
}  // namespace velna::editor
