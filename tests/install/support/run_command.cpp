/*
 * Runs programs for tests through posix_spawn. RunCommand collects output and errors in temporary
 * files and reads them once the child has ended, so a long output cannot fill a pipe and block the
 * child. StartCommand returns at once and leaves the caller to wait for the process. Both point
 * the argument and environment arrays into local strings, which must stay unchanged until the
 * spawn call returns.
 */
#include "tests/install/support/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/support/signal_defaults.h"

extern char** environ;

namespace velna::install::testing {
namespace {

// Reads from the descriptor's current position; an interrupted read is retried, and another error
// ends the text as the end of the file does.
std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// The caller's environment with the entries of `env`, each replacing an inherited one of that
// name.
std::vector<std::string> Environment(const std::vector<std::string>& env) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string inherited = *e;
    // Keeps the "=" in the name, so that a given "HOME2=x" does not replace an inherited
    // "HOME=/root".
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : env) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) entries.push_back(inherited);
  }
  entries.insert(entries.end(), env.begin(), env.end());
  return entries;
}

// The pointers lead into the strings themselves, so the vector must outlive them unchanged; the
// null ends the array as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env,
                         const std::optional<std::string>& typed) {
  CommandResult result;
  char out_name[] = "/tmp/velna-run-out-XXXXXX";
  char err_name[] = "/tmp/velna-run-err-XXXXXX";
  const int out = mkstemp(out_name);
  const int err = mkstemp(err_name);
  // Without their names the files last only as long as their descriptors are open, so none is left
  // in /tmp.
  unlink(out_name);
  unlink(err_name);
  std::vector<std::string> entries = Environment(env);
  std::vector<std::string> argv_copy = argv;
  std::vector<char*> envp = Pointers(entries), args = Pointers(argv_copy);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  int in = -1;
  bool ready = true;
  if (typed.has_value()) {
    char in_name[] = "/tmp/velna-run-in-XXXXXX";
    in = mkstemp(in_name);
    unlink(in_name);
    // The child shares this descriptor's file position, so the text is rewound for it to read from
    // the start. If this fails, nothing is run and the exit code stays -1.
    ready = write(in, typed->data(), typed->size()) == static_cast<ssize_t>(typed->size()) &&
            lseek(in, 0, SEEK_SET) == 0;
    posix_spawn_file_actions_adddup2(&actions, in, 0);
  }
  pid_t pid = 0;
  if (ready && posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal leaves the exit code at -1.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The child's writes moved the shared position to the end; without rewinding, ReadAll would find
  // nothing.
  lseek(out, 0, SEEK_SET);
  lseek(err, 0, SEEK_SET);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  close(out);
  close(err);
  if (in >= 0) close(in);
  return result;
}

pid_t StartCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> entries = Environment(env);
  std::vector<std::string> argv_copy = argv;
  std::vector<char*> envp = Pointers(entries), args = Pointers(argv_copy);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // An ignored signal stays ignored across exec unless it is reset here.
  testsupport::DefaultSignalDispositions(attributes);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data()) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started ? pid : -1;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace velna::install::testing
