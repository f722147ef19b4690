/*
 * Puts values in place of the "%" marks in a line's arguments. SubstituteArguments gathers the
 * values from the running game and hands them to ReplaceMarks, which takes the arguments in order
 * and has ReplaceIn rewrite each one in place. One running total of growth is carried across all
 * arguments and held against the caller's room. An argument that would pass it is emptied and the
 * work goes on, while a mark that cannot be read ends it.
 */
#include "runtime/interpreter/substitution.h"

#include <algorithm>

#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/interpreter/script_numbers.h"

namespace velna::runtime {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the text is upper-cased here, so the word must be given in capitals.
bool NextIs(const std::string& s, size_t at, std::string_view upper_word) {
  if (at + upper_word.size() > s.size()) return false;
  for (size_t k = 0; k < upper_word.size(); ++k) {
    if (Upper(s[at + k]) != upper_word[k]) return false;
  }
  return true;
}

// The counter a %P or %L mark names: digits right after the letter, within the table.
const KeptText* CounterMark(const std::string& s, size_t letter, std::span<const KeptText> counters, size_t& cut) {
  size_t end = letter + 1;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  if (end == letter + 1) return nullptr;
  auto n = TryInt16(std::string_view(s).substr(letter + 1, end - letter - 1));
  if (!n || *n < 0 || static_cast<size_t>(*n) >= counters.size()) return nullptr;
  // The cut covers the "%", the letter and all the digits: in "%P12" the letter is at 1 and end is
  // 4, so 4 bytes go. The whole run of digits is one number, never counter 1 followed by a "2".
  cut = end - letter + 1;
  return &counters[static_cast<size_t>(*n)];
}

enum class Replaced { Whole, Unreadable, NoRoom };

// Marks of one argument; Unreadable at a mark that cannot be read, NoRoom where the arguments
// would grow past `room` (what `grown` counts of them, this one's growth included).
Replaced ReplaceIn(std::string& arg, const MarkValues& v, int64_t room, int64_t& grown, size_t& wanted) {
  size_t pos = 0;
  while (true) {
    size_t p = arg.find('%', pos);
    if (p == std::string::npos) return Replaced::Whole;
    size_t next = p + 1;
    const KeptText* counter = nullptr;
    std::string_view value;
    size_t cut = 0;
    auto param = [&](size_t index) -> bool {
      // A line run without parameters, or with too few, makes the mark unreadable rather than
      // empty.
      if (!v.Params || index >= v.Params->size()) return false;
      value = (*v.Params)[index];
      return true;
    };
    if (next < arg.size() && arg[next] == '%') {
      pos = p + 2;  // "%%" stays as written
      continue;
    } else if (NextIs(arg, next, "10")) {
      // Tested before the single digits, which would take "%10" as parameter 1 and a "0"; "%12" is
      // still parameter 1 followed by "2".
      if (!param(9)) return Replaced::Unreadable;
      cut = 3;
    } else if (next < arg.size() && arg[next] >= '1' && arg[next] <= '9') {
      if (!param(static_cast<size_t>(arg[next] - '1'))) return Replaced::Unreadable;
      cut = 2;
    } else if (NextIs(arg, next, "@")) {
      value = v.PlayerName;
      cut = 2;
    } else if (NextIs(arg, next, "ME")) {
      value = v.MeName;
      cut = 3;
    } else if (NextIs(arg, next, "HIM")) {
      value = v.HimName;
      cut = 4;
    } else if (NextIs(arg, next, "P")) {
      // Once the letter matches, a missing or unusable number is a failure, so "5%p" is not left
      // as plain text.
      if (!(counter = CounterMark(arg, next, v.GlobalCounters, cut))) return Replaced::Unreadable;
      value = counter->Text();
    } else if (NextIs(arg, next, "L")) {
      if (!(counter = CounterMark(arg, next, v.LocalCounters, cut))) return Replaced::Unreadable;
      value = counter->Text();
    } else {
      pos = p + 1;  // not a mark: the "%" stays
      continue;
    }
    // A result over the size limit is reported the same way as a mark that cannot be read.
    if (arg.size() - cut + value.size() > kMaxArgumentBytes) return Replaced::Unreadable;
    const int64_t more = static_cast<int64_t>(value.size()) - static_cast<int64_t>(cut);
    // Only growth can be refused. A 5-byte value for "%1" counts 3; a value no longer than its
    // mark passes even when the room is used up.
    if (more > 0 && grown + more > room) {
      wanted = arg.size() - cut + value.size();
      return Replaced::NoRoom;
    }
    grown += more;
    std::string replaced;
    replaced.reserve(arg.size() - cut + value.size());
    // With "%1P3" and a first parameter of "50%" this gives "50%P3"; the search resumes at that
    // "%" and reads a counter mark. Earlier characters of a value are not searched.
    replaced.append(arg, 0, p).append(value).append(arg, p + cut, std::string::npos);
    arg.swap(replaced);
    // The next search starts at the last character put in, so a value ending in "%" pairs
    // with what follows it.
    pos = value.empty() ? (p == 0 ? 0 : p - 1) : p + value.size() - 1;
  }
}

}  // namespace

