// The file dialogues for game files: every way a choice is taken, refused, asked again or
// copied into its folder, and the colour dialogue's answers.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <cerrno>
#include <filesystem>

#include "editor/shell/editor_titles.h"
#include "editor/shell/file_dialogue.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/limited_child.h"
#include "tests/support/refused_forks.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;
using testing::EditorHarness;

struct GameFileDialog : ::testing::Test {
  GameFileDialog() : h({}, false) {
    datas = h.dir.Path() / "datas";
    stdfs::create_directories(datas / "sub");
    h.dir.Write("datas/a.ara", "in place");
    h.dir.Write("datas/sub/b.ara", "elsewhere");
  }
  bool Open(std::string& name, const std::string& init = {}) {
    return ShowGameFileDialog(*h.ctx, false, nullptr, "영역 파일 부르기", "영역 파일 (*.ara)|*.ara|모든 파일 (*.*)|*.*",
                              init.empty() ? datas.string() : init, name, "ara");
  }
  bool Save(std::string& name) {
    return ShowGameFileDialog(*h.ctx, true, nullptr, "영역을 파일로 저장", "영역 파일 (*.ara)|*.ara", datas.string(), name,
                              "ara");
  }
  const std::vector<ui::ShownBox>& Boxes() { return h.doubles.Boxes.Shown(); }

  EditorHarness h;
  stdfs::path datas;
};

TEST_F(GameFileDialog, CancelGivesNothing) {
  h.doubles.FileDialogs.ExpectFile(std::nullopt);
  std::string name = "old";
  EXPECT_FALSE(Open(name));
  EXPECT_EQ(name, "");
}

TEST_F(GameFileDialog, AFileInTheFolderIsTakenAsItIs) {
  h.doubles.FileDialogs.ExpectFile(datas / "a.ara");
  std::string name;
  EXPECT_TRUE(Open(name));
  EXPECT_EQ(name, "a.ara");
  EXPECT_TRUE(Boxes().empty());
  const auto& r = h.doubles.FileDialogs.Requests().back();
  EXPECT_EQ(r.Title, "영역 파일 부르기");
  EXPECT_EQ(r.Filter, "영역 파일 (*.ara)|*.ara|모든 파일 (*.*)|*") << "*.* lists every file";
  EXPECT_EQ(r.DefaultExtension, "") << "only Save adds an extension";
}

TEST_F(GameFileDialog, TheFolderMayBeSpelledInAnotherCase) {
  h.doubles.FileDialogs.ExpectFile(datas / "a.ara");
  std::string name;
  EXPECT_TRUE(Open(name, (h.dir.Path() / "DATAS").string()));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GameFileDialog, AFileElsewhereIsCopiedInWhenTheAuthorAgrees) {
  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "b.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
  std::string name;
  EXPECT_TRUE(Open(name));
  EXPECT_EQ(name, "b.ara");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "datas\\sub\\b.ara\r\n\r\n이 파일을 datas(으)로 복사시키겠습니까?")
      << "game files and folders by their places in the game folder";
  EXPECT_EQ(Boxes()[0].title, kEditorTitle);
  EXPECT_EQ(h.dir.Read("datas/b.ara"), std::vector<uint8_t>({'e', 'l', 's', 'e', 'w', 'h', 'e', 'r', 'e'}));

  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "b.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::No);  // copy?
  stdfs::remove(datas / "b.ara");
  EXPECT_FALSE(Open(name));
  EXPECT_EQ(name, "b.ara");
  EXPECT_FALSE(stdfs::exists(datas / "b.ara"));
}

