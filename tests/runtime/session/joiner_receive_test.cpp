// The joiner's side of the stream: what a master may send it, and every header it refuses.
// Each refusal ends the download, writes nothing outside remotes\<title> and leaves no
// partial file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "platform/net/frame_reader.h"
#include "platform/net/tcp_transport.h"
#include "platform/text/cp949.h"
#include "records/record_writer.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/peer_chat_bounds.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;
constexpr net::PeerId kFakeMaster = 991;  // no connection: what is sent to it goes nowhere

// The joiner's boxes are in Korean: a refusal opens with a Hangul syllable (U+AC00..U+D7A3).
bool InKorean(const std::string& text) {
  // In UTF-8 the syllables run from EA B0 80 to ED 9E A3, so the lead byte alone is tested. The
  // size test comes first so that an empty refusal fails without a look at text[0], and the cast
  // is needed because a signed char would make 0xEA negative.
  return text.size() >= 3 && static_cast<unsigned char>(text[0]) >= 0xEA && static_cast<unsigned char>(text[0]) <= 0xED;
}

// A joiner in the middle of a download from a master that is only a stream of bytes.
struct Downloading {
  // Puts the joiner where an accepted connection would have left it, without a socket: link 0
  // belongs to the fake master, the download is open and the title folder is set. Headers are then
  // judged against that folder.
  Downloading() {
    RuntimeContext& c = peer.ctx();
    // The program folder is the peer's temporary game folder, so whatever the receiver writes can
    // be listed by FilesUnder afterwards.
    c.Resources.ProgramFolder = peer.h.game.Path();
    SessionLink& link = OpenSessionLink(c);
    link.Peers[0].Id = kFakeMaster;
    link.Downloading = true;
    link.Receive.TitleFolder = "시험";
    c.Session.Transfer.State = 255;
  }
  RuntimeContext& ctx() { return peer.ctx(); }
  SessionLink& link() { return *peer.ctx().Session.Link; }
  // Hands the bytes to the receiver as if they had just come over link 0. A header and its
  // contents may share one call or be split over several, since the reader keeps its place between
  // calls.
  void Feed(std::string_view bytes) {
    ReceiveNetData(ctx(), 0, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    // As the next WaitTransfer would.
    if (ctx().Session.Transfer.State == 0) ctx().Session.Transfer.State = 255;
  }
  // Every file in the program folder lies in remotes\시험 and none is a partial one.
  void ExpectNothingOutside() {
    // An empty folder passes this loop, and so does a complete file under the title. Tests that
    // expect no file at all check FilesUnder as well.
    for (const std::string& f : FilesUnder(peer.h.game.Path())) {
      EXPECT_TRUE(f.starts_with("remotes/시험/")) << f;
      EXPECT_EQ(f.find(fs::kKitMark), std::string::npos) << f;
    }
  }
  SessionPeer peer{false};
};

// Fourteen digits, year to second: 2025-01-02 03:04:05. Month, day, hour, minute and second all
// differ, so two fields swapped on the way to the file's time would show.
const std::string kStamp = "20250102030405";

TEST(JoinerReceive, AcceptedFileArrivesWithItsStamp) {
  Downloading d;
  // The header is a frame of path and size, and the five bytes after it are bare contents with no
  // frame of their own. The size is what tells the reader where the next frame begins.
  d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\maps\\town.map", "5") + "hello");
  EXPECT_TRUE(d.link().Receive.Refusal.empty());
  const stdfs::path file = d.peer.h.game.Path() / "remotes" / "시험" / "maps" / "town.map";
  EXPECT_EQ(fs::ReadWholeFile(file), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  // The stamp is read back from the file on disk, so this covers both the parsing of the header
  // and the setting of the file's time.
  EXPECT_EQ(FileStampText(file), kStamp);
  EXPECT_EQ(d.ctx().Session.Transfer.Reply, 2);

  // The same header again is skipped and answered with "%SENDCANCEL".
  d.ctx().Session.Transfer.Reply = 0;
  // No contents follow this time: the file on disk already has this size and stamp, so the joiner
  // declines it at the header.
  d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\maps\\town.map", "5"));
  EXPECT_EQ(d.ctx().Session.Transfer.Skipped, 1);
  EXPECT_EQ(d.ctx().Session.Transfer.Reply, 3);
  // A skipped header must leave the reader in frame mode. In raw mode it would swallow the next
  // five bytes of the stream as contents.
  EXPECT_FALSE(d.link().Peers[0].Reader.InRawMode());
}

TEST(JoinerReceive, AnEmptyFileIsCompleteAtItsHeader) {
  Downloading d;
  // With size 0 there are no contents to trigger completion, so the file has to be finished at the
  // header itself. The "%Proc1" right behind it shows that the reader went straight on to the next
  // frame.
  d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\empty.dat", "0") + Frame("%Proc1", ""));
  EXPECT_TRUE(stdfs::exists(d.peer.h.game.Path() / "remotes" / "시험" / "empty.dat"));
  EXPECT_EQ(d.ctx().Session.Transfer.DownloadDone, 1);
}

struct RefusedHeader {
  const char* why;
  std::string bytes;
};

// Each row gets a fresh joiner, so a refusal cannot carry over from one header to the next. A new
// rule for paths, sizes or stamps needs only a new row here.
TEST(JoinerReceive, RefusedHeaders) {
  const std::string p = "%" + kStamp;
  // Apart from the flaw it is named for, a row keeps to the accepted form, so that the flaw is
  // what gets it refused. For example 67108865 is 64 MiB plus one byte, and the short stamp has 13
  // digits in place of 14.
  const std::vector<RefusedHeader> rows = {
      {"parent", Frame(p + "\\remotes\\시험\\..\\x", "1")},
      {"parent deeper", Frame(p + "\\remotes\\시험\\sub\\..\\..\\..\\x", "1")},
      {"drive", Frame(p + "C:\\x", "1")},
      {"colon", Frame(p + "\\remotes\\시험\\a:b", "1")},
      {"another title", Frame(p + "\\remotes\\다른\\x", "1")},
      {"device", Frame(p + "\\remotes\\시험\\con", "1")},
      {"device with extension", Frame(p + "\\remotes\\시험\\CON.txt", "1")},
      {"control character", Frame(p + "\\remotes\\시험\\a\tb", "1")},
      {"empty part", Frame(p + "\\remotes\\시험\\\\x", "1")},
      {"dot", Frame(p + "\\remotes\\시험\\.\\x", "1")},
      {"slash", Frame(p + "\\remotes\\시험\\a/../../x", "1")},
      {"no file", Frame(p + "\\remotes\\시험", "1")},
      {"not under remotes", Frame(p + "\\saves\\시험\\x", "1")},
      {"root", Frame(p + "\\", "1")},
      {"not code page 949", *text::ToCp949(p + "\\remotes\\시험\\") + "\xFF\xFF;1" + std::string(1, '\0')},
      {"file too large", Frame(p + "\\remotes\\시험\\x", "67108865")},
      {"size not a number", Frame(p + "\\remotes\\시험\\x", "12a")},
      {"negative size", Frame(p + "\\remotes\\시험\\x", "-1")},
      {"empty size", Frame(p + "\\remotes\\시험\\x", "")},
      {"short stamp", Frame("%2025010203040\\remotes\\시험\\x", "1")},
      {"month 13", Frame("%20251302030405\\remotes\\시험\\x", "1")},
      {"30 February", Frame("%20250230030405\\remotes\\시험\\x", "1")},
      {"hour 24", Frame("%20250102240405\\remotes\\시험\\x", "1")},
      {"letters in stamp", Frame("%2025010203040x\\remotes\\시험\\x", "1")},
      {"year 2263, past the clock", Frame("%22630102030405\\remotes\\시험\\x", "1")},
      {"year 9999", Frame("%99991231235959\\remotes\\시험\\x", "1")},
      {"year 1601, before the clock", Frame("%16010102030405\\remotes\\시험\\x", "1")},
      {"deeper than the master sends", [&] {
         // The folder maps and nine folders d make ten levels below the title, with the file x
         // inside the last.
         std::string deep = p + "\\remotes\\시험\\maps";
         for (int i = 0; i < 9; ++i) deep += "\\d";
         return Frame(deep + "\\x", "1");
       }()},
  };
  for (const RefusedHeader& row : rows) {
    SCOPED_TRACE(row.why);
    Downloading d;
    // One content byte follows the header. Were a header of size 1 wrongly accepted, this byte
    // would complete the file and the checks on the folder would find it.
    d.Feed(row.bytes + "1");
    EXPECT_TRUE(InKorean(d.link().Receive.Refusal)) << d.link().Receive.Refusal;
    // After a refusal the reader must not be waiting for contents, or later bytes of the stream
    // would be taken as file data.
    EXPECT_FALSE(d.link().Peers[0].Reader.InRawMode());
    d.ExpectNothingOutside();
    // Stricter than the check before it, which lets files under the title folder pass: a refused
    // header must not leave a file even there.
    EXPECT_TRUE(FilesUnder(d.peer.h.game.Path()).empty());
  }
}

TEST(JoinerReceive, TotalAndCountCaps) {
  {
    Downloading d;
    // Three bytes are left of the total, so a file of four goes one over. The cap is on the sum of
    // the download, as the file alone is far below the limit for one file.
    d.link().Receive.TotalBytes = kMaxReceivedTotal - 3;
    d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\x", "4") + "abcd");
    EXPECT_FALSE(d.link().Receive.Refusal.empty());
    d.ExpectNothingOutside();
    EXPECT_TRUE(FilesUnder(d.peer.h.game.Path()).empty());
  }
  {
    Downloading d;
    // The count is already at its cap, and the next file is empty so that the byte total cannot be
    // what refuses it.
    d.link().Receive.FileCount = kMaxReceivedFiles;
    d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\x", "0"));
    EXPECT_FALSE(d.link().Receive.Refusal.empty());
    EXPECT_TRUE(FilesUnder(d.peer.h.game.Path()).empty());
  }
}

// Links are planted at three depths: a folder below the title, the file itself, and remotes at the
// top. In each case the outside folder must stay as it was, as a check of the path's text alone
// would not notice them.
TEST(JoinerReceive, PlantedLinksAreNeverFollowed) {
  testsupport::TempDir outside;
  {
    Downloading d;
    const stdfs::path title = d.peer.h.game.Path() / "remotes" / "시험";
    stdfs::create_directories(title);
    stdfs::create_directory_symlink(outside.Path(), title / "maps");
    d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\maps\\x.map", "2") + "ab");
    // The text says that a folder of the path is a link or not a folder. The path it names starts
    // below the title folder.
    EXPECT_EQ(d.link().Receive.Refusal, "경로의 폴더가 링크이거나 폴더가 아닙니다 : maps\\x.map");
    EXPECT_TRUE(outside.List().empty());
  }
  {
    Downloading d;
    const stdfs::path title = d.peer.h.game.Path() / "remotes" / "시험";
    stdfs::create_directories(title);
    outside.Write("victim", "keep");
    stdfs::create_symlink(outside.Path() / "victim", title / "x");
    d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\x", "2") + "ab");
    // The text says that the file of the path is a link or not a regular file.
    EXPECT_EQ(d.link().Receive.Refusal, "경로의 파일이 링크이거나 일반 파일이 아닙니다 : x");
    // Had the receiver opened x for writing, the link would have led it to victim and "keep" would
    // be gone.
    EXPECT_EQ(outside.Read("victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  }
  {
    // remotes itself a link.
    Downloading d;
    stdfs::create_directory_symlink(outside.Path(), d.peer.h.game.Path() / "remotes");
    d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\y", "2") + "ab");
    EXPECT_EQ(d.link().Receive.Refusal, "경로의 폴더가 링크이거나 폴더가 아닙니다 : y");
    // Making the title folder through the link would already be a write outside, even with no file
    // put in it.
    EXPECT_FALSE(stdfs::exists(outside.Path() / "시험"));
  }
}

// A link or a FIFO waiting at the temporary name is removed and the file made anew there:
// nothing is written through the link, and no open waits for the FIFO's reader.
TEST(JoinerReceive, ALinkOrFifoAtTheTemporaryNameIsReplaced) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    testsupport::TempDir outside;
    outside.Write("victim", "keep");
    Downloading d;
    const stdfs::path maps = d.peer.h.game.Path() / "remotes" / "시험" / "maps";
    stdfs::create_directories(maps);
    // The receiver's temporary name, spelled out by hand: a dot, the file's name, then the suffix,
    // in the same folder as the final file. If the receiver's naming changes, this must change
    // too, or the test plants its link where nobody looks.
    const stdfs::path part = maps / ".town.map.velnatmp.joiner";
    if (fifo)
      ASSERT_EQ(::mkfifo(part.c_str(), 0644), 0);
    else
      stdfs::create_symlink(outside.Path() / "victim", part);
    // Opening a FIFO for writing blocks until someone reads it, so a receiver that opened the
    // planted one would hang the test. The feed therefore runs inside the helper, which reports
    // such a wait.
    EXPECT_FALSE(testsupport::WaitedOnFifo(part, [&] {
      d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\maps\\town.map", "5") + "hello");
    })) << "the joiner waited on the FIFO";
    EXPECT_TRUE(d.link().Receive.Refusal.empty()) << d.link().Receive.Refusal;
    EXPECT_EQ(fs::ReadWholeFile(maps / "town.map"), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(outside.Read("victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow it, so a link left behind would
    // count as existing whatever it points to.
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(part, ec))) << "nothing is left at the temporary name";
  }
}

TEST(JoinerReceive, WhatTheJoinerTakesOnlyInItsTime) {
  // Outside a download: no header, no "%Proc1", no connection word.
  Downloading d;
  d.link().Downloading = false;
  // Four frames that each mean something at another time. Dropping them has to leave every trace
  // checked below untouched: no file, no end of download, no role and no chat line.
  d.Feed(Frame("%" + kStamp + "\\remotes\\시험\\x", "1") + Frame("%Proc1", "") + Frame("%CON_WITH_HOST", "") +
         Frame("-1", ""));
  EXPECT_TRUE(FilesUnder(d.peer.h.game.Path()).empty());
  EXPECT_EQ(d.ctx().Session.Transfer.DownloadDone, 0);
  EXPECT_TRUE(d.ctx().Session.NetRole.empty());
  EXPECT_TRUE(d.peer.ChatLines().empty());

  // While connecting, only the master's first word.
  d.link().Connecting = true;
  // "PAUSE" comes first so that it meets the connecting state before the greeting changes it. It
  // is dropped without ending the link, since the greeting behind it still sets the role.
  d.Feed(Frame("PAUSE", "x") + Frame("%CON_WITH_HOST", ""));
  EXPECT_FALSE(d.ctx().Run.Paused);
  EXPECT_EQ(d.ctx().Session.NetRole, "255");
}

TEST(JoinerReceive, MalformedFramesAreDropped) {
  Downloading d;
  d.link().Downloading = false;
  // A role and a named player in slot 2 make this a joined session, so the frames are dropped for
  // what they hold and not for coming too early.
  d.ctx().Session.NetRole = "127.0.0.1";
  d.ctx().Session.NetPlayers[2].Slot = 2;
  d.ctx().Session.NetPlayers[2].Name = "kim";
  // Slots 8 and 9 lie past the last player, and slot 0 in "DIS" is the master's own. The last item
  // ends with its zero byte but has no separator between word and text.
  d.Feed(Frame("DIS", "8") + Frame("DIS", "0") + Frame("JOINFAILED", "9") + Frame("NAME", "9bob") +
         Frame("JOIN", "8") + Frame("VER", "8") + std::string("no separator", 12) + std::string(1, '\0'));
  EXPECT_TRUE(d.peer.ChatLines().empty());
  EXPECT_EQ(d.ctx().Session.NetPlayers[2].Name, "kim");
  EXPECT_FALSE(d.ctx().Session.JoinInProgress);

  // Names and message texts lose control characters.
  d.Feed(Frame("NAME", "2a\x1b[2Jb"));
  // The digit 2 picks the slot and the rest is the name. Only the escape byte goes; "[2J" stays as
  // harmless text, since without the escape a terminal does not read it as a command to clear the
  // screen.
  EXPECT_EQ(d.ctx().Session.NetPlayers[2].Name, "a[2Jb");
}

TEST(JoinerReceive, ATextFrameOver4KiBEndsTheLink) {
  Downloading d;
  // There is no zero byte in these 5000, so no frame ever completes. Without a bound the reader
  // would go on storing them for as long as the master sent.
  d.Feed(std::string(5000, 'a'));
  EXPECT_TRUE(d.link().MasterLost);
  EXPECT_EQ(d.link().Peers[0].Id, net::kNoPeer);
}

// A download stream (the connection word, a first file, a file in a folder, an empty file,
// the end), fed in two chunks split at every byte offset, and byte by byte: the same files,
// the same transfer state.
TEST(JoinerReceive, AJoinStreamSplitAnywhereGivesTheSameResult) {
  // The contents of town.map hold zero bytes and a semicolon, the marks that end and divide
  // frames, so a reader that left raw mode early would go wrong here. The length 7 is given
  // because the literal would otherwise stop at its first zero.
  const std::string stream = Frame("%CON_WITH_HOST", "") + Frame("%" + kStamp + "\\remotes\\시험\\gameinfo.dat", "3") +
                             Frame("G", "") + Frame("%" + kStamp + "\\remotes\\시험\\maps\\town.map", "7") +
                             std::string("a\0b;c\0d", 7) + Frame("%" + kStamp + "\\remotes\\시험\\empty", "0") +
                             Frame("JOIN", "3") + Frame("%Proc1", "");
  // What two runs must agree on. The defaulted comparison covers every field, so a field added
  // here is compared without further work.
  struct Result {
    std::vector<std::string> files;
    std::vector<std::vector<uint8_t>> bytes;
    uint32_t count;
    uint64_t total;
    uint8_t done;
    std::string role;
    std::vector<std::string> chat;
    bool operator==(const Result&) const = default;
  };
  auto run = [&](const std::vector<std::string>& chunks) {
    Downloading d;
    // The stream opens with the greeting, which is taken while connecting.
    d.link().Connecting = true;
    for (const auto& c : chunks) d.Feed(c);
    Result r;
    // chat.log is left out of the file list because the chat is compared by its lines below.
    r.files = FilesUnder(d.peer.h.game.Path(), {"chat.log"});
    for (const auto& f : r.files) r.bytes.push_back(*fs::ReadWholeFile(d.peer.h.game.Path() / f));
    r.count = d.link().Receive.FileCount;
    r.total = d.link().Receive.TotalBytes;
    r.done = d.ctx().Session.Transfer.DownloadDone;
    r.role = d.ctx().Session.NetRole;
    r.chat = d.peer.ChatLines();
    return r;
  };
  const Result whole = run({stream});
  // The unsplit run is checked against fixed values first; otherwise all the splits could agree on
  // the same wrong result. It is an ASSERT because bytes[2] below relies on three files, listed by
  // name and not in the order sent.
  ASSERT_EQ(whole.files, (std::vector<std::string>{"remotes/시험/empty", "remotes/시험/gameinfo.dat",
                                                   "remotes/시험/maps/town.map"}));
  EXPECT_EQ(whole.bytes[2], (std::vector<uint8_t>{'a', 0, 'b', ';', 'c', 0, 'd'}));
  EXPECT_EQ(whole.done, 1);
  EXPECT_EQ(whole.role, "255");
  // Both ends are included: at 0 and at the full size one of the chunks is empty, and an empty
  // read must change nothing.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(run({stream.substr(0, cut), stream.substr(cut)}), whole);
  }
  // One byte per call leaves every frame and every file's contents incomplete for as long as
  // possible, which a split in two does not.
  std::vector<std::string> bytes;
  for (char c : stream) bytes.emplace_back(1, c);
  EXPECT_EQ(run(bytes), whole);
}

TEST(CurrentUsersFile, RoundTripAndRefusals) {
  CurrentUsers u;
  // Entries not filled below must be marked free.
  for (auto& p : u.Players) p.Slot = kFreeNetSlot;
  u.Players[0] = {"영희", 0, "", {10, 10, 2, 3}};
  // The joiner's own entry as the master reserves it: slot 1 is set but the name is still empty.
  // The refusals below depend on that empty name.
  u.Players[1] = {"", 1, "x", {10, 10, 2, 3}};
  u.MyPlayerSlot = 1;
  const std::vector<uint8_t> bytes = EncodeCurrentUsers(u);
  const auto back = DecodeCurrentUsers(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Players[0].Name, "영희");
  EXPECT_EQ(back->Players[1].Extra, "x");
  EXPECT_EQ(back->MyPlayerSlot, 1);

  // The master's slot, the first number past the last player, and the largest a byte can hold.
  for (uint8_t mine : {0, 8, 255}) {
    CurrentUsers bad = u;
    bad.MyPlayerSlot = mine;
    EXPECT_FALSE(DecodeCurrentUsers(EncodeCurrentUsers(bad))) << int(mine);
  }
  CurrentUsers bad_slot = u;
  // 8 is neither a player's slot nor the mark of a free entry, so one bad entry spoils the file
  // even though it is not the joiner's.
  bad_slot.Players[3].Slot = 8;
  EXPECT_FALSE(DecodeCurrentUsers(EncodeCurrentUsers(bad_slot)));
  // The joiner's index already held: its entry is a named player's, or another slot's.
  CurrentUsers named = u;
  named.Players[1].Name = "철수";
  EXPECT_FALSE(DecodeCurrentUsers(EncodeCurrentUsers(named)));
  CurrentUsers others_slot = u;
  others_slot.Players[1].Slot = 2;
  EXPECT_FALSE(DecodeCurrentUsers(EncodeCurrentUsers(others_slot)));
  // The master's "JOIN" fills the first free entry, which may lie before the joiner's index.
  CurrentUsers earlier = u;
  // Entry 1 holds slot 2, and entry 2, at the joiner's index, is still free. The decoder must
  // therefore accept a free entry there and not insist on finding the joiner's slot in it.
  earlier.Players[1].Slot = 2;
  earlier.MyPlayerSlot = 2;
  EXPECT_TRUE(DecodeCurrentUsers(EncodeCurrentUsers(earlier)));
  // One byte more or one less is refused, so the length must match exactly.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeCurrentUsers(longer));
  EXPECT_FALSE(DecodeCurrentUsers(std::span(bytes).first(bytes.size() - 1)));
}

// A master that is a script: it greets, sends the information record and the current-users
// file it is given, then "%Proc1", each file on the joiner's "%RECEIVEOK".
struct ScriptedMaster {
  // Port 0 lets the system pick a free port, which the tests read back with ListenPort. The files
  // go out in the order of this list: the information record, then the current users.
  explicit ScriptedMaster(std::vector<uint8_t> users) {
    std::string error;
    EXPECT_TRUE(transport.Listen("127.0.0.1", 0, error)) << error;
    GameInfoRecord info;
    info.Title = "시험";
    records::RecordWriter w;
    info.Write(w);
    files = {{"gameinfo.dat", w.Bytes()}, {std::string(kCurrentUsersFile), std::move(users)}};
  }
  void Say(const std::string& bytes) {
    transport.Send(peer, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  // Sends the header of the file at sent_files, or "%Proc1" once the list is used up. The contents
  // wait for the joiner's answer in Poll.
  void Next() {
    if (sent_files == files.size()) return Say(Frame("%Proc1", ""));
    Say(Frame("%" + kStamp + "\\remotes\\시험\\" + files[sent_files].first, std::to_string(files[sent_files].second.size())));
  }
  // One step of the script, driven by the joiner's words. Each file takes two "%RECEIVEOK": the
  // first, after the header, releases the contents; the second, after the contents, moves on. With
  // two files that makes four, and the fourth brings "%Proc1".
  void Poll() {
    for (const net::NetEvent& e : transport.Poll()) {
      if (e.kind == net::NetEvent::Kind::Accepted) {
        peer = e.peer;
        Say(Frame("%CON_WITH_HOST", ""));
      }
      if (e.kind == net::NetEvent::Kind::Data) reader.Append(e.Bytes);
    }
    // One read may hold several frames or only part of one. The loop takes the complete ones and
    // leaves the rest in the reader for the next Poll.
    for (auto item = reader.Next(); item.kind == net::FrameReader::Kind::Frame; item = reader.Next()) {
      const std::string word(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
      if (word.starts_with("%CON_READY_OK")) Next();
      if (!word.starts_with("%RECEIVEOK")) continue;
      // data_sent tells the two answers apart: when set, this one confirms the contents, so the
      // count moves on before Next picks the following header.
      if (data_sent) {
        data_sent = false;
        ++sent_files;
        Next();
      } else {
        const auto& bytes = files[sent_files].second;
        const bool cut = cut_users_file && files[sent_files].first == kCurrentUsersFile;
        // The header has promised the full size, so half the bytes leave the joiner waiting inside
        // the file when the link ends.
        Say(std::string(bytes.begin(), cut ? bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2) : bytes.end()));
        // Closes only after the half has gone out, so that the loss falls amid the contents and
        // not before them.
        if (cut) transport.CloseWhenSent(peer);
        data_sent = true;
      }
    }
  }
  net::TcpTransport transport;
  net::PeerId peer = net::kNoPeer;
  net::FrameReader reader;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  size_t sent_files = 0;
  bool data_sent = false;
  bool cut_users_file = false;  // the link ends amid the current-users file's bytes
};

// The link lost amid the current-users file ends the join in words of the join, naming no
// internal file.
TEST(JoinerReceive, ALinkLostAmidTheUsersFileSaysTheJoinCouldNotEnd) {
  CurrentUsers users;
  users.Players[0] = {"master", 0, "", {10, 10, 2, 3}};
  users.Players[1] = {"", 1, "", {10, 10, 2, 3}};
  users.MyPlayerSlot = 1;
  ScriptedMaster m(EncodeCurrentUsers(users));
  m.cut_users_file = true;
  SessionPeer j{false};
  j.ctx().Session.NetPort = m.transport.ListenPort();
  // JoinMaster does not return until the join ends, and both sides share this thread. The master
  // therefore gets its turns from the joiner's window pump, which has to be set up before the
  // call.
  j.h.window.EachPump([&] { m.Poll(); });
  EXPECT_FALSE(JoinMaster(j.ctx(), "127.0.0.1"));
  ASSERT_FALSE(j.boxes.empty());
  // Title and text are joined by a bar. The text says that the game from the master could not be
  // received, because the connection was lost while the join was being finished.
  EXPECT_EQ(j.boxes.back(),
            "접속할 수 없습니다 - 127.0.0.1|마스터가 보낸 게임을 받을 수 없습니다.//참가를 마치는 중에 마스터와의 접속이 끊어졌습니다");
  for (const std::string& line : j.ChatLines())
    EXPECT_EQ(line.find(std::string(kCurrentUsersFile)), std::string::npos) << line;
}

// The joiner refuses a current-users file that gives it the master's slot 0, one out of range
// or one already held, as any damaged file from the master: the join ends with its box.
TEST(JoinerReceive, AUsersFileGivingASlotThatIsNotTheJoinersEndsTheJoin) {
  CurrentUsers good;
  good.Players[0] = {"master", 0, "", {10, 10, 2, 3}};
  good.Players[1] = {"", 1, "", {10, 10, 2, 3}};
  good.MyPlayerSlot = 1;
  // Each bad copy differs from the good one in a single field, so the refusal can be put down to
  // that field.
  CurrentUsers zero = good, beyond = good, held = good;
  zero.MyPlayerSlot = 0;
  beyond.MyPlayerSlot = 9;
  held.Players[1].Name = "철수";
  const std::vector<std::pair<const char*, CurrentUsers>> rows = {
      {"the master's slot 0", zero}, {"out of range", beyond}, {"already held", held}, {"its own, fresh", good}};
  for (const auto& [why, users] : rows) {
    SCOPED_TRACE(why);
    ScriptedMaster m(EncodeCurrentUsers(users));
    SessionPeer j{false};
    j.ctx().Session.NetPort = m.transport.ListenPort();
    j.h.window.EachPump([&] { m.Poll(); });
    const bool joined = JoinMaster(j.ctx(), "127.0.0.1");
    // The good row is recognised by its address, so it must stay last in the list, and the loop
    // must bind by reference: a copy would have another address and never match.
    const bool fresh = &users == &rows.back().second;
    EXPECT_EQ(joined, fresh);
    if (fresh) {
      EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
      continue;
    }
    ASSERT_FALSE(j.boxes.empty());
    EXPECT_EQ(j.boxes.back(), "접속할 수 없습니다 - 127.0.0.1|마스터가 보낸 게임을 받을 수 없습니다.//현재 접속자 파일이 올바르지 않습니다.");
    // A refused join leaves the joiner outside any session: no slot, no role, and the game path at
    // its own folder and not at the remote title's.
    EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 0);
    EXPECT_TRUE(j.ctx().Session.NetRole.empty());
    EXPECT_EQ(j.ctx().Run.GamePath, j.h.game.Path());
  }
}

TEST(RemoteTitleFolder, OneSafeComponent) {
  EXPECT_EQ(RemoteTitleFolder("시험"), "시험");
  // Each backslash becomes an underscore and the leading dots go: "..\..\x" gives "_.._x". Dots in
  // the middle may stay, since without a separator they name no parent.
  EXPECT_EQ(RemoteTitleFolder("..\\..\\x"), "_.._x");
  EXPECT_EQ(RemoteTitleFolder(".."), "_");
  // A title with nothing usable left still needs a folder, so it becomes a single underscore.
  EXPECT_EQ(RemoteTitleFolder(""), "_");
  EXPECT_EQ(RemoteTitleFolder("con"), "_con");
  EXPECT_EQ(RemoteTitleFolder("C:/a"), "C__a");
  EXPECT_EQ(RemoteTitleFolder(" a. "), "a");
  // Ties the two functions together: what RemoteTitleFolder makes of a bad title must pass the
  // test for a single path part.
  for (const char* t : {"..", "con", "a/b", "x:y", "\t", ""}) EXPECT_TRUE(IsSafeComponent(RemoteTitleFolder(t))) << t;
}

TEST(FileStamp, ValidDates) {
  // 29 February exists in 2024 but not in 2023. The others fail on month 0 and day 0, on 13 and 15
  // digits, and on minute 60.
  EXPECT_TRUE(IsValidStamp("20240229235959"));
  EXPECT_FALSE(IsValidStamp("20230229000000"));
  EXPECT_FALSE(IsValidStamp("20240000000000"));
  EXPECT_FALSE(IsValidStamp("2024010100000"));
  EXPECT_FALSE(IsValidStamp("202401010000000"));
  EXPECT_FALSE(IsValidStamp("20240101006000"));
}

}  // namespace
}  // namespace velna::runtime::testing

namespace velna::runtime::testing {
namespace {

// The master's link carries every player's chat: a joiner takes as many lines as all
// players together may send, each cut to its length, and drops the rest.
TEST(JoinerReceive, ChatFromTheMasterComesWithinTheSessionsAllowance) {
  SessionPeer peer{false};
  RuntimeContext& c = peer.ctx();
  SessionLink& link = OpenSessionLink(c);
  link.Peers[0].Id = 991;
  c.Session.NetRole = "127.0.0.1";
  std::string flood;
  // The two chat words take turns, so the count below shows that they draw on one allowance. Each
  // text is 1003 bytes, to be cut as well.
  for (int i = 0; i < 400; ++i) flood += *BuildFrame(i % 2 ? "D)!@*" : "OTHER", "m: " + std::string(1000, 'w'));
  // Sent last, when the flood has used up the allowance, so it gets through only if it is exempt.
  flood += *BuildFrame("PAUSE", "held");
  ReceiveNetData(c, 0, {reinterpret_cast<const uint8_t*>(flood.data()), flood.size()});
  const auto bytes = fs::ReadWholeFile(c.Run.GamePath / "chat.log");
  ASSERT_TRUE(bytes);
  const std::string log(bytes->begin(), bytes->end());
  // "m: " takes three bytes of the limit, which leaves kMaxPeerLineBytes - 3 for the rest. The
  // line ending is not counted in it.
  const std::string line = "m: " + std::string(kMaxPeerLineBytes - 3, 'w') + "\r\n";
  // The one line beyond the allowance is the one "PAUSE" writes.
  EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), kChatBurstLines * kNetPlayerCount + 1);
  EXPECT_EQ(log.substr(0, line.size()), line);
  EXPECT_TRUE(c.Run.Paused) << "a word that does more than a line is never dropped";
  EXPECT_TRUE(peer.ChatHas("3held"));
}

}  // namespace
}  // namespace velna::runtime::testing
