#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fs/checked_open.h"
#include "platform/fs/game_folder.h"
#include "platform/net/frame_reader.h"
#include "platform/net/tcp_transport.h"
#include "runtime/session/dropped_frames.h"
#include "runtime/session/file_send.h"
#include "runtime/session/join_end_budget.h"
#include "runtime/session/address_record.h"
#include "runtime/session/line_index.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {

// The text frames of one link that one poll handles, a player's or one on its way in; the rest
// waits in the link's reader for the next poll, so no one link's flood holds up the others.
inline constexpr size_t kFramesPerPoll = 32;
// A link on its way in that sends this many frames that move nothing (empty, without ";" or no
// answer of its step) with no answer between them is ended: the runtime's joiner sends only
// its answers.
inline constexpr size_t kMostNoiseFrames = 4 * kFramesPerPoll;

// What a peer may still make this runtime add as chat lines: a burst, refilled at a steady
// rate (thousandths of a line).
struct ChatAllowance {
  int64_t Milli = -1;  // -1: untouched, a full burst
  int64_t Since = 0;   // the clock when Milli was last brought up to date
  bool Noted = false;  // the log told of lines dropped since the allowance ran out
};

// Master: what a joiner may still make it pass on to the other players, in thousandths of a
// byte: a burst, refilled at a steady rate (session/peer_relay_bounds.h).
struct RelayAllowance {
  static constexpr int64_t kUntouched = INT64_MIN;  // a full burst
  int64_t Milli = kUntouched;
  int64_t Since = 0;   // the clock when Milli was last brought up to date
  bool Noted = false;  // the log told that its frames wait
};

// One connected peer, by player index (on a joiner index 0 is the master).
struct PeerLink {
  net::PeerId Id = net::kNoPeer;
  net::FrameReader Reader;
  ChatAllowance Chat;
  RelayAllowance Relay;
};

// What the joiner keeps while it receives one file: it is written to a temporary file
// beside its target, in the folder held open since it was checked, and renamed over the
// target when complete.
struct FileReceive {
  fs::FileHandle Folder;   // the target's folder
  fs::FileHandle Out;      // the temporary file, made anew in Folder
  std::string TempName;    // in Folder; empty when there is none
  std::string TargetName;  // in Folder
  std::string TitleFolder;  // the one component under "remotes" every file must lie in
  uint64_t TotalBytes = 0;
  uint32_t FileCount = 0;
  std::string Refusal;  // why the join must end; empty while all is well
  // The paths below the title's folder ("maps\\town.map") the master listed in this download,
  // as it sent them and by fs::GameNameKey of each element.
  std::unordered_set<std::string> SentPaths;
  std::unordered_set<std::string> SentKeys;
  // What each folder a file was put in lists (read once a download), by fs::GameNameKey, kept
  // up to date with what the download renamed and removed there; by the folder's path.
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>> Listings;
  std::string FolderPath;  // the current file's folder below the title's ("" for the title's own)
};

// One file the master sends to a joiner.
struct OutgoingFile {
  std::string Path;  // "\remotes\<title>\..."
  std::string Stamp;
  fs::Path Source;              // empty: Bytes holds it
  fs::FileIdentity Listed;      // what Source was when the list was made
  std::vector<uint8_t> Bytes;   // files built in memory
  uint64_t Size = 0;
  std::string Problem;  // not empty: the game cannot be sent whole, and the line that says why
};

