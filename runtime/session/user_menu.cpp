// The master's user menu: joining open or closed, and per player a second menu whose last
// entry kicks the player (or ends its join, when it is still in its end), whose address then
// stays out until joining is opened again. The other three per-player entries are offered and
// do nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/world/main_loop.h"

namespace velna::runtime {
namespace {

constexpr int16_t kCancelled = 0;
constexpr int16_t kKickEntry = 4;

void CloseUserMenu(RuntimeContext& ctx) {
  ctx.Ui.MenuWindowOpen = false;
  ctx.Ui.SystemMenuOpen = false;
}

// Shows the menu with item 1 selected and waits for its answer; 0 when it was cancelled.
int16_t AskMenu(RuntimeContext& ctx, std::vector<std::string> items, const std::string& title) {
  InterfaceState& ui = ctx.Ui;
  ui.MenuSelected = 1;
  if (ctx.Interface.ShowMenuWindow(ctx, items, title, 0, false, true, true) != 0) return kCancelled;
  ui.MenuWindowOpen = true;
  ui.MenuAnswered = false;
  ui.ModalMenuActive = true;
  while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
  }
  ui.ModalMenuActive = false;
  if (ui.MenuCancelled || !ui.MenuAnswered) return kCancelled;
  return ui.MenuSelected;
}

void PlayerMenu(RuntimeContext& ctx, uint8_t player) {
  SessionState& s = ctx.Session;
  const std::string title = s.NetPlayers[player].Name + "님";
  const int16_t choice = AskMenu(ctx,
                                 {"이 사용자에게 저장된 캐릭터 할당", "이 사용자에게로 이동", "이 사용자를 여기로 호출",
                                  "이 사용자를 강제 퇴장 시킴"},
                                 title);
  if (choice != kKickEntry) return;
  // A join in its end shows as a player: kicking it ends that join.
  if (EndKickedJoin(ctx, player)) return;
  KeepKickedOut(ctx, player);
  SendNet(ctx, player, "BOOT", "_");
  s.PeerActive[player] = false;
  SendNetCommand(ctx, "DIS", std::to_string(player));
}

// A player's entry: its index and address beside its name, so players who have none yet, or
// the same one, are told apart.
std::string PlayerEntry(RuntimeContext& ctx, uint8_t player) {
  const SessionState& s = ctx.Session;
  std::string entry = std::to_string(player) + "번 " +
                      (s.NetPlayers[player].Name.empty() ? "(이름이 아직 지정 안된 사용자)" : s.NetPlayers[player].Name);
  if (const SessionLink* link = s.Link.get()) {
    const std::string address = link->Transport.RemoteAddress(link->Peers[player].Id);
    if (!address.empty()) entry += " " + address;
  }
  return entry;
}

}  // namespace

void ShowUserMenu(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  std::vector<std::string> items{s.JoinClosed == 0 ? "(이 게임에 접속 가능)" : "(이 게임에 접속 불가)"};
  std::vector<uint8_t> players;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i) {
    if (s.NetPlayers[i].Slot == kFreeNetSlot) continue;
    items.push_back(PlayerEntry(ctx, i));
    players.push_back(i);
  }
  const int16_t choice = AskMenu(ctx, items, std::string(kUserMenuTitle));
  if (choice == 1) {
    s.JoinClosed = static_cast<uint8_t>(1 - s.JoinClosed);
    if (s.JoinClosed == 0) ForgetKicked(ctx);
  } else if (choice >= 2 && static_cast<size_t>(choice - 2) < players.size()) {
    CloseUserMenu(ctx);
    PlayerMenu(ctx, players[static_cast<size_t>(choice - 2)]);
  }
  CloseUserMenu(ctx);
  SetPause(ctx, false, kUserMenuResumeText, false);
}

}  // namespace velna::runtime
