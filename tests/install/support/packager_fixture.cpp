/*
 * Runs the packager's workers inside a test, with its surroundings replaced by recorders and a
 * clock the test controls. The constructor lays out the folders and wires boxes, clock, idling,
 * stub and reports into ctx, which all later steps share. A test then writes the INI file and game
 * folder, sets a command line and calls Build. The file listings and NothingLeft look at what
 * remains on disk afterwards.
 */
#include "tests/install/support/packager_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "install/packager/command_line.h"
#include "install/packager/packager_workers.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/pe_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"

namespace velna::install::testing {

namespace stdfs = std::filesystem;

void RecordingReports::Status(std::string_view text) {
  statuses.emplace_back(text);
  // The callback comes after the recording, so it already finds this text in the list.
  if (on_report) on_report("status", std::string(text));
}

void RecordingReports::FileLine(std::string_view text) { file_lines.emplace_back(text); }

void RecordingReports::PackingFile(std::string_view path) {
  packed.emplace_back(path);
  if (on_report) on_report("file", std::string(path));
}

void RecordingReports::Progress(uint32_t bytes) {
  // The running total in the context is kept here, by the receiver of the report.
  ctx_.ProgressCount += bytes;
  ++progress_reports;
  if (on_report) on_report("progress", std::to_string(bytes));
}

void RecordingReports::CheckPoint() {
  if (on_check_point) on_check_point();
}

PackagerFixture::PackagerFixture()
    : prog(root / "prog"), src(root / "src"), out(root / "out"), temp(root / "temp") {
  for (const auto& p : {prog, src, out, temp}) stdfs::create_directory(p);
  env.Set("TEMP", temp.string());
  ctx.Services.Boxes = &boxes;
  ctx.Services.Clock = &clock;
  // Idling does not sleep: it notes the wait and moves the test clock on by as much, so timeouts
  // pass at once.
  ctx.Services.Idle = [this](int64_t ms) {
    idled.push_back(ms);
    clock.Advance(ms);
  };
  ctx.Services.Stub = InstallerStubModule();
  ctx.Reports = &reports;
  ctx.PackagerFolder = Win(prog);
}

// Takes text with bare "\n" and writes "\r\n"; a "\r\n" passed in would come out as "\r\r\n".
void PackagerFixture::WriteIni(const std::string& text) {
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  root.Write("prog/packager.ini", Cp(crlf));
}

void PackagerFixture::SetCommandLine(const std::string& text) {
  // A failed ASSERT leaves only this function, so the calling test runs on unless it checks for
  // the failure.
  ASSERT_TRUE(ParsePackagerCommandLine(Cp(text), ctx.Args)) << text;
}

void PackagerFixture::SetDefaultCommandLine() {
  // Four fields parted by "|": source folder, title, install folder and the output path, here
  // "Quest" in the out folder.
  SetCommandLine(Utf(Win(src)) + "|퀘스트|{ProgramFiles}\\퀘스트|" + Utf(Win(out / "Quest")));
}

// Fills the source with the cases a build has to carry: a dot file, a Korean file name, nested
// folders, empty folders and a library with a version. The libraries named in the INI file lie in
// the packager's own folder instead.
void PackagerFixture::MakeGameFolder() {
  root.Write("src/.hidden.cfg", "dot=1\n");
  root.Write("src/maps/first.map", GameLikeData(40000, 1));
  root.Write("src/maps/한글맵.map", GameLikeData(20000, 2));
  stdfs::create_directories(src / "empty");
  root.Write("src/sub/deeper/x.dat", RandomData(30000, 3));
  stdfs::create_directories(src / "sub/deeper/empty2");
  PeBuilder versioned;
  versioned.AddVersion(0x00010002, 0x00030004);
  root.Write("src/ver.dll", versioned.Image());
  stdfs::create_directories(prog / "libs");
  stdfs::copy_file(VELNA_REGISTER_LIBRARY, prog / "libs/one.so");
  PeBuilder registered;
  registered.AddExports({"DllRegisterServer", "DllUnregisterServer"});
  root.Write("prog/two.dll", registered.Image());
  WriteIni(
      "[Install file language]\nLanguage=0\n[Install file volume size]\nVolumeSize=-1\n"
      "[DLL files]\nDLL1=libs\\one.so,Lib,1,0,0,1,0\nDLL2=two.dll,{WinSysDir},1,0,1,1,0\n");
  // Fixed times, so the entries' stamps can be checked.
  for (const auto& e : stdfs::recursive_directory_iterator(src)) {
    const struct timespec times[2] = {{1715950000, 0}, {1715950000, 0}};
    // Runs after the last write, since adding a file would change its folder's time again.
    // NOFOLLOW stamps a link itself and not its target.
    utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

// Calls the phases one after the other on the test's own thread, each result going to the matching
// After function. `between` runs after preparing (1) and after counting (2), before that result is
// judged, so a test can step in there. A phase that is turned down makes the build return 0.
int PackagerFixture::Build(const std::function<void(int phase)>& between) {
  const int prepared = PrepareThread(ctx);
  if (between) between(1);
  if (!AfterPrepare(ctx, prepared)) return 0;
  const int counted = CountThread(ctx, ctx.Args.Source);
  if (between) between(2);
  if (!AfterCount(ctx, counted)) return 0;
  return AfterCompress(ctx, CompressThread(ctx));
}

std::vector<std::string> PackagerFixture::TempFiles() const {
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(temp))
    names.push_back(e.path().filename().string());
  return names;
}

std::vector<std::string> PackagerFixture::PartFiles() const {
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(out))
    if (e.path().filename().string().starts_with("velnatmp~")) names.push_back(e.path().filename().string());
  return names;
}

::testing::AssertionResult PackagerFixture::NothingLeft() const {
  // exists follows links and is false for a dangling one, so the link itself is asked for too.
  if (stdfs::exists(Setup()) || stdfs::is_symlink(Setup()))
    return ::testing::AssertionFailure() << "the setup file is there";
  // The name is fixed, so this check fits the output path of SetDefaultCommandLine.
  if (!VolumeFiles(Setup()).empty() || stdfs::exists(out / "Quest.001"))
    return ::testing::AssertionFailure() << "a volume is there";
  if (!PartFiles().empty())
    return ::testing::AssertionFailure() << "a part of the build is there: " << PartFiles()[0];
  if (!TempFiles().empty())
    return ::testing::AssertionFailure() << "the temp folder holds " << TempFiles()[0];
  if (ctx.Writer != nullptr) return ::testing::AssertionFailure() << "the writer is open";
  return ::testing::AssertionSuccess();
}

}  // namespace velna::install::testing
