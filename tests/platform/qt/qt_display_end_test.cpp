// The display's end as Qt's X11 plugin reports it: the steps run at the report, before the
// plugin's exit, once, on the loop's thread; the report still prints.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QThread>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_display_end.h"

namespace velna::qt {
namespace {

// The plugin's reports, word for word as its library holds them.
constexpr const char* kDispatchReport = "The X11 connection broke (error %d). Did the X11 server die?";
constexpr const char* kXlibReport = "The X11 connection broke: %s (code %d)";

// What the handler there before was handed.
std::vector<std::string>* g_printed = nullptr;
void RecordPrinted(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (g_printed) g_printed->push_back(message.toStdString());
}

struct PrintedMessages {
  PrintedMessages() {
    g_printed = &printed;
    before = qInstallMessageHandler(RecordPrinted);
  }
  ~PrintedMessages() {
    qInstallMessageHandler(before);
    g_printed = nullptr;
  }
  std::vector<std::string> printed;
  QtMessageHandler before = nullptr;
};

TEST(QtDisplayEnd, OnlyThePluginsReportsOfTheBrokenConnectionAreTaken) {
  const struct {
    QtMsgType type;
    const char* message;
    bool taken;
  } cases[] = {
      {QtWarningMsg, "The X11 connection broke (error 1). Did the X11 server die?", true},
      {QtWarningMsg, "The X11 connection broke: Connection failed (code 1)", true},
      {QtWarningMsg, "The X11 connection broke: I/O error (code 1)", true},
      {QtInfoMsg, "The X11 connection broke (error 1). Did the X11 server die?", false},
      {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory", false},
      {QtWarningMsg, "the X11 connection broke", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayEnd::IsBrokenConnectionReport(c.type, QString::fromUtf8(c.message)), c.taken) << c.message;
}

TEST(QtDisplayEnd, ThePluginsLibraryWordsItsReportsSo) {
  QFile library(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6XcbQpa.so.6"));
  if (!library.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no X11 plugin library here";
  const QByteArray bytes = library.readAll();
  for (const char* report : {kDispatchReport, kXlibReport})
    EXPECT_TRUE(bytes.contains(QByteArray(report) + '\0')) << report;
}

TEST(QtDisplayEnd, TheReportRunsTheStepsOnceAndStillPrints) {
  PrintedMessages recorded;
  int ran = 0;
  {
    const DisplayEnd end([&] { ++ran; });
    ASSERT_TRUE(end.Installed());
    EXPECT_FALSE(DisplayEnd([] {}).Installed()) << "one at a time";
    qWarning("something else");
    EXPECT_EQ(ran, 0);
    qWarning(kDispatchReport, 1);
    EXPECT_EQ(ran, 1);
    // Its Xlib handler may report the same break again.
    qWarning(kXlibReport, "Connection failed", 1);
    EXPECT_EQ(ran, 1);
  }
  // Gone: the handler there before takes the messages alone.
  qWarning(kDispatchReport, 1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(recorded.printed,
            (std::vector<std::string>{"something else", "The X11 connection broke (error 1). Did the X11 server die?",
                                      "The X11 connection broke: Connection failed (code 1)",
                                      "The X11 connection broke (error 1). Did the X11 server die?"}));
}

TEST(QtDisplayEnd, AReportFromAnotherThreadRunsTheStepsOnTheLoopsThread) {
  PrintedMessages recorded;
  std::atomic<bool> reported{false};
  Qt::HANDLE ran_on = nullptr;
  const DisplayEnd end([&] { ran_on = QThread::currentThreadId(); });
  std::thread reporter([&] {
    qWarning(kXlibReport, "Connection failed", 1);
    reported = true;
    // Wakes the loop below once the report is back.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  // The loop's thread serves its events as its loop would, until the report is back.
  while (!reported) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  reporter.join();
  EXPECT_EQ(ran_on, QThread::currentThreadId());
  EXPECT_EQ(recorded.printed, std::vector<std::string>{"The X11 connection broke: Connection failed (code 1)"});
}

}  // namespace
}  // namespace velna::qt
