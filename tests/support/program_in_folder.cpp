#include "tests/support/program_in_folder.h"

#include "tests/support/signal_defaults.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace velna::testsupport {

namespace {

// The program's link in `folder` and its environment: the defaults, then `env` over them.
struct Start {
  std::string link, at;
  std::vector<std::string> all;
  std::vector<char*> envp;
};

void Prepare(Start& s, const std::filesystem::path& program, const std::filesystem::path& folder,
             const std::vector<std::string>& env) {
  const std::filesystem::path link = folder / program.filename();
  std::error_code ec;
  std::filesystem::create_symlink(program, link, ec);
  const std::string config = "XDG_CONFIG_HOME=" + (folder / "config").string();
  s.all = {
      "HOME=" + folder.string(),
      config,
      "XDG_RUNTIME_DIR=" + folder.string(),
      "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",
      "QT_QPA_PLATFORM=offscreen",
  };
  if (const char* path = std::getenv("PATH")) s.all.push_back(std::string("PATH=") + path);
  OverEnvironment(s.all, env);
  // The settings folder inside `folder` is made only when it is the one used.
  if (std::find(s.all.begin(), s.all.end(), config) != s.all.end())
    std::filesystem::create_directories(folder / "config", ec);
  // Made before the fork: the child may not allocate.
  for (auto& e : s.all) s.envp.push_back(e.data());
  s.envp.push_back(nullptr);
  s.link = link.string();
  s.at = folder.string();
}

}  // namespace

void OverEnvironment(std::vector<std::string>& env, const std::vector<std::string>& over) {
  // One entry a name: the first one found is read.
  for (const std::string& entry : over) {
    if (entry.find('=') == std::string::npos) {
      // A bare name takes its entry away.
      std::erase_if(env, [&](const std::string& e) { return e.rfind(entry + "=", 0) == 0; });
      continue;
    }
    const std::string name = entry.substr(0, entry.find('=') + 1);
    auto same = std::find_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    if (same != env.end())
      *same = entry;
    else
      env.push_back(entry);
  }
}

pid_t StartInFolder(const std::filesystem::path& program, const std::filesystem::path& folder,
                    const std::vector<std::string>& env, const std::filesystem::path& error_file) {
  Start s;
  Prepare(s, program, folder, env);
  char* argv[] = {s.link.data(), nullptr};
  const std::string errors = error_file.string();
  const pid_t child = fork();
  if (child == 0) {
    if (!errors.empty()) {
      const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || dup2(fd, 2) != 2) _exit(124);
    }
    if (chdir(s.at.c_str()) != 0) _exit(120);
    DefaultSignalDispositions();
    execve(s.link.c_str(), argv, s.envp.data());
    _exit(121);
  }
  return child;
}

TerminalRun StartInTerminal(const std::filesystem::path& program, const std::filesystem::path& folder,
                            const std::vector<std::string>& env) {
  Start s;
  Prepare(s, program, folder, env);
  TerminalRun run;
  run.terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (run.terminal < 0 || grantpt(run.terminal) != 0 || unlockpt(run.terminal) != 0) return run;
  const char* name = ptsname(run.terminal);
  if (name == nullptr) return run;
  const std::string side = name;
  // The shell waits for its program, as one at a prompt does; its ":" keeps it from handing
  // its place to the program.
  std::string shell = "/bin/sh", dash_c = "-c", line = "\"$0\"; :";
  char* argv[] = {shell.data(), dash_c.data(), line.data(), s.link.data(), nullptr};
  run.shell = fork();
  if (run.shell == 0) {
    // The session's leader opens the terminal first: it becomes its controlling terminal.
    if (setsid() < 0) _exit(122);
    const int fd = open(side.c_str(), O_RDWR);
    if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(123);
    for (int standard = 0; standard < 3; ++standard) dup2(fd, standard);
    if (fd > 2) close(fd);
    if (chdir(s.at.c_str()) != 0) _exit(120);
    DefaultSignalDispositions();
    execve(shell.c_str(), argv, s.envp.data());
    _exit(121);
  }
  return run;
}

pid_t FirstChild(pid_t parent) {
  const std::string tid = std::to_string(parent);
  std::ifstream children("/proc/" + tid + "/task/" + tid + "/children");
  pid_t child = -1;
  return children >> child ? child : -1;
}

}  // namespace velna::testsupport
