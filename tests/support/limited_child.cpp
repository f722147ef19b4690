#include "tests/support/limited_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velna::testsupport {

ChildSaid RunInLimitedChild(uint64_t address_space, const std::function<std::string()>& say) {
  ChildSaid result;
  int out[2];
  if (::pipe(out) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    ::close(out[0]);
    const rlimit limit{address_space, address_space};
    ::setrlimit(RLIMIT_AS, &limit);
    const std::string said = say();
    const ssize_t ignored = ::write(out[1], said.data(), said.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(out[1]);
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.said.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  result.exited_ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace velna::testsupport
