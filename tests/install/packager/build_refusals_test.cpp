// Builds that stop: each with its box and nothing left behind; cancelled at each step.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "install/packager/packager_workers.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/packager_fixture.h"
#include "tests/install/support/pe_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"

namespace velna::install {
namespace {

using testing::PackagerFixture;
using testing::Utf;
using testing::Win;
namespace stdfs = std::filesystem;

// Opens with two line breaks because it goes straight after a box's own sentence. The two volume
// size rows in the table leave it out, so their boxes must end without it.
const std::string kAbort = "\n\n설치화일 만들기를 중단합니다.";

// Rows fill this by position, so a row that sets a late field must spell out the ones before it:
// `output_stays` is reached only after answers, title and `between`. A new field belongs at the
// end, with a default.
struct RefusalRow {
  const char* what;
  // Runs after the test has written two small files, the ini and the default command line, so a
  // row changes only what it needs and its own settings win.
  std::function<void(PackagerFixture&)> arrange;
  // The box that ends the build, from the fixture's paths.
  std::function<std::string(PackagerFixture&)> box;
  // Answers to boxes that come before the last one, in the order they show. The test also counts
  // them: one answer here means exactly two boxes in all.
  std::vector<ui::MsgAnswer> earlier_answers = {};
  std::string title = "설치화일 만들기";
  // Called as a phase ends, with the number of the one about to start: 1 is after preparing and
  // before counting, 2 is after counting and before compressing. It lets a row spoil something
  // that an earlier phase has already checked.
  std::function<void(PackagerFixture&, int phase)> between = {};
  bool output_stays = false;  // the test put something at the output's name itself
};

const std::string kNotHeld = "이름에 \\ < > \" | ? * 문자는 쓸 수 없습니다.";
// Starts with the closing quote, so a row puts it directly after the path and opens the quote
// itself.
const std::string kChanged = "' 화일이 읽는 중에 바뀌었습니다. 그 화일을 쓰는 프로그램을 마친 뒤 다시 만드세요.";

// A last write long past, so that any write now changes it.
void OldStamp(const stdfs::path& p) {
  // File times can be coarse. Without the year's distance, a write made just after the file was
  // created could leave the same time behind and go unseen.
  stdfs::last_write_time(p, stdfs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
}

// For command lines, which carry Windows paths. Box texts are compared with the author's form
// below, so the two must not be swapped.
std::string P(const stdfs::path& p) { return Utf(Win(p)); }
// A path as the boxes show it: the author's system's form.
std::string S(const stdfs::path& p) { return p.string(); }

// The size goes in as it stands, so a row can pass blanks, a figure with a K or -1 and test how
// the text is read.
void WriteVolumeIni(PackagerFixture& f, const std::string& size) {
  f.WriteIni("[Install file volume size]\nVolumeSize=" + size + "\n");
}

// The texts are built by functions because the folders differ for each fixture, and this table
// exists before any of them. Rows go roughly in the order the build meets the trouble, from the
// command line to the sizes counted.
const RefusalRow kRows[] = {
    {"source missing",
     [](PackagerFixture& f) {
       // The command line has four fields parted by bars, with the source first and the output
       // last. Here only the source is wrong, so no other check can account for the box.
       f.SetCommandLine(P(f.src / "none") + "|퀘스트|D|" + P(f.out / "Quest"));
     },
     [](PackagerFixture&) { return "소스폴더를 찾을 수 없습니다." + kAbort; }},
    {"source on another drive",
     [](PackagerFixture& f) { f.SetCommandLine("D:\\game|퀘스트|D|" + P(f.out / "Quest")); },
     [](PackagerFixture&) { return "소스폴더를 찾을 수 없습니다." + kAbort; }},
    {"output not absolute",
     [](PackagerFixture& f) { f.SetCommandLine(P(f.src) + "|퀘스트|D|out\\Quest"); },
     [](PackagerFixture&) { return "설치화일의 경로는 절대경로로 지정되어야 합니다." + kAbort; }},
    {"output inside the source",
     [](PackagerFixture& f) { f.SetCommandLine(P(f.src) + "|퀘스트|D|" + P(f.src / "sub/Quest")); },
     [](PackagerFixture&) {
       return "설치화일은 소스폴더 또는 그 서브폴더에 만들 수 없습니다." + kAbort;
     }},
    {"output inside the source through a link",
     [](PackagerFixture& f) {
       // The output's path does not start with the source's path, yet it leads into it. Comparing
       // the two as text would let this one through; the link has to be followed.
       stdfs::create_directory_symlink(f.src, f.root / "alias");
       f.SetCommandLine(P(f.src) + "|퀘스트|D|" + P(f.root / "alias/Quest"));
     },
     [](PackagerFixture&) {
       return "설치화일은 소스폴더 또는 그 서브폴더에 만들 수 없습니다." + kAbort;
     }},
    {"output folder not to be made",
     [](PackagerFixture& f) { f.SetCommandLine(P(f.src) + "|퀘스트|D|" + P(f.out / "new/Quest")); },
     [](PackagerFixture&) { return "설치화일을 만들 수 없습니다." + kAbort; },
     {ui::MsgAnswer::No}},
    {"output folder cannot be made",
     [](PackagerFixture& f) {
       // A folder cannot be made below a plain file, whatever the user's rights, so the failure
       // also comes when the tests run as root. The Yes below answers the question whether to make
       // the folder.
       f.root.Write("blocker", "a file where a folder should be");
       f.SetCommandLine(P(f.src) + "|퀘스트|D|" + P(f.root / "blocker/x/Quest"));
     },
     [](PackagerFixture&) { return "설치화일이 만들어질 폴더를 만들 수 없습니다." + kAbort; },
     {ui::MsgAnswer::Yes}},
    {"no temp folder",
     [](PackagerFixture& f) {
       // Every place set here is closed: TEMP names a plain file, TMP and TMPDIR are unset, and
       // the data folder would lie below that same file. Leaving one usable could let the build
       // find a temporary folder and go on.
       f.root.Write("tempfile", "x");
       f.env.Set("TEMP", (f.root / "tempfile").string());
       f.env.Set("TMP", std::nullopt);
       f.env.Set("TMPDIR", std::nullopt);
       f.env.Set("XDG_DATA_HOME", (f.root / "tempfile/data").string());
     },
     [](PackagerFixture&) { return "임시화일을 만들 수 없습니다." + kAbort; }},
    {"volume size blank",
     [](PackagerFixture& f) { WriteVolumeIni(f, " \\ "); },
     [](PackagerFixture&) { return std::string("설치화일의 볼륨 크기를 지정하지 않았습니다."); },
     {},
     "퀘스트"},
    {"volume size too small",
     [](PackagerFixture& f) { WriteVolumeIni(f, "49K"); },
     [](PackagerFixture&) {
       return std::string("설치화일의 볼륨 크기를 잘못 지정했거나, 너무 작은 값을 지정했습니다.");
     },
     {},
     "퀘스트"},
    {"library missing",
     [](PackagerFixture& f) { f.WriteIni("[DLL files]\nDLL1=none.dll,Lib,1,0,0,0,0\n"); },
     [](PackagerFixture& f) {
       // The ini gives a bare name and the box shows it below the program's folder, which is where
       // such a library is looked for.
       return "DLL 화일 중 '" + S(f.prog / "none.dll") + "' 화일을 찾을 수 없습니다." + kAbort;
     }},
    {"library to register without the export",
     [](PackagerFixture& f) {
       stdfs::copy_file(VELNA_PLAIN_LIBRARY, f.prog / "plain.so");
       f.WriteIni("[DLL files]\nDLL1=plain.so,{WinSysDir},1,0,1,1,0\n");
     },
     [](PackagerFixture& f) {
       // The export is checked while the setup is built, so the text is long enough to tell the
       // author what to change in the ini.
       return "설치시 타겟 시스템에 Server로 등록하도록 지정하신 DLL 화일 중 '" +
              S(f.prog / "plain.so") +
              "' 화일은 'DllRegisterServer' 함수를 Export 하지 않습니다..\n\n'DllRegisterServer' "
              "함수를 "
              "Export 하지 않는 화일은 설치시 타겟 시스템에 Server로 등록할 수 없습니다." +
              kAbort;
     }},
    // Where the setup would put it, a library's names pass the rule the folder's files pass.
    {"a library bound for a folder whose name the game cannot hold",
     [](PackagerFixture& f) {
       stdfs::copy_file(VELNA_PLAIN_LIBRARY, f.prog / "plain.so");
       f.WriteIni("[DLL files]\nDLL1=plain.so,Lib|x,1,0,0,0,0\n");
     },
     [](PackagerFixture&) {
       // The ini's folder has no variable in braces, so the box shows it below {InstallDir}. In
       // the next row {WinSysDir} is given and stays as it is.
       return "'{InstallDir}\\Lib|x\\plain.so' 화일의 이름은 설치화일에 담을 수 없습니다. " + kNotHeld + kAbort;
     }},
    {"a library bound for a device's name",
     [](PackagerFixture& f) {
       stdfs::copy_file(VELNA_PLAIN_LIBRARY, f.prog / "plain.so");
       // The library's own name is fine; the folder above it is the device's name. The rule
       // therefore has to look at each part of the path and not just the last.
       f.WriteIni("[DLL files]\nDLL1=plain.so,{WinSysDir}\\aux,1,0,0,0,0\n");
     },
     [](PackagerFixture&) {
       return "'{WinSysDir}\\aux\\plain.so' 화일의 이름은 설치화일에 담을 수 없습니다. 장치의 이름입니다. (CON, PRN, "
              "AUX, NUL, COM1~COM9, LPT1~LPT9, 확장자가 붙어도)" +
              kAbort;
     }},
    {"stub missing", [](PackagerFixture& f) { f.ctx.Services.Stub = {}; },
     [](PackagerFixture&) { return "설치모듈 리소스를 찾을 수 없습니다." + kAbort; }},
    {"stub of another size",
     [](PackagerFixture& f) { f.ctx.Services.Stub = InstallerStubModule().first(StubSize - 1); },
     [](PackagerFixture&) { return "설치모듈 리소스를 적재할 수 없습니다." + kAbort; }},
    {"earlier setup not removable",
     [](PackagerFixture& f) {
       // The file inside matters: an empty folder could be removed by a plain remove, while one
       // that holds something cannot.
       f.root.Write("out/Quest.exe/inside", "a folder by the setup's name");
     },
     [](PackagerFixture&) { return "이미 있는 설치화일을 갱신할 수 없습니다." + kAbort; },
     {},
     "설치화일 만들기",
     {},
     true},
    {"setup file not creatable",
     [](PackagerFixture&) {},
     [](PackagerFixture& f) {
       return "'" + S(f.out / "Quest.exe") + "' 화일을 갱신할 수 없습니다." + kAbort;
     },
     {},
     "설치화일 만들기",
     [](PackagerFixture& f, int phase) {
       // Made only once preparing has ended. Had the folder been there from the start, the build
       // would have stopped at removing the earlier setup, with the box of the row above.
       if (phase == 1) stdfs::create_directories(f.out / "Quest.exe/x");
     },
     true},
    {"a folder put at the setup's name while its volumes are written",
     [](PackagerFixture& f) {
       // Volumes enough that some take their names before the setup's fails.
       f.root.Write("src/noise.bin", testing::RandomData(200 * 1024, 7));
       // 200 KiB of random data hardly compresses, and at 60K a volume it needs at least four.
       WriteVolumeIni(f, "60K");
       f.reports.on_report = [&f](const std::string& kind, const std::string&) {
         // The first file report comes while compressing, when the setup does not yet bear its
         // final name. The check for existence makes the folder once and leaves later reports
         // without effect.
         if (kind == "file" && !stdfs::exists(f.Setup())) stdfs::create_directories(f.Setup() / "x");
       };
     },
     [](PackagerFixture&) { return "설치화일 만들기를 마무리하는 중 오류가 발생했습니다." + kAbort; },
     {},
     "설치화일 만들기",
     {},
     true},
    {"archive not created",
     [](PackagerFixture&) {},
     [](PackagerFixture&) { return "설치화일을 만드는 중 오류가 발생했습니다." + kAbort; },
     {},
     "설치화일 만들기",
     [](PackagerFixture& f, int phase) {
       // Put into the context after the ini has been read and counting is over, so the checks on
       // the ini's value are behind and creating the archive is what fails.
       if (phase == 2) f.ctx.VolumeSize = 0;
     }},
    {"a file gone before it is read",
     [](PackagerFixture& f) {
       f.reports.on_report = [&f](const std::string& kind, const std::string& text) {
         // The report of a file comes before the file is opened. If that order changed, the
         // removal would come too late and this row would no longer get its box.
         if (kind == "file" && text == "a.txt") stdfs::remove(f.src / "a.txt");
       };
     },
     [](PackagerFixture& f) {
       return "'" + S(f.src / "a.txt") + "' 화일을 열수 없습니다." + kAbort;
     }},
    {"a link in the source",
     [](PackagerFixture& f) { stdfs::create_symlink(f.src / "a.txt", f.src / "link"); },
     [](PackagerFixture& f) {
       // The link leads to a plain file in the same folder and is refused all the same: what
       // counts is the entry itself, not what it points at.
       return "'" + S(f.src / "link") +
              "' 화일은 일반 화일이 아니어서 설치화일에 담을 수 없습니다." + kAbort;
     }},
    {"a pipe in the source", [](PackagerFixture& f) { mkfifo((f.src / "sub/pipe").c_str(), 0600); },
     [](PackagerFixture& f) {
       // Opening a pipe for reading normally waits until someone writes to it. The kind of file
       // must be judged before it is opened, or the build would hang here instead of showing a
       // box.
       return "'" + S(f.src / "sub/pipe") +
              "' 화일은 일반 화일이 아니어서 설치화일에 담을 수 없습니다." + kAbort;
     }},
    {"a name with no CP949 form", [](PackagerFixture& f) { f.root.Write("src/sub/😀.txt", "x"); },
     [](PackagerFixture& f) {
       return "'" + S(f.src / "sub") + "/😀.txt' 화일의 이름은 설치화일에 담을 수 없습니다." +
              kAbort;
     }},
    {"a name with a backslash", [](PackagerFixture& f) { f.root.Write("src/a\\b.txt", "x"); },
     [](PackagerFixture& f) {
       // On the author's system a backslash is an ordinary character in a name, but in a Windows
       // path it parts folders, so this one file would read as b.txt in a folder a.
       return "'" + S(f.src) + "/a\\b.txt' 화일의 이름은 설치화일에 담을 수 없습니다. " + kNotHeld + kAbort;
     }},
    // Each is one game file: a setup holding both would install one over the other, and
    // the player's game would hold whichever came last. Caught before: both were built in.
    {"two spellings of one file",
     [](PackagerFixture& f) {
       f.root.Write("src/sub/notes.txt", "mine");
       f.root.Write("src/sub/NOTES.TXT", "an older copy");
     },
     [](PackagerFixture& f) {
       // The capital spelling comes first in the box although it was written second, so the order
       // does not hang on which file was made first. In byte order N (0x4E) stands before n
       // (0x6E).
       return "'" + S(f.src / "sub") + "/NOTES.TXT' 화일과 '" + S(f.src / "sub") +
              "/notes.txt' 화일은 게임에서 같은 화일입니다. 하나만 남기세요." + kAbort;
     }},
    {"a name and the same with a dot at its end",
     [](PackagerFixture& f) {
       f.root.Write("src/maps/arena.map", "map");
       // Windows drops dots and blanks at the end of a name, so both names open the same file
       // there.
       f.root.Write("src/maps/arena.map.", "twin");
     },
     [](PackagerFixture& f) {
       return "'" + S(f.src / "maps") + "/arena.map' 화일과 '" + S(f.src / "maps") +
              "/arena.map.' 화일은 게임에서 같은 화일입니다. 하나만 남기세요." + kAbort;
     }},
    {"a folder and a file of one name",
     [](PackagerFixture& f) {
       f.root.Write("src/Extra/a.txt", "a");
       // Two rules meet here: without regard to case, and with the blank at the end dropped, both
       // names come to "extra". A folder clashes with a file just as two files do.
       f.root.Write("src/extra ", "x");
     },
     [](PackagerFixture& f) {
       return "'" + S(f.src) + "/Extra' 화일과 '" + S(f.src) +
              "/extra ' 화일은 게임에서 같은 화일입니다. 하나만 남기세요." + kAbort;
     }},
    // Refused when the setup is built, not when a player installs it.
    {"a name only of blanks", [](PackagerFixture& f) { f.root.Write("src/sub/ ", "x"); },
     [](PackagerFixture& f) {
       return "'" + S(f.src / "sub") + "/ ' 화일의 이름은 설치화일에 담을 수 없습니다. 빈칸과 점만으로 된 이름입니다." +
              kAbort;
     }},
    // A file whose bytes are not those counted or opened is refused, as tar says "file shrank":
    // the setup would install a file cut short or of two versions. Caught before: a map cut while
    // the build read it was shipped cut, and the build said it was done.
    {"a file cut short while it is read",
     [](PackagerFixture& f) {
       f.root.Write("src/maps/big.map", std::string(200000, 'm'));
       // The flag lives inside the stored function and changes from call to call, hence `mutable`.
       // It is needed because progress is also reported for other content, and only progress
       // within big.map may set off the cut.
       f.reports.on_report = [&f, reading = false](const std::string& kind, const std::string& text) mutable {
         // Reports give paths below the source with backslashes, so a forward slash here would
         // never match and the file would never be cut.
         if (kind == "file") reading = text == "maps\\big.map";
         if (kind == "progress" && reading) {
           stdfs::resize_file(f.src / "maps/big.map", 20000);
           reading = false;
         }
       };
     },
     [](PackagerFixture& f) { return "'" + S(f.src / "maps/big.map") + kChanged + kAbort; }},
    {"a file written over in place while it is read",
     [](PackagerFixture& f) {
       f.root.Write("src/maps/big.map", std::string(200000, 'm'));
       // The write below changes three bytes inside the file and leaves its size at 200000, so the
       // last write time is what gives it away.
       OldStamp(f.src / "maps/big.map");
       f.reports.on_report = [&f, reading = false](const std::string& kind, const std::string& text) mutable {
         if (kind == "file") reading = text == "maps\\big.map";
         if (kind == "progress" && reading) {
           // Opened for both reading and writing, the file is not emptied, and the three bytes
           // land at 150000. The stream is a temporary, so it is flushed and closed by the end of
           // this statement, before the build reads on.
           std::fstream(f.src / "maps/big.map", std::ios::in | std::ios::out | std::ios::binary).seekp(150000) << "new";
           reading = false;
         }
       };
     },
     [](PackagerFixture& f) { return "'" + S(f.src / "maps/big.map") + kChanged + kAbort; }},
    {"a file that grew after it was counted",
     [](PackagerFixture&) {},
     [](PackagerFixture& f) { return "'" + S(f.src / "a.txt") + kChanged + kAbort; },
     {},
     "설치화일 만들기",
     [](PackagerFixture& f, int phase) {
       // The file was counted as one byte and is two when it is opened. Done at phase 1 it would
       // simply be counted as two, and nothing would be refused.
       if (phase == 2) std::ofstream(f.src / "a.txt", std::ios::app) << "b";
     }},
    {"a path too long for the setup",
     [](PackagerFixture& f) {
       // 200 + 1 + 100 gives 301 characters below the source, while each name stays under the 255
       // bytes Linux allows, so the author's system can hold what the setup cannot.
       f.root.Write("src/" + std::string(200, 'a') + "/" + std::string(100, 'b'), "x");
     },
     [](PackagerFixture& f) {
       return "'" + S(f.src / std::string(200, 'a')) + "/" + std::string(100, 'b') +
              "' 화일의 이름이 너무 길어서 설치화일에 담을 수 없습니다." + kAbort;
     }},
    {"a file of 4 GiB",
     [](PackagerFixture& f) {
       f.root.Write("src/huge.bin", "");
       // Growing a file this way leaves a hole on the usual file systems, so the test needs no 4
       // GiB of disk. The size is the first that 32 bits cannot hold.
       stdfs::resize_file(f.src / "huge.bin", 0x100000000ull);
     },
     [](PackagerFixture& f) {
       return "'" + S(f.src / "huge.bin") +
              "' 화일이 너무 커서(4GB 이상) 설치화일에 담을 수 없습니다." + kAbort;
     }},
    {"files of 4 GiB together",
     [](PackagerFixture& f) {
       f.root.Write("src/big1.bin", "");
       f.root.Write("src/big2.bin", "");
       // 3 GiB and 1 GiB: each passes the limit for a single file, and together they come to
       // exactly 4 GiB before the small files are added.
       stdfs::resize_file(f.src / "big1.bin", 0xC0000000ull);
       stdfs::resize_file(f.src / "big2.bin", 0x40000000ull);
     },
     [](PackagerFixture&) { return "설치화일의 크기가 4GB를 넘습니다." + kAbort; }},
};

TEST(PackagerRefusals, EachEndsWithItsBoxAndLeavesNothing) {
  for (const RefusalRow& row : kRows) {
    SCOPED_TRACE(row.what);
    PackagerFixture f;
    f.root.Write("src/a.txt", "a");
    f.root.Write("src/sub/b.txt", "b");
    WriteVolumeIni(f, "-1");
    f.SetDefaultCommandLine();
    // Must come after the defaults above, which would otherwise write over what the row has set.
    row.arrange(f);
    // Answers are queued in the order the boxes come, so the Ok for the box that ends the build
    // goes in last.
    for (ui::MsgAnswer a : row.earlier_answers) f.boxes.Expect(a);
    f.boxes.Expect(ui::MsgAnswer::Ok);
    const int result = f.Build([&](int phase) {
      if (row.between) row.between(f, phase);
    });
    EXPECT_EQ(result, 0);
    // An assert and not an expect, because taking the last box of an empty list is undefined. When
    // it fails, the rows after this one are not run.
    ASSERT_EQ(f.boxes.Shown().size(), row.earlier_answers.size() + 1);
    const ui::ShownBox& box = f.boxes.Shown().back();
    EXPECT_EQ(box.text, row.box(f));
    EXPECT_EQ(box.title, row.title);
    EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
    EXPECT_EQ(box.buttons, ui::MsgButtons::Ok);
    // With the test's own folder at the output's name the full check cannot hold, so volumes,
    // temporary files and parts are looked for one by one.
    if (row.output_stays) {
      EXPECT_TRUE(testing::VolumeFiles(f.Setup()).empty());
      EXPECT_TRUE(f.TempFiles().empty());
      EXPECT_TRUE(f.PartFiles().empty());
    } else {
      EXPECT_TRUE(f.NothingLeft());
    }
  }
}

// Every name the installer stub refuses, and every name the game's own system cannot hold, is
// refused when the setup is built, naming the file or folder and why. Caught before: "a\x01b.txt"
// was built in ("완료") and every install of the setup then failed as a damaged setup; "nul.txt"
// and "what?.txt" were shipped to players whose system cannot hold them.
TEST(PackagerRefusals, NamesTheSetupOrTheGameCannotHoldAreRefusedNamingThem) {
  const std::string control = "이름에 제어 문자가 있습니다.";
  const std::string device = "장치의 이름입니다. (CON, PRN, AUX, NUL, COM1~COM9, LPT1~LPT9, 확장자가 붙어도)";
  // The first literal is split after \x01 because a hex escape takes in every hex digit that
  // follows, and the b of "b.txt" is one.
  const struct {
    std::string path;  // below src; the part refused is its last
    std::string reason;
  } cases[] = {
      {"sub/a\x01" "b.txt", control}, {"a\x1F", control},          {"del\x7F.txt", control},
      {"what?.txt", kNotHeld},      {"a<b>.txt", kNotHeld},       {"say \"hi\"", kNotHeld},
      {"a|b", kNotHeld},            {"star*.map", kNotHeld},      {"CON", device},
      {"nul.txt", device},          {"Aux.dat.bak", device},      {"prn .ini", device},
      {"com1", device},             {"LPT9.txt", device},         {"maps/nul/town.map", device},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.path));
    PackagerFixture f;
    f.root.Write("src/a.txt", "a");
    f.root.Write("src/" + c.path, "x");
    WriteVolumeIni(f, "-1");
    f.SetDefaultCommandLine();
    f.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(f.Build(), 0);
    ASSERT_EQ(f.boxes.Shown().size(), 1u);
    // For maps/nul/town.map the fault lies in the folder, so the box must name maps/nul and not
    // the file below it. In the other cases the last part is the one refused.
    const std::string refused = c.path.starts_with("maps/nul/") ? "maps/nul" : c.path;
    EXPECT_EQ(f.boxes.Shown()[0].text,
              "'" + S(f.src / refused) + "' 화일의 이름은 설치화일에 담을 수 없습니다. " + c.reason + kAbort);
    EXPECT_TRUE(f.NothingLeft());
  }
  // Names beside them that any system holds are built.
  PackagerFixture f;
  // Near misses of the device rule: more letters after the name, no digit, a digit of 0, or two
  // digits. All go into one build, so a rule drawn too wide stops it, and the box then shown says
  // which name it hit.
  for (const char* name : {"console.txt", "com10", "lpt", "nullify.map", "con1.txt", "com0", "a b.c d", "#1 ~x.txt"})
    f.root.Write("src/" + std::string(name), "x");
  WriteVolumeIni(f, "-1");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(f.Build(), 1);
  ASSERT_EQ(f.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.boxes.Shown()[0].text, "설치화일 만들기를 완료했습니다.");
}

TEST(PackagerRefusals, AVolumeTooSmallForTheInstallInformationNamesTheSizeNeeded) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  // An earlier build of that name goes even though this one fails.
  f.root.Write("out/Quest.exe", "old");
  f.root.Write("out/Quest.001", "old");
  // One step above the 49K that is refused as a setting: 50K passes that check, and the build then
  // fails on the room the install information needs.
  WriteVolumeIni(f, "50K");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(f.Build(), 0);
  ASSERT_EQ(f.boxes.Shown().size(), 1u);
  std::smatch m;
  // A named copy, because the match keeps pointers into the text it searched and is read again
  // below.
  const std::string text = f.boxes.Shown()[0].text;
  ASSERT_TRUE(
      std::regex_match(text, m,
                       std::regex("설치화일의 볼륨 크기를 ([0-9]+) 바이트 이상으로 지정하세요.\n\n"
                                  "설치화일 만들기를 중단합니다.")))
      << text;
  // The stub, the archive header and the whole install information entry.
  const unsigned long needed = std::stoul(m[1]);
  // The two bounds come to 51310 and 51450. The size is held to a range because the entry's own
  // length may vary, and even the lower bound lies above the 51200 bytes of 50K.
  EXPECT_GT(needed, 51200u + 17 + 29 + 4 + 60);
  EXPECT_LT(needed, 51200u + 17 + 29 + 4 + 200);
  EXPECT_TRUE(f.NothingLeft());
}

