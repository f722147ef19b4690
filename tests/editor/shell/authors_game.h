#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_in_folder.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {

// The demo game as an author has it after its making, with no bookmark.inf yet, the real
// editor linked into it, and the user's folders (settings, the instance lock) outside it.
struct AuthorsGame {
  AuthorsGame();
  // A killed build's staging in the game's Temp, which only a start that holds Temp removes.
  void StaleStagingInTemp();
  // The user's settings as after the first start's notice, with the start-up tip turned off:
  // the editor starts to its main window and nothing else.
  void PastTheFirstStart();
  // The real editor started from the game folder (headless unless `env` names a display);
  // with `error_file`, its standard error goes there.
  pid_t StartEditor(std::vector<std::string> env = {}, const std::filesystem::path& error_file = {}) const;
  // The same, typed at a terminal.
  testsupport::TerminalRun StartEditorInTerminal(std::vector<std::string> env = {}) const;

  testsupport::TempDir game, user;

 private:
  std::vector<std::string> UserFolders(std::vector<std::string> env) const;
};

}  // namespace velna::editor
