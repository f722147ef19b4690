// A game file cut while it is staged (the author's other program rewrites it meanwhile): the
// copy ends where the file's bytes ended when they were read, not at the length the file had
// when the copy began with zeros after them. The cut comes at the read the test chooses,
// through a stand-in in front of the C library's pread.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "editor/distribution/staged_copy.h"
#include "tests/support/temp_dir.h"

namespace {

// The file to cut, and where: at the first read of it from `at` on, it is cut to `to` bytes.
struct StagingCut {
  dev_t device;
  ino_t inode;
  off_t at, to;
  std::atomic<bool> done{false};
};

std::atomic<StagingCut*> g_staging_cut{nullptr};

void CutBeforeStagingRead(int fd, off_t offset) {
  StagingCut* cut = g_staging_cut.load();
  struct stat st {};
  if (cut == nullptr || cut->done || offset < cut->at || ::fstat(fd, &st) != 0 || st.st_dev != cut->device ||
      st.st_ino != cut->inode)
    return;
  cut->done = true;
  // The copy holds it open for reading only: cut through its name in /proc.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::truncate(path.c_str(), cut->to) != 0) cut->done = false;
}

template <typename F>
F NextLibraryCall(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Stand in front of the C library's for the whole program; they only cut the file a test names.
extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  static const auto next = NextLibraryCall<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  CutBeforeStagingRead(fd, offset);
  return next(fd, buf, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buf, size_t count, off64_t offset) {
  static const auto next = NextLibraryCall<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  CutBeforeStagingRead(fd, static_cast<off_t>(offset));
  return next(fd, buf, count, offset);
}

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

std::string StagedContents(const sfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cut at its second block, by each way of copying.
TEST(StagedCopyCut, AFileCutWhileItIsStagedIsStagedAtItsNewLength) {
  constexpr off_t kBlock = off_t{1} << 20;
  std::string big(static_cast<size_t>(3 * kBlock + 17), '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  const off_t kept = kBlock + 5;
  const struct {
    const char* what;
    const char* name;
    std::function<bool(int root, const sfs::path& source, const sfs::path& to, std::string& error)> copy;
  } rows[] = {
      {"a chosen file", "big.bmp",
       [](int, const sfs::path& source, const sfs::path& to, std::string& error) {
         const auto chosen = ChooseStaged(source);
         return chosen && CopyStaged(*chosen, to / "big.bmp", error);
       }},
      {"a folder's file", "maps/big.map",
       [](int root, const sfs::path&, const sfs::path& to, std::string& error) {
         return CopyFolderFiles(root, "maps", "maps", to, error);
       }},
      {"a sheet", "big.bmp",
       [](int root, const sfs::path&, const sfs::path& to, std::string& error) {
         return CopyInside(root, "big.bmp", "big.bmp", to / "big.bmp", error);
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir game, stage;
    game.Write(r.name, big);
    const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(root.IsOpen());
    struct stat st {};
    ASSERT_EQ(::stat((game / r.name).c_str(), &st), 0);
    StagingCut cut{st.st_dev, st.st_ino, kBlock, kept};
    g_staging_cut.store(&cut);
    std::string error;
    const bool copied = r.copy(root.Fd(), game / r.name, stage.Path(), error);
    g_staging_cut.store(nullptr);
    ASSERT_TRUE(cut.done) << "the file was not cut";
    ASSERT_TRUE(copied) << error;
    const sfs::path copy = stage / sfs::path(r.name).filename().string();
    EXPECT_EQ(sfs::file_size(copy), static_cast<uintmax_t>(kept));
    EXPECT_TRUE(StagedContents(copy) == big.substr(0, static_cast<size_t>(kept))) << "the copy differs";
  }
}

}  // namespace
}  // namespace velna::editor
