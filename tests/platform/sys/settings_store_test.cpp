// The per-user settings store: an INI file shared by programs that each re-read it before
// every write, texts that survive any character, and reads that never create anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/sys/settings_ini.h"
#include "platform/sys/settings_store.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

using testsupport::TempDir;

// Each fixture test works on one path, cfg/velna.ini in a temporary folder, and checks both what a
// store answers and the exact bytes left on disk. A test first puts something at that path
// (nothing, a text, a folder, a link, a huge file), then opens one or more stores on it. Stores
// share no state but that file, so a value set through one and read through another must have
// passed through the disk. The last tests need no fixture: they check the escaping, the file name
// made from an application name, and the store's place under the config folder.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Only names the path. The cfg folder does not exist at first, so the first successful Set has
  // to make it.
  std::filesystem::path file() const { return dir / "cfg/velna.ini"; }
  std::unique_ptr<SettingsStore> Make() const { return MakeIniSettingsStoreAt(file()); }
  // The bytes are taken as they are, so a changed line end or byte order mark shows in a
  // comparison.
  std::string FileText() const {
    auto bytes = dir.Read("cfg/velna.ini");
    return std::string(bytes.begin(), bytes.end());
  }
  TempDir dir;
};

TEST_F(SettingsStoreTest, MissingFileReadsEmptyAndIsNotCreated) {
  auto store = Make();
  EXPECT_EQ(store->Get("Multiplay", "JoinIP"), std::nullopt);
  EXPECT_EQ(store->GetOr("Multiplay", "JoinIP", "127.0.0.1"), "127.0.0.1");
  EXPECT_TRUE(store->Remove("Multiplay", "JoinIP"));
  // Neither a read nor the removal of a missing key may leave anything behind, not even the cfg
  // folder.
  EXPECT_TRUE(dir.List().empty());
}

// The two stores write in turn, so each one's next write starts after a change it did not make. A
// store that wrote back its own older copy would drop the other's keys.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersKeys) {
  auto editor = Make();
  auto runtime = Make();
  ASSERT_TRUE(editor->Set("Settings", "Total_Count", "1"));
  ASSERT_TRUE(runtime->Set("Multiplay", "CharacterName", "새 캐릭터"));
  ASSERT_TRUE(editor->Set("Positions", "Main_Left", "120"));
  ASSERT_TRUE(runtime->Set("Settings", "Total_Count", "2"));
  ASSERT_TRUE(editor->Remove("Positions", "Main_Left"));
  ASSERT_TRUE(editor->Set("Settings", "Tip_Dialogue", "X"));
  for (auto* store : {editor.get(), runtime.get()}) {
    EXPECT_EQ(store->Get("Settings", "Total_Count"), "2");
    EXPECT_EQ(store->Get("Settings", "Tip_Dialogue"), "X");
    EXPECT_EQ(store->Get("Multiplay", "CharacterName"), "새 캐릭터");
    EXPECT_EQ(store->Get("Positions", "Main_Left"), std::nullopt);
  }
  // Sections stay in the order they were first written, and a new key joins the end of its own
  // section, not of the file. Removing the only key of Positions leaves its header standing.
  EXPECT_EQ(FileText(),
            "[Settings]\nTotal_Count=2\nTip_Dialogue=X\n\n"
            "[Multiplay]\nCharacterName=새 캐릭터\n\n"
            "[Positions]\n");
}

TEST_F(SettingsStoreTest, WritersInTwoProcessesLoseNothing) {
  constexpr int kKeysEach = 30;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // The fork comes before any store is made, so each child opens its own and the two meet only
    // at the file.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      auto store = Make();
      bool ok = true;
      for (int i = 0; i < kKeysEach; ++i) {
        // Set stands before "&& ok" so that it is still called after an earlier failure; the other
        // way round, one failed write would skip all later ones.
        ok = store->Set("Writer" + std::to_string(c), "Key" + std::to_string(i), std::to_string(i)) && ok;
      }
      // _exit skips destructors and the test runner's own end, which belong to the parent; the
      // child hands back its result as the exit status alone.
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto store = Make();
  // Each child wrote only its own section, so a key missing here means that one process replaced
  // the file from a text read before the other's write.
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kKeysEach; ++i) {
      EXPECT_EQ(store->Get("Writer" + std::to_string(c), "Key" + std::to_string(i)), std::to_string(i))
          << c << " " << i;
    }
  }
}

