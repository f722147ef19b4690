// The editor's saves leave the author's files as they were kept: a settings file kept private
// stays private (also through a link), a map saved over keeps its permissions. A settings link
// that goes round in a loop is named once, with the loop, in a box the author sees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/map_open_save.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/window_positions.h"
#include "platform/sys/settings_store.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;
using testing::EditorHarness;

mode_t ModeOf(const stdfs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

// The harness's editor, over a real settings file at `ini`.
struct RealSettings {
  explicit RealSettings(EditorHarness& h, const stdfs::path& ini) : store(sys::MakeIniSettingsStoreAt(ini)) {
    EditorServices services = h.doubles.Services();
    services.Settings = store.get();
    h.ctx.reset();
    h.ctx = std::make_unique<EditorContext>(services, h.dir.Path());
    h.ctx->LogStream = &h.log;
  }
  std::unique_ptr<sys::SettingsStore> store;
};

TEST(SettingsFileKeeping, ASettingsFileKeepsItsModeAlsoThroughALink) {
  const struct {
    const char* what;
    bool link;
    mode_t mode;
  } cases[] = {{"private", false, 0600}, {"private, through a link", true, 0600}, {"shared", false, 0644},
               {"group", true, 0640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorHarness h;
    const stdfs::path ini = h.dir / "config" / "velna.ini";
    const stdfs::path kept = c.link ? h.dir / "dotfiles" / "velna.ini" : ini;
    stdfs::create_directories(ini.parent_path());
    stdfs::create_directories(kept.parent_path());
    h.dir.Write(stdfs::relative(kept, h.dir.Path()).string(), "[Settings]\nTotal_Count=6\n");
    ASSERT_EQ(::chmod(kept.c_str(), c.mode), 0);
    if (c.link) stdfs::create_symlink("../dotfiles/velna.ini", ini);
    RealSettings settings(h, ini);
    StoreSetting(*h.ctx, "Settings", "Total_Count", "7");
    EXPECT_EQ(settings.store->Get("Settings", "Total_Count"), "7") << "written";
    EXPECT_EQ(ModeOf(kept), c.mode);
    EXPECT_EQ(stdfs::is_symlink(ini), c.link);
  }
}

TEST(SettingsFileKeeping, AMapSavedOverKeepsItsMode) {
  EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
  const stdfs::path map = h.dir / "maps" / "town.map";
  ASSERT_EQ(::chmod(map.c_str(), 0640), 0);
  h.Start();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  ASSERT_TRUE(mnuSaveMap_Click(*h.ctx));
  EXPECT_EQ(ModeOf(map), 0640u);
}

TEST(SettingsFileKeeping, ALinkLoopIsNamedOnceWithTheLoop) {
  EditorHarness h;
  const stdfs::path ini = h.dir / "config" / "velna.ini";
  stdfs::create_directories(ini.parent_path());
  stdfs::create_symlink("velna2.ini", ini);
  stdfs::create_symlink("velna.ini", ini.parent_path() / "velna2.ini");
  RealSettings settings(h, ini);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  ShowSettingsRefused(*h.ctx);
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text,
            "다음 설정 파일을 읽지 못했습니다. 설정은 처음 값으로 쓰고, 이 파일은 바꾸지 않습니다.\r\n\r\n" +
                ini.string() + "\r\n\r\n이 파일의 링크가 고리를 이루어 어떤 파일에도 닿지 않습니다. 링크를 고쳐 주십시오.");
  // What the editor stores meanwhile (the start count, the window places at the end) fails
  // without a line each.
  const std::string said = h.Log();
  for (const char* key : {"Total_Count", "Last_Tip_Count", "Main_Left", "Main_Top"})
    StoreSetting(*h.ctx, "Positions", key, "1");
  EXPECT_EQ(h.Log(), said);
  EXPECT_NE(said.find(ini.string()), std::string::npos) << "the log names the file: " << said;
  EXPECT_NE(said.find("loop"), std::string::npos) << "and the loop: " << said;
  EXPECT_TRUE(stdfs::is_symlink(ini)) << "nothing written over it";
}

}  // namespace
}  // namespace velna::editor
