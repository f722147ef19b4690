#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "runtime/core/runtime_context.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime::testing {

// One runtime of a session test: a harness whose start-up parts and frame drawing are
// tracers, whose in-game boxes and menus are recorded and answered from a script.
struct SessionPeer {
  explicit SessionPeer(bool master);

  RuntimeContext& ctx() { return *h.ctx; }
  // The chat lines stored, oldest first, as kind digit + text.
  std::vector<std::string> ChatLines() const;
  bool ChatHas(const std::string& kind_and_text) const;

  RuntimeHarness h;
  std::vector<std::string> boxes;      // "title|text" of GameMessageBox
  std::vector<std::string> menus;      // titles of the menus shown
  std::vector<std::vector<std::string>> menu_items;  // and their items
  std::deque<int16_t> menu_answers;    // 0 cancels
  int game_menus_opened = 0;
  std::vector<SessionPeer*> others;    // polled at each of this runtime's pumps
};

// A master on 127.0.0.1 at a port of the system's choosing, and joiners that connect to it.
struct SessionFixture {
  SessionFixture();
  SessionPeer& AddJoiner();
  // Polls every runtime until `done` or until their links are quiet, waiting on the links
  // between polls (within the tests' patience on the steady clock): a `done` that does not
  // come ends the wait once nothing more is going on.
  void Settle(const std::function<bool()>& done = {});
  // The transports of every runtime's session.
  std::vector<net::TcpTransport*> Transports();
  bool Join(SessionPeer& joiner);
  // Two joiners join (slots 1 and 2) and the master holds both as active players.
  bool JoinTwo();

  std::unique_ptr<SessionPeer> master;
  std::vector<std::unique_ptr<SessionPeer>> joiners;
};

// The port the fixture's master listens on.
uint16_t MasterPort(SessionFixture& f);

// maps\field.map of a game: 100 x 60 tiles, nothing on it.
inline constexpr std::string_view kField = "field.map";
void WriteField(const std::filesystem::path& game);
// The runtime starts playing on the field at (X, Y), as a new game would leave it: class 0
// on its one sheet, its own player's character, the kit's map entry.
void PlayOnField(SessionPeer& peer, int32_t x, int32_t y);

// Every regular file under `root`, relative, with "/" separators, sorted (names given in
// `skip` left out).
std::vector<std::string> FilesUnder(const std::filesystem::path& root, const std::vector<std::string>& skip = {});

}  // namespace velna::runtime::testing
