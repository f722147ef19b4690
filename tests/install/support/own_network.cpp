/*
 * Moves the calling process into a fresh network namespace, then brings up its loopback and gives
 * it a second address. Everything is done with unshare, files in /proc/self and socket ioctls, so
 * no outside program is needed.
 */
#include "tests/install/support/own_network.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace velna::install::testing {

bool EnterOwnNetwork(const std::string& address, std::string* why) {
  // Read before unshare: in a new user namespace without a mapping these calls no longer return
  // the outer ids.
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNET) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
      *why = std::string("no network namespace can be made here: ") + strerror(errno);
      return false;
    }
    // This user is root in the new namespace, which it needs to set its network up.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    // The kernel accepts an unprivileged gid_map only after setgroups is denied, hence the order.
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq up = {};
  strncpy(up.ifr_name, "lo", sizeof up.ifr_name - 1);
  ifreq added = {};
  strncpy(added.ifr_name, "lo:1", sizeof added.ifr_name - 1);
  auto* in = reinterpret_cast<sockaddr_in*>(&added.ifr_addr);
  in->sin_family = AF_INET;
  const bool made = fd >= 0 && inet_pton(AF_INET, address.c_str(), &in->sin_addr) == 1 &&
                    ioctl(fd, SIOCGIFFLAGS, &up) == 0 && (up.ifr_flags |= IFF_UP, ioctl(fd, SIOCSIFFLAGS, &up) == 0) &&
                    ioctl(fd, SIOCSIFADDR, &added) == 0;
  if (!made) *why = "the namespace's network cannot be set up: " + std::string(strerror(errno));
  if (fd >= 0) close(fd);
  return made;
}

}  // namespace velna::install::testing
