#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velna::testsupport {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }
  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Read(std::string_view name) const;
  // Names of the entries directly inside the folder, sorted.
  std::vector<std::string> List(std::string_view sub = {}) const;

 private:
  std::filesystem::path path_;
};

}  // namespace velna::testsupport
