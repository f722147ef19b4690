/*
 * Keeps a byte allowance in thousandths. RelayAllowed refills and tests it, ChargeRelay then
 * deducts; RelayAllowed must come first, as it replaces the kUntouched mark.
 */
#include "runtime/session/peer_relay_bounds.h"

#include <algorithm>

#include "runtime/session/session_link.h"

namespace velna::runtime {

namespace {

constexpr int64_t kFullMilli = kRelayBurstBytes * 1000;

}  // namespace

bool RelayAllowed(RelayAllowance& Allowance, int64_t Now) {
  RelayAllowance& a = Allowance;
  if (a.Milli == RelayAllowance::kUntouched) {
    a.Milli = kFullMilli;
    a.Since = Now;
  }
  if (Now > a.Since) {
    // A long quiet fills it up; the product cannot overflow before it is capped.
    const int64_t gone = std::min<int64_t>(Now - a.Since, kFullMilli / kRelayBytesPerSecond + 1);
    a.Milli = std::min(kFullMilli, a.Milli + gone * kRelayBytesPerSecond);
    a.Since = Now;
  }
  return a.Milli > 0;
}

void ChargeRelay(RelayAllowance& Allowance, size_t Bytes, int64_t Weight) {
  // The cap bounds the debt: a full allowance charged 32768 bytes at weight 8 needs 28 seconds to
  // climb back to zero.
  const int64_t bytes = static_cast<int64_t>(std::min<size_t>(Bytes, kRelayBurstBytes));
  Allowance.Milli -= bytes * Weight * 1000;
}

}  // namespace velna::runtime
