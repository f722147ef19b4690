#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"

namespace velna::install {

// What the program gives the install builder.
struct PackagerProgram {
  ui::MessageBoxService* Boxes = nullptr;  // shown on the dialog's thread
  sys::Clock* Clock = nullptr;
  std::function<void(int64_t ms)> Idle;
  std::span<const uint8_t> Stub;
};

// Exit codes: -1 after a built setup and after a malformed command line (which is reported
// first), 0 after a failed or cancelled build.
inline constexpr int kExitBuilt = -1;
inline constexpr int kExitNotBuilt = 0;
inline constexpr int kExitMalformed = -1;

// The program: parses the command line (UTF-8; its paths in Windows form) and runs dialog
// 1168. `program_folder` is the folder of the program as invoked, in the system's form; it
// holds Packager.ini and the libraries that file lists.
int PackagerMain(const PackagerProgram& program, std::string_view command_line,
                 const std::string& program_folder);

// The folder of the program as invoked: argv[0]'s folder made absolute without following
// links (a game folder holds a link to the built program); for a bare name, the running
// executable's.
std::string PackagerFolderOf(std::string_view argv0);

}  // namespace velna::install
