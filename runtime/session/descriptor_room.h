#pragma once
#include <cstddef>

namespace velna::runtime {

// Raises the soft limit on open descriptors to the hard one and returns how many links the
// master may hold: what the limit leaves beyond the descriptors open now and `reserve` for
// the master's own (its game files, chat.log, folder listings, the files being sent and the
// links one poll accepts before they are counted).
size_t LinksTheDescriptorsAllow(size_t reserve);

}  // namespace velna::runtime