TEST_F(SettingsStoreTest, AnyTextRoundTrips) {
  const struct {
    std::string section, key, value;
  } cases[] = {
      {"Multiplay", "JoinIP", "192.168.0.7"},
      {"a=b", "k=v", "x=y"},
      {"semi;colon", ";key", "; not a comment"},
      {"#hash", "#key", "#value"},
      {"[brackets]", "[key]", "[value]"},
      {"line\nbreak", "key\r\nbreak", "one\ntwo\r\nthree"},
      {"  blanks  ", "  key  ", "  value  "},
      {"tab\t", "\tkey", "\t"},
      {"back\\slash", "C:\\Games\\", "C:\\new\\x41\\"},
      {"한글 섹션", "이름", "새 캐릭터"},
      {"empty", "value", ""},
      {"nul", "inside", std::string("a\0b", 3)},
      {"injection", "k", "v\n[Evil]\nkey=1"},
  };
  {
    // The writing store is gone before the reading one is made, so the values compared below come
    // from the file and not from memory.
    auto store = Make();
    for (const auto& c : cases) ASSERT_TRUE(store->Set(c.section, c.key, c.value)) << c.section;
  }
  auto store = Make();
  for (const auto& c : cases) EXPECT_EQ(store->Get(c.section, c.key), c.value) << c.section;
  // The last case's value holds a line that looks like a section header. Were its line breaks
  // written raw, this section would exist.
  EXPECT_EQ(store->Get("Evil", "key"), std::nullopt);
  // One header and one entry line per case, plus blank separators: nothing leaked onto a line
  // of its own.
  const std::string text = FileText();
  // With 13 cases in 13 different sections that is 13 headers, 13 entries and 12 blank lines
  // between sections: 13 * 3 - 1 = 38. A line break written raw would raise the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(cases) * 3 - 1));
}

TEST_F(SettingsStoreTest, UnstorableNamesAndTextsAreRefusedAndChangeNothing) {
  auto store = Make();
  ASSERT_TRUE(store->Set("Settings", "Total_Count", "3"));
  const std::string before = FileText();
  const struct {
    std::string section, key, value;
  } cases[] = {
      {"", "key", "v"},
      {"Settings", "", "v"},
      {"Settings", "key", "\xFF\xFE"},
      {"Settings", "\xC0\xAF", "v"},    // overlong '/'
      {"\xED\xA0\x80", "key", "v"},     // a lone surrogate
      {"Settings", "key", "cut \xEA\xB0"},
  };
  // An empty section or key is refused, and so is text that is not UTF-8 in any of the three
  // places; the last case stops after two bytes of a three-byte character.
  for (const auto& c : cases) EXPECT_FALSE(store->Set(c.section, c.key, c.value)) << c.key;
  EXPECT_EQ(FileText(), before);
}

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCase) {
  auto store = Make();
  ASSERT_TRUE(store->Set("Multiplay", "JoinIP", "10.0.0.1"));
  EXPECT_EQ(store->Get("MULTIPLAY", "joinip"), "10.0.0.1");
  ASSERT_TRUE(store->Set("multiplay", "JOINIP", "10.0.0.2"));
  // A name that differs only in case finds the entry already there: its value changes, no second
  // entry appears, and the spelling stored first stays.
  EXPECT_EQ(FileText(), "[Multiplay]\nJoinIP=10.0.0.2\n");
}

