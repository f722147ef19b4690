#pragma once
#include <filesystem>
#include <string>

namespace velna::install::testing {

// A real exFAT volume for a test: an image file formatted by mkfs.exfat, attached to a loop
// device and mounted through FUSE (exfat-fuse), gone again with the object. Where the machine
// does not allow it (not root, no /dev/fuse or loop devices, the programs not installed, a
// mount refused) nothing is mounted and Why() says what was missing.
class ExfatVolume {
 public:
  explicit ExfatVolume(const std::filesystem::path& place);
  ~ExfatVolume();
  ExfatVolume(const ExfatVolume&) = delete;
  ExfatVolume& operator=(const ExfatVolume&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  // Where the volume is mounted.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path image_, folder_;
  std::string loop_, why_;
  bool mounted_ = false;
};

}  // namespace velna::install::testing
