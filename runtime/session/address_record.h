#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/session/let_go_filter.h"

namespace velna::runtime {

// Master: how the joins of each address lately ended, as the waiting line weighs it
// (waiting_line.h states the rules): when one last ended by its own doing, and when one last
// ended with its player in; and since when it asks to join. It outlives their links, so an
// address whose links keep coming back is never taken for a new one; it is forgotten by age,
// and it holds at most kMost addresses, more than an attack from many addresses brings, so each
// is still there when its links come back. Full, it lets go of addresses that only asked once
// first, then of those that only asked; one it let go of that asks again is known as asking again
// (LetGoFilter), so a player trying again stands out from ever new addresses however many come.
class AddressRecord {
 public:
  // How long a loss counts as one more link of its address on its way in.
  static constexpr int64_t kLossShareMs = 30000;
  // How long what an address did is remembered.
  static constexpr int64_t kKeptMs = 10 * 60000;
  // How long an address may be away between two asks and still be asking since its first: a
  // player told the line is full tries again by hand.
  static constexpr int64_t kAskKeptMs = 2 * 60000;
  // About 100 bytes an address: a couple of MB at most.
  static constexpr size_t kMost = 16384;
  static constexpr int64_t kNone = INT64_MIN;

  // A join of the address ended by its own doing.
  void Lost(const std::string& address, int64_t now);
  // A join of the address ended with its player in.
  void Joined(const std::string& address, int64_t now);
  // A newcomer of the address took the turn of its own waiting link (waiting_line.h, rule 2).
  void HandedOn(const std::string& address, int64_t now);
  // A link of the address asks to join: since when the address asks (waiting_line.h, rule 3),
  // which is now unless it asked within kAskKeptMs and neither lost nor joined since it began.
  // An address the transport does not know: now.
  int64_t Asked(const std::string& address, int64_t now);
  // A join of the address gave its place to those that waited while it held it
  // (waiting_line.h, rule 10): the address asks from now, as its next link does.
  void AsksAnew(const std::string& address, int64_t now);
  // How the address's joins last ended: the later of a loss and a join is what stands.
  enum class Standing { Joined, Stranger, Lost };  // best first
  // All the waiting line asks of an address, in one look.
  struct Weight {
    Standing standing = Standing::Stranger;
    int64_t last_lost = kNone;  // when a join of it ended by its own doing, when that is what stands
    int64_t last_joined = kNone;  // when a join of it ended with its player in, when that is what stands
    bool loss_counts = false;   // that loss still counts as one of its links (kLossShareMs)
    bool may_hand_on = false;   // no newcomer of it took its own link's turn since that loss
    int64_t asking_since = kNone;  // since when it asks (Asked), while it does
  };
  Weight Weigh(std::string_view address, int64_t now) const;
  size_t Size() const { return deeds_.size(); }
  // The entries the sweeps looked at, all told: each new address costs them a constant share.
  uint64_t SweepWork() const { return sweep_work_; }
  // The bytes the record holds beside its entries: the addresses it let go of lately.
  size_t LetGoBytes() const { return let_go_.Bytes(); }

 private:
  struct Deeds {
    int64_t lost = kNone;
    int64_t joined = kNone;
    int64_t handed = kNone;
    int64_t asked = kNone;         // its last ask
    int64_t asking_since = kNone;  // the first of its asks since it last lost, joined or asked anew
    bool again = false;            // it asked again since its first ask (held or let go of)
    // When the address was last seen: a hand-on or an ask alone keeps an entry as a loss or a
    // join does.
    int64_t Last() const { return std::max({lost, joined, handed, asked}); }
    bool AskOnly() const { return lost == kNone && joined == kNone && handed == kNone; }
    // What a full record keeps by: one that only asked goes before any that did something, and
    // one that asked once before one that asked again, so asks from ever new addresses never
    // push out what an address did nor a player that tries again.
    int64_t KeptBy() const {
      if (!AskOnly() || asked == kNone) return Last();
      return asked - (again ? kKeptMs : 2 * kKeptMs);
    }
    int64_t AskingSince(int64_t now) const {
      const bool asks = asking_since != kNone && now - asked < kAskKeptMs && asking_since >= std::max(lost, joined);
      return asks ? asking_since : kNone;
    }
    // Past kKeptMs, or holding nothing: read without taking kNone from a clock.
    bool Aged(int64_t now) const {
      return Last() == kNone || now - Last() >= (AskOnly() ? kAskKeptMs : kKeptMs);
    }
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Deeds* Find(std::string_view address, int64_t now) const;
  Deeds& Entry(const std::string& address, int64_t now);
  // Drops what is past kKeptMs and, when the record is still full, the older half.
  void MakeRoom(int64_t now);

  std::unordered_map<std::string, Deeds, Hash, std::equal_to<>> deeds_;
  LetGoFilter let_go_;
  int64_t swept_ = kNone;  // the clock the record was last swept of old entries at
  uint64_t sweep_work_ = 0;
};

}  // namespace velna::runtime
