/*
 * Keeps a list of character indexes in which a leading -1 means empty.
 */
#include "runtime/interpreter/wait_list.h"

#include <algorithm>

namespace velna::runtime {

bool WaitListEmpty(const WaitList& List) { return List.empty() || List.front() == -1; }

void AddToWaitList(WaitList& List, int16_t Index) {
  if (WaitListEmpty(List)) {
    // Overwrites the -1, which would otherwise stay in front and make the list read as empty.
    List.assign(1, Index);
    return;
  }
  if (std::find(List.begin(), List.end(), Index) == List.end()) List.push_back(Index);
}

void ClearWaitList(WaitList& List) { List.assign(1, -1); }

}  // namespace velna::runtime
