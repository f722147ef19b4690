// The Qt event pump: events that wait run at once, also when the pump may wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "platform/qt/qt_desktop.h"

namespace velna::qt {
namespace {

TEST(QtEventPump, WaitingEventsRunWithoutWaitingForMore) {
  QObject target;
  int ran = 0;
  QMetaObject::invokeMethod(&target, [&] { ++ran; }, Qt::QueuedConnection);
  QtEventPump pump;
  // A long bound: the call returns as soon as the waiting event has run.
  pump.WaitEvents(60'000);
  EXPECT_EQ(ran, 1);
  QMetaObject::invokeMethod(&target, [&] { ++ran; }, Qt::QueuedConnection);
  pump.WaitEvents(0);
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace velna::qt
