// The registry read, program start, progress model and the runtime's package list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "install/common/progress_model.h"
#include "install/common/registry.h"
#include "install/common/run_program.h"
#include "install/common/runtime_packages.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Win;
using testsupport::TempDir;
namespace stdfs = std::filesystem;

// The data is kept as raw bytes, with a terminator only where a row includes one. The rows below
// give explicit lengths for that reason: "C:\\Games" is 8 characters, and 9 keeps the zero.
struct StoredValue {
  uint32_t type;
  std::string data;
};

// A key of the store: values as the store file would hold them.
int32_t QueryStored(void* self, const char* name, uint32_t* type, unsigned char* data,
                    uint32_t* size) {
  auto& values = *static_cast<std::map<std::string, StoredValue>*>(self);
  const auto it = values.find(name);
  if (it == values.end()) return kRegMissing;
  *type = it->second.type;
  // The size goes both ways: the caller's room comes in and the stored length goes out, even when
  // the value does not fit. The data is copied only after that check, so the caller's buffer
  // cannot be overrun.
  const uint32_t room = *size;
  *size = static_cast<uint32_t>(it->second.data.size());
  if (*size > room) return kRegMoreData;
  std::memcpy(data, it->second.data.data(), *size);
  return kRegSuccess;
}

TEST(Registry, StringValuesOnly) {
  std::map<std::string, StoredValue> values = {
      {"Dir", {kRegString, std::string("C:\\Games\0", 9)}},
      {"Expand", {kRegExpandString, std::string("%TEMP%\\x\0", 10)}},
      {"Unterminated", {kRegString, "abc"}},
      {"OneByte", {kRegString, std::string("\0", 1)}},
      {"Nothing", {kRegString, ""}},
      {"Number", {4, std::string("\1\0\0\0", 4)}},
      {"Long", {kRegString, std::string(40, 'x')}},
  };
  // Pairs the query function with the map it gets back as self; the map has to outlive the key.
  const RegKeyHandle key{&QueryStored, &values};
  struct Row {
    const char* name;
    int want;
    const char* text;
  } rows[] = {
      {"Dir", 1, "C:\\Games"}, {"Expand", 1, "%TEMP%\\x"}, {"Unterminated", 1, "abc"},
      {"OneByte", 1, ""},      {"Nothing", 1, ""},         {"Number", 0, ""},
      {"Long", 0, ""},         {"Missing", 0, ""},
  };
  for (const Row& r : rows) {
    // The old text must be gone after a failure as well. "Long" has 40 bytes for a buffer of 16
    // and gives an empty string, not the first 15 characters.
    char buf[16] = "junk";
    EXPECT_EQ(RegReadString(&key, r.name, buf, sizeof buf), r.want) << r.name;
    EXPECT_STREQ(buf, r.text) << r.name;
  }
  char buf[4];
  // A missing buffer or a missing key is answered with 0 and not followed.
  EXPECT_EQ(RegReadString(&key, "Dir", nullptr, 4), 0);
  EXPECT_EQ(RegReadString(nullptr, "Dir", buf, sizeof buf), 0);
}

TEST(RunProgram, StartsOnlyTheNamedProgramInItsFolder) {
  TempDir dir;
  stdfs::create_directory(dir / "bin");
  // The program writes its working folder and its arguments.
  dir.Write("bin/show",
            "#!/bin/sh\npwd > \"$0.out\"\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> "
            "\"$0.out\"; done\n");
  stdfs::permissions(dir / "bin/show", stdfs::perms::owner_all);
  // The arguments arrive as one: the script prints a single pair of brackets although the text
  // contains blanks. Its output is read right afterwards, so this call has to return after the
  // program has ended.
  ASSERT_TRUE(RunProgram(Win(dir / "bin/show").c_str(), "-I C:\\a b\\setup.exe", true));
  const auto out = testing::ReadBytes(dir / "bin/show.out");
  EXPECT_EQ(std::string(out.begin(), out.end()),
            (dir / "bin").string() + "\n[-I C:\\a b\\setup.exe]\n");
  // An empty argument text passes no argument at all, or the output would hold "[]". The script's
  // first write truncates the file, so nothing of the earlier run is left in it.
  ASSERT_TRUE(RunProgram(Win(dir / "bin/show").c_str(), "", true));
  const auto bare = testing::ReadBytes(dir / "bin/show.out");
  EXPECT_EQ(std::string(bare.begin(), bare.end()), (dir / "bin").string() + "\n");
  // A name that is not there is not looked for on the search path.
  EXPECT_FALSE(RunProgram("sh", "-c true", true));
  EXPECT_FALSE(RunProgram(Win(dir / "bin/none").c_str(), "", true));
}

