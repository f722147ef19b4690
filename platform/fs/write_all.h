#pragma once
#include <cstdint>
#include <span>

namespace velna::fs {

// Writes all the bytes to `fd`, going on after a short write or a signal; false on the first
// failure (errno set).
bool WriteAll(int fd, std::span<const uint8_t> bytes);

}  // namespace velna::fs
