/*
 * Keeps the joining links split in two: an ordered list of those in the line or past it, and
 * counts by address of the rest. Reads go through LineIndexOf, which makes the index again from
 * Joining when its totals do not match. The three Index calls update it in place, or clear made
 * when the totals are off, leaving the work to the next read.
 */
#include "runtime/session/line_index.h"

#include <algorithm>

#include "platform/sys/checked.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

bool IsLined(const JoiningPeer& j) { return j.step != JoiningPeer::Step::Greeted || j.KeepsTurn; }

bool IndexAccounts(const LineIndex& x, size_t links) { return x.made && x.lined.size() + x.greeted_links == links; }

// The link, after every link the index holds: in the line or past it, or counted by address.
void File(LineIndex& x, JoiningPeer& j) {
  // Numbers rise in Joining's order, and IndexAnswered relies on that to place a link.
  j.Entered = ++x.entered;
  if (IsLined(j)) {
    x.lined.push_back(&j);
  } else {
    ++x.greeted[j.Address];
    ++x.greeted_links;
  }
}

// The entered counter is not reset, so the links get new, higher numbers, still in Joining's
// order.
void MakeLineIndex(SessionLink& link) {
  LineIndex& x = link.Line;
  x.lined.clear();
  x.greeted.clear();
  x.greeted_links = 0;
  for (const auto& j : link.Joining) File(x, *j);
  x.made = true;
}

#if defined(VELNA_CHECKED)
// What a link changed without telling the index shows here, in the test build.
bool AsMadeAfresh(const SessionLink& link) {
  std::vector<JoiningPeer*> lined;
  std::unordered_map<std::string, size_t> greeted;
  for (const auto& j : link.Joining) {
    if (IsLined(*j)) lined.push_back(j.get());
    else ++greeted[j->Address];
  }
  return lined == link.Line.lined && greeted == link.Line.greeted;
}
#endif

LineIndex& LineIndexOf(SessionLink& link) {
  if (!IndexAccounts(link.Line, link.Joining.size())) MakeLineIndex(link);
  VELNA_EXPECTS(AsMadeAfresh(link));
  return link.Line;
}

// One link fewer still to answer from `address`; false when the index held none.
bool GreetedOneFewer(LineIndex& x, const std::string& address) {
  const auto it = x.greeted.find(address);
  if (it == x.greeted.end()) return false;
  // An address at zero is erased because AsMadeAfresh compares whole maps, and a fresh one has no
  // zero entries.
  if (--it->second == 0) x.greeted.erase(it);
  --x.greeted_links;
  return true;
}

}  // namespace

const std::vector<JoiningPeer*>& LineAndPlaces(SessionLink& link) { return LineIndexOf(link).lined; }

size_t StillGreetedFrom(SessionLink& link, const std::string& address) {
  const LineIndex& x = LineIndexOf(link);
  const auto it = x.greeted.find(address);
  return it == x.greeted.end() ? 0 : it->second;
}

void IndexEntered(SessionLink& link, JoiningPeer& j) {
  LineIndex& x = link.Line;
  // The link is already in Joining, so with 5 joining the index must account for 4.
  if (!IndexAccounts(x, link.Joining.size() - 1)) {
    x.made = false;
    return;
  }
  File(x, j);
}

void IndexAnswered(SessionLink& link, JoiningPeer& j) {
  LineIndex& x = link.Line;
  if (!IndexAccounts(x, link.Joining.size())) {
    x.made = false;
    return;
  }
  if (std::find(x.lined.begin(), x.lined.end(), &j) != x.lined.end()) return;  // it kept a turn
  if (!GreetedOneFewer(x, j.Address)) {
    x.made = false;
    return;
  }
  // With links numbered 3 and 7 in lined, number 5 goes between them, as in Joining.
  const auto at = std::upper_bound(x.lined.begin(), x.lined.end(), j.Entered,
                                   [](uint64_t entered, const JoiningPeer* o) { return entered < o->Entered; });
  x.lined.insert(at, &j);
}

// Must run while the link is still in Joining and its address readable. A read between this and
// the removal would make the index again with the link in it.
void IndexLeaving(SessionLink& link, JoiningPeer& j) {
  LineIndex& x = link.Line;
  if (!IndexAccounts(x, link.Joining.size())) {
    x.made = false;
    return;
  }
  if (const auto it = std::find(x.lined.begin(), x.lined.end(), &j); it != x.lined.end()) x.lined.erase(it);
  else if (!GreetedOneFewer(x, j.Address)) x.made = false;
}

}  // namespace velna::runtime
