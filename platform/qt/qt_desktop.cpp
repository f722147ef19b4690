#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

#include "platform/gfx/color.h"
#include "platform/sys/clean_start.h"
#include "platform/sys/opened_program_start.h"

namespace velna::qt {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString Q(const std::filesystem::path& p) { return Q(p.string()); }

QString StartPath(const ui::FileDialogRequest& r) {
  if (r.Folder.empty()) return Q(r.FileName);
  if (r.FileName.empty()) return Q(r.Folder);
  return Q(r.Folder / r.FileName);
}

}  // namespace

void QtEventPump::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtEventPump::WaitEvents(int max_wait_ms) {
  if (max_wait_ms <= 0) return DoEvents();
  // A timer bounds the wait; it goes with the loop when an event came first.
  QEventLoop loop;
  QTimer::singleShot(max_wait_ms, &loop, [] {});
  loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventPump::WaitForEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QtBusyPointer::~QtBusyPointer() {
  if (busy_ && qApp) QApplication::restoreOverrideCursor();
}

void QtBusyPointer::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtBeeper::Beep() { QApplication::beep(); }

bool QtUrlOpener::OpenUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(Q(url))); }

namespace {

// The program, its argument vector (no shell) and its working folder.
void Prepare(QProcess& process, const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& working_folder) {
  QStringList list;
  for (const auto& a : args) list << Q(a);
  process.setProgram(Q(program));
  process.setArguments(list);
  process.setWorkingDirectory(Q(working_folder));
}

}  // namespace

bool QtProcessStarter::StartOpened(int program, const std::filesystem::path& named,
                                   const std::vector<std::string>& args, const std::filesystem::path& working_folder,
                                   std::string& error) {
  return sys::StartOpenedProgram(program, named, args, working_folder, error).has_value();
}

bool QtProcessStarter::RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                                  const std::filesystem::path& working_folder, std::string& error,
                                  const std::function<bool()>& give_up) {
  QProcess process;
  Prepare(process, program, args, working_folder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  // A group of its own: what it starts in turn (a wrapper's child) ends with it. It starts
  // clean, as every program the kit starts does.
  process.setChildProcessModifier([] {
    ::setpgid(0, 0);
    sys::StartClean();
  });
  process.start();
  if (!process.waitForStarted()) {
    error = process.errorString().toStdString();
    return false;
  }
  // The program's end reaches the loop as an event (the process's notifier), and so does
  // anything that may give the wait up (a termination signal comes through a socket the
  // loop watches): between events the wait sleeps.
  QtEventPump plain;
  ui::EventPump& pump = pump_ ? *pump_ : plain;
  waited_ = &process;
  struct Unwatched {
    QProcess*& waited;
    ~Unwatched() { waited = nullptr; }
  } const unwatched{waited_};
  while (process.state() != QProcess::NotRunning) {
    if (give_up && give_up()) {
      EndWaited();
      break;
    }
    pump.WaitForEvents();
  }
  return true;
}

void QtProcessStarter::EndWaited() {
  if (!waited_ || waited_->state() == QProcess::NotRunning) return;
  // The waiting program ends, and the program it waits for goes with it, with every process of
  // its group: asked first, then made to (one that ignores the request, or waits on its own
  // box).
  const pid_t group = static_cast<pid_t>(waited_->processId());
  ::kill(-group, SIGTERM);
  if (!waited_->waitForFinished(kEndGraceMs)) waited_->kill();
  // Its children that stayed (SIGTERM ignored) go too.
  ::kill(-group, SIGKILL);
  waited_->waitForFinished(-1);
}

QString QtNameFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString& description = parts[i];
    out << (description.contains(QLatin1Char('(')) ? description
                                                   : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return out.join(QStringLiteral(";;"));
}

QWidget* QtFileDialogs::Owner() const {
  QWidget* w = owner_ ? owner_() : nullptr;
  return w ? w : QApplication::activeWindow();
}

std::optional<std::filesystem::path> QtFileDialogs::OpenFile(const ui::FileDialogRequest& r) {
  const QString chosen = QFileDialog::getOpenFileName(Owner(), Q(r.Title), StartPath(r), QtNameFilter(r.Filter));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtFileDialogs::SaveFile(const ui::FileDialogRequest& r) {
  QFileDialog dialog(Owner(), Q(r.Title), StartPath(r), QtNameFilter(r.Filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!r.DefaultExtension.empty()) dialog.setDefaultSuffix(Q(r.DefaultExtension));
  if (!r.ConfirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().front();
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtFileDialogs::PickFolder(const ui::FileDialogRequest& r) {
  const QString chosen = QFileDialog::getExistingDirectory(Owner(), Q(r.Title), Q(r.Folder));
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

namespace {

QColor FromRgbLong(uint32_t v) { return QColor(gfx::RgbRed(v), gfx::RgbGreen(v), gfx::RgbBlue(v)); }

uint32_t ToRgbLong(const QColor& c) {
  return gfx::MakeRgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace

std::optional<uint32_t> QtFileDialogs::PickColor(uint32_t initial, std::array<int32_t, 16>& custom) {
  for (int i = 0; i < 16; ++i)
    QColorDialog::setCustomColor(i, FromRgbLong(static_cast<uint32_t>(custom[static_cast<size_t>(i)])));
  const QColor c = QColorDialog::getColor(FromRgbLong(initial), Owner());
  // Only a colour the author changed is taken back: the dialogue keeps no top byte.
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = ToRgbLong(QColorDialog::customColor(i));
    int32_t& kept = custom[static_cast<size_t>(i)];
    if ((static_cast<uint32_t>(kept) & 0xFFFFFFu) != rgb) kept = static_cast<int32_t>(rgb);
  }
  if (!c.isValid()) return std::nullopt;
  return ToRgbLong(c);
}

}  // namespace velna::qt
