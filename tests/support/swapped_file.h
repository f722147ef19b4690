#pragma once
#include <filesystem>
#include <vector>

namespace velna::testsupport {

// What may take a checked file's place between its check and its use: a link to a file
// elsewhere, a FIFO, another file made beside it and renamed over it (as an editor saves).
enum class SwapKind { Link, Fifo, OtherFile };

struct Swap {
  SwapKind kind;
  const char* what;
  const char* why;  // the problem the checked open names
};

// Each kind once.
std::vector<Swap> Swaps();

// Puts one in `path`'s place; `other` is the file the link leads to or whose copy is renamed
// over it. False when it could not.
bool SwapFile(const std::filesystem::path& path, SwapKind kind, const std::filesystem::path& other);

}  // namespace velna::testsupport
