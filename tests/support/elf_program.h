#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace velna::testsupport {

// A 64-bit ELF program of 256 loaded bytes, then 300 bytes of debug information and a section
// table at `section_table`: whole, as the kit's programs are.
std::string ElfProgram(uint64_t section_table = 556);

// The same program carrying this build's mark of the install builder, as the kit's own does.
std::string KitBuilderProgram();

// `bytes` written as `path`, a file its owner may run.
void WriteProgramFile(const std::filesystem::path& path, const std::string& bytes = ElfProgram());

}  // namespace velna::testsupport
