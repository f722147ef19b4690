// Joining a master: connect, download its game into remotes\<title>, read who plays, start.
// Every wait pumps the window (which polls the link) and ends on its own condition, the
// cancel key, or a lost link.
#include "runtime/session/join_flow.h"

#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/fs/bounded_read.h"
#include "platform/sys/settings_store.h"
#include "platform/sys/clock.h"
#include "platform/sys/local_time.h"
#include "platform/text/cp949.h"
#include "records/record_limits.h"
#include "records/record_reader.h"
#include "runtime/screen/chat.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/startup/leftover_sweep.h"
#include "runtime/world/main_loop.h"
#include "runtime/gameplay/panels.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/session/session_flows.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/current_users_file.h"
#include "runtime/session/download_names.h"
#include "runtime/session/file_receive.h"
#include "runtime/session/net_session.h"
#include "runtime/session/player_characters.h"
#include "runtime/session/session_link.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {
namespace {

constexpr int64_t kConnectWaitMs = 10000;
constexpr size_t kMaxAddressChars = 25;
constexpr size_t kWelcomeCaption = 120;
constexpr std::string_view kJoinIpKey = "JoinIP";
constexpr std::string_view kDefaultJoinIp = "127.0.0.1";
// How long no header may follow a file before the joiner says it waits for its turn.
constexpr int64_t kQuietBeforeTurnMs = 1000;
constexpr std::string_view kWaitingForTurnText = "게임이 잠시 멈추고 들여보내 주기를 기다리는 중...";

// The join's boxes are drawn where no frame part draws again before a map is shown: each
// wipes the one drawn before it, which may be larger, and is sized to its own text.
void Box(RuntimeContext& ctx, std::string_view Title, std::string_view Text, bool NoWait = false) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  const clsDirectDraw* shown = ctx.Layers.MenuWindowSurface.get();
  if (back && shown) {
    const ScreenPosition at = ctx.Layers.MenuWindowPos;
    back->BltColorFill(at.X, at.Y, shown->Width(), shown->Height(), 0);
  }
  ctx.Interface.GameMessageBox(ctx, std::string(Title), std::string(Text), NoWait);
}

bool CancelHeld(RuntimeContext& ctx) { return BindingHeld(ctx, binding::kStopWait); }

// The join is over without a game: the link goes, and so does what was half received.
bool EndJoin(RuntimeContext& ctx) {
  AbandonFileReceive(ctx);
  CloseSessionLink(ctx);
  ctx.Session.NetRole.clear();
  ctx.Session.NetConnected = false;
  return false;
}

std::string AskAddress(RuntimeContext& ctx) {
  std::string proposed(kDefaultJoinIp);
  if (ctx.Services.Settings)
    proposed = ctx.Services.Settings->Get(kMultiplaySection, std::string(kJoinIpKey)).value_or(proposed);
  return InputString(ctx, "벨르나 마스터의 IP 주소나 컴퓨터 이름을 입력하십시오", proposed,
                     static_cast<int16_t>(kMaxAddressChars), 0);
}

// The first file is the master game's information record; its title must name the folder
// the files are written to.
bool ReadRemoteGameInfo(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  const FileReceive& r = s.Link->Receive;
  const auto parts = CheckReceivedPath(s.Transfer.Path, r.TitleFolder);
  if (!parts) return false;
  fs::Path file = ctx.Resources.ProgramFolder;
  for (const std::string& p : *parts) file /= p;
  // The record is all that is read of the file; it cannot be longer than its format.
  const fs::FileBytes head =
      fs::ReadFileHead(file, records::MaxRecordBytes(GameInfoRecord::kFixedBytes, GameInfoRecord::kStringCount));
  if (!head.Ok()) return false;
  records::RecordReader reader(head.Bytes);
  GameInfoRecord info;
  info.Read(reader);
  if (reader.Damaged() || RemoteTitleFolder(info.Title) != r.TitleFolder) return false;
  s.RemoteGameInfo = std::move(info);
  return true;
}

// Why the download ended without the game, in words for the joiner; empty when it was
// cancelled. A link that went away amid a file's bytes names the file: the master ends a
// send that it cannot finish whole so (its reason reaches only its own chat and log).
std::string DownloadFailure(RuntimeContext& ctx) {
  const SessionLink& link = *ctx.Session.Link;
  const NetTransferState& t = ctx.Session.Transfer;
  if (!link.Receive.Refusal.empty()) return link.Receive.Refusal;
  if (!link.MasterLost) return {};
  // The current-users file is the join's end, not a file of the game the joiner knows.
  const bool users_file = t.FileName == kCurrentUsersFile;
  if (t.State == 2 && t.Received < t.FileSize && !users_file)
    return "파일을 받는 중에 마스터와의 접속이 끊어졌습니다 : " + ShownGamePath(t.Path);
  if (users_file) return "참가를 마치는 중에 마스터와의 접속이 끊어졌습니다";
  return "게임을 받는 중에 마스터와의 접속이 끊어졌습니다";
}

