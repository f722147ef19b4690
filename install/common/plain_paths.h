#pragma once
#include <stddef.h>

namespace velna::install {

// An absolute system path as the system resolves it, made plain: no empty, "." or ".." parts.
// A ".." behind a folder that exists is what the system finds there (behind a link, the parent
// of what the link names); behind a missing one it drops the part before it, as the folders
// made on the way would. 0 for a relative path, or a result that does not fit `size`. `out`
// may be `path`.
int PlainSystemPath(const char* path, char* out, size_t size);

}  // namespace velna::install
