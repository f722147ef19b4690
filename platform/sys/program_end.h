#pragma once
#include <stdexcept>
#include <string>

namespace velna::sys {

// Ending the program is an exception caught in main, so shutdown steps run and tests can
// see that an end happened.
class ProgramEnd : public std::runtime_error {
 public:
  explicit ProgramEnd(int exit_code = 0, const std::string& why = "program end")
      : std::runtime_error(why), exit_code_(exit_code) {}
  int ExitCode() const { return exit_code_; }

 private:
  int exit_code_;
};

}  // namespace velna::sys
