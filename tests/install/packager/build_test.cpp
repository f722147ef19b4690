// Builds of a fixture game folder through the builder's workers, as the dialog runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/archive/archive_format.h"
#include "install/common/dos_time.h"
#include "install/packager/packager_workers.h"
#include "install/packager/stub_module.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/archive_reading.h"
#include "tests/install/support/packager_fixture.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"

namespace velna::install {
namespace {

using testing::Cp;
using testing::PackagerFixture;
using testing::Utf;
using testing::Win;
namespace stdfs = std::filesystem;

// Builds setup files from small game folders and checks what comes out: the entries and their
// order, the space asked for, the volumes, the files left beside the setup and the boxes shown. A
// test lays out its files, queues the answers to the boxes in the order they will be asked, and
// then runs the build, which has to give 1. Where the contents matter, the finished file is
// decoded again and its entries are compared. Each test has a fixture of its own, so no state
// passes from one to the next.
std::vector<std::string> Names(const testing::DecodedSetup& d) {
  std::vector<std::string> names;
  for (const auto& e : d.entries) names.push_back(Utf(e.name));
  return names;
}

// The bytes are taken over without conversion, so a comparison sees the encoding and the line ends
// exactly as stored.
std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(PackagerBuild, AGameFolderBecomesOneSetupFile) {
  PackagerFixture f;
  f.MakeGameFolder();
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);

  // ASSERT rather than EXPECT, since the next lines index the first box and would read past an
  // empty list. A count of one also means that nothing was asked on the way.
  ASSERT_EQ(f.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.boxes.Shown()[0].title, "설치화일 만들기");
  EXPECT_EQ(f.boxes.Shown()[0].text, "설치화일 만들기를 완료했습니다.");
  EXPECT_EQ(f.boxes.Shown()[0].icon, ui::MsgIcon::None);
  EXPECT_EQ(f.boxes.Shown()[0].buttons, ui::MsgButtons::Ok);

  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  // The setup file starts with the padded stub, then the entries in the installer's order.
  EXPECT_TRUE(d->stub ==
              std::vector<uint8_t>(InstallerStubModule().begin(), InstallerStubModule().end()));
  EXPECT_EQ(d->volume_size, kSingleFile);
  EXPECT_EQ(d->volume_count, 1);
  EXPECT_TRUE(testing::VolumeFiles(f.Setup()).empty());
  // The install information comes first and the libraries last. An empty folder gets an entry of
  // its own, ending in a backslash, while Src\maps, which holds files, has none.
  EXPECT_EQ(Names(*d), (std::vector<std::string>{
                           "QBII", "Src\\.hidden.cfg", "Src\\empty\\", "Src\\maps\\first.map",
                           "Src\\maps\\한글맵.map", "Src\\sub\\deeper\\empty2\\",
                           "Src\\sub\\deeper\\x.dat", "Src\\ver.dll", "DLL1", "DLL2"}));
  for (const auto& e : d->entries) EXPECT_TRUE(e.crc_matches) << e.name;

  // One term for each of the seven packed files; the empty folders add nothing.
  const uint64_t space = 6 + 40000 + 20000 + 30000 + stdfs::file_size(f.src / "ver.dll") +
                         stdfs::file_size(f.prog / "libs/one.so") +
                         stdfs::file_size(f.prog / "two.dll");
  // The destination stands here and the bytes in an entry named DLL1 or DLL2, so the key is what
  // ties a library's two halves together.
  EXPECT_EQ(
      Text(d->entries[0].data),
      Cp("[General]\r\nTitle=퀘스트\r\nDefInstallFolder={ProgramFiles}\\퀘스트\r\nLanguage=0\r\n"
         "SpaceNeeded=" +
         std::to_string(space) +
         "\r\n[DLLFiles]\r\n"
         "DLL1={InstallDir}\\Lib\\one.so,1,0,0,1,0\r\nDLL2={WinSysDir}\\two.dll,1,0,1,1,0\r\n"));
  EXPECT_TRUE(d->entries[3].data == testing::ReadBytes(f.src / "maps/first.map"));
  EXPECT_TRUE(d->entries[8].data == testing::ReadBytes(f.prog / "libs/one.so"));
  // Entry 2 is the folder Src\empty\, which carries a time stamp but no data, so its size and CRC
  // are both 0.
  EXPECT_EQ(d->entries[2].size, 0u);
  EXPECT_EQ(d->entries[2].crc, 0u);
  // Stamps of the files' times; versions from version resources only.
  EXPECT_EQ(d->entries[3].time_stamp, DosTimeStamp(1715950000));
  EXPECT_EQ(d->entries[2].time_stamp, DosTimeStamp(1715950000));
  EXPECT_EQ(d->entries[7].version_ms, 0x00010002u);
  EXPECT_EQ(d->entries[7].version_ls, 0x00030004u);
  EXPECT_EQ(d->entries[3].version_ms, 0xFFFFFFFFu);
  EXPECT_EQ(d->entries[8].version_ls, 0xFFFFFFFFu);

