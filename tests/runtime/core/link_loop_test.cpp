// Links of the game folder that go round in a loop are refused as a loop, not as links leading
// out of the folder; a link leading out is still named as one, also when nothing is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fs/game_folder_writes.h"
#include "platform/sys/program_end.h"
#include "runtime/core/game_files.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace link_loop {

using testing::RuntimeHarness;

TEST(LinkLoop, ALoopOfLinksIsNamedAsALoop) {
  const struct {
    const char* what;
    const char* target;  // items.dat's
    const char* next;    // items.dat.b's; nullptr none
    std::string box;     // before the link's path
    std::string data;    // the data reader's words after the link and its target
  } rows[] = {
      {"two links round", "items.dat.b", "items.dat", "고리를 이루는 링크는 쓰지 않습니다 : ", " goes round in a loop"},
      {"a link to itself", "items.dat", nullptr, "고리를 이루는 링크는 쓰지 않습니다 : ", " goes round in a loop"},
      {"a link out", "/etc/passwd", nullptr, "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : ",
       " leads out of the game folder"},
      {"a dangling link out", "/nonexistent-folder/items.dat", nullptr,
       "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : ", " leads out of the game folder"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    const std::filesystem::path items = h.game / "items.dat";
    ASSERT_EQ(::symlink(row.target, items.c_str()), 0);
    if (row.next) {
      ASSERT_EQ(::symlink(row.next, (h.game / "items.dat.b").c_str()), 0);
    }
    const std::string named = items.string() + " -> " + row.target;
    h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(RequireGameFile(*h.ctx, "items.dat"), sys::ProgramEnd);
    ASSERT_EQ(h.boxes.Shown().size(), 1u);
    EXPECT_EQ(h.boxes.Shown()[0].text, row.box + named);
    EXPECT_EQ(fs::LinkOutText(items), "the link " + named + row.data);
  }
}

}  // namespace link_loop
}  // namespace velna::runtime
