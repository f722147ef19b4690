// The wizard's end of a whole installation: the run is marked finished before the backups of
// the files it replaced go, so that a kill in between is finished, never undone, by the next
// run. Watched with inotify as it happens.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/common/ini_file.h"
#include "install/common/system_paths.h"
#include "install/installer/extract_entry.h"
#include "install/installer/install_log.h"
#include "install/installer/install_worker.h"
#include "install/installer/installer_init.h"
#include "install/installer/wizard.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

TEST(WizardCommit, TheRunIsMarkedFinishedBeforeTheBackupsGo) {
  testsupport::TempDir dir;
  testing::InstallerSandbox box(dir / "box");
  const fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  dir.Write("box/game/old.txt", "the player's");
  const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\n[DLLFiles]\r\n";
  ASSERT_EQ(testing::WriteSetup(setup, StubSize, kSingleFile,
                                {{"QBII", Bytes(info)}, {"Src\\old.txt", Bytes("new")}}),
            0);
  std::ofstream(dir / "answers") << "completion ok\n";
  testing::ScopedEnv env;
  box.Use(env);
  env.Set("VLNINST_ANSWERS", (dir / "answers").string());

  static InstallerState state;
  memset(&state, 0, sizeof state);
  state.log_list_fd = state.run_folder_fd = -1;
  ASSERT_TRUE(InitInstaller(&state, Win(setup).c_str()));
  state.reader = ArchiveOpen(Win(setup).c_str(), StubSize);
  ASSERT_NE(state.reader, nullptr);
  ASSERT_GE(ExtractEntryToFile(&state, state.info_file), 0);
  std::strcpy(state.variables[kInstallDir], Win(game).c_str());
  ASSERT_TRUE(IniWriteString(kLogFolder, kLogInstallDir, state.variables[kInstallDir],
                             state.log_file));
  InstallerUi ui;
  ASSERT_TRUE(UiOpen(&ui, false));
  Wizard w;
  WizardInit(&w, &state, &ui);
  state.reports.replace_query = [](void*, const ReplaceQueryRequest*) { return 1; };
  ASSERT_EQ(InstallSourceFiles(&state), 1);

  char run[kSystemPathSize];
  ASSERT_TRUE(ToSystemPath(state.temp_folder, run, sizeof run));
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(watch, run, IN_MOVED_TO), 0);
  ASSERT_GE(inotify_add_watch(watch, game.c_str(), IN_DELETE), 0);
  // The worker's end, then the wizard's next step, as its loop hands them on.
  InstallerWndProc(&w, kWorkerDone, 1);
  ASSERT_EQ(w.posted, kFinishDelayed);
  InstallerWndProc(&w, kFinishDelayed, 0);

  std::vector<std::string> seen;
  alignas(inotify_event) char events[8192];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      // Of the run's folder only the list's finished name counts (the end-install file is
      // rewritten there too).
      const std::string name = e->len > 0 ? e->name : "";
      if ((e->mask & IN_MOVED_TO) == 0) {
        seen.push_back("deleted " + name);
      } else if (name == "_qbdone") {
        seen.push_back("moved to " + name);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  close(watch);
  ASSERT_GE(seen.size(), 2u) << ::testing::PrintToString(seen);
  EXPECT_EQ(seen[0], "moved to _qbdone") << ::testing::PrintToString(seen);
  EXPECT_TRUE(seen[1].starts_with("deleted _qb")) << ::testing::PrintToString(seen);
  EXPECT_EQ(testing::ReadBytes(game / "old.txt"), Bytes("new"));

  ArchiveClose(state.reader);
  state.reader = nullptr;
  CleanupInstaller(&state);
  UiClose(&ui);
  EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
}

}  // namespace
}  // namespace velna::install
