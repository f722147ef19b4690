// SELECTION, NOTICE, LOCATIONLABEL, NAME and NAMEDIALOG: the commands that talk to the player
// without the conversation box.
#include <algorithm>
#include <limits>

#include "gamedata/script/script_text.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings_store.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/panels.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/counter_refs.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/refresh_screen.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/player_name.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {
namespace {

constexpr size_t kChoiceItems = 9;
constexpr size_t kFirstItemArg = 4;
constexpr int16_t kNameLength = 20;
constexpr const char* kNameKey = "CharacterName";
constexpr const char* kDefaultName = "새 캐릭터";

void Selection(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  std::vector<std::string> items;
  for (size_t n = kFirstItemArg; n < kFirstItemArg + kChoiceItems; ++n) items.push_back(c.ArgOr(n));
  std::string& cancel_arg = c.Arg(3);
  uint8_t cancel_item = 0;
  bool no_cancel = false;
  if (cancel_arg == "-1") {
    no_cancel = true;
    cancel_arg = "0";
  } else {
    cancel_item = ToByte(cancel_arg);
  }
  const int32_t shown = ctx.Interface.ShowMenuWindow(ctx, items, c.Arg(2), cancel_item, no_cancel, false, false);
  if (shown == 2) {
    LogCommandError(ctx, "선택 윈도우 크기가 화면 크기를 벗어났습니다");
    return;
  }
  // No item to choose: nothing to wait for, and the counter keeps its value.
  if (shown != 0) return;

  InterfaceState& ui = ctx.Ui;
  ui.MenuWindowOpen = true;
  ui.MenuAnswered = false;
  while (!ui.MenuAnswered && !ctx.Run.QuitRequested) {
    RefreshScreenNow(ctx, false);
    PumpWindowEvents(ctx, RefreshWaitMs(ctx));
  }
  ui.MenuWindowOpen = false;
  c.run.KeyWaitHappened = true;

  int32_t index = 0;
  const int32_t kind = ParseCounterRef(ctx, c.Arg(1), index);
  if (kind == kLocalCounter || kind == kGlobalCounter) StoreCounter(ctx, kind, index, std::to_string(ui.MenuSelected));
}

void Notice(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  // The balloon counts whole seconds in 16 bits; longer stays as long as that allows.
  const int32_t seconds = ToInt32(c.Arg(2));
  const auto held = static_cast<int16_t>(std::clamp<int32_t>(seconds, 0, std::numeric_limits<int16_t>::max()));
  const uint8_t h = ToByte(c.Arg(3));
  const uint8_t v = ToByte(c.Arg(4));
  ShowBalloonMessage(ctx, c.Arg(1), held, h, v, true);
  ctx.Ui.NoticeFlag = ToBoolean(c.Arg(5));
}

void LocationLabel(CommandCall& c) { ShowMapTitle(c.ctx, c.Arg(1)); }

// A name must have a code-page-949 form, or the saved game could not hold it.
bool NameFits(RuntimeContext& ctx, const std::string& name) {
  if (text::ToCp949(name)) return true;
  LogCommandError(ctx, "이름에 쓸 수 없는 글자가 있습니다 : " + name);
  return false;
}

void ShowNewName(RuntimeContext& ctx, const std::string& name) {
  SetPlayerName(ctx, name);
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
}

void Name(CommandCall& c) {
  if (c.Arg(1).empty()) {
    LogCommandError(c.ctx, "이름이 지정되지 않았습니다");
    return;
  }
  const std::string name = BoundedPlayerName(c.ctx, c.Arg(1), "NAME");
  if (NameFits(c.ctx, name)) ShowNewName(c.ctx, name);
}

// Offers the name typed last time (kept per user, so also after a restart).
void NameDialog(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  sys::SettingsStore* settings = ctx.Services.Settings;
  const std::string last = settings ? settings->GetOr(kMultiplaySection, kNameKey, kDefaultName) : kDefaultName;
  // Blanks around the answer (a held Space types some) are no part of a name: they would
  // follow it into the panels, the chat and the session.
  std::string name(script::TrimBlanks(InputString(ctx, "이름을 지정해 주십시오", last, kNameLength, -1)));
  if (name.empty()) name = script::TrimBlanks(last);
  if (name.empty()) name = kDefaultName;
  if (!NameFits(ctx, name)) return;
  ShowNewName(ctx, name);
  if (settings) settings->Set(kMultiplaySection, kNameKey, name);
}

constexpr CommandEntry kChoiceCommands[] = {
    {"SELECTION", &Selection}, {"NOTICE", &Notice},         {"LOCATIONLABEL", &LocationLabel},
    {"NAME", &Name},           {"NAMEDIALOG", &NameDialog},
};

}  // namespace

std::span<const CommandEntry> ChoiceCommands() { return kChoiceCommands; }

}  // namespace velna::runtime
