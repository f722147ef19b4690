// Files of the master's game that cannot reach a joiner whole: a link or FIFO in the game, a
// file replaced, resized or rewritten after the list was made, and one changed, cut or
// unreadable while its bytes are read. Each fails the join in words that name the file and
// why, on both sides; nothing is read or written through a link, no open waits on a FIFO, and
// no torn or partial file reaches the joiner.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/session/file_send.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/raw_joiner.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/swapped_file.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

constexpr size_t kChunk = 64 * 1024;  // what the master reads of a file at a time
const std::string kArena = "arena.map";
const std::string kShown = "maps\\arena.map";
const std::string kArenaBytes(4 * kChunk, 'a');
const std::string kOutsideBytes(4 * kChunk, 'X');  // the same size: only the file itself tells

// When the change is made: before the join (the list sees it), once the list is made (the
// file's open sees it), or while the file's bytes are read (a hook on the master's read, at
// the file's second chunk).
enum class When { BeforeList, AfterList, WhileSent };

struct Change {
  const char* what;
  When when;
  std::function<void(const stdfs::path& arena, const stdfs::path& outside, JoiningPeer* j)> make;
  const char* why;       // the Korean reason the master gives
  bool told_to_joiner;   // between files the joiner hears the master's line
};

void Rewrite(const stdfs::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

void SwapTo(const stdfs::path& arena, const stdfs::path& outside, testsupport::SwapKind kind) {
  ASSERT_TRUE(testsupport::SwapFile(arena, kind, outside));
}

std::vector<Change> Changes() {
  using testsupport::SwapKind;
  return {
      {"a link in the game", When::BeforeList,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::Link); }, "링크입니다", true},
      {"a FIFO in the game", When::BeforeList,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::Fifo); },
       "일반 파일이 아닙니다", true},
      {"a link after the list", When::AfterList,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::Link); }, "링크입니다", true},
      {"a FIFO after the list", When::AfterList,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::Fifo); },
       "일반 파일이 아닙니다", true},
      {"another file renamed over it after the list", When::AfterList,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::OtherFile); },
       "다른 파일로 바뀌었습니다", true},
      {"grown after the list", When::AfterList,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer*) { stdfs::resize_file(a, 5 * kChunk); },
       "크기가 바뀌었습니다", true},
      {"rewritten in place after the list", When::AfterList,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer*) { Rewrite(a, kOutsideBytes); },
       "목록을 만든 뒤에 바뀌었습니다", true},
      {"overwritten in place while sent", When::WhileSent,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer*) { Rewrite(a, kOutsideBytes); },
       "보내는 중에 바뀌었습니다", false},
      {"grown while sent", When::WhileSent,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer*) { stdfs::resize_file(a, 5 * kChunk); },
       "보내는 중에 바뀌었습니다", false},
      {"another file renamed over it while sent", When::WhileSent,
       [](const stdfs::path& a, const stdfs::path& o, JoiningPeer*) { SwapTo(a, o, SwapKind::OtherFile); },
       "보내는 중에 바뀌었습니다", false},
      {"cut short while sent", When::WhileSent,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer*) { stdfs::resize_file(a, kChunk + 100); },
       "보내는 중에 짧아졌습니다", false},
      // A read error as the system gives one: the descriptor read from is a folder (EISDIR).
      {"a read error while sent", When::WhileSent,
       [](const stdfs::path& a, const stdfs::path&, JoiningPeer* j) {
         j->Source = fs::FileHandle(::open(a.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
       },
       "읽을 수 없습니다", false},
  };
}