// The join ends without the game: a refusal of what the master sent, or its words ending the
// join, get a box and a chat line; a cancel or a lost link not.
bool EndJoinTold(RuntimeContext& ctx, const std::string& address) {
  const std::string why = DownloadFailure(ctx);
  if (why.starts_with(kJoinRefusedPrefix)) {
    AddChatLine(ctx, why, kChatNotice);
    Box(ctx, std::string(kRefusedTitle) + address, why.substr(kJoinRefusedPrefix.size()));
  } else if (!why.empty()) {
    AddChatLine(ctx, why, kChatNotice);
    Box(ctx, std::string(kUnreachableTitle) + address, "마스터가 보낸 게임을 받을 수 없습니다.//" + why);
  }
  return EndJoin(ctx);
}

}  // namespace

bool IsAcceptableName(std::string_view Name) {
  return Name.find(';') == std::string_view::npos && Name.find('\0') == std::string_view::npos &&
         text::CharCount(Name) <= 20;
}

bool WaitTransfer(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  NetTransferState& t = s.Transfer;
  t.State = 255;
  const int64_t since = ctx.Clock().NowMs();
  bool told = false;
  while (t.State != 0 && t.DownloadDone != 1) {
    PumpWindowEvents(ctx, kMaxPumpWaitMs);
    const SessionLink* link = s.Link.get();
    if (CancelHeld(ctx) || !link || link->MasterLost || !link->Receive.Refusal.empty()) return false;
    // The next file follows the last at once; a wait after files came is the end of the
    // join, which waits for the game's pause: the joiner says so instead of looking stuck.
    if (!told && t.State == 255 && link->Receive.FileCount > 0 && ctx.Clock().NowMs() - since >= kQuietBeforeTurnMs &&
        ctx.Ui.MenuWindowOpen) {
      told = true;
      Box(ctx, "파일 " + std::to_string(link->Receive.FileCount) + "개를 받았습니다", kWaitingForTurnText, true);
      DrawMenuWindow(ctx);
      PresentFrame(ctx);
    }
    switch (t.Reply) {
      case 1: SendNet(ctx, 0, "%CON_READY_OK", "21"); break;
      case 2: SendNet(ctx, 0, "%RECEIVEOK", "9"); break;
      case 3: SendNet(ctx, 0, "%SENDCANCEL", "29"); break;
      default: break;
    }
    t.Reply = 0;
  }
  return true;
}

bool DownloadGame(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  SessionLink& link = *s.Link;
  const fs::Path remotes = ctx.Resources.ProgramFolder / "remotes";
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(remotes, ec);
  if (st.type() == std::filesystem::file_type::not_found) {
    std::filesystem::create_directory(remotes, ec);
  } else if (st.type() != std::filesystem::file_type::directory) {
    RefuseDownload(ctx, "remotes가 폴더가 아닙니다");
    return false;
  }
  SweepKilledDownloads(ctx);
  // The master may have ended the join already, in the read that greeted it.
  if (!link.Receive.Refusal.empty()) return false;
  link.Downloading = true;
  link.Receive = FileReceive{};
  s.Transfer.DownloadDone = 0;
  for (bool first = true; s.Transfer.DownloadDone != 1; first = false) {
    if (!WaitTransfer(ctx)) return false;
    if (!first || s.Transfer.DownloadDone == 1) continue;
    if (!ReadRemoteGameInfo(ctx)) {
      RefuseDownload(ctx, "첫 파일에 게임 정보가 없습니다");
      return false;
    }
    Box(ctx, "마스터와 접속되었습니다. 게임 :『" + s.RemoteGameInfo.Title + "』버전 " + ChatLogVersion(s.RemoteGameInfo.Version),
        "다운 로드 준비중...", true);
  }
  // Every file the master lists stands: what an earlier download left beside them goes.
  DropFilesNoLongerListed(ctx);
  link.Downloading = false;
  link.InJoin = false;
  SendNet(ctx, 0, "%PROC_2", "1");
  return true;
}

