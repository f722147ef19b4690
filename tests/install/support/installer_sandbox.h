#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/install/support/run_command.h"
#include "tests/install/support/scoped_env.h"

namespace velna::install::testing {

// A player's machine in a folder: home, data folder (with the installer's Windows folder and
// "Program Files" in it) and temporary folder. The installer runs there headless, answered
// from a script.
class InstallerSandbox {
 public:
  explicit InstallerSandbox(const std::filesystem::path& root);

  // Runs a program (the setup file, or the installer's copy with a mode) with the answers
  // (UTF-8 lines) and extra environment entries.
  CommandResult Run(const std::vector<std::string>& argv, const std::string& answers,
                    const std::vector<std::string>& env = {}) const;
  // The environment entries of a program run there: its home, data and temporary folders, and
  // no display.
  std::vector<std::string> Env() const;
  // The same folders for installer code run in this process (or a child it forks).
  void Use(ScopedEnv& env) const;

  // Everything below the root: files with their bytes, folders, links; INI files by their
  // values only (a section left empty is no difference).
  std::map<std::string, std::string> Snapshot() const;
  // The stand-in registry's values as "key/name=value" lines, and "WININIT.INI"'s.
  std::vector<std::string> Store() const;
  std::vector<std::string> Wininit() const;
  // Temporary "_qb" files and folders anywhere below the root, other than `except`.
  std::vector<std::string> Leftovers() const;

  std::filesystem::path root, home, data, tmp, windows, program_files;
};

// What differs between two snapshots, a line each; empty when they are equal.
std::string SnapshotDiff(const std::map<std::string, std::string>& a,
                         const std::map<std::string, std::string>& b);

// An INI file's values as "section/key=value" lines, in file order.
std::vector<std::string> IniValues(const std::filesystem::path& file);

}  // namespace velna::install::testing
