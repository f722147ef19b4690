#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velna::runtime {

struct JoiningPeer;
struct SessionLink;

// Master: the links on their way in as the waiting line looks at them. Thousands may still be
// to answer their greeting while the line and the places hold a few dozen: the rules look at
// those few and count the rest by address, so a newcomer costs a look at the few, not at all.
struct LineIndex {
  bool made = false;  // false: made again at its next use
  // In the line or past it, in Joining's order: they answered their greeting, or keep a turn
  // in the line (its room) while they answer it.
  std::vector<JoiningPeer*> lined;
  // The rest, still to answer their greeting: how many from each address, and all told.
  std::unordered_map<std::string, size_t> greeted;
  size_t greeted_links = 0;
  uint64_t entered = 0;  // the last JoiningPeer::Entered given
};

// The links of Joining in the line or past it, in Joining's order. The index is made again
// whenever it does not account for every link of Joining.
const std::vector<JoiningPeer*>& LineAndPlaces(SessionLink& link);
// How many links from `address` are still to answer their greeting, holding no turn.
size_t StillGreetedFrom(SessionLink& link, const std::string& address);

// The join was put at the end of Joining.
void IndexEntered(SessionLink& link, JoiningPeer& j);
// The join answered its greeting.
void IndexAnswered(SessionLink& link, JoiningPeer& j);
// The join is about to leave Joining.
void IndexLeaving(SessionLink& link, JoiningPeer& j);

}  // namespace velna::runtime
