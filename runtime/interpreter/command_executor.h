#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct EventRun;

// One call of a command: the arguments as the line left them (padded by the parameter
// table, substituted) and the run it belongs to.
struct CommandCall {
  RuntimeContext& ctx;
  EventRun& run;
  std::vector<std::string>& Params;
  std::string_view Word;  // upper-cased

  // Argument n (from 1). One the line did not give (fewer than the command's least count
  // leaves the list unpadded) is a fault.
  std::string& Arg(size_t n) const;
  // Argument n, or "" when the line did not give it.
  std::string ArgOr(size_t n) const;
};

using CommandBody = void (*)(CommandCall&);

struct CommandEntry {
  std::string_view Word;
  CommandBody Body;
  // The command changes nothing a frame is drawn from (counters, timers), so the frame
  // after it need not be composed for its sake.
  bool LeavesPicture = false;
};

// The command families; each file under commands/ gives its words and bodies.
std::span<const CommandEntry> FlowCommands();
std::span<const CommandEntry> CounterCommands();
std::span<const CommandEntry> MessageCommands();
std::span<const CommandEntry> ChoiceCommands();
std::span<const CommandEntry> MovementCommands();
std::span<const CommandEntry> CharacterCommands();
std::span<const CommandEntry> ScreenCommands();
std::span<const CommandEntry> InterfaceCommands();
std::span<const CommandEntry> SoundCommands();
std::span<const CommandEntry> TileCommands();
std::span<const CommandEntry> CombatCommands();
std::span<const CommandEntry> ItemCommands();
std::span<const CommandEntry> RecordCommands();
std::span<const CommandEntry> MapCommands();

// Every command of every family.
std::vector<const CommandEntry*> AllCommands();

// The entry of an upper-cased command word, or null.
const CommandEntry* FindCommand(std::string_view upper_word);

// Carries out one command line. True only after EXITEVENT; a word that is no command does
// nothing and gives false.
bool ExecuteTriggerCommand(RuntimeContext& ctx, EventRun& run, std::string_view Command,
                           std::vector<std::string>& Params);
// The same with the word already looked up (null: no command).
bool ExecuteTriggerCommand(RuntimeContext& ctx, EventRun& run, const CommandEntry* entry,
                           std::vector<std::string>& Params);

}  // namespace velna::runtime
