// What a joiner ended amid its download leaves in its "remotes" folder: nothing when a
// termination signal ended it (its way out removes the part of the file it was taking), and
// what a kill left goes at the next join's start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/fs/files.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

// A termination signal (SIGTERM, SIGINT or SIGHUP: each asks the same end) comes while the
// joiner takes a file's bytes: the runtime ends through its shutdown steps, and neither the
// file nor any part of it is left.
TEST(DownloadLeftovers, AJoinerEndedBySignalAmidAFileLeavesNoPartOfIt) {
  SessionFixture f;
  f.master->h.WriteFile("maps/big.map", std::string(3 << 20, 'b'));
  SessionPeer& j = f.AddJoiner();
  j.h.WriteGameInf("town.map");  // its own game, which it starts with before it joins
  j.ctx().Calls.JoinMaster = &JoinMaster;
  bool asked = false;
  j.h.window.EachPump([&] {
    PollSession(f.master->ctx());
    const NetTransferState& t = j.ctx().Session.Transfer;
    if (!asked && t.FileName == "big.map" && t.Received > 0 && t.Received < t.FileSize) {
      asked = true;
      j.h.termination.Request();
    }
  });
  EXPECT_EQ(j.h.Run("/W /J:127.0.0.1"), 0);
  EXPECT_TRUE(asked) << j.h.log.str() << ::testing::PrintToString(j.boxes);
  EXPECT_NE(j.h.log.str().find("ended by a termination signal"), std::string::npos);
  // Every file there is one of the master's, taken whole (but the information file, which the
  // master makes for each join).
  const stdfs::path title = j.h.game.Path() / "remotes" / "시험";
  ASSERT_TRUE(stdfs::exists(title / "maps")) << "the download had begun";
  for (const std::string& name : FilesUnder(title, {"gameinfo.dat"})) {
    EXPECT_NE(name, "maps/big.map");
    EXPECT_EQ(fs::ReadWholeFile(title / name), fs::ReadWholeFile(f.master->h.game.Path() / name)) << name;
  }
}

// A joiner killed amid its download (no way out ran) left the part of a file: the next join's
// start removes it, however young, when the runtime holds the instance lock (no other joiner
// of the folder runs), as deep as a download writes. Other marked temporaries there go only
// once stale, as at a start; a player's own files never. Without the lock nothing goes.
TEST(DownloadLeftovers, WhatAKilledJoinerLeftGoesAtTheNextJoinsStart) {
  const struct {
    const char* name;  // under remotes/시험
    bool old;          // last written an hour ago
    bool goes;         // with the lock
  } rows[] = {
      {"maps/.gone.map.velnatmp.joiner", false, true},
      {"maps/a/b/c/.deep.map.velnatmp.joiner", false, true},
      {".old.inf.velnatmp.joiner", true, true},
      {"saves/.slot1.sav.velnatmp.Ab12Cd", false, false},  // a write that may still run
      {"saves/.slot2.sav.velnatmp.Ab12Cd", true, true},
      {"maps/.town.map.part", true, false},  // no mark: never taken
      {"maps/.notes.joiner", false, false},
  };
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "no lock");
    SessionFixture f;
    SessionPeer& j = f.AddJoiner();
    j.ctx().Run.InstanceLockHeld = locked;
    const stdfs::path title = j.h.game.Path() / "remotes" / "시험";
    for (const auto& r : rows) {
      stdfs::create_directories((title / r.name).parent_path());
      j.h.WriteFile((stdfs::path("remotes") / "시험" / r.name).string(), "left");
      if (r.old) stdfs::last_write_time(title / r.name, stdfs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ASSERT_TRUE(f.Join(j));
    for (const auto& r : rows) {
      EXPECT_EQ(stdfs::exists(title / r.name), !(locked && r.goes)) << r.name;
      if (locked && r.goes) {
        EXPECT_NE(j.h.log.str().find(stdfs::path(r.name).filename().string()), std::string::npos) << "named: " << r.name;
      }
    }
  }
}

}  // namespace
}  // namespace velna::runtime::testing
