// Why a listed file was not opened, as its callers tell it in their own words (the file sender
// names each reason to the peer): one reason for each change, a file cut shorter among them,
// and none for the file as it was listed, also below an open folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/fs/checked_open.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace listed_file_reasons {

namespace sfs = std::filesystem;
using testsupport::TempDir;

TEST(ListedFileReasons, EachChangeHasItsOwnReason) {
  const struct {
    const char* what;
    void (*change)(const TempDir& d);
    ListedProblem why;
    const char* problem;
  } rows[] = {
      {"unchanged", [](const TempDir&) {}, ListedProblem::None, ""},
      {"a link in its place", [](const TempDir& d) {
         sfs::remove(d / "a.dat");
         sfs::create_symlink(d / "other", d / "a.dat");
       }, ListedProblem::Link, "it is a link now"},
      {"gone", [](const TempDir& d) { sfs::remove(d / "a.dat"); }, ListedProblem::Gone, "it is gone"},
      {"a folder", [](const TempDir& d) {
         sfs::remove(d / "a.dat");
         sfs::create_directory(d / "a.dat");
       }, ListedProblem::NotRegular, "it is no regular file now"},
      {"another file renamed over it", [](const TempDir& d) { sfs::rename(d / "other", d / "a.dat"); },
       ListedProblem::Replaced, "another file stands in its place now"},
      {"cut shorter", [](const TempDir& d) { sfs::resize_file(d / "a.dat", 2); }, ListedProblem::Resized,
       "its size changed from 5 to 2 bytes"},
      {"emptied", [](const TempDir& d) { sfs::resize_file(d / "a.dat", 0); }, ListedProblem::Resized,
       "its size changed from 5 to 0 bytes"},
  };
  for (const bool below_a_folder : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (below_a_folder ? ", below an open folder" : ""));
      TempDir dir;
      dir.Write("a.dat", "abcde");
      dir.Write("other", "OTHER");
      const auto listed = RegularFileIdentity(dir / "a.dat");
      ASSERT_TRUE(listed);
      row.change(dir);
      const FileHandle folder(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      const ListedFile opened =
          below_a_folder ? OpenListedFileAt(folder.Fd(), "a.dat", *listed) : OpenListedFile(dir / "a.dat", *listed);
      EXPECT_EQ(opened.Why, row.why);
      EXPECT_EQ(opened.Problem, row.problem);
      EXPECT_EQ(opened.Ok(), row.why == ListedProblem::None);
    }
  }
}

}  // namespace listed_file_reasons
}  // namespace velna::fs
