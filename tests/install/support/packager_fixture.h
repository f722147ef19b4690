#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/packager/packager_context.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "tests/install/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace velna::install::testing {

// What a build told the dialog, as the dialog would take it (the progress count included).
class RecordingReports : public BuildReports {
 public:
  explicit RecordingReports(PackagerContext& ctx) : ctx_(ctx) {}
  void Status(std::string_view text) override;
  void FileLine(std::string_view text) override;
  void PackingFile(std::string_view path) override;
  void Progress(uint32_t bytes) override;
  void CheckPoint() override;

  std::vector<std::string> statuses, file_lines, packed;
  uint64_t progress_reports = 0;
  // Called after each report of that kind, and at each check point: where tests cancel.
  std::function<void(const std::string& kind, const std::string& text)> on_report;
  std::function<void()> on_check_point;

 private:
  PackagerContext& ctx_;
};

// One build's world in a temporary folder: the packager's folder "prog" (with its ini and
// libraries), the source "src", the output folder "out" and the temp folder "temp".
class PackagerFixture {
 public:
  PackagerFixture();
  PackagerFixture(const PackagerFixture&) = delete;
  PackagerFixture& operator=(const PackagerFixture&) = delete;

  // The ini's text, given as UTF-8 with "\n"; written as CP949 with CR LF.
  void WriteIni(const std::string& text);
  // Parses "source|title|def|output" (UTF-8) into the context.
  void SetCommandLine(const std::string& text);
  // The usual command line: src, "퀘스트", "{ProgramFiles}\퀘스트", out\Quest.
  void SetDefaultCommandLine();
  // A source folder with nested, empty, Korean-named and dot-named entries and a program
  // image with a version; libraries one.so (to Lib) and two.dll (to {WinSysDir}), both to be
  // registered. one.so aborts whoever loads it: the build only reads it.
  void MakeGameFolder();

  // Runs the build as the dialog does, on this thread: `between` runs after each worker's end
  // (phase 1 prepare, 2 count) before the dialog's reaction. The dialog's end code.
  int Build(const std::function<void(int phase)>& between = {});

  std::filesystem::path Setup() const { return out / "Quest.exe"; }
  // No setup file, volume or part of one still being written (under the kit's mark) in "out",
  // no install information file in "temp".
  ::testing::AssertionResult NothingLeft() const;
  // What of a build is in "out" under the kit's mark ("velnatmp~Quest.exe", "velnatmp~Quest.001").
  std::vector<std::string> PartFiles() const;
  std::vector<std::string> TempFiles() const;

  testsupport::TempDir root;
  std::filesystem::path prog, src, out, temp;
  ScopedEnv env;
  ui::ScriptedMessageBoxes boxes{"설치화일 만들기"};
  sys::FakeClock clock;
  PackagerContext ctx;
  RecordingReports reports{ctx};
  std::vector<int64_t> idled;  // each pause's waits
};

}  // namespace velna::install::testing
