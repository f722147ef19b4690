// Test programs that build Qt widgets: one application for the whole program, offscreen.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The offscreen platform tells about each window it cannot size by hints; nothing to see.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.contains(QStringLiteral("propagateSizeHints"))) return;
  if (type != QtDebugMsg) fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietHandler);
    app_ = new QApplication(argc_, argv_);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[32] = "velna_qt_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

// A test that ends the program has the application quit (as the program's end does), and
// every event loop started after that returns at once. Running the application's own loop
// once clears that, so each test starts with an application that runs.
class ClearQuit : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
};

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
const bool kClearQuit = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClearQuit);
  return true;
}();

}  // namespace
