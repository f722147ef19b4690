// Every save of the editor and the runtime goes through the atomic write: the new bytes reach
// the disk before they take the target's name, a write the system did not finish is reported
// as failed with the old file kept, a new file is as shared as a plain create makes it, and
// any name the system takes can be saved.
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "tests/support/limited_child.h"
#include "tests/support/temp_dir.h"

namespace {

// A disk that loses the temporary's writes (EIO), as the kernel reports it at fsync or close.
struct TemporaryFaults {
  std::string folder;  // only a marked temporary directly in it fails
  bool fsync_fails = false;
  bool close_fails = false;
  int failed = 0;
  // What the marked temporary was as it was flushed: its mode and whether close-on-exec.
  int flushed_mode = -1;
  bool flushed_cloexec = false;
};

TemporaryFaults& Faults() {
  static TemporaryFaults faults;
  return faults;
}

bool IsFaultyTemporary(int fd) {
  const TemporaryFaults& f = Faults();
  if (f.folder.empty()) return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return false;
  const std::filesystem::path p(std::string(path, static_cast<size_t>(n)));
  return p.parent_path() == f.folder && p.filename().string().find(".velnatmp.") != std::string::npos;
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (IsFaultyTemporary(fd)) {
    struct stat st {};
    if (::fstat(fd, &st) == 0) Faults().flushed_mode = static_cast<int>(st.st_mode & 07777);
    Faults().flushed_cloexec = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
  }
  if (Faults().fsync_fails && IsFaultyTemporary(fd)) {
    ++Faults().failed;
    errno = EIO;
    return -1;
  }
  return real(fd);
}

extern "C" int close(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
  const bool fails = Faults().close_fails && IsFaultyTemporary(fd);
  const int done = real(fd);  // the descriptor goes whatever close reports
  if (!fails) return done;
  ++Faults().failed;
  errno = EIO;
  return -1;
}

namespace velna::fs {
namespace atomic_write {

using testsupport::TempDir;
namespace stdfs = std::filesystem;

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(AtomicWrite, AFlushOrCloseThatFailsKeepsTheOldFileAndFails) {
  const struct {
    const char* what;
    bool TemporaryFaults::*fault;
  } rows[] = {
      {"the flush before the rename", &TemporaryFaults::fsync_fails},
      {"the close", &TemporaryFaults::close_fails},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    dir.Write("game00.sav", "old save");
    Faults() = {};
    Faults().folder = dir.Path().string();
    Faults().*row.fault = true;
    const bool written = WriteFileAtomic(dir / "game00.sav", std::string_view("new save"));
    const int failed = Faults().failed;
    Faults() = {};
    EXPECT_FALSE(written) << "a write the disk did not take is no save";
    EXPECT_EQ(failed, 1) << "the temporary's own call failed";
    EXPECT_EQ(Text(dir.Read("game00.sav")), "old save");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"game00.sav"}) << "no temporary is left";
  }
}

TEST(AtomicWrite, ANewFileIsAsSharedAsAPlainCreateAReplacedOneKeepsItsMode) {
  const struct {
    mode_t umask;
    int old_mode;  // -1: no file before
    mode_t want;
  } rows[] = {
      {022, -1, 0644}, {002, -1, 0664}, {077, -1, 0600}, {0, -1, 0666},
      {022, 0600, 0600}, {022, 0640, 0640}, {077, 0664, 0664},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << row.umask << " old " << row.old_mode);
    TempDir dir;
    if (row.old_mode >= 0) {
      dir.Write("f.dat", "old");
      ::chmod((dir / "f.dat").c_str(), static_cast<mode_t>(row.old_mode));
    }
    const mode_t mask = ::umask(row.umask);
    Faults() = {};
    Faults().folder = dir.Path().string();
    const bool written = WriteFileAtomic(dir / "f.dat", std::string_view("new"));
    const TemporaryFaults seen = Faults();
    Faults() = {};
    ::umask(mask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "f.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, row.want);
    // Given before the flush: a crash after the rename never leaves the temporary's 0600.
    // Caught before: given after it.
    EXPECT_EQ(seen.flushed_mode, static_cast<int>(row.want)) << "as it was flushed";
    // Caught before: a program started during the write inherited the temporary.
    EXPECT_TRUE(seen.flushed_cloexec) << "close-on-exec";
  }
}

// The temporary's name is the target's and 17 bytes: a long name is cut to leave room for
// the mark, so every name the system takes saves, and its leftovers are still swept.
TEST(AtomicWrite, EveryNameTheSystemTakesCanBeSaved) {
  std::string korean;
  for (int i = 0; i < 85; ++i) korean += "가";  // three bytes each: 255 in all
  const struct {
    const char* what;
    std::string name;
    size_t char_bytes;  // what the part kept of the name is a whole number of
  } rows[] = {
      {"238 bytes", std::string(238, 'n'), 1},
      {"239 bytes", std::string(239, 'n'), 1},
      {"250 bytes", std::string(250, 'n'), 1},
      {"255 bytes", std::string(255, 'n'), 1},
      {"255 bytes of Korean", korean, 3},
      {"254 bytes of Korean", korean.substr(3) + "nn", 1},
      // The cut falls on the last byte of a four-byte character.
      {"255 bytes ending in four-byte characters", std::string(235, 'n') + "😀😀😀😀😀", 1},
  };
  const auto now = stdfs::file_time_type::clock::now();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const stdfs::path target = dir / row.name;
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("saved")));
    EXPECT_EQ(Text(dir.Read(row.name)), "saved");
    EXPECT_EQ(dir.List(), std::vector<std::string>{row.name});

    const std::string tmpl = TemporaryTemplateFor(target);
    EXPECT_LE(tmpl.size(), 255u);
    ASSERT_TRUE(tmpl.ends_with(".velnatmp.XXXXXX")) << tmpl;
    const std::string kept = tmpl.substr(1, tmpl.size() - 17);
    EXPECT_TRUE(row.name.starts_with(kept));
    EXPECT_EQ(kept.size() % row.char_bytes, 0u) << "a character cut in two";
    EXPECT_NE(static_cast<unsigned char>(row.name[kept.size()]) & 0xC0, 0x80) << "a character cut in two";

    // A leftover of a write of it killed midway goes with the next write.
    std::string leftover = tmpl;
    leftover.replace(leftover.size() - 6, 6, "Ab12Cd");
    dir.Write(leftover, "partial");
    stdfs::last_write_time(dir / leftover, now - std::chrono::hours(1));
    SweptFiles swept;
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("again"), &swept));
    EXPECT_EQ(swept, SweptFiles{dir / leftover});
    EXPECT_EQ(dir.List(), std::vector<std::string>{row.name});
  }
}

