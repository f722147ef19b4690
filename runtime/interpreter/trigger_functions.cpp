/*
 * Evaluates the functions that script lines call by name and compares their results for
 * conditions. A name is turned into its script word number, which picks a body from a table, and
 * the body runs on a FunctionCall bundling the context, the arguments and the caller's result
 * kind. Results travel as text, with the kind set beside them saying whether that text is to be
 * read as a number. EvaluateIfCondition builds on EvaluateTriggerFunction and chooses text or
 * numeric comparison by that kind.
 */
#include "runtime/interpreter/trigger_functions.h"

#include <array>
#include <stdexcept>
#include <unordered_map>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/script/script_text.h"
#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/counter_refs.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/percent_chance.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/script_words.h"
#include "runtime/interpreter/trigger_running.h"
#include "runtime/screen/text_prompt.h"

namespace velna::runtime {
namespace {

// Made for a single evaluation: it holds references into the caller's data, so it must not outlive
// the call. Kind is the caller's own variable, and a body that returns without setting it leaves
// the caller's value standing.
struct FunctionCall {
  RuntimeContext& ctx;
  const std::vector<std::string>& Args;
  int32_t& Kind;
  const std::string& Value;
  int32_t LineNo;

  // Argument n (from 1); one the line did not give is a fault.
  const std::string& Arg(size_t n) const {
    if (n == 0 || n > Args.size()) ThrowFault(kFaultOutOfRange);
    return Args[n - 1];
  }
  std::string Number(int64_t v) {
    Kind = kNumberResult;
    return std::to_string(v);
  }
  std::string Flag(bool v) { return Number(v ? 1 : 0); }
  std::string Text(std::string v) {
    Kind = kTextResult;
    return v;
  }
  // The first character a character list names.
  clsCharacters& Character(size_t n) const {
    return ScriptCharacter(ctx, ParseCharacterList(ctx, Arg(n)).front());
  }
  PlayerRecord& Player() const {
    if (ctx.Game.PlayerRecords.empty()) ThrowFault(kFaultOutOfRange);
    return ctx.Game.PlayerRecords.front();
  }
};

using FunctionBody = std::string (*)(FunctionCall&);

// Gives a number only when the counter and the comparison value both convert to 16 bits: a counter
// of "12" compared with "5" is numeric, with "abc" it is text.
std::string GetCnt(FunctionCall& f) {
  int32_t index = 0;
  int32_t kind = ParseCounterRef(f.ctx, f.Arg(1), index);
  // Kind is left alone here, so in a condition, which starts from text, a bad reference compares
  // as an empty text.
  if (kind == kBadCounter) return {};
  const std::string& counter = CounterAt(f.ctx, kind, index);
  // Both sides must be numbers for a numeric comparison: an empty counter is not 0.
  auto n = TryInt16(counter);
  if (n && TryInt16(f.Value)) return f.Number(*n);
  return f.Text(counter);
}

std::string PosName(FunctionCall& f) {
  clsCharacters& probe = ScriptCharacter(f.ctx, 0);
  // The sums are made in 64 bits so that one past the 32-bit range can be seen before the cast:
  // 2147483647 plus an offset of 1 faults instead of wrapping.
  const int64_t x = int64_t{ToInt32(f.Arg(1))} + probe.CrashX();
  const int64_t y = int64_t{ToInt32(f.Arg(2))} + probe.CrashY();
  if (x > INT32_MAX || y > INT32_MAX) ThrowFault(kFaultOverflow);
  f.Kind = kTextResult;
  if (probe.CheckThere(static_cast<int32_t>(x), static_cast<int32_t>(y), false)) return {};
  std::vector<int16_t> met;
  probe.GetCurrentCrashChar(met);
  const int32_t first = met.empty() ? -1 : met.front();
  if (first == 0) return f.Player().Name;
  // Character indexes from 8 on are the map's NPCs, so 8 is NPCs[0] and 11 is NPCs[3]. Indexes 1
  // to 7, and the -1 for nobody met, turn negative and fall through to the empty name.
  const int64_t npc = int64_t{first} - 8;
  if (npc >= 0 && npc < f.ctx.Map.NPCCount && static_cast<size_t>(npc) < f.ctx.Map.NPCs.size())
    return f.ctx.Map.NPCs[static_cast<size_t>(npc)].Name;
  // Another player character, a wall or the map's edge: no one to name.
  return {};
}

std::string Armor(FunctionCall& f) {
  const std::string& slot = f.Arg(1);
  // The texts "2" to "5" choose elements 1 to 4; everything else, "1" and an empty text included,
  // chooses element 0.
  size_t k = slot == "2" ? 1 : slot == "3" ? 2 : slot == "4" ? 3 : slot == "5" ? 4 : 0;
  return f.Text(f.Player().Equipment[k]);
}

// The typed text occurs in the value, compared without regard to case.
bool OccursIn(const std::string& typed, const std::string& value) {
  if (value.empty()) return false;
  return script::UpperAscii(value).find(script::UpperAscii(typed)) != std::string::npos;
}

// Prompts only when the third argument is FALSE; otherwise the text typed last is used again, and
// the fourth argument is not read. With an empty second argument the typed text itself is the
// result. Otherwise the result is the whole comparison value if it contains the typed text, so
// that "=" holds: "apple" typed against "Apple pie" returns "Apple pie".
std::string InputDialog(FunctionCall& f) {
  auto& last = f.ctx.Interpreter.LastInputText;
  if (script::EqualsUpper(f.Arg(3), "FALSE"))
    last = InputString(f.ctx, f.Arg(1), "", ToInt16(f.Arg(4)), 0);
  if (f.Arg(2).empty()) return f.Text(last);
  return f.Text(OccursIn(last, f.Value) ? f.Value : std::string());
}

std::string GetStatValue(FunctionCall& f) {
  const int16_t who = ParseCharacterList(f.ctx, f.Arg(1)).front();
  const int16_t stat = ToInt16(f.Arg(2));
  int16_t value = 0;
  bool ok = who == 0 ? GetStat(f.ctx, stat, value)
                     : GetNPCStat(f.ctx, static_cast<int16_t>(who - 8), stat, value);
  // Set before the outcome is looked at, so a failed lookup returns an empty text that still
  // counts as a number.
  f.Kind = kNumberResult;
  if (ok) return std::to_string(value);
  LogFunctionError(f.ctx, f.LineNo, "옳지 않은 스탯 인덱스입니다 :" + f.Arg(2));
  return {};
}

std::string Index(FunctionCall& f) {
  const std::string& arg = f.Arg(1);
  f.Kind = kTextResult;
  if (arg.empty()) {
    LogFunctionError(f.ctx, f.LineNo,
                     "인덱스 값이 올바르지 않습니다. 임시적으로 플레이어 캐릭터의 이름을 돌려줍니다." + arg);
    return ScriptCharacter(f.ctx, 0).Name();
  }
  const int32_t n = ToInt32(arg);
  // The range is tested before the lookup, so that an index outside the table is logged and
  // answered with character 0's name.
  if (n >= 0 && static_cast<size_t>(n) < f.ctx.Engine.Characters.size())
    return ScriptCharacter(f.ctx, n).Name();
  LogFunctionError(f.ctx, f.LineNo,
                   "인덱스 값이 올바르지 않습니다 : " + std::to_string(n) +
                       "\r\n\r\n임시적으로 플레이어 캐릭터의 이름을 돌려줍니다." + arg);
  return ScriptCharacter(f.ctx, 0).Name();
}

std::string RndEx(FunctionCall& f) {
  int32_t percent = ToInt32(f.Arg(1));
  // Must come before the narrowing to 8 bits, where 256 would become 0. Negative values become 100
  // as well, not 0.
  if (percent < 0 || percent > 100) percent = 100;
  return f.Flag(PercentChance(f.ctx, static_cast<uint8_t>(percent)));
}

clsLayer5& MapView(FunctionCall& f) {
  if (!f.ctx.Map.MapLayer) ThrowFault(kFaultNoObject);
  return *f.ctx.Map.MapLayer;
}

// Each name here must also be a script word, or building the table in FunctionsByWord throws. The
// string_view keys are valid for the whole run because they point at literals.
const std::unordered_map<std::string_view, FunctionBody>& FunctionTable() {
  static const std::unordered_map<std::string_view, FunctionBody> table = {
      {"GETA", +[](FunctionCall& f) { return f.Text("A"); }},
      {"GETCNT", &GetCnt},
      {"GETCHARX",
       +[](FunctionCall& f) {
         // Takes off the kind of offset that POSNAME adds, so scripts work with positions free of
         // it.
         clsCharacters& c = f.Character(1);
         return f.Number(int64_t{c.X()} - c.CrashX());
       }},
      {"GETCHARY",
       +[](FunctionCall& f) {
         clsCharacters& c = f.Character(1);
         return f.Number(int64_t{c.Y()} - c.CrashY());
       }},
      {"GETMONEY", +[](FunctionCall& f) { return f.Number(f.ctx.Game.Money); }},
      {"EXISTITEM", +[](FunctionCall& f) { return f.Flag(FindInInventory(f.ctx, 0, f.Arg(1)) != -1); }},
      {"GETHOSTILE", +[](FunctionCall& f) { return f.Flag(f.ctx.Game.BattleMode); }},
      {"POSNAME", &PosName},
      {"ARMOR", &Armor},
      {"GETNAME", +[](FunctionCall& f) { return f.Text(f.Player().Name); }},
      {"INPUTDIALOG", &InputDialog},
      {"GETCLASS", +[](FunctionCall& f) { return f.Number(int64_t{f.Player().ClassIndex} + 1); }},
      {"LV", +[](FunctionCall& f) { return f.Number(f.Player().Level); }},
      {"GETSIGHTMODE", +[](FunctionCall& f) { return f.Flag(MapView(f).Night()); }},
      {"GETSKILL", +[](FunctionCall& f) { return f.Flag(HasSkill(f.ctx, f.Arg(1))); }},
      {"MAP", +[](FunctionCall& f) { return f.Text(f.ctx.Map.CurrentMapName); }},
      {"!", +[](FunctionCall& f) { return f.Text(f.Arg(1)); }},
      {"DIRECTION", +[](FunctionCall& f) { return f.Number(f.Character(1).Direction()); }},
      {"KEYSTROKE", +[](FunctionCall& f) { return f.Flag(ScanKeyDown(f.ctx, ToInt16(f.Arg(1)))); }},
      {"GETSTAT", &GetStatValue},
      {"RDIRECT",
       +[](FunctionCall& f) {
         // The second character is asked for the direction by the first one's position, so the
         // order of the arguments matters.
         clsCharacters& a = f.Character(1);
         clsCharacters& b = f.Character(2);
         return f.Number(b.DirectionByThere(a.X(), a.Y(), -1, -1, true));
       }},
      {"TICK", +[](FunctionCall& f) { return f.Number(f.ctx.Clock().NowMs()); }},
      {"INDEX", &Index},
      {"RNDEX", &RndEx},
      {"SPECIMG", +[](FunctionCall& f) { return f.Number(f.Character(1).CurSpecImg()); }},
  };
  return table;
}

// The functions by their number among the script words: a condition's function is looked
// up each time it is evaluated.
const std::array<FunctionBody, 256>& FunctionsByWord() {
  // Built once, on first use. An 8-bit word number cannot index past the 256 entries, and entries
  // without a function stay null.
  static const auto by_word = [] {
    std::array<FunctionBody, 256> bodies{};
    const ScriptWords& words = ScriptWords::Get();
    for (const auto& [name, body] : FunctionTable()) {
      const uint8_t number = words.Find(name);
      if (number == 0) throw std::logic_error("no script word for the function " + std::string(name));
      bodies[number] = body;
    }
    return bodies;
  }();
  return by_word;
}

}  // namespace

std::string EvaluateTriggerFunction(RuntimeContext& ctx, std::string_view FuncName,
                                    const std::vector<std::string>& Args, int32_t& ResultKind,
                                    const std::string& Value, int32_t LineNo) {
  TriggerRunningScope running(ctx);
  // Blanks around the name are dropped first. A word that is no function finds a null entry, which
  // ends the call without a fault.
  const FunctionBody body =
      FunctionsByWord()[ScriptWords::Get().Find(script::TrimBlanks(FuncName))];
  if (!body) return {};
  FunctionCall call{ctx, Args, ResultKind, Value, LineNo};
  return body(call);
}

bool EvaluateIfCondition(RuntimeContext& ctx, std::string_view FuncName,
                         const std::vector<std::string>& Args, std::string_view Operator,
                         const std::string& Value, int32_t LineNo) {
  // Starts as text so that an unknown function, which leaves the kind untouched, is compared as an
  // empty text.
  int32_t kind = kTextResult;
  const std::string result = EvaluateTriggerFunction(ctx, FuncName, Args, kind, Value, LineNo);
  if (kind == kTextResult) {
    if (Operator == "=") return result == Value;
    if (Operator == "<>") return result != Value;
    return false;
  }
  // Tested before the conversions, so an unknown operator is simply false and cannot fault on a
  // value that is no number.
  if (Operator != "=" && Operator != "<>" && Operator != ">" && Operator != "<") return false;
  // Single precision holds whole numbers exactly only up to 16777216, so 16777217 compares equal
  // to it; large TICK values that lie close together can do the same.
  const float left = ToSingle(result);
  const float right = ToSingle(Value);
  if (Operator == "=") return left == right;
  if (Operator == "<>") return left != right;
  if (Operator == ">") return left > right;
  return left < right;
}

}  // namespace velna::runtime
