/*
 * Turns the text by which a script names a counter into a table slot, gives access to that slot,
 * and works out counter arithmetic. ParseCounterRef yields the kind and index that CounterAt and
 * StoreCounter take, so a caller rules out kBadCounter before going on. ApplyCounterOperation
 * touches no table: it changes a number its caller holds.
 */
#include "runtime/interpreter/counter_refs.h"

#include <cmath>

#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"

namespace velna::runtime {

int32_t ParseCounterRef(RuntimeContext& ctx, std::string_view Ref, int32_t& Index) {
  int32_t kind = kLocalCounter;
  std::string_view number = Ref;
  if (!Ref.empty()) {
    char first = Ref.front();
    if (first == 'L' || first == 'l' || first == 'P' || first == 'p') {
      kind = (first == 'P' || first == 'p') ? kGlobalCounter : kLocalCounter;
      number.remove_prefix(1);
    }
  }
  auto n = TryInt16(number);
  if (!n) {
    LogCommandError(ctx, "카운터 이름은 문자가 올 수 없습니다 : " + std::string(Ref));
    return kBadCounter;
  }
  Index = *n;
  // The table's size sets the limit, while the range in the message is fixed text, so the two have
  // to change together.
  if (kind == kGlobalCounter && (*n < 0 || static_cast<size_t>(*n) >= ctx.Game.GlobalCounters.size())) {
    LogCommandError(ctx, "전역카운터는 0~511 사이의 값이어야 합니다 : " + std::to_string(*n));
    return kBadCounter;
  }
  if (kind == kLocalCounter && (*n < 0 || static_cast<size_t>(*n) >= ctx.Map.LocalCounters.size())) {
    LogCommandError(ctx, "지역카운터는 0~31 사이의 값이어야 합니다 : " + std::to_string(*n));
    return kBadCounter;
  }
  return kind;
}

namespace {

// Reading and storing share this lookup. Both kind and index are checked again, so kBadCounter or
// a stray index ends in a fault instead of an access outside the tables.
KeptText& Counter(RuntimeContext& ctx, int32_t Kind, int32_t Index) {
  auto i = static_cast<size_t>(Index);
  if (Kind == kGlobalCounter && Index >= 0 && i < ctx.Game.GlobalCounters.size())
    return ctx.Game.GlobalCounters[i];
  if (Kind == kLocalCounter && Index >= 0 && i < ctx.Map.LocalCounters.size())
    return ctx.Map.LocalCounters[i];
  ThrowFault(kFaultOutOfRange);
}

}  // namespace

const KeptText& CounterAt(RuntimeContext& ctx, int32_t Kind, int32_t Index) { return Counter(ctx, Kind, Index); }

void StoreCounter(RuntimeContext& ctx, int32_t Kind, int32_t Index, std::string_view Value) {
  ctx.ScriptTexts.Keep(Counter(ctx, Kind, Index), Value, Kind == kGlobalCounter ? "a global counter" : "a local counter");
}

bool ApplyCounterOperation(RuntimeContext& ctx, float& Value, std::string_view OpText) {
  auto refuse = [&] {
    LogCommandError(ctx, "잘못된 연산값입니다 : " + std::string(OpText));
    return false;
  };
  if (OpText.empty()) return refuse();
  char op = OpText.front();
  bool explicit_op = op == '+' || op == '-' || op == '/' || op == '*';
  // A lone operator is refused here, before the empty operand reaches the conversion that faults.
  if (explicit_op && OpText.size() == 1) return refuse();
  if (!explicit_op && !(op >= '0' && op <= '9')) return refuse();
  // A bare number adds; its own faults are refusals, those after an operator are faults.
  std::string_view operand_text = explicit_op ? OpText.substr(1) : OpText;
  // From 10, "5" gives 15 but "-5" gives 5: a leading minus is the operator, not a sign.
  if (!explicit_op) op = '+';

  float operand = 0;
  if (explicit_op) {
    // Single precision holds whole numbers exactly only up to 16777216; an operand of 16777217 is
    // rounded to that.
    operand = static_cast<float>(ToInt32(operand_text));
  } else {
    auto n = TryInt32(operand_text);
    if (!n) return refuse();
    operand = static_cast<float>(*n);
  }
  float result = 0;
  switch (op) {
    case '+':
      result = Value + operand;
      break;
    case '-':
      result = Value - operand;
      break;
    case '/':
      // Tested first, since a float division by zero would give an infinity or NaN and be reported
      // as an overflow below.
      if (operand == 0) ThrowFault(kFaultDivisionByZero);
      result = Value / operand;
      break;
    default:
      result = operand * Value;
      break;
  }
  if (!std::isfinite(result)) {
    if (!explicit_op) return refuse();
    ThrowFault(kFaultOverflow);
  }
  Value = result;
  return true;
}

}  // namespace velna::runtime
