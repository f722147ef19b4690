#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velna::testsupport {

// What may stand in a data file's place and is no file to read: a FIFO (whose open would
// wait for a writer for ever), a character device that reads without end, a folder.
enum class OddKind { Fifo, Device, Folder };

struct OddFile {
  OddKind kind;
  const char* what;
};

// The kinds this machine can make: a device node needs the right to make one (mknod); where
// it is refused, the list holds the FIFO and the folder only.
std::vector<OddFile> OddFiles();

// Puts one in `path`'s place (anything there is removed first). False when it could not.
bool MakeOddFile(const std::filesystem::path& path, OddKind kind);

// While it lives, a thread of this program seen blocked in the open of a FIFO (waiting for
// its other end) is let go: the other end of the FIFO at `path` comes and goes, so a program
// that waits fails its test instead of hanging it. Waited() says whether one was seen; it is
// judged by the thread's state, never by how long a step takes.
class FifoWaitBreaker {
 public:
  explicit FifoWaitBreaker(std::filesystem::path path);
  ~FifoWaitBreaker();
  FifoWaitBreaker(const FifoWaitBreaker&) = delete;
  FifoWaitBreaker& operator=(const FifoWaitBreaker&) = delete;
  bool Waited();

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool waited_ = false;
  std::thread thread_;
};

// Runs `work` under a FifoWaitBreaker for `fifo`: true when a thread of this program waited in
// the FIFO's open while it ran.
bool WaitedOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work);

}  // namespace velna::testsupport
