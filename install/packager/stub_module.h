#pragma once
#include <cstdint>
#include <span>

namespace velna::install {

// The installer stub `vlninst10`, stripped and zero-padded to StubSize bytes, as every setup
// file starts with it.
std::span<const uint8_t> InstallerStubModule();

}  // namespace velna::install
