#include "install/packager/pause_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velna::install {
namespace {

TEST(PauseGate, AQuestionWaitsForAReportUnderWay) {
  PauseGate gate;
  EXPECT_TRUE(gate.Close());  // nothing under way: ask at once
  EXPECT_FALSE(gate.FinishReport());
  gate.Open();
  gate.EnterReport();
  EXPECT_FALSE(gate.Close());  // the report is handled first, then the question
  EXPECT_TRUE(gate.FinishReport());
  gate.Open();
  // A report handled before the click leaves nothing waiting.
  gate.EnterReport();
  EXPECT_FALSE(gate.FinishReport());
  EXPECT_TRUE(gate.Close());
  gate.Open();
}

TEST(PauseGate, AWorkerPassesOnlyOnceTheGateIsOpen) {
  PauseGate gate;
  ASSERT_TRUE(gate.Close());
  std::atomic<int> order{0};
  int opened_at = 0, passed_at = 0, reported_at = 0;
  std::thread worker([&] {
    gate.Pass();
    passed_at = ++order;
    gate.EnterReport();
    reported_at = ++order;
    gate.FinishReport();
  });
  opened_at = ++order;
  gate.Open();
  worker.join();
  EXPECT_LT(opened_at, passed_at);
  EXPECT_LT(passed_at, reported_at);
}

}  // namespace
}  // namespace velna::install
