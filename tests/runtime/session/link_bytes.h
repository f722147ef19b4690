#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velna::runtime::testing {

// A frame as a peer sends it: code page 949 (a text with no such form as it is).
std::string Frame(std::string_view command, std::string_view parameter);

// The bytes of `s`, as a link sends them.
std::span<const uint8_t> Bytes(const std::string& s);

}  // namespace velna::runtime::testing
