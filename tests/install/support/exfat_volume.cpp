/*
 * Sets up an exFAT volume in the constructor and takes it down in the destructor. The steps build
 * on each other: image file, format, loop device, mount. The first one that fails leaves its
 * reason in why_ and ends the constructor normally, so the destructor still runs and undoes only
 * what loop_ and mounted_ say was reached.
 */
#include "tests/install/support/exfat_volume.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <fstream>

#include "tests/install/support/run_command.h"

namespace velna::install::testing {
namespace {

namespace fs = std::filesystem;

constexpr long kFuseMagic = 0x65735546;

// The program's path in the system's folders; empty when it is not installed.
std::string Program(const char* name) {
  for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}) {
    const fs::path p = fs::path(folder) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

}  // namespace

ExfatVolume::ExfatVolume(const fs::path& place) : image_(place / "volume.img"), folder_(place / "mounted") {
  const std::string mkfs = Program("mkfs.exfat"), losetup = Program("losetup"), mount = Program("mount.exfat-fuse");
  if (::geteuid() != 0) {
    why_ = "mounting a loop image needs root";
  } else if (::access("/dev/fuse", R_OK | W_OK) != 0 || ::access("/dev/loop-control", R_OK | W_OK) != 0) {
    why_ = "no /dev/fuse or /dev/loop-control on this machine";
  } else if (mkfs.empty() || losetup.empty() || mount.empty()) {
    why_ = "exfatprogs and exfat-fuse are not installed (mkfs.exfat, mount.exfat-fuse)";
  }
  if (!why_.empty()) return;
  fs::create_directories(folder_);
  // Creates the empty file, since resize_file works only on an existing one; it then grows to 32
  // MiB.
  std::ofstream(image_, std::ios::binary).flush();
  std::error_code ec;
  fs::resize_file(image_, 32u << 20, ec);
  const CommandResult formatted = RunCommand({mkfs, image_.string()});
  if (ec || formatted.exit_code != 0) {
    why_ = "mkfs.exfat failed: " + formatted.out + formatted.err;
    return;
  }
  const CommandResult attached = RunCommand({losetup, "--find", "--show", image_.string()});
  // The device name is the first line of output: "/dev/loop0\n" gives "/dev/loop0".
  loop_ = attached.out.substr(0, attached.out.find('\n'));
  if (attached.exit_code != 0 || loop_.empty()) {
    why_ = "no loop device to be had: " + attached.err;
    // An empty loop_ keeps the destructor from detaching a device that was never attached.
    loop_.clear();
    return;
  }
  const CommandResult mounted = RunCommand({mount, loop_, folder_.string()});
  struct statfs facts {};
  // The exit code alone does not settle it: a folder with nothing mounted on it would report the
  // file system beneath, not FUSE.
  mounted_ = mounted.exit_code == 0 && ::statfs(folder_.c_str(), &facts) == 0 && facts.f_type == kFuseMagic;
  if (!mounted_) why_ = "the exFAT volume was not mounted: " + mounted.out + mounted.err;
}

ExfatVolume::~ExfatVolume() {
  if (mounted_) {
    const std::string fusermount = Program("fusermount");
    const std::string umount = Program("umount");
    // The volume is unmounted before its loop device is detached, and the image goes last.
    if (fusermount.empty() || RunCommand({fusermount, "-u", folder_.string()}).exit_code != 0)
      RunCommand({umount, folder_.string()});
  }
  if (!loop_.empty()) RunCommand({Program("losetup"), "-d", loop_});
  std::error_code ec;
  fs::remove(image_, ec);
}

}  // namespace velna::install::testing
