// Only the install builder carries this build's mark: the runtime as a setup ships it, the
// editor, and every shared library either loads hold neither the mark nor the build's stamp,
// so no game's program can pass for the builder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "editor/distribution/shipped_runtime.h"
#include "platform/fs/checked_open.h"
#include "platform/sys/build_mark.h"
#include "platform/sys/kit_programs.h"
#include "tests/support/temp_dir.h"
#include "velna_build_stamp.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

// The shared libraries the system's loader finds for `program`, as it lists them when asked
// to trace them (the program itself does not run).
std::vector<sfs::path> LoadedLibraries(const sfs::path& program) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string listed;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) listed.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // "\tlibname.so => /path/libname.so (0x...)", or "\t/path/ld-linux.so (0x...)".
  std::vector<sfs::path> libraries;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find("=> ");
    const size_t from = arrow == std::string::npos ? line.find('/') : arrow + 3;
    const size_t to = line.rfind(" (");
    if (from != std::string::npos && to != std::string::npos && to > from && line[from] == '/')
      libraries.emplace_back(line.substr(from, to - from));
  }
  return libraries;
}

bool Holds(const sfs::path& file, const std::string& needle) {
  const fs::FileHandle f(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_TRUE(f.IsOpen()) << file;
  return f.IsOpen() && sys::HoldsBuildMark(f.Fd(), needle);
}

TEST(BuildMarkCarriers, OnlyTheInstallBuilderHoldsTheMarkOrTheStamp) {
  const std::string mark = sys::ProgramBuildMark(sys::kPackagerProgram);
  const std::string stamp = VELNA_BUILD_STAMP;
  ASSERT_TRUE(Holds(VELNA_PACKAGER_PROGRAM, mark)) << "the builder carries it";

  // The runtime as the game disk stages it for the setup.
  testsupport::TempDir dir;
  const auto runtime = ChooseStagedThroughLinks(VELNA_RUNTIME_PROGRAM);
  ASSERT_TRUE(runtime);
  std::string error;
  ASSERT_TRUE(CopyShippedRuntime(*runtime, dir / "Quest", error)) << error;

  std::vector<sfs::path> files = {dir / "Quest", VELNA_EDITOR_PROGRAM};
  for (const sfs::path& program : {sfs::path(VELNA_RUNTIME_PROGRAM), sfs::path(VELNA_EDITOR_PROGRAM)}) {
    const std::vector<sfs::path> libraries = LoadedLibraries(program);
    EXPECT_FALSE(libraries.empty()) << program << ": the loader listed nothing";
    files.insert(files.end(), libraries.begin(), libraries.end());
  }
  for (const sfs::path& file : files) {
    EXPECT_FALSE(Holds(file, mark)) << file << " holds the builder's mark";
    EXPECT_FALSE(Holds(file, stamp)) << file << " holds the build's stamp";
  }
}

}  // namespace
}  // namespace velna::editor
