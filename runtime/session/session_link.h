#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"
#include "platform/net/frame_reader.h"
#include "platform/net/tcp_transport.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {

// One connected peer, by player index (on a joiner index 0 is the master).
struct PeerLink {
  net::PeerId Id = net::kNoPeer;
  net::FrameReader Reader;
};

// What the joiner keeps while it receives one file: it is written to a temporary file
// beside its target and renamed over it when complete.
struct FileReceive {
  std::ofstream Out;
  fs::Path Temp;
  fs::Path Target;
  std::string TitleFolder;  // the one component under "remotes" every file must lie in
  uint64_t TotalBytes = 0;
  uint32_t FileCount = 0;
  std::string Refusal;  // why the join must end; empty while all is well
};

// One file the master sends to a joiner.
struct OutgoingFile {
  std::string Path;  // "\remotes\<title>\..."
  std::string Stamp;
  fs::Path Source;              // empty: Bytes holds it
  std::vector<uint8_t> Bytes;   // files built in memory
  uint64_t Size = 0;
};

// A connection the master greeted with "%CON_WITH_HOST" that holds no player index yet.
// Several may wait at once, so one that never answers keeps nobody out.
struct GreetedPeer {
  net::PeerId Id = net::kNoPeer;
  net::FrameReader Reader;
  int64_t Since = 0;
  bool Ready = false;  // it answered "%CON_READY_OK": it is served once the service is free
};

// The master's service of the one joiner it serves at a time.
struct JoinService {
  enum class Step { Idle, WaitHeaderAnswer, SendingData, WaitFileDone, WaitProgress };
  Step step = Step::Idle;
  uint8_t Player = 0;  // the index being served (0: none)
  std::vector<OutgoingFile> Files;
  std::vector<std::string> LeftOut;  // what could not be sent, told to the joiner at the end
  size_t Next = 0;  // the file whose header was sent last
  std::ifstream Source;
  uint64_t Left = 0;  // raw bytes of the current file still to send
  size_t MemoryOffset = 0;
  int64_t LastHeard = 0;
};

// The session's link: the transport, the peers and the transfers. The context keeps it
// while a session is open.
struct SessionLink {
  net::TcpTransport Transport;
  std::array<PeerLink, kNetPlayerCount> Peers;
  bool Connecting = false;   // joiner: waiting for "%CON_WITH_HOST" or a refusal
  bool Downloading = false;  // joiner: inside the download
  bool Polling = false;      // a poll is running: a wait inside it must not poll again
  bool MasterLost = false;   // joiner: the master's link went away
  FileReceive Receive;
  std::vector<GreetedPeer> Greeted;  // master
  JoinService Join;
};

}  // namespace velna::runtime