TEST_F(SettingsStoreTest, HandWrittenLinesSurviveAWrite) {
  dir.Write("cfg/velna.ini",
            "\xEF\xBB\xBF; my notes\r\n"
            "[Multiplay]\r\n"
            "  JoinIP = 10.1.1.1  \r\n"
            "not an entry\r\n"
            "\r\n"
            "[Other]\r\n"
            "x=1\r\n");
  auto store = Make();
  EXPECT_EQ(store->Get("Multiplay", "JoinIP"), "10.1.1.1");
  ASSERT_TRUE(store->Set("Multiplay", "CharacterName", "용사"));
  // The new key goes right after the section's last real entry, before the line that is not one.
  // Blanks around JoinIP stay in the file although Get trims them, while the byte order mark goes
  // and CRLF becomes LF.
  EXPECT_EQ(FileText(),
            "; my notes\n"
            "[Multiplay]\n"
            "  JoinIP = 10.1.1.1  \n"
            "CharacterName=용사\n"
            "not an entry\n"
            "\n"
            "[Other]\n"
            "x=1\n");
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_directories(file());  // a folder where the file should be
  auto store = Make();
  EXPECT_EQ(store->Get("Settings", "Total_Count"), std::nullopt);
  // Set must fail here: starting afresh from an empty text would lose whatever the unreadable path
  // holds.
  EXPECT_FALSE(store->Set("Settings", "Total_Count", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// A settings file kept elsewhere (a link, perhaps over another link) stays a link: a write
// replaces the file it names, in that file's folder, and only that.
TEST_F(SettingsStoreTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
  dir.Write("dotfiles/velna.ini", "[Settings]\nTotal_Count=6\n");
  std::filesystem::create_directories(dir / "cfg");
  std::filesystem::create_directories(dir / "kept");
  const struct {
    const char* name;
    std::filesystem::path link_to;
  } links[] = {
      {"relative", "../dotfiles/velna.ini"},
      {"absolute", dir / "dotfiles/velna.ini"},
      {"link to a link", "../kept/velna.ini"},
  };
  std::filesystem::create_symlink("../dotfiles/velna.ini", dir / "kept/velna.ini");
  // All three links end at the same file, so the count runs on from round to round: 6 is read and
  // 7 written, then 8, then 9.
  int count = 6;
  for (const auto& l : links) {
    SCOPED_TRACE(l.name);
    // Removes the link itself and not the file it names; in the first round there is nothing to
    // remove, which is no error.
    std::filesystem::remove(file());
    std::filesystem::create_symlink(l.link_to, file());
    auto store = Make();
    EXPECT_EQ(store->Get("Settings", "Total_Count"), std::to_string(count));
    ASSERT_TRUE(store->Set("Settings", "Total_Count", std::to_string(++count)));
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    // The link's own text must be unchanged too: a relative link may not come back as an absolute
    // one.
    EXPECT_EQ(std::filesystem::read_symlink(file()), l.link_to);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "kept/velna.ini"));
    const auto bytes = dir.Read("dotfiles/velna.ini");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Settings]\nTotal_Count=" + std::to_string(count) + "\n");
    EXPECT_EQ(Make()->Get("Settings", "Total_Count"), std::to_string(count));
  }
  // A loop of links is no file to write through.
  std::filesystem::remove(file());
  std::filesystem::create_symlink("velna2.ini", file());
  std::filesystem::create_symlink("velna.ini", dir / "cfg/velna2.ini");
  EXPECT_FALSE(Make()->Set("Settings", "Total_Count", "1"));
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

// A start asks for many values and writes a few: the file is read once, and again only after
// someone else changed it; what the store wrote itself needs no read.
TEST_F(SettingsStoreTest, TheFileIsReadOncePerChangeNotPerValue) {
  dir.Write("cfg/velna.ini", "[Settings]\nTotal_Count=6\n[Positions]\nMain_Left=120\n");
  int reads = 0;
  // The callback counts this store's reads of the file. The store made further down has no
  // callback, so its reads do not show in the count.
  auto editor = MakeIniSettingsStoreAt(file(), [&reads] { ++reads; });
  for (int i = 0; i < 14; ++i) EXPECT_EQ(editor->Get("Positions", "Main_Left"), "120");
  EXPECT_EQ(reads, 1);
  ASSERT_TRUE(editor->Set("Settings", "Total_Count", "7"));
  ASSERT_TRUE(editor->Set("Settings", "Last_Tip_Count", "1"));
  EXPECT_EQ(editor->Get("Settings", "Total_Count"), "7");
  EXPECT_EQ(reads, 1) << "its own writes";

  auto runtime = Make();
  ASSERT_TRUE(runtime->Set("Positions", "Main_Left", "300"));
  EXPECT_EQ(editor->Get("Positions", "Main_Left"), "300") << "another writer's value";
  EXPECT_EQ(editor->Get("Settings", "Last_Tip_Count"), "1");
  // Two values were asked for after one foreign change, yet the count rose only from 1 to 2.
  EXPECT_EQ(reads, 2);

  dir.Write("cfg/velna.ini", "[Positions]\nMain_Left=9999\n");  // a hand edit
  EXPECT_EQ(editor->Get("Positions", "Main_Left"), "9999");
  // The hand edit dropped the whole Settings section, so the 7 seen before must go as well: a new
  // read replaces what was remembered and is not merged into it.
  EXPECT_EQ(editor->Get("Settings", "Total_Count"), std::nullopt);
  EXPECT_EQ(reads, 3);
}

// A settings file of gigabytes is refused from its size, not read: its values read as
// missing, it is never replaced, and the store names it.
TEST_F(SettingsStoreTest, AFileOverItsLimitIsRefusedUnreadAndKept) {
  dir.Write("cfg/velna.ini", "[Settings]\nTotal_Count=6\n");
  std::filesystem::resize_file(file(), uint64_t{2} << 30);  // sparse: costs no disk
  auto store = Make();
  EXPECT_EQ(store->Get("Settings", "Total_Count"), std::nullopt);
  EXPECT_FALSE(store->Set("Settings", "Total_Count", "7"));
  // The size is unchanged, so the refused Set did not replace the file. 2 << 30 is 2147483648, the
  // number looked for in the reason below.
  EXPECT_EQ(std::filesystem::file_size(file()), uint64_t{2} << 30);
  const auto refused = store->Refused();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->File, file());
  EXPECT_NE(refused->Why.find("2147483648"), std::string::npos) << refused->Why;

  // Shrinking keeps the first bytes, so the entry is still there with zero bytes after it. The
  // same store notices the change and drops its refusal, which shows that the limit itself is
  // still allowed.
  std::filesystem::resize_file(file(), kMaxSettingsFileBytes);  // at the limit: read
  EXPECT_EQ(store->Get("Settings", "Total_Count"), "6");
  EXPECT_FALSE(store->Refused());
}

