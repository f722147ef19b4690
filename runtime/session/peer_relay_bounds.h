#pragma once
#include <cstddef>
#include <cstdint>

namespace velna::runtime {

struct RelayAllowance;

// What one joiner's frames may cost the other players. The master passes what a joiner sends
// on to every player, so it takes a joiner's frames only as fast as the joiner's allowance
// refills: the rest wait in its reader, then in the system's buffers, and the sender's own link
// fills up. The sender gives way, never the players it would flood. One action a frame
// (45 ms) is well under 2 KiB a second, a quarter of the rate, which leaves room for
// answering every other player's arrivals (each costs its sender kArrivalWeight frames).
inline constexpr int64_t kRelayBytesPerSecond = 8 * 1024;
inline constexpr int64_t kRelayBurstBytes = 32 * 1024;
// A player arriving on a map is answered by every player there, and each answer goes to
// every player: the arrival costs the others as much as this many frames of its size.
inline constexpr int64_t kArrivalWeight = 8;

// Whether the sender's next frame may be taken at the clock's `Now` (a frame is taken while
// anything is left, so one frame may overdraw it).
bool RelayAllowed(RelayAllowance& Allowance, int64_t Now);
// A frame of `Bytes` taken from the sender, relayed `Weight` times over.
void ChargeRelay(RelayAllowance& Allowance, size_t Bytes, int64_t Weight = 1);

}  // namespace velna::runtime
