// What each command does on the runtime that executes it. Which peer may send which command
// is checked before (net_receive.cpp); a malformed parameter is dropped here.
#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/screen/chat.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/peer_chat_bounds.h"
#include "runtime/session/player_action_frames.h"
#include "runtime/session/player_characters.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/player_name.h"

namespace velna::runtime {
namespace {

constexpr size_t kJoinCaption = 110;
constexpr size_t kJoinOkCaption = 111;
constexpr size_t kBootCaption = 125;
constexpr size_t kMaxPlayerIndex = kNetPlayerCount - 1;

void Redraw(RuntimeContext& ctx) { ctx.Calls.RenderFrame(ctx, false); }

// Returns nothing, so a handler can log and leave in one statement. The command goes through
// LogSafe because FileHeader passes on a word the peer chose.
void Dropped(RuntimeContext& ctx, const std::string& Command, const char* why) {
  ctx.Log("frame dropped (" + std::string(why) + "): " + LogSafe(Command));
}

// The first character is the player index and the rest is the name: "3Anna" names player 3 "Anna".
// An empty parameter fails the index check, so the later substr(1) never runs on an empty text,
// where it would throw.
void Name(RuntimeContext& ctx, const std::string& Parameter) {
  const auto n = ParsePlayerIndex(Parameter.substr(0, 1), 0, kMaxPlayerIndex);
  if (!n) return Dropped(ctx, "NAME", "player index");
  SessionState& s = ctx.Session;
  const std::string name = CleanChatText(CutPeerLine(Parameter.substr(1)));
  std::string old;
  // This runtime's own name lives in PlayerRecords[0] as well, so the old one is read from there
  // before PutPlayerName runs, and the panels that show it are drawn again.
  if (*n == s.MyPlayerSlot) {
    old = ctx.Game.PlayerRecords[0].Name;
    s.NetPlayers[*n].Name = name;
    PutPlayerName(ctx, name, "a peer's name frame");
    DrawCharacterInfoPanel(ctx, false);
    ctx.Systems.DrawStatusPanel(ctx);
  } else {
    old = s.NetPlayers[*n].Name;
    s.NetPlayers[*n].Name = name;
  }
  AddChatLine(ctx,
              old.empty() ? "이름이 \"" + name + "\" 님으로 결정 되었습니다"
                          : "이름이 지정되었습니다 : " + old + "→" + name,
              kChatNameChange);
}

// Index 0 is refused: it is the master's, and a joiner is 1 or above. The pause set here lasts
// until "JOINOK" or "JOINFAILED" lifts it.
void Join(RuntimeContext& ctx, const std::string& Parameter) {
  const auto slot = ParsePlayerIndex(Parameter, 1, kMaxPlayerIndex);
  if (!slot) return Dropped(ctx, "JOIN", "player index");
  SessionState& s = ctx.Session;
  s.JoinInProgress = true;
  ctx.Run.Paused = true;
  // The first free record takes the newcomer with a starting place and the size of player class 0.
  // With no record free the loop changes nothing.
  for (NetPlayerRecord& p : s.NetPlayers) {
    if (p.Slot != kFreeNetSlot) continue;
    const PlayerRecord& cls = ctx.Game.PlayerClasses[0];
    p.Slot = *slot;
    p.Values = {10, 10, cls.WidthArea, cls.HeightArea};
    break;
  }
  Redraw(ctx);
}

void Dis(RuntimeContext& ctx, const std::string& Parameter) {
  const auto n = ParsePlayerIndex(Parameter, 1, kMaxPlayerIndex);
  if (!n) return Dropped(ctx, "DIS", "player index");
  SessionState& s = ctx.Session;
  // Copied before the record is cleared below, since the chat line still needs the name.
  const std::string old = s.NetPlayers[*n].Name;
  RemovePlayer(ctx, *n);
  s.NetPlayers[*n].Slot = kFreeNetSlot;
  s.NetPlayers[*n].Name.clear();
  AddChatLine(ctx, (old.empty() ? std::string("누군가와") : old + " 님과") + "의 접속이 끊어졌습니다", kChatPlayerLeft);
  // Only the master holds a link for each player, so only it has an index to free and a connection
  // to end. Emptying the PeerLink makes HandleReceived stop reading this peer, because the id it
  // started with no longer matches.
  if (s.NetConnected) {
    s.PeerActive[*n] = false;
    FreeNetSlot(ctx, *n);
    if (SessionLink* link = s.Link.get()) {
      link->Transport.CloseWhenSent(link->Peers[*n].Id);
      link->Peers[*n] = PeerLink{};
    }
  }
}

// The master put this runtime out: after the box it goes on alone, with no role and no other
// players. Emptying Peers[0] also keeps PollSession from calling PeerLost when the same link
// closes, so no second notice of the parting appears.
void Boot(RuntimeContext& ctx) {
  ctx.Interface.GameMessageBox(ctx, "", ctx.Game.SystemCaptions[kBootCaption], false);
  ctx.Interface.OpenGameMenu(ctx, 0, 0);
  ctx.Session.NetRole.clear();
  ctx.Session.NetConnected = false;
  RemoveOtherPlayers(ctx);
  if (SessionLink* link = ctx.Session.Link.get()) {
    link->Transport.Close(link->Peers[0].Id);
    link->Peers[0] = PeerLink{};
  }
}

// Command must start with "%", which the caller checks; what follows the sign goes to
// BeginFileReceive with the parameter.
void FileHeader(RuntimeContext& ctx, const std::string& Command, const std::string& Parameter) {
  SessionLink* link = ctx.Session.Link.get();
  if (!link) return Dropped(ctx, Command, "no session");
  // The reader must switch to raw bytes before its next item is taken. HandleReceived takes one
  // item at a time, so the switch is in time even when the header and the file's first bytes came
  // in one read; otherwise those bytes would be cut up as text frames.
  if (BeginFileReceive(ctx, Parameter, std::string_view(Command).substr(1)))
    link->Peers[0].Reader.ExpectRaw(ctx.Session.Transfer.FileSize);
  const NetTransferState& t = ctx.Session.Transfer;
  // State 0 without a refusal means no bytes are awaited, so the caption shows the size twice, as
  // in "1200/1200" for a file of 1200 bytes.
  if (t.State == 0 && ctx.Ui.MenuWindowOpen && link->Receive.Refusal.empty())
    SetStatusCaption(ctx, t.FileName + " - " + std::to_string(t.FileSize) + "/" + std::to_string(t.FileSize));
}

// Text that is no number within 0 to 255 counts as 0, so "300" and "abc" give the same result as
// "0".
uint8_t SmallNumber(const std::string& text) {
  const auto v = ParsePlayerIndex(text, 0, 255);
  return v ? *v : 0;
}

}  // namespace

// Words are compared whole, in order, and the first match ends the call. A word that matches
// nothing becomes a chat line, so a new command needs its branch here and its entry in
// IsVocabularyWord.
void DispatchNetCommand(RuntimeContext& ctx, const std::string& Command, const std::string& Parameter) {
  SessionState& s = ctx.Session;
  NetTransferState& t = s.Transfer;
  if (Command == "NAME") return Name(ctx, Parameter);
  if (Command == "JOIN") return Join(ctx, Parameter);
  // A newcomer is announced to the players once it plays: a try that gives up leaves them
  // no line. The newcomer itself heard no "JOIN".
  if (Command == "JOINOK") {
    if (s.JoinInProgress) AddChatLine(ctx, ctx.Game.SystemCaptions[kJoinCaption], kChatNotice);
    AddChatLine(ctx, ctx.Game.SystemCaptions[kJoinOkCaption], kChatNotice);
    ctx.Run.Paused = false;
    s.JoinInProgress = false;
    return Redraw(ctx);
  }
  // Undoes "JOIN": the pause ends and the index is free for the next joiner.
  if (Command == "JOINFAILED") {
    const auto n = ParsePlayerIndex(Parameter, 1, kMaxPlayerIndex);
    if (!n) return Dropped(ctx, Command, "player index");
    ctx.Run.Paused = false;
    s.JoinInProgress = false;
    RemovePlayer(ctx, *n);
    return FreeNetSlot(ctx, *n);
  }
  // These need no action but must be caught here, or they would fall through and be shown as chat.
  if (Command == "CURRENTSEND" || Command == "G") return;
  if (Command == "-1" || Command == "-2" || Command == "-3") {
    // The refusal is kept in NetRole itself, where PeerLost finds it and adds no line of its own
    // about the lost link.
    s.NetRole = Command;
    return;
  }
  if (Command == "VER") return;  // answered by the receive side, to the sender
  if (Command == "DIS") return Dis(ctx, Parameter);
  if (Command == "BOOT") return Boot(ctx);
  if (Command == "PAUSE" || Command == "DEPAUSE") {
    ctx.Run.Paused = Command == "PAUSE";
    return AddChatLine(ctx, CutPeerLine(Parameter), kChatNotice);
  }
  if (Command == "MOVEMAP") {
    const std::optional<MoveMapWord> w = DecodeMoveMap(Parameter);
    if (!w) return Dropped(ctx, Command, "place");
    return PlayerMoved(ctx, *w);
  }
  if (Command == "MSG") {
    ctx.MessageBoxes().Show(CleanChatText(Parameter), ui::MsgIcon::None, ui::MsgButtons::Ok, kRuntimeTitle);
    return;
  }
  // The master stores a joiner's action in FromJoiner and does not pass it through here; on a
  // joiner, the actions its master relays are queued by this line.
  if (Command == kActionWord) return QueueActionFrame(ctx, Parameter);
  if (Command == "%RECEIVEOK") {
    t.State = 1;
    return;
  }
  if (Command == "%SENDOK") {
    t.State = 2;
    return;
  }
  if (Command == "%SENDCOMPLETE") {
    t.State = 0;
    return;
  }
  if (Command == "%Proc1") {
    t.DownloadDone = 1;
    return;
  }
  if (Command == "%PROC_2") {
    t.PeerProgress2 = SmallNumber(Parameter);
    return;
  }
  if (Command == "%PROC_3") {
    t.PeerProgress3 = SmallNumber(Parameter);
    return;
  }
  if (Command == "%CON_WITH_HOST") {
    // "255" marks a join under way: PeerLost treats a link lost in this state as a failed join,
    // not as a game whose master left.
    s.NetRole = "255";
    return;
  }
  if (Command == "%CON_READY_OK") {
    t.PeerProgress2 = 0;
    return;
  }
  if (Command == "%SENDCANCEL") {
    t.State = 100;
    return;
  }
  // Must stay below the "%" words above: whatever else starts with "%" is taken for a file header,
  // so an earlier test would swallow "%Proc1" and the others.
  if (!Command.empty() && Command.front() == '%') return FileHeader(ctx, Command, Parameter);
  // Drawn with the next frame: a burst of lines costs one drawing, not one each.
  AddChatLine(ctx, CutPeerLine(Parameter), kChatText);
}

}  // namespace velna::runtime
