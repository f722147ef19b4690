/*
 * Gives installer tests a folder tree that plays the user's machine and ways to compare it before
 * and after a run. Run starts a program with the environment from Env, while Use sets the same
 * folders for code in this process. Snapshot turns the tree into a map from relative path to a
 * short description, which SnapshotDiff compares. Store, Wininit and Snapshot all read INI files
 * through IniValues.
 */
#include "tests/install/support/installer_sandbox.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "tests/install/support/archive_builder.h"

namespace velna::install::testing {

namespace fs = std::filesystem;

InstallerSandbox::InstallerSandbox(const fs::path& at)
    : root(at),
      home(at / "home"),
      data(at / "data"),
      tmp(at / "tmp"),
      windows(at / "data" / "velna" / "windows"),
      program_files(at / "data" / "velna" / "Program Files") {
  // Only these three are made; the Windows and "Program Files" folders are paths until something
  // creates them.
  for (const auto& p : {home, data, tmp}) fs::create_directories(p);
}

CommandResult InstallerSandbox::Run(const std::vector<std::string>& argv,
                                    const std::string& answers,
                                    const std::vector<std::string>& env) const {
  // The answers lie beside the root, not in it, so they never show up in Snapshot or Leftovers:
  // root "/t/box" gives "/t/box-answers.txt".
  const fs::path script = root.parent_path() / (root.filename().string() + "-answers.txt");
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // program starts.
  std::ofstream(script, std::ios::binary) << answers;
  std::vector<std::string> all = Env();
  all.push_back("VLNINST_ANSWERS=" + script.string());
  all.insert(all.end(), env.begin(), env.end());
  return RunCommand(argv, all);
}

std::vector<std::string> InstallerSandbox::Env() const {
  return {"HOME=" + home.string(),   "XDG_DATA_HOME=" + data.string(), "TEMP=" + tmp.string(),
          "TMP=" + tmp.string(),     "TMPDIR=" + tmp.string(),         "DISPLAY=",
          "WAYLAND_DISPLAY="};
}

// Unlike Env, this leaves the display variables as they are.
void InstallerSandbox::Use(ScopedEnv& env) const {
  env.Set("HOME", home.string());
  env.Set("XDG_DATA_HOME", data.string());
  for (const char* name : {"TMPDIR", "TEMP", "TMP"}) env.Set(name, tmp.string());
}

std::vector<std::string> IniValues(const fs::path& file) {
  std::vector<std::string> values;
  std::ifstream in(file, std::ios::binary);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') {
      // "[Rename]" has its bracket at 7, so six characters from 1 are taken. Without a closing
      // bracket the rest of the line is the name.
      section = line.substr(1, line.find(']') - 1);
    } else {
      values.push_back(section + "/" + line);
    }
  }
  return values;
}

std::map<std::string, std::string> InstallerSandbox::Snapshot() const {
  std::map<std::string, std::string> seen;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    // Asked first because is_directory follows links: a link to a folder would otherwise count as
    // a folder.
    if (it->is_symlink()) {
      seen[rel] = "<link>";
    } else if (it->is_directory()) {
      seen[rel] = "<folder>";
    } else if (it->path().extension() == ".ini" || it->path().extension() == ".INI") {
      std::string joined;
      for (const auto& v : IniValues(it->path())) joined += v + "\n";
      // An INI file without values gets no entry at all, the same as one that does not exist.
      if (!joined.empty()) seen[rel] = joined;
    } else {
      const auto bytes = ReadBytes(it->path());
      // Size, mode and a digest: readable when two snapshots differ.
      const auto mode =
          static_cast<unsigned>(fs::status(it->path()).permissions() & fs::perms::all);
      // The mode prints in decimal, so 0644 reads 420. std::hash promises equal results only
      // within one run of a program, so snapshots are not to be stored and compared later.
      seen[rel] = std::to_string(bytes.size()) + " bytes, mode " + std::to_string(mode) + ", #" +
                  std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
    }
  }
  return seen;
}

std::string SnapshotDiff(const std::map<std::string, std::string>& a,
                         const std::map<std::string, std::string>& b) {
  std::string diff;
  for (const auto& [key, value] : a) {
    const auto it = b.find(key);
    if (it == b.end()) {
      diff += "only before: " + key + "\n";
    } else if (it->second != value) {
      diff += "changed: " + key + " (" + value + " -> " + it->second + ")\n";
    }
  }
  // Changed values were reported above, so this pass adds only keys missing from the first map.
  for (const auto& [key, value] : b) {
    if (a.find(key) == a.end()) diff += "only after: " + key + " (" + value + ")\n";
  }
  return diff;
}

std::vector<std::string> InstallerSandbox::Store() const {
  return IniValues(windows / "registry.ini");
}

std::vector<std::string> InstallerSandbox::Wininit() const {
  return IniValues(windows / "WININIT.INI");
}

std::vector<std::string> InstallerSandbox::Leftovers() const {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().filename().string().rfind("_qb", 0) == 0)
      names.push_back(fs::relative(e.path(), root).string());
  }
  return names;
}

}  // namespace velna::install::testing