// A copy in over a file of the game asks first; a name matches the file in any case, and
// with dots or blanks at its end, as the write that follows matches it. Caught before: an
// outside MAPCHIPS.BMP copied in replaced mapchips.bmp unasked; a.ara. was made beside a.ara.
TEST_F(GameFileDialog, AnExistingTargetIsReplacedOnlyAfterAskingWhateverTheCase) {
  for (const char* chosen : {"a.ara", "A.ARA", "a.ara.", "A.ara ."}) {
    SCOPED_TRACE(chosen);
    h.dir.Write("datas/a.ara", "in place");
    h.dir.Write(std::string("datas/sub/") + chosen, "newer");
    const size_t before = Boxes().size();
    h.doubles.FileDialogs.ExpectFile(datas / "sub" / chosen);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // copy?
    h.doubles.Boxes.Expect(ui::MsgAnswer::No);   // replace?
    std::string name;
    EXPECT_FALSE(Open(name));
    EXPECT_EQ(h.dir.Read("datas/a.ara").size(), 8u) << "kept";
    ASSERT_EQ(Boxes().size(), before + 2);
    EXPECT_EQ(Boxes()[before + 1].text, "같은 이름의 파일이 이미 있습니다 : a.ara\r\n\r\n바꾸시겠습니까?");

    h.doubles.FileDialogs.ExpectFile(datas / "sub" / chosen);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    EXPECT_TRUE(Open(name));
    EXPECT_EQ(name, "a.ara") << "the file keeps its name";
    EXPECT_EQ(h.dir.Read("datas/a.ara").size(), 5u) << "replaced";
    EXPECT_EQ(h.dir.List("datas"), (std::vector<std::string>{"a.ara", "sub"})) << "one file of the name";
    stdfs::remove(datas / "sub" / chosen);
  }
}

// Every save over a file of the game is asked about here, by the game's rule of names (any
// case, blanks and dots at the end dropped); the toolkit's own question, which knows only the
// very name typed, is off. No asks again; the name given back is the file's own on disk.
// Caught before: a save as DEMO.cap replaced demo.cap unasked; "a.ara " (trimmed after the
// toolkit looked) and "a.ara." replaced a.ara unasked, the latter as a second file beside it.
TEST_F(GameFileDialog, ASaveOverTheSameGameFileIsAskedAboutUnderAnySpelling) {
  const std::string asked = "같은 이름의 파일이 이미 있습니다 : a.ara\r\n\r\n바꾸시겠습니까?";
  for (const char* typed : {"a.ara", "A.ARA", "a.ara ", "a.ara.", "A.Ara. ."}) {
    SCOPED_TRACE(std::string("[") + typed + "]");
    const size_t boxes = Boxes().size(), dialogs = h.doubles.FileDialogs.Requests().size();
    h.doubles.FileDialogs.ExpectFile(datas / typed);
    h.doubles.Boxes.Expect(ui::MsgAnswer::No);
    h.doubles.FileDialogs.ExpectFile(datas / typed);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);
    std::string name;
    EXPECT_TRUE(Save(name));
    EXPECT_EQ(name, "a.ara");
    ASSERT_EQ(Boxes().size(), boxes + 2);
    EXPECT_EQ(Boxes()[boxes].text, asked);
    EXPECT_EQ(Boxes()[boxes + 1].text, asked);
    ASSERT_EQ(h.doubles.FileDialogs.Requests().size(), dialogs + 2) << "the No asked again";
    EXPECT_FALSE(h.doubles.FileDialogs.Requests().back().ConfirmOverwrite);
  }
  const size_t boxes = Boxes().size();
  h.doubles.FileDialogs.ExpectFile(datas / "B.ARA");
  std::string name;
  EXPECT_TRUE(Save(name)) << "no file of the name";
  EXPECT_EQ(name, "B.ARA");
  h.doubles.FileDialogs.ExpectFile(datas / "new.ara. .");
  EXPECT_TRUE(Save(name));
  EXPECT_EQ(name, "new.ara") << "made as the name that finds it";
  EXPECT_EQ(Boxes().size(), boxes);
  EXPECT_EQ(h.dir.List("datas"), (std::vector<std::string>{"a.ara", "sub"})) << "nothing written by the dialogue";
}