// A game folder a team shares by group: a replaced file stays the group's, with its mode, where
// the writer may give that group; where it may not (not among its groups) the write still goes.
// Caught before: every save handed the file to the writer's group, and the others lost write.
TEST(AtomicWrite, AReplacedFileKeepsItsGroupWhereTheWriterMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file a group of another needs root";
  constexpr gid_t kTeam = 4242;
  constexpr uid_t kOther = 65534;
  const auto owned = [](const stdfs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return std::pair<gid_t, mode_t>(st.st_gid, st.st_mode & 07777);
  };
  TempDir dir;
  dir.Write("shared.dat", "old");
  ASSERT_EQ(::chown((dir / "shared.dat").c_str(), static_cast<uid_t>(-1), kTeam), 0);
  ASSERT_EQ(::chmod((dir / "shared.dat").c_str(), 0664), 0);
  ASSERT_TRUE(WriteFileAtomic(dir / "shared.dat", std::string_view("new")));
  EXPECT_EQ(owned(dir / "shared.dat"), std::make_pair(kTeam, mode_t{0664}));
  EXPECT_EQ(Text(dir.Read("shared.dat")), "new");

  // A writer outside the group: written, in the writer's group.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  dir.Write("theirs.dat", "old");
  ASSERT_EQ(::chown((dir / "theirs.dat").c_str(), kOther, kTeam), 0);
  ASSERT_EQ(::chmod((dir / "theirs.dat").c_str(), 0664), 0);
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0) return "not dropped";
    return WriteFileAtomic(dir / "theirs.dat", std::string_view("new")) ? "written" : "not written";
  });
  EXPECT_TRUE(child.exited_ok);
  EXPECT_EQ(child.said, "written");
  EXPECT_EQ(owned(dir / "theirs.dat"), std::make_pair(gid_t{kOther}, mode_t{0664}));
  EXPECT_EQ(Text(dir.Read("theirs.dat")), "new");
}

}  // namespace atomic_write
}  // namespace velna::fs
