/*
 * Sets up a demo game in one temporary folder and starts the real editor there as a child process,
 * in a terminal or not. Both starts pass through UserFolders, which points the child's user
 * folders at a second temporary folder.
 */
#include "tests/editor/shell/authors_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sys/kit_programs.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {

AuthorsGame::AuthorsGame() {
  const demo::DemoGameResult made = demo::MakeDemoGame(game.Path());
  // EXPECT, since gtest's ASSERT macros cannot be used in a constructor; the link below is
  // attempted even after a failed making.
  EXPECT_TRUE(made) << (made.Errors.empty() ? "" : made.Errors.front());
  std::filesystem::create_symlink(VELNA_EDITOR_PROGRAM, game / sys::kEditorProgram);
}

void AuthorsGame::StaleStagingInTemp() {
  game.Write("Temp/velnatmp~diskAb12Cd/half.map", std::string(4096, 'h'));
  game.Write("Temp/mine.txt", "the author's");
}

void AuthorsGame::PastTheFirstStart() {
  user.Write("kestrovane-games-velna.ini", "[Settings]\nNotice_Unicode=Viewed\nTip_Dialogue=X\n");
}

std::vector<std::string> AuthorsGame::UserFolders(std::vector<std::string> env) const {
  // One folder serves all three, so the ini that PastTheFirstStart writes lies directly under the
  // child's XDG_CONFIG_HOME.
  for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR="}) env.push_back(name + user.Path().string());
  return env;
}

pid_t AuthorsGame::StartEditor(std::vector<std::string> env, const std::filesystem::path& error_file) const {
  return testsupport::StartInFolder(VELNA_EDITOR_PROGRAM, game.Path(), UserFolders(std::move(env)), error_file);
}

testsupport::TerminalRun AuthorsGame::StartEditorInTerminal(std::vector<std::string> env) const {
  return testsupport::StartInTerminal(VELNA_EDITOR_PROGRAM, game.Path(), UserFolders(std::move(env)));
}

}  // namespace velna::editor