// An output whose name is within the kit's mark's length ("velnatmp~") of the longest path:
// its part, the name it is written under, cannot be named, so the build is refused at once in
// words that say the path is too long, the earlier setup of that name untouched. One byte
// shorter, it builds. (Made below "/tmp": the lengths are the test's, whatever the temporary
// folder's.)
TEST(PackagerRefusals, AnOutputTooLongForItsPartsNameIsRefusedAsTooLong) {
  // An array and not a pointer to a literal, since mkdtemp writes the name it chose over the X's.
  char made[] = "/tmp/vlnXXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const stdfs::path base = stdfs::path(made) / "o";
  struct Case {
    size_t length;  // of the output's Windows form
    bool builds;
  };
  // The mark has 9 bytes and the longest path 259, so 250 + 9 still fits and 251 + 9 does not. At
  // 259 the output itself could be named, but its part could not.
  for (const Case& c : {Case{250, true}, Case{251, false}, Case{259, false}}) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes");
    std::string folder = base.string();
    // The Windows form is 2 bytes longer than the path here and "/Quest.exe" takes 10, so an
    // output of 250 needs a folder of 238.
    const size_t want = c.length - 2 - std::string("/Quest.exe").size();
    while (folder.size() < want) {
      const size_t room = want - folder.size();
      // One byte of the room goes to the slash, and 200 keeps each name under the file system's
      // limit. From the 16 bytes of the base to 238 there are 222 to fill: a slash with 200
      // letters, then a slash with 20.
      size_t take = std::min<size_t>(room - 1, 200);
      // If a single byte were left over, the next round could add only a slash with no name after
      // it, and the path would come out one short. Taking one letter less leaves room for a slash
      // and a letter.
      if (room - 1 - take == 1) --take;
      folder += "/" + std::string(take, 'o');
    }
    const stdfs::path output = stdfs::path(folder) / "Quest.exe";
    ASSERT_EQ(Win(output).size(), c.length);
    stdfs::create_directories(folder);
    testing::WriteBytes(output, testing::Bytes("an earlier setup"));
    PackagerFixture f;
    f.root.Write("src/a.txt", "a");
    WriteVolumeIni(f, "-1");
    f.SetCommandLine(P(f.src) + "|퀘스트|D|" + P(output));
    f.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(f.Build(), c.builds ? 1 : 0);
    ASSERT_EQ(f.boxes.Shown().size(), 1u);
    if (c.builds) {
      EXPECT_EQ(f.boxes.Shown()[0].text, "설치화일 만들기를 완료했습니다.");
      // Shows that the finished build really replaced the file, since the earlier setup lay at the
      // same name.
      EXPECT_NE(testing::ReadBytes(output), testing::Bytes("an earlier setup"));
    } else {
      EXPECT_EQ(f.boxes.Shown()[0].text,
                "'" + S(output) + "' 설치화일의 경로가 너무 깁니다. 더 짧은 경로를 지정하세요." + kAbort);
      EXPECT_EQ(testing::ReadBytes(output), testing::Bytes("an earlier setup"));
      EXPECT_TRUE(f.TempFiles().empty());
    }
    // Each round starts from the bare base again; the folder around it stays until the loop is
    // done.
    stdfs::remove_all(base);
  }
  stdfs::remove_all(made);
}