TEST(SettingsIniEscapes, EscapedFormsAreReadable) {
  const struct {
    std::string text, name, value;
  } cases[] = {
      {"a=b", "a\\=b", "a=b"},
      {"[x];#", "\\[x\\]\\;\\#", "[x];#"},
      {"two\nlines", "two\\nlines", "two\\nlines"},
      {" edge ", "\\x20edge\\x20", "\\x20edge\\x20"},
      {"in side", "in side", "in side"},
      {"back\\", "back\\\\", "back\\\\"},
      {std::string("\x01\x7F", 2), "\\x01\\x7F", "\\x01\\x7F"},
  };
  for (const auto& c : cases) {
    // Names need more escapes than values: "a=b" becomes "a\=b" as a name but stays as it is as a
    // value. Line breaks, blanks at the edges, backslashes and control characters are escaped in
    // both, and one UnescapeIni undoes either form.
    EXPECT_EQ(EscapeIniName(c.text), c.name);
    EXPECT_EQ(EscapeIniValue(c.text), c.value);
    EXPECT_EQ(UnescapeIni(c.name), c.text);
    EXPECT_EQ(UnescapeIni(c.value), c.text);
  }
  // Backslashes this writer never makes are kept as written.
  EXPECT_EQ(UnescapeIni("C:\\Games\\x4"), "C:\\Games\\x4");
}

TEST(SettingsFileName, IsDerivedFromTheApplicationName) {
  EXPECT_EQ(SettingsFileName("Kestrovane Games Velna"), "kestrovane-games-velna.ini");
  // Leading dots and slashes vanish and the inner slash becomes a dash, so the name cannot lead
  // into another folder. When nothing usable is left, as with "...", a fixed name is used.
  EXPECT_EQ(SettingsFileName("../a/b"), "a-b.ini");
  EXPECT_EQ(SettingsFileName("..."), "settings.ini");
}

TEST(IniSettingsStoreUnderConfigFolder, LivesInXdgConfigHomeAndIsMadePrivate) {
  TempDir dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because the pointer from getenv may not outlive the setenv below. An empty
  // optional means the variable was not set, which is different from set but empty.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  auto config = dir / "config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  auto store = MakeIniSettingsStore("Kestrovane Games Velna");
  EXPECT_EQ(store->Get("Multiplay", "JoinIP"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(config));
  // The result is only kept here and asserted after the variable is restored: a failing ASSERT
  // leaves the test at once, and later tests would then run with this folder as their config home.
  bool stored = store->Set("Multiplay", "JoinIP", "10.0.0.9");
  if (saved) {
    setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  ASSERT_TRUE(stored);
  auto bytes = dir.Read("config/kestrovane-games-velna.ini");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Multiplay]\nJoinIP=10.0.0.9\n");
  struct stat st {};
  ASSERT_EQ(stat(config.c_str(), &st), 0);
  // The mask keeps only the permission bits: the folder that Set made is open to its owner and to
  // nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace velna::sys