TEST_F(GameFileDialog, TheSameFileReachedThroughALinkIsNotCopiedOntoItself) {
  stdfs::create_directory_symlink(datas, h.dir.Path() / "link");
  h.doubles.FileDialogs.ExpectFile(h.dir.Path() / "link" / "a.ara");
  std::string name;
  EXPECT_TRUE(Open(name)) << "the link's folder is the folder itself";
  // Elsewhere by name, but the very file that lies in the folder: no replace question, no copy.
  stdfs::create_symlink(datas / "a.ara", datas / "sub" / "a.ara");
  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "a.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // copy?
  EXPECT_TRUE(Open(name));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(h.dir.Read("datas/a.ara").size(), 8u);
}

TEST_F(GameFileDialog, AFailedCopyIsReportedAndRefused) {
  stdfs::create_directories(datas / "c.ara");  // a folder stands where the copy would go
  h.dir.Write("datas/sub/c.ara", "x");
  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "c.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // copy?
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // replace?
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  std::string name;
  EXPECT_FALSE(Open(name));
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[2].icon, ui::MsgIcon::Critical);
}

// A chosen file whose read fails (a disk that cannot read its blocks: EIO) is not taken as
// copied: the failure's box, and nothing made in the folder.
TEST_F(GameFileDialog, AChoiceThatCannotBeReadIsNotTakenAsCopied) {
  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "b.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Yes);  // copy?
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (!testsupport::FailCallsFromNowOn({__NR_pread64}, EIO)) return "no seccomp";
    std::string name;
    const bool taken = Open(name);
    return std::string(taken ? "taken" : "refused") + " | " + Boxes().back().text + " | " +
           (stdfs::exists(datas / "b.ara") ? "made" : "not made");
  });
  if (child.said == "no seccomp") GTEST_SKIP() << "reads cannot be made to fail here (no seccomp)";
  EXPECT_TRUE(child.exited_ok);
  EXPECT_EQ(child.said, "refused | 파일을 복사하지 못했습니다 : datas\\sub\\b.ara | not made");
}

TEST_F(GameFileDialog, MissingFilesAndSavesElsewhereAreAskedAgain) {
  h.doubles.FileDialogs.ExpectFile(datas / "none.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.FileDialogs.ExpectFile(datas / "a.ara");
  std::string name;
  EXPECT_TRUE(Open(name)) << "the second dialogue gives the answer";
  EXPECT_EQ(Boxes().at(0).text, "지정한 파일이 없습니다 : none.ara");

  h.doubles.FileDialogs.ExpectFile(datas / "sub" / "new.ara");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  h.doubles.FileDialogs.ExpectFile(std::nullopt);
  EXPECT_FALSE(Save(name));
  EXPECT_EQ(Boxes().at(1).text, "경로가 잘못되었습니다.\r\n\r\ndatas에서 저장시켜야 합니다.");
  EXPECT_EQ(h.doubles.FileDialogs.Requests().back().DefaultExtension, "ara");

  h.doubles.FileDialogs.ExpectFile(datas / "new.ara  ");
  EXPECT_TRUE(Save(name)) << "a Save path loses its trailing blanks; the file need not exist";
  EXPECT_EQ(name, "new.ara");
}

TEST(FileTitle, IsTheTextAfterTheLastSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\game\\datas\\a.ara", "a.ara"}, {"/game/datas/a.ara", "a.ara"}, {"a.ara", "a.ara"},
      {"C:\\game\\", ""},                   {"x/y\\z", "z"},                 {"", ""}};
  for (const auto& [path, title] : cases) EXPECT_EQ(ExtractFileTitle(path), title) << path;
}

TEST(ColourDialog, CancelIsMinusOneAndBlackIsAnAnswer) {
  ui::ScriptedFileDialogs dialogs;
  clsFileDialogue d(dialogs);
  std::array<int32_t, 16> custom{};
  dialogs.ExpectColor(std::nullopt);
  dialogs.ExpectColor(0);
  dialogs.ExpectColor(0x00FF8040);
  EXPECT_EQ(d.LaunchChooseColor(custom), -1);
  EXPECT_EQ(d.LaunchChooseColor(custom), 0);
  EXPECT_EQ(d.LaunchChooseColor(custom), 0x00FF8040);
}

}  // namespace
}  // namespace velna::editor
