/*
 * Holds a test's files in one folder: the constructor has mkdtemp create it, and Write, Read and
 * List resolve their names against its path.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace velna::testsupport {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the six X's in place, so path_ is taken from the string
  // only afterwards.
  std::string tmpl = (std::filesystem::temp_directory_path() / "velna-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  auto p = path_ / std::string(name);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> TempDir::Read(std::string_view name) const {
  // A file that cannot be opened gives an empty result, as an empty file does.
  std::ifstream in(path_ / std::string(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempDir::List(std::string_view sub) const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_ / std::string(sub)))
    names.push_back(e.path().filename().string());
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace velna::testsupport
