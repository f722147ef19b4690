#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class KeptText;
class RuntimeContext;

inline constexpr int32_t kLocalCounter = 0;
inline constexpr int32_t kGlobalCounter = 1;
inline constexpr int32_t kBadCounter = -1;

// Reads a counter reference: "L3" a local counter, "P300" a global one, a bare number a
// local one. Returns the kind and sets Index; a reference that is no number or outside its
// table is logged and gives kBadCounter with Index unchanged.
int32_t ParseCounterRef(RuntimeContext& ctx, std::string_view Ref, int32_t& Index);

// The counter of a kind returned above (kind 0 or 1 only).
const KeptText& CounterAt(RuntimeContext& ctx, int32_t Kind, int32_t Index);
// Stores Value into that counter; past the script-text account nothing is stored (said once).
void StoreCounter(RuntimeContext& ctx, int32_t Kind, int32_t Index, std::string_view Value);

// Applies "+n", "-n", "/n", "*n" or a bare number (added) to Value in single precision.
// A malformed operation is logged and gives false with Value unchanged; after an explicit
// operator, an operand that is no number, a division by zero and an overflow are faults.
bool ApplyCounterOperation(RuntimeContext& ctx, float& Value, std::string_view OpText);

}  // namespace velna::runtime
