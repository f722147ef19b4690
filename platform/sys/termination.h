#pragma once

namespace velna::sys {

// Whether the program has been asked from outside to end (a termination, an interrupt, a
// hang-up). Loops that wait look at it, so an end is taken from any wait.
class TerminationRequest {
 public:
  virtual ~TerminationRequest() = default;
  virtual bool Requested() const = 0;
};

// Test double: requested when the test says so.
class ManualTermination final : public TerminationRequest {
 public:
  void Request() { requested_ = true; }
  bool Requested() const override { return requested_; }

 private:
  bool requested_ = false;
};

}  // namespace velna::sys