// A connection on its way to a player index, from the master's greeting to its "JOINOK".
// Once it answered the greeting it waits for a place; placed, its download runs beside the
// game and beside other joins, each step waiting for it only until the step's deadline.
// Only the end of a join, from "JOIN" (which pauses everyone) to "JOINOK", is taken by one
// joiner at a time, in the order they became ready.
struct JoiningPeer {
  enum class Step {
    Greeted,           // "%CON_WITH_HOST" sent; its "%CON_READY_OK" is awaited
    Waiting,           // the greeting answered; every place is held, it waits for one
    WaitHeaderAnswer,  // a file's header sent; "%RECEIVEOK" or "%SENDCANCEL" awaited
    SendingData,       // the file's bytes go out as it takes them
    WaitFileDone,      // all bytes queued; "%RECEIVEOK" awaited
    WaitTurn,          // the game's files are done; the end of the join waits for its turn
    WaitProgress,      // "%Proc1" sent; "%PROC_2" awaited
  };
  net::PeerId Id = net::kNoPeer;
  std::string Address;  // where it comes from, as the transport knew it at the accept ("": unknown)
  uint64_t Entered = 0;  // its order in Joining, for the master's LineIndex
  net::FrameReader Reader;
  Step step = Step::Greeted;
  int64_t Deadline = 0;  // the clock by which the step must move on
  int64_t FinishBy = 0;  // after "JOIN": the clock by which the join must be complete
  int64_t GreetedAt = 0;     // the clock its greeting was sent at
  int64_t RoundTrip = 0;     // how long its greeting's answer took (at most kGreetingMs)
  int64_t AnsweredAt = 0;    // the clock it answered its greeting at
  int64_t AskingSince = 0;   // since when its address asks to join (AddressRecord::Asked)
  // Where its turn stands in the line: the clock it answered at, and SessionLink::LineEntries
  // then; or, with KeepsTurn, those of its own address's link whose turn it took in the full
  // line, whose room it holds until it answers.
  int64_t WaitingSince = 0;
  uint64_t InLineSince = 0;
  bool KeepsTurn = false;
  int64_t LineAgedAt = INT64_MAX;  // from then it is placed before those that came into the line after it
  bool PushedIn = false;  // it took another address's turn in the full line
  int64_t PlacedAt = 0;      // the clock it took a place at
  int64_t ReadySince = 0;  // the clock its files were done at
  int64_t EndAgedAt = INT64_MAX;  // from then its end goes before those ready after it
  int64_t HeaderAt = 0;    // the clock the last header went out at
  int64_t Slowest = -1;    // its slowest answer to a header (-1: none yet)
  uint64_t Answers = 0;    // the steps it answered
  uint64_t Queued = 0;     // the bytes of the files it took whole and answered
  size_t Handled = 0;      // its frames handled in this poll (at most kFramesPerPoll)
  size_t Noise = 0;        // frames since its last answer that moved nothing
  bool Noisy = false;      // it sent such frames in this poll
  int64_t LastLook = 0;    // the clock its pace was last looked at
  int64_t OwedMs = 0;      // while placed, how long something offered to it waited on it
  int64_t OwedPlainMs = 0;  // the same, with no round trip of its own counted off
  bool Untaken = false;    // as this poll began, the system held file bytes it had not taken
  uint8_t Player = 0;    // the index it takes, from "JOIN" on (0: none yet)
  std::vector<OutgoingFile> Files;
  std::vector<std::string> LeftOut;  // what could not be sent, told to the joiner at the end
  size_t Next = 0;  // the file whose header was sent last
  fs::FileHandle Source;  // the file being sent, opened when its header goes out
  SourceState SourceBefore;  // what Source was when it was opened
  uint64_t Left = 0;  // raw bytes of the current file still to send
  size_t MemoryOffset = 0;
  size_t LastUnsent = 0;  // what waited for it at the last look
};

// Master: the lines that name the game's files it cannot send. Joiners may try again and
// again: its own chat says each line once for each set of such files a listing finds.
// A join holds a place from the moment its files start until its end starts (then it holds
// its player index instead).
inline bool HoldsPlace(const JoiningPeer& j) {
  return j.Player == 0 && j.step != JoiningPeer::Step::Greeted && j.step != JoiningPeer::Step::Waiting;
}

// A join has taken nothing until it answered a step: no file's bytes go out before its header
// is answered.
inline bool TookNothing(const JoiningPeer& j) { return j.Answers == 0; }

struct UnsendableNotes {
  std::vector<std::string> Listed;  // what the last listing left out or failed on
  std::vector<std::string> Said;    // the lines the chat said since Listed last changed
};

// The session's link: the transport, the peers and the transfers. The context keeps it
// while a session is open.
struct SessionLink {
  net::TcpTransport Transport;
  std::array<PeerLink, kNetPlayerCount> Peers;
  bool InJoin = false;       // joiner: from its connection to the end of its download
  bool Connecting = false;   // joiner: waiting for "%CON_WITH_HOST" or a refusal
  bool Downloading = false;  // joiner: inside the download
  bool Polling = false;      // a poll is running: a wait inside it must not poll again
  bool MasterLost = false;   // joiner: the master's link went away
  FileReceive Receive;
  std::vector<std::unique_ptr<JoiningPeer>> Joining;  // master
  // Master: Joining by link, so a poll over thousands of links on their way in finds each at
  // once. Made again whenever it does not hold as many as Joining.
  std::unordered_map<net::PeerId, JoiningPeer*> JoiningById;
  LineIndex Line;  // master: Joining as the waiting line looks at it
  JoinEndBudget Ends;  // master: how much the ends of joins paused everyone lately
  // Master: addresses of kicked players, with the clock until which they are kept out.
  std::map<std::string, int64_t> KickedUntil;
  // Master: what the links of each address did lately, as the waiting line weighs it.
  AddressRecord Record;
  uint64_t LineEntries = 0;  // master: how many links have entered the waiting line
  std::string LastInfoStamp;  // master: the stamp the information file was last sent with
  UnsendableNotes Unsendable;  // master
  DroppedFrames Dropped;       // master: what links on their way in sent that moved nothing
  // Master: how many links (players and joins) it may hold and keep descriptors for its own.
  size_t MostLinks = SIZE_MAX;
};

}  // namespace velna::runtime
