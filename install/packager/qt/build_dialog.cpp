/*
 * Runs a build as a chain of worker threads, prepare, count and compress, while the dialog's event
 * loop stays free. Each worker posts its result to the dialog's thread, which joins it and then
 * starts the next stage or finishes. Reports and boxes reach that thread through a blocking call.
 * The cancel question is coordinated with both: the gate keeps it apart from a report in progress,
 * and held_end_ keeps a worker's end until the question is answered.
 */
#include "install/packager/qt/build_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>

#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"
#include "install/packager/qt/progress_bar_widget.h"
#include "platform/gfx/font_names.h"
#include "platform/sys/termination_signals.h"

namespace velna::install {
namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Dialog units of the dialog's font, as the system's dialog templates measure them.
struct DialogUnits {
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics m(font);
    const int letters =
        m.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The mean width of the 52 letters, rounded to the nearest pixel: a total of 390 gives 15,
    // then 16 / 2 = 8, for a true mean of 7.5.
    base_x = (letters / 26 + 1) / 2;
    base_y = m.height();
  }
  QRect Rect(int x, int y, int w, int h) const {
    // Multiplies before dividing, so the fraction is lost only once: with base_x 7 a width of 40
    // gives 280 / 4 = 70, where 7 / 4 taken first would give 40.
    return QRect(x * base_x / 4, y * base_y / 8, w * base_x / 4, h * base_y / 8);
  }
  int base_x = 0, base_y = 0;
};

}  // namespace

// The workers' boxes, shown by the dialog on its thread.
class BuildDialog::WorkerBoxes : public ui::MessageBoxService {
 public:
  WorkerBoxes(BuildDialog& dialog, ui::MessageBoxService& boxes)
      : MessageBoxService(boxes.ProgramTitle()), dialog_(dialog), boxes_(boxes) {}

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override {
    ui::MsgAnswer answer = ui::MsgAnswer::Cancel;
    // The lambda may write to the local answer because a worker waits here until it has run.
    dialog_.OnDialogThread([&] { answer = boxes_.Show(text, icon, buttons, title); });
    return answer;
  }

 private:
  BuildDialog& dialog_;
  ui::MessageBoxService& boxes_;
};

QString ShortenedFileLine(const QString& path, const QFontMetrics& metrics, int line_width) {
  QString text = path;
  bool dropped = false;
  // If C:\game\a.bmp is too wide and game\a.bmp fits, the result is "...\game\a.bmp". A name with
  // no backslash left ends the loop however wide it is.
  while (metrics.horizontalAdvance(text) >= line_width - 10 && text.contains(QLatin1Char('\\'))) {
    text = text.mid(text.indexOf(QLatin1Char('\\')) + 1);
    dropped = true;
  }
  return dropped ? QStringLiteral("...\\") + text : text;
}

BuildDialog::BuildDialog(PackagerContext& ctx, ui::MessageBoxService& boxes)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      ctx_(ctx),
      boxes_(boxes),
      worker_boxes_(std::make_unique<WorkerBoxes>(*this, boxes)) {
  setObjectName("1168");
  setWindowTitle(Q(texts::kCaption));
  setModal(true);
  QFont font(Q(gfx::HangulStandIn("굴림")));
  font.setPointSize(9);
  setFont(font);
  const DialogUnits du(font);
  setFixedSize(du.Rect(0, 0, 195, 89).size());

  cancel_ = new QPushButton(QStringLiteral("중단"), this);
  cancel_->setObjectName("1169");
  cancel_->setGeometry(du.Rect(77, 65, 40, 15));
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel_Click(); });
  status_ = new QLabel(this);
  status_->setObjectName("1170");
  status_->setGeometry(du.Rect(5, 8, 185, 17));
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  file_ = new QLabel(this);
  file_->setObjectName("1171");
  file_->setGeometry(du.Rect(5, 27, 189, 10));
  file_->setWordWrap(false);
  frame_ = new QWidget(this);
  frame_->setObjectName("1172");
  frame_->setGeometry(du.Rect(5, 40, 185, 15));
  frame_->hide();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  // The bar copies the frame's geometry, so the frame has to be placed before this.
  bar_ = new ProgressBarWidget(ctx_.Bar, frame_->geometry(), this);
  file_width_ = file_->width();
  ctx_.Reports = this;
  // From here a box shown through the context goes to the dialog's thread first, while the
  // dialog's own question uses boxes_ directly.
  ctx_.Services.Boxes = worker_boxes_.get();
}

BuildDialog::~BuildDialog() {
  // Destroying a std::thread that is still joinable terminates the program.
  if (worker_.joinable()) worker_.join();
}

int BuildDialog::RunBuild() {
  // The timer fires only when exec runs the event loop, so the first worker starts with the loop
  // there to serve its reports.
  QTimer::singleShot(0, this, [this] {
    StartWorker([this] { return PrepareThread(ctx_); },
                [this](int result) {
                  if (AfterPrepare(ctx_, result))
                    StartCount();
                  else
                    Finish(0);
                });
  });
  return exec();
}

void BuildDialog::StartCount() {
  StartWorker([this] { return CountThread(ctx_, ctx_.Args.Source); },
              [this](int result) {
                if (AfterCount(ctx_, result))
                  StartCompress();
                else
                  Finish(0);
              });
}

void BuildDialog::StartCompress() {
  StartWorker([this] { return CompressThread(ctx_); },
              [this](int result) { Finish(AfterCompress(ctx_, result)); });
}