TEST(FilesInFlight, AFileThatCannotBeSentWholeFailsTheJoinInWords) {
  for (const Change& row : Changes()) {
    SCOPED_TRACE(row.what);
    SessionFixture f;
    testsupport::TempDir elsewhere;
    elsewhere.Write("secret.map", kOutsideBytes);
    f.master->h.WriteFile("maps/" + kArena, kArenaBytes);
    const stdfs::path arena = f.master->h.game.Path() / "maps" / kArena;
    // Written long ago: a change now gives it another time, whatever the clock's grain.
    stdfs::last_write_time(arena, stdfs::last_write_time(arena) - std::chrono::hours(24 * 400));
    RuntimeContext& mc = f.master->ctx();
    SessionPeer& j = f.AddJoiner();
    bool changed = false;
    auto change = [&](JoiningPeer* joining) {
      changed = true;
      row.make(arena, elsewhere / "secret.map", joining);
    };
    if (row.when == When::BeforeList) change(nullptr);
    j.h.window.EachPump([&] {
      PollSession(mc);
      // The game's files are listed once the joiner has taken the information file.
      const auto& joining = mc.Session.Link->Joining;
      if (row.when == When::AfterList && !changed && !joining.empty() && joining[0]->Files.size() >= 2)
        change(joining[0].get());
    });
    mc.Calls.ReadFileToSend = [&](RuntimeContext& c, JoiningPeer& joining, std::vector<uint8_t>& chunk, uint64_t at) {
      if (row.when == When::WhileSent && !changed && joining.Files[joining.Next].Path.ends_with(kArena) && at == kChunk)
        change(&joining);
      return ReadFileToSend(c, joining, chunk, at);
    };
    bool joined = true;
    EXPECT_FALSE(testsupport::WaitedOnFifo(arena, [&] { joined = f.Join(j); })) << "the master waited on the FIFO";
    EXPECT_TRUE(changed);
    EXPECT_FALSE(joined) << "no JOINOK without the whole game";

    // The master says which file and why, in its chat and log.
    const std::string line = std::string(kUnsendablePrefix) + kShown + " - " + row.why;
    EXPECT_TRUE(f.master->ChatHas("3" + line)) << ::testing::PrintToString(f.master->ChatLines());
    EXPECT_NE(f.master->h.log.str().find(LogSafe(line)), std::string::npos) << f.master->h.log.str();
    EXPECT_TRUE(mc.Session.Link->Joining.empty());
    for (uint8_t i = 1; i < kNetPlayerCount; ++i) EXPECT_FALSE(mc.Session.PeerActive[i]);

    // The joiner's box and chat name the file: with the master's reason between files; amid
    // its bytes, as the send that broke off.
    const std::string heard =
        row.told_to_joiner ? line : "파일을 받는 중에 마스터와의 접속이 끊어졌습니다 : " + kShown;
    ASSERT_FALSE(j.boxes.empty());
    EXPECT_EQ(j.boxes.back(), "접속할 수 없습니다 - 127.0.0.1|마스터가 보낸 게임을 받을 수 없습니다.//" + heard);
    EXPECT_TRUE(j.ChatHas("3" + heard)) << ::testing::PrintToString(j.ChatLines());
    const auto lines = j.ChatLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(kShown) != std::string::npos; }), 1)
        << "said once: " << ::testing::PrintToString(lines);

    // Nothing torn, partial or from outside reaches the joiner.
    const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
    EXPECT_FALSE(stdfs::exists(remote / "maps" / kArena));
    for (const std::string& name : FilesUnder(j.h.game.Path())) {
      EXPECT_EQ(name.find(fs::kKitMark), std::string::npos) << name;
      const auto bytes = fs::ReadWholeFile(j.h.game.Path() / name);
      ASSERT_TRUE(bytes) << name;
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find(std::string(64, 'X')), std::string::npos)
          << name << " holds outside bytes";
    }
    EXPECT_TRUE(j.ctx().Session.NetRole.empty());
  }
}

// Amid a file's bytes the joiner takes whatever comes as the file's: a file that breaks
// there ends the link with nothing after what was sent of it, no line of the master's among
// its bytes.
TEST(FilesInFlight, AFileBrokenAmidItsBytesEndsTheLinkWithNothingAfterThem) {
  SessionFixture f;
  f.master->h.WriteFile("maps/" + kArena, kArenaBytes);
  const stdfs::path arena = f.master->h.game.Path() / "maps" / kArena;
  RuntimeContext& mc = f.master->ctx();
  mc.Calls.ReadFileToSend = [&](RuntimeContext& c, JoiningPeer& joining, std::vector<uint8_t>& chunk, uint64_t at) {
    if (joining.Files[joining.Next].Path.ends_with(kArena) && at == kChunk) stdfs::resize_file(arena, kChunk + 100);
    return ReadFileToSend(c, joining, chunk, at);
  };
  RawJoiner j(MasterPort(f), RawJoiner::Stop::HoldHeaders);
  f.Settle([&] {
    j.Poll();
    if (j.Held().ends_with(kArena)) return true;
    j.AnswerHeld();
    return false;
  });
  ASSERT_TRUE(j.Held().ends_with(kArena)) << f.master->h.log.str();
  const uint64_t before = j.FileBytes();
  j.AnswerHeld();
  f.Settle([&] {
    j.Poll();
    return j.Closed();
  });
  EXPECT_TRUE(j.Closed());
  EXPECT_LE(j.FileBytes() - before, kChunk) << "nothing came after the file's first chunk";
  EXPECT_EQ(j.Told(), "");
  EXPECT_TRUE(f.master->ChatHas("3" + std::string(kUnsendablePrefix) + kShown + " - 보내는 중에 짧아졌습니다"))
      << ::testing::PrintToString(f.master->ChatLines());
}

// Unchanged, the same file goes whole: the checks on each chunk let an honest file through.
TEST(FilesInFlight, AFileLeftAloneArrivesWhole) {
  SessionFixture f;
  f.master->h.WriteFile("maps/" + kArena, kArenaBytes);
  SessionPeer& j = f.AddJoiner();
  ASSERT_TRUE(f.Join(j)) << f.master->h.log.str() << ::testing::PrintToString(j.boxes);
  const auto bytes = fs::ReadWholeFile(j.h.game.Path() / "remotes" / "시험" / "maps" / kArena);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kArenaBytes);
}

}  // namespace
}  // namespace velna::runtime::testing
