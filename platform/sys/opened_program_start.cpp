#include "platform/sys/opened_program_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/clean_start.h"

extern char** environ;

namespace velna::sys {

namespace {

// What the started side says back through the pipe: the program's process id, or the step
// that failed with its errno.
struct Report {
  enum Kind : int { Started, NoFork, NoFolder, NoExec } kind;
  int value;
};

// Only async-signal-safe calls: the caller may have threads.
void Say(int fd, Report::Kind kind, int value) {
  const Report r{kind, value};
  [[maybe_unused]] const ssize_t n = ::write(fd, &r, sizeof r);
}

}  // namespace

std::optional<pid_t> StartOpenedProgram(int program, const std::filesystem::path& named,
                                        const std::vector<std::string>& args,
                                        const std::filesystem::path& working_folder, std::string& error) {
  // Everything the children use is made before the fork: they may not allocate.
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(named.string());
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string folder = working_folder.string();

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // A session of its own: the caller's end, or its terminal's, is not the program's.
    ::setsid();
    const pid_t started = ::fork();
    if (started != 0) {
      if (started < 0)
        Say(pipe_fds[1], Report::NoFork, errno);
      else
        Say(pipe_fds[1], Report::Started, started);
      ::_exit(0);
    }
    if (::chdir(folder.c_str()) != 0) {
      Say(pipe_fds[1], Report::NoFolder, errno);
      ::_exit(127);
    }
    // Nothing of the editor's goes with it: its descriptors (the lock, an inherited pipe), its
    // blocked or ignored signals.
    StartClean();
    ::fexecve(program, argv.data(), environ);
    Say(pipe_fds[1], Report::NoExec, errno);
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  if (child < 0) {
    error = std::strerror(errno);
    ::close(pipe_fds[0]);
    return std::nullopt;
  }
  // The pipe ends once the program runs (closed on exec) or its start failed. The two sides
  // write in either order: a failure stands whenever it comes.
  std::optional<pid_t> started;
  error.clear();
  for (;;) {
    Report r{};
    const ssize_t n = ::read(pipe_fds[0], &r, sizeof r);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) break;
    if (r.kind == Report::Started)
      started = r.value;
    else
      error = std::strerror(r.value);
  }
  if (!error.empty()) started.reset();
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!started && error.empty()) error = "the program did not start";
  return started;
}

}  // namespace velna::sys
