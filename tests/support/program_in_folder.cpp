#include "tests/support/program_in_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace velna::testsupport {

pid_t StartInFolder(const std::filesystem::path& program, const std::filesystem::path& folder,
                    const std::vector<std::string>& env) {
  const std::filesystem::path link = folder / program.filename();
  std::error_code ec;
  std::filesystem::create_symlink(program, link, ec);
  const std::string config = "XDG_CONFIG_HOME=" + (folder / "config").string();
  std::vector<std::string> all = {
      "HOME=" + folder.string(),
      config,
      "XDG_RUNTIME_DIR=" + folder.string(),
      "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",
      "QT_QPA_PLATFORM=offscreen",
  };
  if (const char* path = std::getenv("PATH")) all.push_back(std::string("PATH=") + path);
  // An entry of `env` takes the place of a default of its name: the first one found is read.
  for (const std::string& entry : env) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    auto same = std::find_if(all.begin(), all.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    if (same != all.end())
      *same = entry;
    else
      all.push_back(entry);
  }
  // The settings folder inside `folder` is made only when it is the one used.
  if (std::find(all.begin(), all.end(), config) != all.end())
    std::filesystem::create_directories(folder / "config", ec);
  // Made before the fork: the child may not allocate.
  std::vector<char*> envp;
  for (auto& e : all) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = link.string();
  char* argv[] = {arg0.data(), nullptr};
  const std::string at = folder.string();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(at.c_str()) != 0) _exit(120);
    execve(arg0.c_str(), argv, envp.data());
    _exit(121);
  }
  return child;
}

}  // namespace velna::testsupport