TEST(ProgressModel, FractionTextAndFilledWidth) {
  ProgressBarModel bar{};
  ProgressBarSetFraction(&bar, 1, 2);  // no bar yet: nothing happens
  EXPECT_EQ(bar.fraction, 0.0);
  ProgressBarInit(&bar, 200);
  struct Row {
    uint32_t done, total;
    const char* text;
    int32_t filled;
  } rows[] = {
      {0, 100, "0%", 0},       {999, 1000, "99%", 199},
      {1, 2, "50%", 100},      {100, 100, "100%", 200},
      {150, 100, "100%", 200},  // held at the end
      {5, 0, "0%", 0},         {0xFFFFFFFF, 0xFFFFFFFF, "100%", 200},
  };
  // One bar serves all rows, so the fraction must also be able to fall. Both results are rounded
  // down: 999 of 1000 is 99.9%, shown as "99%", and 199.8 of 200 pixels fill 199. A total of 0
  // counts as no progress instead of being divided by.
  for (const Row& r : rows) {
    ProgressBarSetFraction(&bar, r.done, r.total);
    char text[8];
    EXPECT_STREQ(ProgressBarText(&bar, text), r.text) << r.done << "/" << r.total;
    EXPECT_EQ(ProgressBarFilledWidth(&bar), r.filled) << r.done << "/" << r.total;
  }
}

TEST(ProgressModel, SteppingBackTakesOnePixelPerCall) {
  for (int32_t width : {1, 25, 29, 185, 300}) {
    for (uint32_t done : {0u, 1u, 7u, 50u, 100u}) {
      ProgressBarModel bar{};
      ProgressBarInit(&bar, width);
      ProgressBarSetFraction(&bar, done, 100);
      const int32_t filled = ProgressBarFilledWidth(&bar);
      int32_t steps = 0;
      while (ProgressBarStepBack(&bar) == 1) ++steps;
      // A part-filled last pixel costs a step too.
      const bool partial = width * done % 100 != 0;
      // With width 25 at 50 of 100, 12.5 pixels give a filled width of 12 but take 13 steps.
      // Rounding errors that pile up over the steps must not add one more at the end.
      EXPECT_EQ(steps, filled + (partial ? 1 : 0)) << width << " " << done;
      EXPECT_EQ(bar.fraction, 0.0);
    }
  }
  // Without a width there is nothing to step back, and the 0 is what ends a loop like the one
  // above.
  ProgressBarModel none{};
  EXPECT_EQ(ProgressBarStepBack(&none), 0);
}

// The libraries the runtime needs, by the Debian package that ships each.
TEST(RuntimePackages, CoverWhatTheRuntimeProgramNeeds) {
  if (std::system("command -v dpkg >/dev/null && command -v readelf >/dev/null") != 0)
    GTEST_SKIP() << "no dpkg or readelf here";
  // Keeps the text in brackets from the NEEDED lines, which is the file name of a library the
  // program is linked to.
  const std::string command = std::string("readelf -d '") + VELNA_RUNTIME_PROGRAM +
                              "' | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    needed.push_back(name);
  }
  pclose(pipe);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(needed.empty());
  const std::set<std::string> listed(std::begin(kRuntimePackages), std::end(kRuntimePackages));
  for (const std::string& library : needed) {
    // The sanitizers' run-time libraries, and the kit's own libraries when built shared,
    // belong to the test build only.
    if (library.rfind("libasan", 0) == 0 || library.rfind("libubsan", 0) == 0 || library.rfind("libvelna_", 0) == 0)
      continue;
    // ldconfig stands in sbin, off a plain user's search path.
    const std::string find =
        "p=$(PATH=\"$PATH:/usr/sbin:/sbin\" ldconfig -p | awk '$1 == \"" + library +
        "\" {print $NF; exit}'); dpkg -S \"$(readlink -f \"$p\")\" 2>/dev/null || "
        "dpkg -S \"$p\" 2>/dev/null";
    // The command looks up the library's path in the loader's cache and asks dpkg who owns the
    // file behind its links. If dpkg does not know that path, the unresolved one is tried.
    FILE* owner = popen(find.c_str(), "r");
    ASSERT_NE(owner, nullptr);
    std::string package;
    // The answer starts with the package name, then a colon and perhaps the architecture, so
    // cutting at the first colon leaves the bare name.
    if (std::fgets(line, sizeof line, owner))
      package = std::string(line).substr(0, std::string(line).find(':'));
    pclose(owner);
    ASSERT_FALSE(package.empty()) << "no package ships " << library;
    // The check runs one way: a needed package must be listed, but a listed package that no
    // library asks for is no failure.
    EXPECT_TRUE(listed.count(package)) << library << " comes with " << package;
  }
  // Fonts are not linked, so readelf cannot report them and the package is checked by name.
  EXPECT_TRUE(listed.count("fonts-nanum"));
}

}  // namespace
}  // namespace velna::install
