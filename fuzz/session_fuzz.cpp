// Session frames from a peer, cut by the peer's FrameReader and run by DispatchNetCommand:
// the master's side (frames of joiner 1 active, or of a connection being served) and the joiner's (frames of
// the master while connecting, downloading, or playing).
// Build: scripts/fuzz          Run: scripts/fuzz run session [seconds]
// Input: a flag byte (bit 0: master side; bit 1: master: joiner 1 is being served, joiner:
// connecting; bit 2: joiner: downloading; bit 3: joiner: the title folder is known), a chunk
// length byte (0 = 1), then the stream, fed in chunks of that length. Whatever arrives,
// nothing may be written outside remotes\<title>, no partial file may stay once the file is
// abandoned, and the master keeps its role.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/audio/silent_audio.h"
#include "platform/input/key_state.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/ui/message_box.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace {

using namespace velna;
using namespace velna::runtime;
namespace stdfs = std::filesystem;

constexpr net::PeerId kNoConnection = 5;  // what is sent to it goes nowhere

class ClockWindow final : public window::GameWindow {
 public:
  explicit ClockWindow(sys::FakeClock& clock) : clock_(clock) {}
  bool Create(const std::string&, bool) override { return true; }
  void SetCaption(const std::string&) override {}
  void Show() override {}
  void Present(const gfx::Surface&, const gfx::PaletteEntries&) override {}
  void PumpEvents(window::WindowEvents&, int max_wait_ms) override { clock_.Advance(max_wait_ms > 0 ? 1000 : 1); }
  bool IsMinimized() const override { return false; }
  bool HasFocus() const override { return true; }
  void SetCursorVisible(bool) override {}
  void SetTextInput(bool) override {}
  input::KeyStateSource& KeyState() override { return keys; }
  input::KeyStateTable keys;

 private:
  sys::FakeClock& clock_;
};

class NoLock final : public sys::InstanceLock {
 public:
  bool TryAcquire(const std::string&, const std::filesystem::path&) override { return true; }
  void Release() override {}
};

class OkBoxes final : public ui::MessageBoxService {
 public:
  OkBoxes() : MessageBoxService("Kestrovane Games Velna Runtime") {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view, std::string_view, ui::MsgIcon, ui::MsgButtons) override {
    return ui::MsgAnswer::Ok;
  }
};

// Every file lies in remotes\<title> (chat.log beside it is the runtime's own).
void CheckFolder(const stdfs::path& root, const std::string& title) {
  for (const auto& e : stdfs::recursive_directory_iterator(root)) {
    FUZZ_CHECK(!e.is_symlink());
    if (!e.is_regular_file()) continue;
    const std::string rel = e.path().lexically_relative(root).generic_string();
    if (rel == "chat.log") continue;
    FUZZ_CHECK(!title.empty() && rel.starts_with("remotes/" + title + "/"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  const size_t chunk = data[1] ? data[1] : 1;
  const bool master = flags & 1;

  sys::FakeClock clock(1000);
  ClockWindow window(clock);
  audio::SilentAudio audio;
  OkBoxes boxes;
  NoLock lock;
  RuntimeServices s;
  s.Clock = &clock;
  s.Window = &window;
  s.Audio = &audio;
  s.MessageBoxes = &boxes;
  s.InstanceLock = &lock;
  auto ctx = std::make_unique<RuntimeContext>(s);
  ctx->LogStream = nullptr;
  const stdfs::path folder = fuzz::ScratchDir() / "session";
  stdfs::remove_all(folder);
  stdfs::create_directories(folder);
  ctx->Run.GamePath = folder;
  ctx->Resources.ProgramFolder = folder;
  ctx->Session.ResetNetPlayers();
  ctx->Game.GameInfo.Title = "시험";
  ctx->Calls.RenderFrame = [](RuntimeContext&, bool) {};
  ctx->Interface.GameMessageBox = [](RuntimeContext&, const std::string&, const std::string&, bool) { return true; };
  ctx->Interface.OpenGameMenu = [](RuntimeContext&, int16_t, int16_t) {};

  SessionLink& link = OpenSessionLink(*ctx);
  SessionState& session = ctx->Session;
  const uint8_t peer = master ? 1 : 0;
  link.Peers[peer].Id = kNoConnection;
  if (master) {
    session.NetRole = "1";
    session.NetConnected = true;
    session.NetPlayers[1].Slot = 1;
    if (flags & 2) {
      // Its first header was sent: one small file built in memory.
      OutgoingFile file;
      file.Path = "\\remotes\\시험\\gameinfo.dat";
      file.Stamp = "20260514150700";
      file.Bytes = {1, 2, 3};
      file.Size = file.Bytes.size();
      auto joining = std::make_unique<JoiningPeer>();
      joining->Id = kNoConnection;
      joining->Files.push_back(std::move(file));
      joining->step = JoiningPeer::Step::WaitHeaderAnswer;
      joining->Deadline = INT64_MAX;
      joining->FinishBy = INT64_MAX;
      link.Joining.push_back(std::move(joining));
      link.Peers[peer].Id = net::kNoPeer;
      session.NetPlayers[1].Slot = kFreeNetSlot;
    } else {
      session.PeerActive[1] = true;
    }
  } else {
    session.NetRole = "127.0.0.1";
    link.Connecting = flags & 2;
    link.Downloading = flags & 4;
    if (flags & 8) link.Receive.TitleFolder = "시험";
    session.Transfer.State = 255;
  }

  for (size_t at = 2; at < size && ctx->Session.Link; at += chunk) {
    const size_t n = std::min(chunk, size - at);
    if (master && (flags & 2)) {
      JoiningData(*ctx, kNoConnection, {data + at, n});
      // A chunk a poll: each gets the link's share of frames, the rest waits for the next.
      ServiceJoins(*ctx);
    } else {
      ReceiveNetData(*ctx, peer, {data + at, n});
    }
    if (session.Transfer.State == 0) session.Transfer.State = 255;
  }

  if (master) {
    FUZZ_CHECK(session.NetRole == "1");
    FUZZ_CHECK(session.NetConnected);
    FUZZ_CHECK(!session.PeerActive[0]);
  }
  const std::string title = session.Link ? session.Link->Receive.TitleFolder : std::string();
  AbandonFileReceive(*ctx);
  CheckFolder(folder, title);
  CloseSessionLink(*ctx);
  return 0;
}
