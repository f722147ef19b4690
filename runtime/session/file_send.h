#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// Why a file of the game cannot reach a joiner whole. Any of them fails the join: a joiner
// never plays a game with a file missing or torn.
enum class Unsendable {
  Link,                // a link stands where a file of the game is
  NotAFile,            // a FIFO, device or socket
  Gone,                // it went away after the list was made
  Replaced,            // another file stands in its place
  Resized,             // its size changed after the list was made
  ChangedSinceListed,  // its time changed after the list was made
  ChangedWhileSent,    // its size, times or place changed while its bytes were read
  Shortened,           // it ended before its last byte was read
  Unopenable,
  Unreadable,
  Unlisted,  // its folder cannot be listed (for want of descriptors, say)
  NoStamp,   // its time cannot be told as a stamp
};

// Lines that start so name a file of the game that the master cannot send. The master says
// one to the joiner before it closes the link (between files, where a frame can be told from
// file bytes); a joiner that hears one during its download fails the download with it.
inline constexpr std::string_view kUnsendablePrefix = "게임 파일을 보낼 수 없습니다 : ";

// The line for both sides: the file as the game folder names it ("maps\arena.map") and why.
std::string UnsendableLine(std::string_view Shown, Unsendable Why);

// What the file being sent was when it was opened. Its bytes go out only while it stays so.
struct SourceState {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  int64_t ModifiedNs = 0;
  int64_t ChangedNs = 0;
  bool operator==(const SourceState&) const = default;
};

// The master opens each file of the game it sends when its header is about to go out: the
// file that was listed, found again without following a link or waiting on a FIFO, with the
// time its header carries. Empty when it is open (a file built in memory needs no opening);
// otherwise the line that names it and why, and the join fails.
std::string OpenFileToSend(RuntimeContext& ctx, JoiningPeer& j);

// The next bytes of the file being sent, from `at` on, as many as `chunk` holds. Empty when
// they were read and the file is still what it was when it was opened (same size, times and
// place); otherwise the line that names it and why: it ended early, could not be read or
// changed, and the join fails before a torn file can reach the joiner whole.
std::string ReadFileToSend(RuntimeContext& ctx, JoiningPeer& j, std::vector<uint8_t>& chunk, uint64_t at);

}  // namespace velna::runtime
