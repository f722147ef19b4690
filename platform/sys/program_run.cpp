// Dialog programs and other helpers, started with their arguments one by one.
#include "platform/sys/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace velna::sys {

std::optional<std::string> FindOnPath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry would mean the working folder: never a place to take a program from.
    if (!folder.empty() && folder.front() == '/') {
      std::string file(folder);
      file += '/';
      file += name;
      if (access(file.c_str(), X_OK) == 0) return file;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

std::optional<ProgramOutput> RunProgram(const std::string& program, const std::vector<std::string>& args,
                                        const std::vector<std::string>& env, size_t max_out) {
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program.substr(program.rfind('/') + 1));
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is made before the fork: the child may not allocate.
  std::vector<std::string> set = env;
  std::vector<char*> envp;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    const size_t equals = entry.find('=');
    const std::string_view name = entry.substr(0, equals == std::string_view::npos ? 0 : equals + 1);
    bool replaced = false;
    for (const std::string& s : set) replaced = replaced || (!name.empty() && s.compare(0, name.size(), name) == 0);
    if (!replaced) envp.push_back(*e);
  }
  for (std::string& s : set) envp.push_back(s.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls until the program starts.
    if (null_in >= 0) dup2(null_in, 0);
    dup2(fds[1], 1);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  if (null_in >= 0) close(null_in);
  if (child < 0) {
    close(fds[0]);
    return std::nullopt;
  }
  ProgramOutput result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the bound the rest is read and dropped, so the program never blocks on a full pipe.
    if (result.out.size() < max_out)
      result.out.append(buffer, std::min(static_cast<size_t>(n), max_out - result.out.size()));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) {
    // 127 from the child itself: the program could not be started.
    if (WEXITSTATUS(status) == 127) return std::nullopt;
    result.exit_code = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace velna::sys
