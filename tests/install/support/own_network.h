#pragma once
#include <string>

namespace velna::install::testing {

// Puts this process into a network of its own (a network namespace; unprivileged, inside a user
// namespace of its own) whose loopback also holds the IPv4 `address`: an address that is not
// the loopback's on any machine, a CI machine with no other included. Only a single-threaded
// process may (a fork's child, before it starts threads). False, with why, where the system
// allows no namespace.
bool EnterOwnNetwork(const std::string& address, std::string* why);

}  // namespace velna::install::testing
