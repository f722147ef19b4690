#include "install/packager/pause_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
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

// Ending the program holds the worker where it writes nothing: Hold comes back once the worker
// stands at the gate, which it then closed; a worker busy elsewhere since its last wait (not at
// the gate, not in a report) is not held, whatever it did before.
TEST(PauseGate, HoldComesBackOnceTheWorkerStandsAtTheGate) {
  constexpr std::chrono::seconds kAtMost{30};  // a bound on a wait that ends at an event
  PauseGate gate;
  ASSERT_TRUE(gate.Close());
  std::promise<void> passed, go, passed_again;
  std::thread worker([&] {
    gate.Pass();
    passed.set_value();
    go.get_future().wait();
    gate.Pass();
    passed_again.set_value();
  });
  EXPECT_TRUE(gate.Hold(std::chrono::duration_cast<std::chrono::milliseconds>(kAtMost)));
  gate.Open();
  passed.get_future().wait();
  // Busy (here: waiting on the test): not held, though it stood at the gate before.
  EXPECT_FALSE(gate.Hold(std::chrono::milliseconds(20)));
  // The gate stays closed: the worker's next pass waits there.
  go.set_value();
  EXPECT_TRUE(gate.Hold(std::chrono::duration_cast<std::chrono::milliseconds>(kAtMost)));
  auto again = passed_again.get_future();
  EXPECT_EQ(again.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  gate.Open();
  again.wait();
  worker.join();
}

}  // namespace
}  // namespace velna::install
