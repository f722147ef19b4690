/*
 * Turns test text into the bytes a link carries.
 */
#include "tests/runtime/session/link_bytes.h"

#include "runtime/session/net_frames.h"

namespace velna::runtime::testing {

std::string Frame(std::string_view command, std::string_view parameter) {
  // Text that BuildFrame refuses is joined unconverted, with the closing NUL added by hand.
  return BuildFrame(command, parameter)
      .value_or(std::string(command) + ";" + std::string(parameter) + std::string(1, '\0'));
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace velna::runtime::testing
