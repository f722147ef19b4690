#include "install/packager/qt/packager_main.h"

#include <filesystem>

#include "install/common/install_limits.h"
#include "install/common/system_paths.h"
#include "install/packager/command_line.h"
#include "install/packager/packager_context.h"
#include "install/packager/packager_texts.h"
#include "install/packager/qt/build_dialog.h"
#include "platform/qt/qt_display_end.h"
#include "platform/qt/qt_termination_signal.h"
#include "platform/text/cp949.h"

namespace velna::install {

int PackagerMain(const PackagerProgram& program, std::string_view command_line,
                 const std::string& program_folder) {
  PackagerContext ctx;
  ctx.Services.Boxes = program.Boxes;
  ctx.Services.Clock = program.Clock;
  ctx.Services.Idle = program.Idle;
  ctx.Services.Stub = program.Stub;
  const std::optional<std::string> cp949 = text::ToCp949(command_line);
  const int parsed = cp949 ? ParsePackagerCommandLine(*cp949, ctx.Args) : 0;
  if (parsed == kOutputNameRefused) {
    ErrorBox(ctx, std::string(texts::kOutputNameRefused) + "\n'" + ctx.Args.Output + "'");
    return kExitMalformed;
  }
  if (parsed != 1) {
    ErrorBox(ctx, texts::kMalformedCommandLine);
    return kExitMalformed;
  }
  char folder[kPathSize];
  if (!FromSystemPath(program_folder.c_str(), folder)) {
    ErrorBox(ctx, texts::kProgramFolderUnusable);
    return kExitNotBuilt;
  }
  ctx.PackagerFolder = folder;
  // The editor passes no owner; a foreign window cannot own this dialog here, so the dialog
  // centres on the screen.
  BuildDialog dialog(ctx, *program.Boxes);
  // A termination signal (the editor ending it, a logout) ends the build at once, on the
  // dialog's thread, with what it has not finished removed.
  const qt::TerminationSignal ending([&dialog] { dialog.EndBySignal(); });
  // The toolkit ends the program when its display goes: the same removal first, where it
  // reports that, before its exit.
  const qt::DisplayEnd display_end([&dialog] { dialog.EndAsDisplayWent(); });
  return dialog.RunBuild() == 1 ? kExitBuilt : kExitNotBuilt;
}

std::string PackagerFolderOf(std::string_view argv0) {
  std::error_code ec;
  if (argv0.find('/') != std::string_view::npos) {
    const std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(argv0), ec);
    if (!ec) return absolute.lexically_normal().parent_path().string();
  }
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
  return std::filesystem::current_path(ec).string();
}

}  // namespace velna::install
