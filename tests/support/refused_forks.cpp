/*
 * Installs a seccomp filter that answers the listed system calls with a chosen errno and lets
 * others through; refusing forks is that filter with the process-creating calls and EAGAIN.
 */
#include "tests/support/refused_forks.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace velna::testsupport {

bool FailCallsFromNowOn(std::initializer_list<unsigned> calls, int error) {
  std::vector<sock_filter> filter;
  filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  for (const unsigned nr : calls) {
    // On a match the next instruction returns the error; otherwise it is skipped and the next
    // number is compared. Two calls make six instructions: the load, two pairs and the final
    // allow.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Without CAP_SYS_ADMIN the kernel takes a filter only once this is set, so it comes first.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool RefuseForksFromNowOn() {
  // fork() is the clone system call in the C library; the others are refused as well, so no
  // path around the refusal is left.
  return FailCallsFromNowOn({
                                __NR_clone,
#ifdef __NR_clone3
                                __NR_clone3,
#endif
#ifdef __NR_fork
                                __NR_fork,
#endif
#ifdef __NR_vfork
                                __NR_vfork,
#endif
                            },
                            EAGAIN);
}

}  // namespace velna::testsupport
