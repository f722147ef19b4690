#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace velna::sys {

// "Is another instance running?" keyed by a program and its folder: a lock held for the
// life of the process and released by the kernel when it dies. Two games in two folders
// may run at once, and programs of different names never block each other.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // True when this object now holds the lock (or already held it). An object holds one lock
  // at a time: asking for another program or folder lets go of the one it held.
  virtual bool TryAcquire(const std::string& program, const std::filesystem::path& folder) = 0;
  virtual void Release() = 0;
  // Why the last TryAcquire failed when the cause was not another instance (no private
  // folder for the lock, a file that cannot be opened); empty when another instance holds
  // the lock. A caller should not report such a failure as "already running".
  virtual std::string FailureReason() const { return {}; }
};

// The production lock: a lock file under the user's runtime folder ($XDG_RUNTIME_DIR, else a
// private /tmp/velna-<uid>).
std::unique_ptr<InstanceLock> MakeFileInstanceLock();
// The same under a given folder (tests); it must be, or is created as, a private folder of
// this user.
std::unique_ptr<InstanceLock> MakeFileInstanceLockIn(const std::filesystem::path& runtime_folder);

// The lock file's name for a program and its folder: the program's name and a hash of the
// folder's canonical path, so every spelling of one folder meets the same lock.
std::string InstanceLockFileName(const std::string& program, const std::filesystem::path& folder);

}  // namespace velna::sys
