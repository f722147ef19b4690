#pragma once
#include <new>
#include <string>
#include <utility>

namespace velna::runtime {

class RuntimeContext;

// Ends the program with the box that names the file whose reading ran out of memory.
[[noreturn]] void EndOutOfMemory(RuntimeContext& ctx, const std::string& file);

// Runs `read`, which reads `file`: an allocation that fails on the way ends the program
// with a box naming the file, not with a bare error.
template <class Read>
decltype(auto) ReadingFile(RuntimeContext& ctx, const std::string& file, Read&& read) {
  try {
    return std::forward<Read>(read)();
  } catch (const std::bad_alloc&) {
    EndOutOfMemory(ctx, file);
  }
}

}  // namespace velna::runtime
