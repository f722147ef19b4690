// Database files the editor cannot read at start-up: a box names each, and the file stays as
// it is until the author saves the list it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/database/frm_item.h"
#include "editor/database/frm_modify_item.h"
#include "editor/database/frm_skill.h"
#include "editor/shell/pickers/database_lists.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/skills_file.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/odd_files.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using ui::MsgAnswer;

// A count or a text length far past the end of the file: every database reader refuses it.
const std::vector<char> kDamaged = {'\xFF', '\x7F', '\0', '\0', 'A'};

void WriteBytes(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> BoxTexts(const EditorHarness& h) {
  std::vector<std::string> out;
  for (const auto& b : h.doubles.Boxes.Shown()) out.push_back(b.text);
  return out;
}

std::string UnreadBox(std::string_view file) {
  return "다음 파일이 손상되었거나 열 수 없어서 읽지 못했습니다.\r\n\r\n" + std::string(file) +
         "\r\n\r\n그 목록을 저장하기 전에는 이 파일을 바꾸지 않습니다.";
}

TEST(UnreadDatabaseFiles, EachIsNamedInABoxAtStartAndLeftAsItIs) {
  struct Row {
    std::string_view file;
    bool folder;  // a folder in the file's place: it cannot be opened at all
  };
  const Row rows[] = {{kItemsFileName, false},        {kSkillsFileName, false},        {kPublicEventsFileName, false},
                      {kCounterNamesFileName, false}, {kPlayerClassesFileName, false}, {kItemsFileName, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.file) + (r.folder ? " (a folder)" : ""));
    EditorHarness h;
    const auto path = h.dir.Path() / std::string(r.file);
    std::filesystem::remove(path);
    if (r.folder)
      std::filesystem::create_directory(path);
    else
      WriteBytes(path, kDamaged);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    h.Start();
    EXPECT_EQ(BoxTexts(h), std::vector<std::string>{UnreadBox(r.file)});
    EXPECT_EQ(h.doubles.Boxes.Shown().front().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(h.ctx->State.UnreadDatabaseFiles, std::vector<std::string>{std::string(r.file)});
    EXPECT_EQ(h.ctx->State.ItemCount, 0);
    EXPECT_EQ(h.ctx->State.PublicEventCount, 0);
    EXPECT_EQ(h.ctx->State.PlayerClasses[0].Name, "전사") << "the classes a missing file gives";
    if (r.folder)
      EXPECT_TRUE(std::filesystem::is_directory(path));
    else
      EXPECT_EQ(ReadBytes(path), kDamaged);
  }
}

// A FIFO, a device node or a folder in a database file's place: the editor starts, never held
// in the file's open (a FIFO's waits for a writer), and names the file as it names a damaged one.
TEST(UnreadDatabaseFiles, NoRegularFileInAFilesPlaceIsNamedWithoutWaiting) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    for (std::string_view file :
         {kItemsFileName, kSkillsFileName, kPublicEventsFileName, kCounterNamesFileName, kPlayerClassesFileName}) {
      SCOPED_TRACE(std::string(odd.what) + " as " + std::string(file));
      EditorHarness h;
      const auto path = h.dir.Path() / std::string(file);
      ASSERT_TRUE(testsupport::MakeOddFile(path, odd.kind));
      testsupport::FifoWaitBreaker breaker(path);
      h.doubles.Boxes.Expect(MsgAnswer::Ok);
      h.Start();
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
      EXPECT_EQ(BoxTexts(h), std::vector<std::string>{UnreadBox(file)});
      EXPECT_EQ(h.ctx->State.UnreadDatabaseFiles, std::vector<std::string>{std::string(file)});
    }
  }
}