void BuildDialog::StartWorker(std::function<int()> work, std::function<void(int)> done) {
  worker_running_ = true;
  worker_ = std::thread([this, work = std::move(work), done = std::move(done)] {
    const int result = work();
    // Cleared before the end is posted: from here the worker makes no more reports, so HoldWorker
    // need not wait for it.
    worker_running_ = false;
    // The worker's last act: the dialog takes over once it has ended.
    QMetaObject::invokeMethod(
        this, [this, done, result] { WorkerEnded(done, result); }, Qt::QueuedConnection);
  });
}

void BuildDialog::WorkerEnded(std::function<void(int)> done, int result) {
  auto end = [this, done = std::move(done), result] {
    // The join comes before done, which may start the next stage: assigning a new thread to a
    // worker_ that is still joinable would terminate the program.
    if (worker_.joinable()) worker_.join();
    done(result);
  };
  // The question box runs an event loop of its own, so a worker's end can arrive while it is open.
  // It is kept for AskCancel, and no stage starts before the answer is known.
  if (asking_) {
    held_end_ = std::move(end);
    return;
  }
  end();
}

void BuildDialog::Finish(int code) {
  ended_ = true;
  delete bar_;
  bar_ = nullptr;
  // Calls the base's done directly, since reject is overridden here to ask the cancel question
  // instead of closing.
  QDialog::done(code);
}

void BuildDialog::Cancel_Click() {
  // asking_ stays set from the click until the answer, also while a report postpones the question,
  // so a second click cannot ask it again.
  if (asking_ || ended_) return;
  asking_ = true;
  // A worker in the middle of a report is asked about once that report has been handled.
  if (gate_.Close()) AskCancel();
}

void BuildDialog::AskCancel() {
  const ui::MsgAnswer answer = boxes_.Show(texts::kCancelQuestion, ui::MsgIcon::Question,
                                           ui::MsgButtons::YesNo, texts::kCaption, ui::MsgDefault::Button2);
  // The answer is stored before the gate opens, so a worker let go by it continues with Cancel
  // already set.
  if (answer == ui::MsgAnswer::Yes) ctx_.Cancel = true;
  asking_ = false;
  gate_.Open();
  if (held_end_) {
    auto end = std::move(held_end_);
    // A moved-from std::function has no specified content, so it is emptied explicitly. This comes
    // before the call, which may start another worker.
    held_end_ = nullptr;
    end();
  }
}

void BuildDialog::HoldWorker() {
  // Well within the time the editor gives a program it ends before it kills it.
  constexpr std::chrono::milliseconds kHoldAtMost{100};
  if (worker_running_) gate_.Hold(kHoldAtMost);
}

void BuildDialog::EndAsDisplayWent() {
  // Holding comes before removing, so that a worker which reaches the gate in time is not still
  // writing while its files are removed.
  HoldWorker();
  install::RemoveUnfinished(ctx_);
}

void BuildDialog::EndBySignal() {
  HoldWorker();
  // By the signal that came: a shell then knows that Ctrl-C stopped it.
  const int received = sys::TerminationSignals::Received();
  // SIGTERM stands in when no received signal is recorded.
  install::EndBySignal(ctx_, received != 0 ? received : SIGTERM);
}

void BuildDialog::reject() { Cancel_Click(); }

void BuildDialog::closeEvent(QCloseEvent* event) {
  // The window must not close by itself: the event is refused, and the dialog ends only through
  // Finish.
  event->ignore();
  Cancel_Click();
}

void BuildDialog::OnDialogThread(const std::function<void()>& fn) {
  // A blocking queued call to the thread one is already on would deadlock, so fn runs directly
  // there.
  if (QThread::currentThread() == thread()) {
    fn();
    return;
  }
  // Entered before the call is posted, so that a cancel click in between finds the report under
  // way and leaves the question to the lambda below.
  gate_.EnterReport();
  QMetaObject::invokeMethod(
      this,
      [this, &fn] {
        fn();
        // A question that came while the report was on its way is asked now, the worker
        // still waiting.
        if (gate_.FinishReport()) AskCancel();
      },
      Qt::BlockingQueuedConnection);
}

void BuildDialog::Status(std::string_view text) {
  const QString q = Q(text);
  OnDialogThread([this, &q] { status_->setText(q); });
}

void BuildDialog::FileLine(std::string_view text) {
  const QString q = Q(text);
  OnDialogThread([this, &q] { file_->setText(q); });
}

void BuildDialog::PackingFile(std::string_view path) {
  const QString q = Q(path);
  OnDialogThread(
      [this, &q] { file_->setText(ShortenedFileLine(q, file_->fontMetrics(), file_width_)); });
}

void BuildDialog::Progress(uint32_t bytes) {
  OnDialogThread([this, bytes] {
    ctx_.ProgressCount += bytes;
    constexpr uint64_t kMax = 0xFFFFFFFF;
    // Both values are capped before narrowing, because a plain cast would wrap: 4294967296 would
    // become 0.
    ProgressBarSetFraction(&ctx_.Bar, static_cast<uint32_t>(std::min(ctx_.ProgressCount, kMax)),
                           static_cast<uint32_t>(std::min(ctx_.ProgressTotal, kMax)));
    if (bar_ != nullptr) bar_->update();
  });
}

void BuildDialog::CheckPoint() {
  // The dialog's thread must not wait at the gate, as it is the one that opens it again.
  if (QThread::currentThread() != thread()) gate_.Pass();
}

}  // namespace velna::install
