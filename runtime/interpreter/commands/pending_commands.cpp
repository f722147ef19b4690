// The command words whose commands are not built yet. Each is dispatched like any other
// and logs once that it is not built, so a script that uses one is never silently cut.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/command_executor.h"

namespace velna::runtime {
namespace {

void NotBuilt(CommandCall& c) { c.ctx.LogNotBuiltOnce("script command " + std::string(c.Word)); }

// SETTILE and SETWALL are commands although the editor's checks refuse them.
constexpr CommandEntry kPendingCommands[] = {
    {"SETHOSTILE", &NotBuilt},   {"FADETO", &NotBuilt},       {"SHOTSKILL", &NotBuilt},
    {"VISUALSCENE", &NotBuilt},  {"SETTILE", &NotBuilt},      {"SETWALL", &NotBuilt},
    {"REMOVEITEM", &NotBuilt},   {"ADDITEM", &NotBuilt},      {"USEITEM", &NotBuilt},
    {"ADDMONEY", &NotBuilt},     {"SUBTRACTMONEY", &NotBuilt}, {"STORE", &NotBuilt},
    {"SELLSTORE", &NotBuilt},    {"INN", &NotBuilt},          {"MOVEMAP", &NotBuilt},
    {"SCREENCOMPONENT", &NotBuilt}, {"MENU", &NotBuilt},
    {"PLAYFX", &NotBuilt},       {"PLAYMIDI", &NotBuilt},     {"VOLUME", &NotBuilt},
    {"ADDSKILL", &NotBuilt},     {"KILLHIM", &NotBuilt},      {"REBIRTH", &NotBuilt},
    {"SETCLASS", &NotBuilt},     {"RADIUSMASKING", &NotBuilt}, {"FIELDBACK", &NotBuilt},
    {"SAVESTAT", &NotBuilt},     {"LOADSTAT", &NotBuilt},     {"WEATHERFX", &NotBuilt},
    {"DAMAGE", &NotBuilt},       {"SETSTAT", &NotBuilt},      {"PLAYMP3", &NotBuilt},
    {"LSTRENGH", &NotBuilt},     {"WINDOW", &NotBuilt},       {"ALLOWKEY", &NotBuilt},
    {"ALLOWMENU", &NotBuilt},    {"SAVEGAME", &NotBuilt},     {"LOADGAME", &NotBuilt},
    {"ENABLEMOUSE", &NotBuilt},
};

}  // namespace

std::span<const CommandEntry> PendingCommands() { return kPendingCommands; }

}  // namespace velna::runtime
