#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace velna::net::testing {

// The bytes of a text, as the transport takes them.
inline std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace velna::net::testing