// The item and skill lists save on OK without a question when nothing was changed: over a
// damaged file, an untouched list (empty, as nothing could be read) neither writes nor
// removes it. A list the author changed and chose to save replaces it.
TEST(UnreadDatabaseFiles, AnUntouchedListKeepsTheFileAndAnAuthorsSaveReplacesIt) {
  struct Row {
    std::string_view file;
    std::function<void(EditorHarness&)> untouched;  // opens the list and presses OK
    std::function<void(EditorHarness&)> saved;      // adds "새" and saves
    std::function<std::vector<std::string>(EditorHarness&)> names;  // the file's names
  };
  const Row rows[] = {
      {kSkillsFileName,
       [](EditorHarness& h) {
         h.doubles.Modal.Expect("frmSkill", [](Form& f) { static_cast<frmSkill&>(f).cmdAccept.UserClick(); });
         bool cancelled = false;
         FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled);
       },
       [](EditorHarness& h) {
         // The skill dialogue appends as the author's accept would.
         h.ctx->Calls.ShowSkillModify = [](EditorContext& ctx, const std::string&) {
           EditorState& s = ctx.State;
           s.EditSkills.resize(1);
           s.EditSkills[0].Name = "새";
           s.EditSkillCount = 1;
           ctx.Forms.Get<frmSkill>().lvSkillsList.Add("S0", "새", 1);
         };
         h.doubles.Modal.Expect("frmSkill", [](Form& f) {
           auto& w = static_cast<frmSkill&>(f);
           w.cmdNew.UserClick();
           w.cmdAccept.UserClick();
         });
         h.doubles.Boxes.Expect(MsgAnswer::Yes);
         bool cancelled = false;
         FillSkillPickerList(*h.ctx, "스킬 등록정보", false, false, cancelled);
       },
       [](EditorHarness& h) {
         SkillTable t;
         EXPECT_TRUE(LoadSkills(h.ctx->Game(), t));
         std::vector<std::string> out;
         for (int32_t i = 0; i < t.SkillCount; ++i) out.push_back(t.Skills[static_cast<size_t>(i)].Name);
         return out;
       }},
      {kItemsFileName,
       [](EditorHarness& h) {
         h.doubles.Modal.Expect("frmItem", [](Form& f) { static_cast<frmItem&>(f).cmdAccept_Click(); });
         FillItemPickerList(*h.ctx, "아이템 등록정보", false);
       },
       [](EditorHarness& h) {
         h.doubles.Modal.Expect("frmItem", [&h](Form& f) {
           auto& w = static_cast<frmItem&>(f);
           // The item dialogue appends as the author's accept would.
           h.doubles.Modal.Expect("frmModifyItem", [&h, &w](Form& e) {
             EditorState& s = h.ctx->State;
             s.EditItems.resize(1);
             s.EditItems[0].Name = "새";
             s.EditItemCount = 1;
             w.lvItemsList.Add("I0", "새", 1);
             e.Hide();
           });
           w.cmdNew.UserClick();
           w.cmdAccept.UserClick();
         });
         h.doubles.Boxes.Expect(MsgAnswer::Yes);
         FillItemPickerList(*h.ctx, "아이템 등록정보", false);
       },
       [](EditorHarness& h) {
         ItemTable t;
         EXPECT_TRUE(LoadItems(h.ctx->Game(), t));
         std::vector<std::string> out;
         for (int32_t i = 0; i < t.ItemCount; ++i) out.push_back(t.Items[static_cast<size_t>(i)].Name);
         return out;
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.file));
    EditorHarness h;
    const auto path = h.dir.Path() / std::string(r.file);
    WriteBytes(path, kDamaged);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    h.Start();
    r.untouched(h);
    ASSERT_TRUE(std::filesystem::exists(path)) << "not removed";
    EXPECT_EQ(ReadBytes(path), kDamaged) << "not written";
    EXPECT_EQ(h.doubles.Boxes.Shown().size(), 1u) << "an untouched list asks nothing";

    r.saved(h);
    EXPECT_EQ(h.doubles.Boxes.Pending(), 0u);
    EXPECT_EQ(r.names(h), std::vector<std::string>{"새"});
    EXPECT_TRUE(h.ctx->State.UnreadDatabaseFiles.empty());
    // From now on the file is the author's: OK writes as ever.
    r.untouched(h);
    EXPECT_EQ(r.names(h), std::vector<std::string>{"새"});
  }
}

}  // namespace
}  // namespace velna::editor
