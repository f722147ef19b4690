#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velna::sys {

// Starts a program as a process of its own, from an argument vector (never through a
// shell), in a given working folder, without waiting for it.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // False when it could not be started; `error` then says why.
  virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& working_folder, std::string& error) = 0;
};

// Test double: records every start and answers with `succeed`.
class RecordingProcessStarter final : public ProcessStarter {
 public:
  struct Started {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path working_folder;
  };
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& working_folder, std::string& error) override {
    started.push_back({program, args, working_folder});
    if (!succeed) error = failure;
    return succeed;
  }
  std::vector<Started> started;
  bool succeed = true;
  std::string failure = "cannot start";
};

}  // namespace velna::sys
