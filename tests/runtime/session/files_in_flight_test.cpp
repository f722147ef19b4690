// Files that change between the master's list and their sending, and odd files at the
// joiner's temporary names: nothing is read or written through a link, no open waits on a
// FIFO, and only the file that was listed reaches the joiner.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "platform/fs/files.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/swapped_file.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

const std::string kSheet = "selction.bmp";
const std::string kSheetBytes(4096, 's');
const std::string kOutsideBytes(4096, 'X');  // the same size: only the file itself tells

// The master's skins\selction.bmp is replaced once the game's files are listed for the joiner;
// the join goes on, the file is left out and the master says why.
TEST(FilesInFlight, AFileReplacedAfterTheListIsMadeIsNotSent) {
  for (const testsupport::Swap& row : testsupport::Swaps()) {
    SCOPED_TRACE(row.what);
    SessionFixture f;
    testsupport::TempDir elsewhere;
    elsewhere.Write("secret.bmp", kOutsideBytes);
    f.master->h.WriteFile("skins/" + kSheet, kSheetBytes);
    const stdfs::path sheet = f.master->h.game.Path() / "skins" / kSheet;
    SessionPeer& j = f.AddJoiner();
    bool swapped = false;
    j.h.window.EachPump([&] {
      PollSession(f.master->ctx());
      // The game's files are listed once the joiner has taken the information file.
      const auto& joining = f.master->ctx().Session.Link->Joining;
      if (swapped || joining.empty() || joining[0]->Files.size() < 2) return;
      swapped = true;
      ASSERT_TRUE(testsupport::SwapFile(sheet, row.kind, elsewhere / "secret.bmp"));
    });
    bool joined = false;
    EXPECT_FALSE(testsupport::WaitedOnFifo(sheet, [&] { joined = f.Join(j); })) << "the master waited on the FIFO";
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(joined) << "a file left out does not fail the join";
    const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
    EXPECT_TRUE(stdfs::exists(remote / "game.inf"));
    EXPECT_FALSE(stdfs::exists(remote / "skins" / kSheet));
    for (const std::string& name : FilesUnder(remote)) {
      const auto bytes = fs::ReadWholeFile(remote / name);
      ASSERT_TRUE(bytes) << name;
      EXPECT_FALSE(std::string(bytes->begin(), bytes->end()) == kOutsideBytes) << name << " holds the outside bytes";
    }
    EXPECT_NE(f.master->h.log.str().find(std::string("a file of the game is not sent, ") + row.why + ": " +
                                         LogSafe("\\remotes\\시험\\skins\\" + kSheet)),
              std::string::npos)
        << f.master->h.log.str();
  }
}

}  // namespace
}  // namespace velna::runtime::testing
