#include "install/packager/stub_module.h"

#include "install/archive/archive_format.h"

namespace velna::install {
namespace {

// Written by the build from the stub program, which fails when the stub outgrows its place.
constexpr uint8_t kStub[] = {
#include "vlninst10_blob.inc"
};
static_assert(sizeof kStub == StubSize, "the installer stub must fill exactly its place");

}  // namespace

std::span<const uint8_t> InstallerStubModule() { return kStub; }

}  // namespace velna::install