  EXPECT_EQ(f.reports.statuses,
            (std::vector<std::string>{
                "준비 중입니다...", "설치 정보화일을 압축하는 중입니다...",
                "'src' 폴더의 내용을 압축하는 중입니다...", "DLL 화일을 압축하는 중입니다...",
                "설치화일 만들기를 마무리 합니다...", "설치화일 만들기를 완료했습니다."}));
  // Source files are reported relative to the source folder, libraries by their full system path.
  // Folder entries are not reported.
  EXPECT_EQ(f.reports.packed,
            (std::vector<std::string>{
                ".hidden.cfg", "maps\\first.map", "maps\\한글맵.map", "sub\\deeper\\x.dat",
                "ver.dll", (f.prog / "libs/one.so").string(), (f.prog / "two.dll").string()}));
  // The bar reaches its end exactly; both pauses ran on the clock.
  EXPECT_EQ(f.ctx.ProgressCount, f.ctx.ProgressTotal);
  // The bar also covers the bytes of the install information, which SpaceNeeded leaves out.
  EXPECT_EQ(f.ctx.ProgressTotal, space + d->entries[0].size);
  EXPECT_EQ(f.idled, (std::vector<int64_t>{500, 500}));
  EXPECT_TRUE(f.TempFiles().empty());
  // The setup file is a program.
  EXPECT_NE(stdfs::status(f.Setup()).permissions() & stdfs::perms::owner_exec, stdfs::perms::none);
}

TEST(PackagerBuild, VolumesOfTheGivenSizeWithTheInstallInformationInTheFirst) {
  PackagerFixture f;
  f.MakeGameFolder();
  f.WriteIni("[Install file volume size]\nVolumeSize=60K\n");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  // 60K is 60 * 1024 = 61440 bytes.
  EXPECT_EQ(d->volume_size, 61440u);
  // The setup file is itself the first volume, so the count is one more than the numbered files
  // beside it.
  EXPECT_EQ(d->volume_count, testing::VolumeFiles(f.Setup()).size() + 1);
  EXPECT_GE(d->volume_count, 2);
  // Entry 1 begins after entry 0, the install information, so a header no further than 61440 means
  // that the information ends within the first volume.
  EXPECT_LE(d->entries[1].header_at, 61440u);
  EXPECT_EQ(Names(*d).size(), 8u);  // no libraries listed
  // What the decoder found becomes what the reader is expected to give, so the two have to agree
  // on names, data, stamps and versions across the volume borders.
  std::vector<testing::EntrySpec> want;
  for (const auto& e : d->entries)
    want.push_back({e.name, e.data, e.time_stamp, e.version_ms, e.version_ls});
  testing::ExpectReaderReads(f.Setup(), StubSize, want);
}

TEST(PackagerBuild, WhatIsPackedIsWhatWasCounted) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  f.WriteIni("[Install file volume size]\nVolumeSize=-1\n");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  // A file that comes after the count would be installed beyond the space asked for.
  ASSERT_EQ(f.Build([&](int phase) {
    // By phase 2 the source has been counted, and the entries come from that count, not from a
    // second look at the folder.
    if (phase == 2) f.root.Write("src/late.txt", "late");
  }),
            1);
  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"QBII", "Src\\a.txt"}));
}

