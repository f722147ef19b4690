// Bounded reads: a file is read only as far as its format holds or its parse needs.
#include "platform/fs/bounded_read.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using testsupport::TempDir;

void MakeSparse(const std::filesystem::path& path, std::string_view head, uint64_t size) {
  testsupport::MakeSparseFile(path, std::span(reinterpret_cast<const uint8_t*>(head.data()), head.size()), size);
}

constexpr uint64_t kHuge = uint64_t{3} << 30;  // 3 GiB, sparse

TEST(BoundedRead, AFileLargerThanItsFormatIsRefusedUnread) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "abc", kHuge);
  const FileBytes r = ReadFileAtMost(dir / "big.dat", 1000);
  EXPECT_EQ(r.Status, ReadStatus::TooLarge);
  EXPECT_TRUE(r.Bytes.empty());
  EXPECT_EQ(r.FileSize, kHuge);
  EXPECT_EQ(ReadFailureText(r), "the file holds 3221225472 bytes, more than its format can hold (1000)");
}

TEST(BoundedRead, ReadsWholeFilesWithinTheLimitAndTellsMissingFromUnreadable) {
  TempDir dir;
  dir.Write("a.dat", "hello");
  FileBytes r = ReadFileAtMost(dir / "a.dat", 5);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(ReadFileAtMost(dir / "a.dat", 4).Status, ReadStatus::TooLarge);
  EXPECT_EQ(ReadFileAtMost(dir / "none.dat", 10).Status, ReadStatus::Missing);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.dat")) << "a read never creates the file";
  EXPECT_EQ(ReadFileAtMost(dir.Path(), 10).Status, ReadStatus::Unreadable) << "a folder is no file";
  dir.Write("locked.dat", "x");
  std::filesystem::permissions(dir / "locked.dat", std::filesystem::perms::none);
  if (::geteuid() != 0) EXPECT_EQ(ReadFileAtMost(dir / "locked.dat", 10).Status, ReadStatus::Unreadable);
}

TEST(BoundedRead, AHeadIsTheStartOfTheFile) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "title", kHuge);
  const FileBytes r = ReadFileHead(dir / "big.dat", 3);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{'t', 'i', 't'}));
  EXPECT_EQ(r.FileSize, kHuge);
  EXPECT_FALSE(r.Whole());
  dir.Write("small.dat", "ab");
  EXPECT_TRUE(ReadFileHead(dir / "small.dat", 100).Whole());
}

// The parse decides how much is read: a padded file stops at the first head that settles
// it, a file no head settles is read whole, and never past the limit.
TEST(BoundedRead, ReadsOnlyTheHeadThatDecides) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "xyz", kHuge);
  std::vector<size_t> heads;
  FileBytes r = ReadFileUntil(dir / "big.dat", kHuge, [&](std::span<const uint8_t> head, uint64_t size) {
    heads.push_back(head.size());
    EXPECT_EQ(size, kHuge);
    return head.size() >= 3 && head[0] == 'x';
  });
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(heads, std::vector<size_t>{64 * 1024});
  EXPECT_EQ(r.FileSize, kHuge);

  heads.clear();
  dir.Write("mid.dat", std::string(300 * 1024, 'm'));
  r = ReadFileUntil(dir / "mid.dat", kHuge, [&](std::span<const uint8_t> head, uint64_t) {
    heads.push_back(head.size());
    return false;
  });
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(heads, (std::vector<size_t>{64 * 1024, 256 * 1024, 300 * 1024}));
  EXPECT_TRUE(r.Whole());

  heads.clear();
  r = ReadFileUntil(dir / "big.dat", 100 * 1024, [&](std::span<const uint8_t> head, uint64_t) {
    heads.push_back(head.size());
    return false;
  });
  EXPECT_EQ(r.Status, ReadStatus::TooLarge);
  EXPECT_EQ(heads, (std::vector<size_t>{64 * 1024, 100 * 1024}));
  EXPECT_TRUE(r.Bytes.empty());
}

}  // namespace
}  // namespace velna::fs
