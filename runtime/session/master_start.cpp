#include "runtime/session/master_start.h"

#include <string>

#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/descriptor_room.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

// The descriptors the master keeps for itself beyond the files being sent and a poll's
// accepts: the game's files it opens while it plays, chat.log, a folder listing's levels.
constexpr size_t kOwnDescriptors = 64;

}  // namespace

// The master listens before its game starts, so a taken port ends the start with the port
// message and leaves NetRole empty, which start-up reads as a failed master start.
void StartMaster(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  SessionLink& link = OpenSessionLink(ctx);
  std::string error;
  if (!link.Transport.Listen(s.NetListenHost, s.NetPort, error)) {
    ctx.Log("the master cannot listen on port " + std::to_string(s.NetPort) + ": " + error);
    CloseSessionLink(ctx);
    s.NetRole.clear();
    ctx.Interface.GameMessageBox(ctx, std::string(kPortTakenTitle), std::string(kPortTakenText), false);
    return;
  }
  link.MostLinks = LinksTheDescriptorsAllow(kOwnDescriptors + kMostPlaces + net::kAcceptsPerPoll);
  s.NetRole = "1";
  s.JoinClosed = 0;
  s.NetConnected = true;
  if (ctx.Resources.ProgramFolder.empty()) ctx.Resources.ProgramFolder = ctx.Run.GamePath;
  ctx.Run.GamePath = ctx.Resources.ProgramFolder;
  ctx.Calls.StartNewGame(ctx, false, true, true);
  s.NetGameLoaded = false;
  s.MasterSlot = 0;
  ctx.Run.Paused = false;
}

}  // namespace velna::runtime
