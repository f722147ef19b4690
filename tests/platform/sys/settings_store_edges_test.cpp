// The settings store's edges: which texts are UTF-8, what a write that changes nothing does,
// a config path through a file, and what the first look at an unreadable file says.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "platform/sys/settings_store.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

using testsupport::TempDir;

ino_t InodeOf(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Each form at the edge of what UTF-8 allows, kept or refused as a value, a key and a section.
TEST(SettingsStoreEdges, TextsAreUtf8UpToItsEdges) {
  TempDir dir;
  auto store = MakeIniSettingsStoreAt(dir / "velna.ini");
  const struct {
    const char* what;
    const char* text;
    bool kept;
  } cases[] = {
      {"U+0080", "\xC2\x80", true},
      {"U+07FF", "\xDF\xBF", true},
      {"U+0800", "\xE0\xA0\x80", true},
      {"U+D7FF", "\xED\x9F\xBF", true},
      {"U+E000", "\xEE\x80\x80", true},
      {"U+FFFF", "\xEF\xBF\xBF", true},
      {"U+10000", "\xF0\x90\x80\x80", true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"overlong in two bytes", "\xC1\xBF", false},
      {"overlong in three bytes", "\xE0\x9F\xBF", false},
      {"overlong in four bytes", "\xF0\x8F\xBF\xBF", false},
      {"U+D800", "\xED\xA0\x80", false},
      {"U+DFFF", "\xED\xBF\xBF", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a lead byte past F4", "\xF5\x80\x80\x80", false},
      {"a lone continuation byte", "\x80", false},
      {"a lead byte at the end", "ab\xE0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.text;
    EXPECT_EQ(store->Set("Values", "k", text), c.kept);
    EXPECT_EQ(store->Set("Keys", text, "v"), c.kept);
    EXPECT_EQ(store->Set(text, "k", "v"), c.kept);
    if (c.kept) {
      EXPECT_EQ(store->Get("Values", "k"), text);
    }
  }
}

// Storing the value a key holds, or removing a key that is not there, leaves the file as it
// is: it is not written again.
TEST(SettingsStoreEdges, AChangeThatChangesNothingWritesNothing) {
  TempDir dir;
  auto store = MakeIniSettingsStoreAt(dir / "velna.ini");
  ASSERT_TRUE(store->Set("Settings", "Total_Count", "1"));
  const ino_t written = InodeOf(dir / "velna.ini");
  ASSERT_NE(written, 0u);
  EXPECT_TRUE(store->Set("Settings", "Total_Count", "1"));
  EXPECT_TRUE(store->Remove("Settings", "Tip_Dialogue"));
  EXPECT_EQ(InodeOf(dir / "velna.ini"), written) << "a write replaces the file";
  EXPECT_TRUE(store->Set("Settings", "Total_Count", "2"));
  EXPECT_NE(InodeOf(dir / "velna.ini"), written);
}

// A settings path through a file holds no settings: nothing to read, nothing to remove, and
// nothing can be stored.
TEST(SettingsStoreEdges, APathThroughAFileHoldsNothing) {
  TempDir dir;
  dir.Write("plain", "x");
  auto store = MakeIniSettingsStoreAt(dir / "plain" / "velna.ini");
  EXPECT_EQ(store->Get("Settings", "Total_Count"), std::nullopt);
  EXPECT_FALSE(store->Refused());
  EXPECT_TRUE(store->Remove("Settings", "Total_Count"));
  EXPECT_FALSE(store->Set("Settings", "Total_Count", "1"));
}

// The first thing asked of a store may be whether its file was refused: it is named then.
TEST(SettingsStoreEdges, TheFirstLookAtAnUnreadableFileNamesIt) {
  TempDir dir;
  std::filesystem::create_directories(dir / "velna.ini");
  auto store = MakeIniSettingsStoreAt(dir / "velna.ini");
  const auto refused = store->Refused();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->File, dir / "velna.ini");
  EXPECT_EQ(refused->Why, "the file cannot be read");
}

// A settings file named without a folder lives in the current one.
TEST(SettingsStoreEdges, AFileWithoutAFolderIsWrittenInTheCurrentOne) {
  TempDir dir;
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  auto store = MakeIniSettingsStoreAt("velna.ini");
  const bool stored = store->Set("Settings", "Total_Count", "1");
  std::filesystem::current_path(was);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "velna.ini"));
}

// The writers' lock is a file of their own: a link planted in its place is not followed,
// and without the lock nothing is written.
TEST(SettingsStoreEdges, ALinkInTheLocksPlaceIsNotFollowedAndNothingIsWritten) {
  TempDir dir;
  std::filesystem::create_symlink(dir / "elsewhere", dir / ".velna.ini.lock");
  auto store = MakeIniSettingsStoreAt(dir / "velna.ini");
  EXPECT_FALSE(store->Set("Settings", "Total_Count", "1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
  EXPECT_FALSE(std::filesystem::exists(dir / "velna.ini"));
}

// A write that fails (here: past the file size the process may write) is reported, and the
// file keeps what it held.
TEST(SettingsStoreEdges, AWriteThatFailsIsReportedAndTheFileKept) {
  TempDir dir;
  dir.Write("velna.ini", "[Settings]\nTotal_Count=1\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    auto store = MakeIniSettingsStoreAt(dir / "velna.ini");
    ::_exit(store->Set("Settings", "Tip_Dialogue", std::string(64, 'x')) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was reported stored";
  const auto bytes = dir.Read("velna.ini");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Settings]\nTotal_Count=1\n");
}

TEST(SettingsStoreEdges, AFileNameKeepsLettersBeyondAscii) {
  EXPECT_EQ(SettingsFileName("벨나 Maker 2"), "벨나-maker-2.ini");
}

}  // namespace
}  // namespace velna::sys
