#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velna::runtime {

// Master: what the links of each address did lately, as the waiting line weighs it
// (waiting_line.h states the rules): when a join of it last ended by its own doing, and how
// often its links came in. It outlives their links, so an address whose links keep
// coming back is never taken for a new one; it is forgotten by age, and it holds at most kMost
// addresses, more than an attack from many addresses brings, so each is still there when its
// links come back.
class AddressRecord {
 public:
  // How long a loss counts as one more link of its address on its way in.
  static constexpr int64_t kLossShareMs = 30000;
  // How long what an address did is remembered.
  static constexpr int64_t kKeptMs = 10 * 60000;
  // About 100 bytes an address: a couple of MB at most.
  static constexpr size_t kMost = 16384;
  static constexpr int64_t kNone = INT64_MIN;

  // A join of the address ended by its own doing.
  void Lost(const std::string& address, int64_t now);
  // A link of the address was let in (greeted).
  void CameIn(const std::string& address, int64_t now);
  // All the waiting line asks of an address, in one look.
  struct Weight {
    int64_t last_lost = kNone;  // when a join of it last ended by its own doing
    bool loss_counts = false;   // that loss still counts as one of its links (kLossShareMs)
    uint32_t comings = 0;       // how often its links came in, while the record keeps it
  };
  Weight Weigh(std::string_view address, int64_t now) const;
  size_t Size() const { return deeds_.size(); }

 private:
  struct Deeds {
    int64_t lost = kNone;
    int64_t came = kNone;  // when a link of it last came in
    uint32_t comings = 0;
    int64_t Last() const { return lost > came ? lost : came; }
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
  int64_t swept_ = kNone;  // the clock the record was last swept of old entries at
};

}  // namespace velna::runtime
