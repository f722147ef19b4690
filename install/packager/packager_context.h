#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "install/archive/archive_writer.h"
#include "install/common/progress_model.h"
#include "install/packager/command_line.h"
#include "install/packager/folder_listing.h"
#include "platform/fs/checked_open.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"

namespace velna::install {

// What a worker tells the dialog. Each call returns once the dialog has handled it. Texts are
// UTF-8.
class BuildReports {
 public:
  virtual ~BuildReports() = default;
  // The status line (control 1170).
  virtual void Status(std::string_view text) = 0;
  // The file line (control 1171), as given.
  virtual void FileLine(std::string_view text) = 0;
  // The file being packed, relative to the source folder; the dialog shortens it to fit.
  virtual void PackingFile(std::string_view path) = 0;
  // Bytes just read from a file.
  virtual void Progress(uint32_t bytes) = 0;
  // A worker's check point: returns once the dialog is not asking whether to cancel.
  virtual void CheckPoint() {}
};

// The services a build is given. None is owned.
struct PackagerServices {
  ui::MessageBoxService* Boxes = nullptr;  // owned by the dialog; workers' boxes too
  sys::Clock* Clock = nullptr;
  // Lets up to `ms` pass while a pause waits for the clock: a timed wait in the program, a step
  // of the fake clock in tests.
  std::function<void(int64_t ms)> Idle;
  std::span<const uint8_t> Stub;  // the installer stub as the setup file starts with it
};

// One build's state, shared by the dialog and one worker at a time. Paths and the command
// line's fields are CP949 text in Windows form.
struct PackagerContext {
  PackagerServices Services;
  BuildReports* Reports = nullptr;
  PackagerCommandLine Args;
  std::string PackagerFolder;  // where Packager.ini and the listed libraries are
  std::string IniPath;
  std::string InfoFile;  // the install information file while it exists
  // The same file held open and locked while this build lives: a later build removes only
  // such a file that nobody holds.
  ::velna::fs::FileHandle InfoFileHeld;
  // Held while the install information file is made or removed: a worker makes it, and the
  // dialog's thread removes it on a termination signal.
  std::mutex InfoFileLock;
  // The setup's name while it is written (the kit's mark before the output's name); its
  // volumes are named from it. Renamed to the output once the build has ended well.
  std::string PartOutput;
  uint32_t VolumeSize = 0;
  ArchiveWriter* Writer = nullptr;
  std::atomic<bool> Cancel{false};
  uint64_t ProgressTotal = 0;
  uint64_t ProgressCount = 0;
  uint64_t SpaceTotal = 0;
  // The archive as counted: its stream's length with every file stored as it is.
  uint64_t EstimatedTotal = 0;
  // The source's folders as CountThread listed them: CompressThread packs what was counted
  // without listing them again.
  std::map<std::string, std::vector<ListedEntry>> Listings;
  std::unique_ptr<unsigned char[]> ReadBuffer;  // CompressThread's
  ProgressBarModel Bar{};                       // the dialog's bar; the dialog thread's alone
};

// Passes the worker's check point, then reads the cancel flag.
bool Cancelled(PackagerContext& ctx);
// Waits `ms` on the injected clock.
void Pause(PackagerContext& ctx, int64_t ms);

// The boxes of a build: error icon, caption "설치화일 만들기", the first sentence, an empty line
// and "설치화일 만들기를 중단합니다.". Not shown while the build is cancelled.
void ErrorBox(PackagerContext& ctx, std::string_view first_sentence);
// UTF-8 text of a CP949 path, for boxes and lines: a full path in the system's form.
std::string ShownPath(std::string_view cp949);

}  // namespace velna::install