TEST(PackagerRefusals, TheWritersLimitOfVolumesEndsTheBuildWithItsBox) {
  PackagerFixture f;
  // 256 volumes of 52K each are needed for this much data that does not compress.
  f.root.Write("src/noise.bin", testing::RandomData(256 * 53248, 5));
  // 52K is 53248 bytes, so the noise alone fills 256 volumes even before the stub and headers take
  // their share, one more than the 255 allowed.
  WriteVolumeIni(f, "52K");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(f.Build(), 0);
  ASSERT_EQ(f.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.boxes.Shown()[0].text,
            "설치화일의 볼륨이 255개를 넘습니다. 볼륨 크기를 더 크게 지정하세요." + kAbort);
  EXPECT_TRUE(f.NothingLeft());
}

// Takes the phase by reference because the hooks are set before the build starts and read it
// later, while it runs. The test's variable must therefore outlive the build.
struct CancelRow {
  const char* what;
  // Sets the cancel flag at the chosen moment; `phase` is 0 while preparing, 1 counting,
  // 2 compressing.
  std::function<void(PackagerFixture&, const int& phase)> arm;
};

const CancelRow kCancels[] = {
    {"during the first pause",
     [](PackagerFixture& f, const int&) {
       f.ctx.Services.Idle = [&f](int64_t ms) {
         // The clock is still moved on by the pause's length, so by the fixture's time the pause
         // does pass and only the flag differs.
         f.ctx.Cancel = true;
         f.clock.Advance(ms);
       };
     }},
    {"while counting",
     [](PackagerFixture& f, const int& phase) {
       f.reports.on_check_point = [&f, &phase] {
         if (phase == 1) f.ctx.Cancel = true;
       };
     }},
    {"compressing the install information",
     [](PackagerFixture& f, const int&) {
       // The install information is compressed first, so the first progress report already falls
       // within it.
       f.reports.on_report = [&f](const std::string& kind, const std::string&) {
         if (kind == "progress") f.ctx.Cancel = true;
       };
     }},
    {"compressing the folder",
     [](PackagerFixture& f, const int&) {
       f.reports.on_report = [&f](const std::string& kind, const std::string& text) {
         // The name must match a file of the game folder the test makes. If it did not, the flag
         // would stay unset and the build would run on to its end and its box.
         if (kind == "file" && text == "maps\\first.map") f.ctx.Cancel = true;
       };
     }},
    {"compressing the libraries",
     [](PackagerFixture& f, const int&) {
       f.reports.on_report = [&f](const std::string& kind, const std::string& text) {
         if (kind == "file" && text.find("two.dll") != std::string::npos) f.ctx.Cancel = true;
       };
     }},
    {"finishing",
     [](PackagerFixture& f, const int&) {
       f.reports.on_report = [&f](const std::string& kind, const std::string& text) {
         // The status text is compared whole, so a change to its wording in the packager has to be
         // made here too.
         if (kind == "status" && text == "설치화일 만들기를 마무리 합니다...") f.ctx.Cancel = true;
       };
     }},
};

TEST(PackagerCancel, AtEachStepNothingIsLeftAndNoBoxShows) {
  for (const CancelRow& row : kCancels) {
    SCOPED_TRACE(row.what);
    PackagerFixture f;
    f.MakeGameFolder();
    f.WriteIni(
        "[Install file volume size]\nVolumeSize=60K\n[DLL files]\n"
        "DLL1=libs\\one.so,Lib,1,0,0,1,0\nDLL2=two.dll,{WinSysDir},1,0,1,1,0\n");
    f.SetDefaultCommandLine();
    // Stands before `arm` because the hooks keep a reference to it, and starts at 0 since no phase
    // has ended yet.
    int phase = 0;
    row.arm(f, phase);
    // A cancelled build returns 0 just as a refused one does. What tells them apart is the box,
    // which is why no answer is queued here and none may be shown.
    EXPECT_EQ(f.Build([&phase](int ended) { phase = ended; }), 0);
    EXPECT_TRUE(f.boxes.Shown().empty());
    EXPECT_TRUE(f.NothingLeft());
  }
}

}  // namespace
}  // namespace velna::install
