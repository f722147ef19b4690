#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velna::sys {

// Starts a program as a process of its own, from an argument vector (never through a
// shell), in a given working folder.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Without waiting for it, the program open as `program`: that very file runs, whatever its
  // path leads to by then, and is told `named` as the file it was started by (argv[0]), so a
  // program that takes its data from its own file's folder takes it from `named`'s. False when
  // it could not be started; `error` then says why.
  virtual bool StartOpened(int program, const std::filesystem::path& named, const std::vector<std::string>& args,
                           const std::filesystem::path& working_folder, std::string& error) = 0;
  // Returns once the program has ended (its exit status is not looked at). False when it
  // could not be started. `give_up` is asked as the wait starts and after each event the
  // waiting program serves meanwhile (the wait sleeps between them, so what it answers must
  // change only by an event): once it says yes (the waiting program is ending) the program
  // is ended too, at once, and the call returns.
  virtual bool RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::filesystem::path& working_folder, std::string& error,
                          const std::function<bool()>& give_up) = 0;
  // Ends the program a RunAndWait under way waits for, as its give-up does, and returns once it
  // has ended: for an end of the waiting program that never goes back to the wait (its
  // display's). Nothing when none is waited for.
  virtual void EndWaited() = 0;
};

// Test double: records every start and answers with `succeed`.
class RecordingProcessStarter final : public ProcessStarter {
 public:
  struct Started {
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path working_folder;
    // Started open (StartOpened): the file's device and inode; `program` is then the name
    // it was told.
    bool opened = false;
    uint64_t device = 0;
    uint64_t inode = 0;
  };
  bool StartOpened(int program, const std::filesystem::path& named, const std::vector<std::string>& args,
                   const std::filesystem::path& working_folder, std::string& error) override {
    struct stat st {};
    if (while_starting) while_starting();
    if (!Record(named, args, working_folder, error)) return false;
    started.back().opened = ::fstat(program, &st) == 0;
    started.back().device = st.st_dev;
    started.back().inode = st.st_ino;
    return true;
  }
  // Runs `while_running` (if set) as the program would run, then returns; `give_up` is kept
  // for it.
  bool RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& working_folder, std::string& error,
                  const std::function<bool()>& give_up) override {
    if (!Record(program, args, working_folder, error)) return false;
    waited.push_back(started.size() - 1);
    this->give_up = give_up;
    if (while_running) while_running(started.back());
    return true;
  }
  void EndWaited() override { ++ends_of_waited; }
  std::vector<Started> started;
  std::vector<size_t> waited;  // indexes into `started` of the runs waited for
  std::function<void(const Started&)> while_running;
  std::function<void()> while_starting;  // run as StartOpened is asked, before its answer
  std::function<bool()> give_up;  // the last run's
  int ends_of_waited = 0;  // EndWaited's calls
  bool succeed = true;
  std::string failure = "cannot start";

 private:
  bool Record(const std::filesystem::path& program, const std::vector<std::string>& args,
              const std::filesystem::path& working_folder, std::string& error) {
    started.push_back({program, args, working_folder});
    if (!succeed) error = failure;
    return succeed;
  }
};

}  // namespace velna::sys