int ReplaceMarks(std::vector<std::string>& Args, const MarkValues& values, MarkGrowth* growth) {
  // The argument counter is a byte: a 256th argument cannot be reached.
  constexpr size_t kMaxArgs = 256;
  // Without a growth record there is no bound; the clamp keeps the signed cast from turning
  // negative.
  const auto room = static_cast<int64_t>(std::min<size_t>(growth ? growth->Room : SIZE_MAX, INT64_MAX));
  int64_t grown = 0;
  int failed = 0;
  size_t n = std::min(Args.size(), kMaxArgs);
  for (size_t i = 0; i < n && !failed; ++i) {
    std::string& arg = Args[i];
    if (arg.empty()) continue;
    const int64_t before = static_cast<int64_t>(arg.size());
    size_t wanted = 0;
    switch (ReplaceIn(arg, values, room, grown, wanted)) {
      case Replaced::Whole:
        break;
      case Replaced::Unreadable:
        failed = static_cast<int>(i + 1);
        break;
      case Replaced::NoRoom:
        // Its text as it was counted in `grown` goes, and all it held before.
        grown -= static_cast<int64_t>(arg.size()) - before;
        // An argument of 10 bytes that had grown to 14 gives back 4 and then 10, so its emptied
        // space is room for the arguments after it.
        grown -= before;
        std::string().swap(arg);
        // Only the first refusal is recorded, so LeftEmpty must come in as 0.
        if (growth && growth->LeftEmpty == 0) {
          growth->LeftEmpty = static_cast<int>(i + 1);
          growth->Refused = wanted;
        }
        break;
    }
  }
  // A net shrinkage is reported as 0.
  if (growth) growth->Grown = grown > 0 ? static_cast<size_t>(grown) : 0;
  if (failed) return failed;
  // A list of 256 or more returns 256 even when all its marks were read; arguments from the 257th
  // on keep their marks. An unreadable mark found in the loop takes precedence.
  return Args.size() >= kMaxArgs ? static_cast<int>(kMaxArgs) : 0;
}

void SubstituteArguments(RuntimeContext& ctx, std::vector<std::string>& Args,
                         const EventParams* Param, std::string_view MeName,
                         std::string_view HimName, MarkGrowth* growth) {
  MarkValues values;
  values.Params = Param;
  values.MeName = MeName;
  values.HimName = HimName;
  if (!ctx.Game.PlayerRecords.empty()) values.PlayerName = ctx.Game.PlayerRecords.front().Name;
  values.GlobalCounters = ctx.Game.GlobalCounters;
  values.LocalCounters = ctx.Map.LocalCounters;
  const int failed = ReplaceMarks(Args, values, growth);
  // An earlier argument may be refused before a later one fails, so one call can show both
  // messages.
  if (growth && growth->LeftEmpty != 0)
    ctx.ScriptTexts.SayRefused("a line's arguments", growth->Refused,
                               "the texts put in for the marks of argument " + std::to_string(growth->LeftEmpty) +
                                   " would take the script texts past their " +
                                   std::to_string(ctx.ScriptTexts.Bound()) +
                                   " bytes; a command is not carried out, a condition's argument is left empty");
  if (failed) {
    // The number shown is the argument's position counted from 1, not the mark's own number.
    // Arguments before it stay substituted, and the caller gets no result to test.
    ctx.MessageBoxes().Show(
        "이벤트 확장자를 필터링하는 도중 문제가 발생했습니다.\r\n\r\n"
        "사용할 수 없는 이벤트 확장자를 사용하려 했습니다 : %" + std::to_string(failed),
        ui::MsgIcon::Critical, ui::MsgButtons::Ok, kKitTitle);
  }
}

}  // namespace velna::runtime
