#pragma once
#include <QWidget>

#include <functional>

#include "platform/sys/process_start.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"

class QProcess;

namespace velna::qt {

// The desktop services on Qt: pumping the waiting events, the busy pointer, the beep, the
// browser, starting programs, and the file and colour dialogues over the window the owner
// function names.
class QtEventPump final : public ui::EventPump {
 public:
  void DoEvents() override;
  void WaitEvents(int max_wait_ms) override;
  void WaitForEvents() override;
};

// Nested busy requests are not counted: the pointer is busy or not.
class QtBusyPointer final : public ui::BusyPointer {
 public:
  ~QtBusyPointer() override;
  void SetBusy(bool busy) override;

 private:
  bool busy_ = false;
};

class QtBeeper final : public ui::Beeper {
 public:
  void Beep() override;
};

class QtUrlOpener final : public ui::UrlOpener {
 public:
  bool OpenUrl(const std::string& url) override;
};

// StartOpened: detached, the program outlives the editor and is never waited for. RunAndWait:
// the editor waits for the program, keeping its own events served by the pump (a plain Qt
// pump when none is given); it sleeps between events, as the program's end is one. Both
// programs start clean (sys::StartClean).
class QtProcessStarter final : public sys::ProcessStarter {
 public:
  explicit QtProcessStarter(ui::EventPump* pump = nullptr) : pump_(pump) {}
  bool StartOpened(int program, const std::filesystem::path& named, const std::vector<std::string>& args,
                   const std::filesystem::path& working_folder, std::string& error) override;
  bool RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& working_folder, std::string& error,
                  const std::function<bool()>& give_up) override;
  void EndWaited() override;

  // How long a program given up is given to end on SIGTERM before SIGKILL ends it.
  static constexpr int kEndGraceMs = 200;

 private:
  ui::EventPump* pump_;
  QProcess* waited_ = nullptr;  // while RunAndWait waits for it
};

class QtFileDialogs final : public ui::FileDialogService {
 public:
  explicit QtFileDialogs(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}
  std::optional<std::filesystem::path> OpenFile(const ui::FileDialogRequest& request) override;
  std::optional<std::filesystem::path> SaveFile(const ui::FileDialogRequest& request) override;
  std::optional<uint32_t> PickColor(uint32_t initial, std::array<int32_t, 16>& custom) override;
  std::optional<std::filesystem::path> PickFolder(const ui::FileDialogRequest& request) override;

 private:
  QWidget* Owner() const;
  std::function<QWidget*()> owner_;
};

// A "|"-separated filter of description and pattern pairs as Qt's name filter
// ("Pictures (*.bmp);;All (*.*)"): each description with its patterns in brackets unless
// it already shows them.
QString QtNameFilter(const std::string& filter);

}  // namespace velna::qt
