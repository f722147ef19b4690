// The install builder: packager "source|title|default install folder|output[|owner]".
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "install/packager/packager_texts.h"
#include "install/packager/qt/answered_message_boxes.h"
#include "install/packager/qt/packager_main.h"
#include "install/packager/stub_module.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/sys/build_mark.h"
#include "platform/sys/clock.h"
#include "platform/sys/kit_programs.h"
#include "velna_build_stamp.h"

// This build's mark, in the program's own file: the editor of the same build runs only an
// install builder that carries it.
[[gnu::used]] static constexpr char kBuildMark[] =
    VELNA_BUILD_MARK_LEAD "packager" VELNA_BUILD_MARK_SEPARATOR VELNA_BUILD_STAMP;
static_assert(std::string_view(kBuildMark).substr(sizeof VELNA_BUILD_MARK_LEAD - 1, 8) ==
              velna::sys::kPackagerProgram);

int main(int argc, char** argv) {
  using namespace velna;
  QApplication app(argc, argv);
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  const std::string title(install::texts::kCaption);
  install::PackagerProgram program;
  program.Stub = install::InstallerStubModule();
  std::unique_ptr<ui::MessageBoxService> boxes;
  std::unique_ptr<sys::Clock> clock;
  // Under a test the boxes are answered from a list and the pauses pass at once.
  if (const char* answers = std::getenv("PACKAGER_ANSWERS")) {
    boxes = std::make_unique<install::AnsweredMessageBoxes>(title, answers);
    clock = std::make_unique<sys::FakeClock>(0, 10);
    program.Idle = [](int64_t) {};
  } else {
    boxes = std::make_unique<qt::QtMessageBoxes>(title);
    clock = std::make_unique<sys::SteadyClock>();
    program.Idle = [](int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  }
  program.Boxes = boxes.get();
  program.Clock = clock.get();
  return install::PackagerMain(program, command_line,
                               install::PackagerFolderOf(argc > 0 ? argv[0] : ""));
}
