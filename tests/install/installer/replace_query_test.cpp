// What the replace query shows and which answer Enter gives.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "install/installer/replace_query.h"
#include "tests/install/support/win_paths.h"

namespace velna::install {
namespace {

// Checks the replace query without opening a window: each test fills an InstallerState and a
// ReplaceQueryRequest by hand, then compares what comes back. Info builds both sides of a request,
// the shipped entry and the installed file, and LocalMoment supplies the times that the texts
// print. MakeReplaceQueryTexts yields both the wording and the default button, while
// RememberReplaceAnswer writes the answer into the state. kNone in both version halves stands for
// a file without a version.
constexpr uint32_t kNone = 0xFFFFFFFF;

time_t LocalMoment(int year, int month, int day, int hour, int minute) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays as
  // given in any time zone.
  t.tm_isdst = -1;
  return mktime(&t);
}

ArchiveEntryInfo Info(const char* name, uint32_t size, time_t time, uint32_t ms, uint32_t ls) {
  ArchiveEntryInfo info{};
  // Unbounded copy: the name and its terminator must fit info.name.
  std::strcpy(info.name, name);
  info.size = size;
  info.time = time;
  info.version_ms = ms;
  info.version_ls = ls;
  return info;
}

TEST(ReplaceQuery, TextsInBothLanguages) {
  InstallerState state{};
  std::strcpy(state.title, "Demo");
  ReplaceQueryRequest request{};
  // Each half packs two 16-bit numbers, high one first: 0x00010002 and 0x00030004 print as
  // 1.2.3.4.
  request.entry = Info("Src\\game.exe", 1234567, LocalMoment(2024, 3, 5, 9, 7), 0x00010002,
                       0x00030004);
  request.existing = Info("C:\\Games\\Demo\\game.exe", 12, LocalMoment(2023, 12, 31, 23, 59),
                          kNone, kNone);
  ReplaceQueryTexts texts;
  state.language = 1;
  MakeReplaceQueryTexts(&state, &request, &texts);
  EXPECT_STREQ(texts.title, "Installation of Demo");
  // The folder as the system names it.
  EXPECT_STREQ(texts.existing_folder, "Following file already exists in the folder '/Games/Demo'.");
  // Without a version the brackets open with the date.
  EXPECT_STREQ(texts.existing_file, "game.exe(2023-12-31/23:59; 12Bytes)");
  EXPECT_STREQ(texts.question, "Replace above file with following?");
  // Only the minute is padded to two digits: 9:07, but 2024-3-5.
  EXPECT_STREQ(texts.new_file, "game.exe(1.2.3.4; 2024-3-5/9:07; 1,234,567Bytes)");
  EXPECT_STREQ(texts.no_more_query, "No more query.");
  EXPECT_STREQ(texts.abort, "Abort");
  state.language = 0;
  std::strcpy(state.title, testing::Cp("데모").c_str());
  MakeReplaceQueryTexts(&state, &request, &texts);
  EXPECT_STREQ(texts.title, "데모 설치");
  EXPECT_STREQ(texts.existing_folder, "'/Games/Demo' 폴더에 다음 화일이 이미 있습니다.");
  EXPECT_STREQ(texts.question, "위 화일을 다음 화일로 교체하시겠습니까?");
  EXPECT_STREQ(texts.no_more_query, "더 이상 묻지 않음.");
  EXPECT_STREQ(texts.yes, "예");
  EXPECT_STREQ(texts.no, "아니오");
  EXPECT_STREQ(texts.abort, "설치중단");
  state.title[0] = '\0';
  char caption[64];
  InstallerCaption(&state, caption, sizeof caption);
  EXPECT_STREQ(caption, "Velna installer");
}

TEST(ReplaceQuery, EnterKeepsAnOlderNewFile) {
  struct Case {
    const char* what;
    uint32_t new_ms, old_ms;
    time_t new_time, old_time;
    bool no_is_default;
  };
  // Versions decide first, so the first two rows have times pointing the other way. Times count
  // only when versions are equal or one is missing, and equal times leave Yes as the default.
  // Compared as signed, 0x80000000 would be negative and look older.
  const Case cases[] = {
      {"newer version", 0x00020000, 0x00010000, 1000, 2000, false},
      {"older version", 0x00010000, 0x00020000, 2000, 1000, true},
      {"unsigned: 0x8000 is newer", 0x80000000, 0x00010000, 1000, 2000, false},
      {"same version, older time", 0x00010000, 0x00010000, 1000, 2000, true},
      {"same version, newer time", 0x00010000, 0x00010000, 2000, 1000, false},
      {"no version, older time", kNone, 0x00010000, 1000, 2000, true},
      {"no version, same time", kNone, kNone, 1000, 1000, false},
  };
  InstallerState state{};
  state.language = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplaceQueryRequest request{};
    // A missing version needs kNone in both halves; otherwise the low half is 0 on both sides,
    // leaving the high half to decide.
    request.entry = Info("Src\\a", 1, c.new_time, c.new_ms, c.new_ms == kNone ? kNone : 0);
    request.existing = Info("C:\\a", 1, c.old_time, c.old_ms, c.old_ms == kNone ? kNone : 0);
    ReplaceQueryTexts texts;
    MakeReplaceQueryTexts(&state, &request, &texts);
    EXPECT_EQ(texts.no_is_default, c.no_is_default);
  }
}

TEST(ReplaceQuery, NoMoreQueryIsRememberedPerKind) {
  InstallerState state{};
  ReplaceQueryRequest request{};
  request.kind = 1;
  RememberReplaceAnswer(&state, &request, -1);
  // Kind 1 stores its answer for libraries alone; the source answer keeps its initial 0.
  EXPECT_EQ(state.library_replace_answer, -1);
  EXPECT_EQ(state.source_replace_answer, 0);
  request.kind = 0;
  RememberReplaceAnswer(&state, &request, 1);
  EXPECT_EQ(state.source_replace_answer, 1);
}

}  // namespace
}  // namespace velna::install
