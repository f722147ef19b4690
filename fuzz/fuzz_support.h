#pragma once
// Shared by the harnesses: a scratch folder per fuzzing process, and the input written into
// it for the readers that take a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velna::fuzz {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("velna-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("velna-fuzz-" + std::to_string(getpid())), ec);
    });
    return d;
  }();
  return dir;
}

inline std::filesystem::path WriteInput(const std::filesystem::path& rel, const uint8_t* data,
                                        size_t size) {
  auto path = ScratchDir() / rel;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Whether byte i of a file saved after loading `input` is what the reader saw there: the
// input's byte, or 0 where the input had ended. A file that ends right after a string's
// count reads that string as empty, so the count in the input's last two bytes may be 0.
inline bool SavedAsRead(const uint8_t* input, size_t size, const std::vector<uint8_t>& saved, size_t i) {
  if (i < size && saved[i] == input[i]) return true;
  return saved[i] == 0 && i + 2 >= size;
}

// A property the code promises and the input broke: a fault like a crash.
#define FUZZ_CHECK(cond)                                                          \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

}  // namespace velna::fuzz
