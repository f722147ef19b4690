// MENU, WINDOW, ALLOWKEY, ALLOWMENU and ENABLEMOUSE: the script opens and closes parts of
// the in-game interface and switches the player's input. None of them waits.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/widgets/message_windows.h"

namespace velna::runtime {
namespace {

// The game menu, reduced, at the placement given; the game pauses (without telling the
// other players) until the event that opened it ends.
void Menu(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const uint8_t h = ToByte(c.Arg(1));
  const uint8_t v = ToByte(c.Arg(2));
  ctx.Run.Paused = true;
  ShowMessageWindow(ctx, h, v, true);
}

// "1" the inventory window, "2" the skills window, anything else the character panel.
void Window(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const bool open = ToBoolean(c.Arg(1));
  const std::string which = c.ArgOr(2);
  if (which == "1") {
    if (open)
      ctx.Interface.OpenInventoryWindow(ctx);
    else
      CloseInventoryWindow(ctx);
  } else if (which == "2") {
    if (open)
      ctx.Interface.OpenSkillsWindow(ctx);
    else
      CloseSkillsWindow(ctx);
  } else if (open) {
    OpenInfoPanel(ctx);
  } else {
    CloseInfoPanel(ctx);
  }
}

void AllowKey(CommandCall& c) { c.ctx.Run.KeysBlocked = !ToBoolean(c.Arg(1)); }

void AllowMenu(CommandCall& c) {
  const int16_t entry = ToInt16(c.Arg(1));
  const bool allowed = ToBoolean(c.Arg(2));
  if (entry < 0 || static_cast<size_t>(entry) >= kMenuEntryCount) ThrowFault(kFaultOutOfRange);
  c.ctx.Game.MenuAllowed[static_cast<size_t>(entry)] = allowed ? -1 : 0;
}

// The cursor's picture is cell (number - 1) of cursor.bmp, its hot spot inside the cell.
void EnableMouse(CommandCall& c) {
  const bool on = ToBoolean(c.Arg(1));
  const int32_t cell = ToInt16(c.Arg(2)) - 1;
  if (cell < INT16_MIN) ThrowFault(kFaultOverflow);
  const uint8_t x = ToByte(c.Arg(3));
  const uint8_t y = ToByte(c.Arg(4));
  MouseControlState& mouse = c.ctx.Ui.MouseControl;
  mouse.On = on;
  mouse.CursorCell = static_cast<int16_t>(cell);
  mouse.HotX = x;
  mouse.HotY = y;
}

constexpr CommandEntry kInterfaceCommands[] = {
    {"MENU", &Menu},           {"WINDOW", &Window},           {"ALLOWKEY", &AllowKey},
    {"ALLOWMENU", &AllowMenu}, {"ENABLEMOUSE", &EnableMouse},
};

}  // namespace

std::span<const CommandEntry> InterfaceCommands() { return kInterfaceCommands; }

}  // namespace velna::runtime