bool JoinMaster(RuntimeContext& ctx, const std::string& Address) {
  SessionState& s = ctx.Session;
  if (s.NetConnected) {
    Box(ctx, "", "마스터는 다른 게임으로 접속할 수 없습니다");
    return false;
  }
  std::string address(text::CutToCp949Bytes(Address, kMaxAddressChars));
  if (address.empty()) {
    address = AskAddress(ctx);
    if (address.empty()) return false;
    if (address == s.NetRole) {
      Box(ctx, "이 곳으로 접속할 수 없습니다 - " + address, "똑같은 곳입니다");
      return false;
    }
  }
  if (ctx.Resources.ProgramFolder.empty()) ctx.Resources.ProgramFolder = ctx.Run.GamePath;

  // 3, 4. Connect and wait for the master's word.
  Box(ctx, "마스터에게 접속하고 있습니다...", address, true);
  ctx.Calls.RenderFrame(ctx, false);
  CloseSessionLink(ctx);
  SessionLink& link = OpenSessionLink(ctx);
  s.NetRole.clear();
  s.NetConnected = false;
  s.Transfer = NetTransferState{};
  link.InJoin = true;
  link.Connecting = true;
  link.Peers[0].Id = link.Transport.Connect(address, s.NetPort);
  if (link.Peers[0].Id == net::kNoPeer) link.MasterLost = true;
  const int64_t start = ctx.Clock().NowMs();
  while (s.NetRole.empty() && !link.MasterLost && link.Receive.Refusal.empty() &&
         ctx.Clock().NowMs() - start < kConnectWaitMs) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpWindowEvents(ctx, kMaxPumpWaitMs);
    if (CancelHeld(ctx)) return EndJoin(ctx);
  }
  link.Connecting = false;

  // 5. Refused or unreachable.
  const std::string refused = std::string(kRefusedTitle) + address;
  if (!link.Receive.Refusal.empty()) return EndJoinTold(ctx, address);
  if (s.NetRole == "-1") {
    Box(ctx, refused, "사용자가 너무 많습니다.");
    return EndJoin(ctx);
  }
  if (s.NetRole == "-2") {
    Box(ctx, refused, "마스터가 새 사용자에게 게임을 전송 중입니다.//조금 후에 다시 접속을 시도하십시오.");
    return EndJoin(ctx);
  }
  if (s.NetRole == "-3") {
    Box(ctx, refused, "마스터가 새 사용자의 접속을 원치 않는 상태입니다.");
    return EndJoin(ctx);
  }
  if (s.NetRole != "255") {
    Box(ctx, std::string(kUnreachableTitle) + address,
        "지정한 주소가 옳지 않거나, 마스터쪽에서//게임을 열지 않은 상태입니다.// //잠시 후에 다시 시도해 주십시오.");
    return EndJoin(ctx);
  }

  // 6. The download.
  s.Transfer.Reply = 1;
  s.NetRole.clear();
  s.NetConnected = false;
  if (!DownloadGame(ctx)) return EndJoinTold(ctx, address);

  // 7. The downloaded game becomes the game played.
  const fs::Path own = ctx.Run.GamePath;
  ctx.Run.GamePath = ctx.Resources.ProgramFolder / "remotes" / link.Receive.TitleFolder;
  s.NetRole = address;

  // 8. Who plays, and which of them this runtime is.
  const fs::Path users_file = ctx.Run.GamePath / std::string(kCurrentUsersFile);
  const fs::FileBytes bytes = fs::ReadFileAtMost(users_file, kCurrentUsersMaxBytes);
  std::error_code ec;
  std::filesystem::remove(users_file, ec);
  const std::optional<CurrentUsers> users = bytes.Ok() ? DecodeCurrentUsers(bytes.Bytes) : std::nullopt;
  if (!users) {
    ctx.Run.GamePath = own;
    Box(ctx, std::string(kUnreachableTitle) + address, "마스터가 보낸 게임을 받을 수 없습니다.//현재 접속자 파일이 올바르지 않습니다.");
    return EndJoin(ctx);
  }
  s.NetPlayers = users->Players;
  s.MyPlayerSlot = users->MyPlayerSlot;
  // The characters of a game played before are none of this session's players.
  RemoveOtherPlayers(ctx);
  WriteChatLogHeader(ctx, "");
  Box(ctx, "", ctx.Game.SystemCaptions[kWelcomeCaption], true);
  ctx.Calls.RenderFrame(ctx, false);

  // 9. Start it.
  ctx.Calls.LoadGameResources(ctx);
  ctx.Ui.MenuWindowOpen = false;
  // The boxes of the join were drawn where no frame part draws again until a map is
  // shown: the screen starts the game empty.
  if (clsDirectDraw* back = ctx.Screen.BackBuffer.get()) back->BltColorFill(0, 0, kScreenWidth, kScreenHeight, 0);
  SetPause(ctx, false, "", false);
  s.NetGameLoaded = true;
  s.NetRole = address;
  s.NetConnected = false;
  ctx.Calls.StartNewGame(ctx, false, true, true);
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  return true;
}

}  // namespace velna::runtime