TEST(PackagerBuild, AnOutputWithAnotherExtensionGetsExeAndAnEarlierBuildGoes) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  // With this size the build makes no numbered volumes, so a Game.zip.001 found afterwards could
  // only be the old one.
  f.WriteIni("[Install file volume size]\nVolumeSize=-1\n");
  f.root.Write("out/Game.zip.exe", "old");
  f.root.Write("out/Game.zip.001", "old volume");
  f.root.Write("out/Game.zip.255", "old volume");
  f.root.Write("out/Game.zip", "not ours");
  // Beyond the last volume a setup may have, or of another case: not this build's.
  f.root.Write("out/Game.zip.256", "not ours");
  f.root.Write("out/game.zip.002", "not ours");
  f.SetCommandLine(Utf(Win(f.src)) + "|T|D|" + Utf(Win(f.out / "Game.zip")));
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  // The extension is appended, not put in place of ".zip", and the build writes the new name back
  // into its arguments. The volumes leave ".exe" out: Game.zip.001 belongs to Game.zip.exe.
  EXPECT_EQ(f.ctx.Args.Output, Win(f.out / "Game.zip.exe"));
  EXPECT_FALSE(stdfs::exists(f.out / "Game.zip.001"));
  EXPECT_FALSE(stdfs::exists(f.out / "Game.zip.255"));
  // The contents are compared because a file that was overwritten would still exist.
  for (const char* kept : {"Game.zip", "Game.zip.256", "game.zip.002"}) {
    EXPECT_EQ(testing::ReadBytes(f.out / kept),
              std::vector<uint8_t>({'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}))
        << kept;
  }
  std::string why;
  EXPECT_TRUE(testing::DecodeSetup(f.out / "Game.zip.exe", StubSize, why)) << why;
}

TEST(PackagerBuild, OnlyLibrariesUpToTheFirstGapArePackaged) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  f.root.Write("prog/one.dll", "1");
  f.root.Write("prog/three.dll", "3");
  // The numbered keys are taken until one is missing. With no DLL2, DLL3 is not reached, although
  // its file is there.
  f.WriteIni("[DLL files]\nDLL1=one.dll,{WinSysDir},2,1,1,0,1\nDLL3=three.dll,Lib,0,0,0,0,0\n");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"QBII", "Src\\a.txt", "DLL1"}));
  // The first two fields of the ini line, file and folder, become one path; the five numbers
  // follow unchanged.
  EXPECT_NE(Text(d->entries[0].data).find("DLL1={WinSysDir}\\one.dll,2,1,1,0,1\r\n"),
            std::string::npos);
  EXPECT_EQ(Text(d->entries[0].data).find("DLL3"), std::string::npos);
  // One byte of a.txt and one of one.dll; the byte of three.dll is not counted.
  EXPECT_NE(Text(d->entries[0].data).find("SpaceNeeded=2\r\n"), std::string::npos);
}

TEST(PackagerBuild, ALibraryInsideTheSourceIsPackedAndCountedTwice) {
  PackagerFixture f;
  f.root.Write("src/x.dll", "12345");
  // The path starts from the prog folder, so it leads back to the file in the source folder beside
  // it.
  f.WriteIni("[DLL files]\nDLL1=..\\src\\x.dll,Lib,1,0,0,0,0\n");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"QBII", "Src\\x.dll", "DLL1"}));
  // 5 bytes as Src\x.dll and 5 as DLL1, as the file is installed in both places.
  EXPECT_NE(Text(d->entries[0].data).find("SpaceNeeded=10\r\n"), std::string::npos);
}

TEST(PackagerBuild, AnEmptySourceFolderGivesNoFolderEntry) {
  PackagerFixture f;
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  std::string why;
  const auto d = testing::DecodeSetup(f.Setup(), StubSize, why);
  ASSERT_TRUE(d) << why;
  // Empty folders below the source get an entry, the source folder itself does not, so the install
  // information stands alone.
  EXPECT_EQ(Names(*d), std::vector<std::string>{"QBII"});
}

TEST(PackagerBuild, TheOutputFolderIsMadeWhenTheAuthorSaysSo) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  f.SetCommandLine(Utf(Win(f.src)) + "|T|D|" + Utf(Win(f.out / "new/deeper/Quest")));
  // The answers are used in this order: Yes to making the folder, then OK at the closing box.
  f.boxes.Expect(ui::MsgAnswer::Yes);
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  // The folder is named in the system's form, though the command line gave it in the Windows form.
  EXPECT_EQ(f.boxes.Shown()[0].text,
            "설치화일이 만들어질 '" + (f.out / "new/deeper").string() +
                "' 폴더를 찾을 수 없습니다.\n\n이 폴더를 지금 만드시겠습니까?");
  EXPECT_EQ(f.boxes.Shown()[0].icon, ui::MsgIcon::Question);
  EXPECT_EQ(f.boxes.Shown()[0].buttons, ui::MsgButtons::YesNo);
  // Both missing levels were made, and "Quest" got its extension.
  EXPECT_TRUE(stdfs::exists(f.out / "new/deeper/Quest.exe"));
}

TEST(PackagerBuild, PackagerIniIsFoundWithoutRegardToCase) {
  PackagerFixture f;
  f.root.Write("src/a.txt", "a");
  // Written directly, so that the upper-case name is the one on disk.
  f.root.Write("prog/PACKAGER.INI", "[Install file volume size]\r\nVolumeSize=60K\r\n");
  f.SetDefaultCommandLine();
  f.boxes.Expect(ui::MsgAnswer::Ok);
  ASSERT_EQ(f.Build(), 1);
  EXPECT_EQ(f.ctx.VolumeSize, 61440u);
}

}  // namespace
}  // namespace velna::install
