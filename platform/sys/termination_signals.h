#pragma once
#include <csignal>
#include <iterator>

#include "platform/sys/program_end.h"
#include "platform/sys/termination.h"

namespace velna::sys {

// What a read throws when a signal came while it ran: the end the signal asked for, taken
// where the program's own waits could not look. A program may end from it as it does from a
// signal between its steps.
class EndedDuringRead final : public ProgramEnd {
 public:
  EndedDuringRead() : ProgramEnd(0, "ended by a signal during a read") {}
};

// The signals a desktop, a terminal or a shell ends a program with (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT) as a TerminationRequest: the handler only notes the signal, and the program's waits
// see it and end the program as its quit command does. An interrupted call is not restarted,
// so a call that could block for ever gives way to the signal. A hang-up, Ctrl-C or Ctrl-\ that
// was ignored when the program started (nohup, a shell's background job) stays ignored. SIGPIPE is
// ignored while one lives: a reader gone from a pipe (a `| tee` closed with the terminal) fails
// that write instead of killing the program amid its end steps.
// One at a time in a process: a signal handler has nowhere but a global to write to. The
// handlers found before come back when it goes.
class TerminationSignals final : public TerminationRequest {
 public:
  // The signals taken as an end.
  static constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
  // Those, then the one ignored: the dispositions that come back when it goes.
  static constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};

  // With `wake_fd`, the handler also writes a byte to it, for a loop that sleeps on it.
  explicit TerminationSignals(int wake_fd = -1);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Puts the handlers in as the program is loaded (see VELNA_TERMINATION_SIGNALS_FROM_LOAD):
  // a signal in the program's first instants is noted as any later one, and the first
  // TerminationSignals made takes over the handlers and a signal they noted.
  static void InstallAtLoad();

  // False when another one is installed.
  bool Installed() const { return installed_; }
  bool Requested() const override;

  // Whether a signal came to the one installed, asked where no object reaches (a read
  // loop between its chunks).
  static bool Arrived();
  // Which of the signals came first to the one installed; 0 when none came. A
  // program that ends by the signal, as a shell expects of one stopped by Ctrl-C, ends by this
  // one.
  static int Received();
  // The program has taken up the end a signal asked for and runs its own end steps, which
  // may read: Arrived() is false from now on.
  static void EndTakenUp();

  // While one lives, the program waits where it cannot look (a dialog that a child process
  // shows and the program waits on): a signal then ends the process at once with `exit_code`,
  // as does one that came before. Nothing the program keeps on disk is half-written there.
  class EndAtOnce {
   public:
    EndAtOnce(const TerminationSignals* watch, int exit_code);
    ~EndAtOnce();
    EndAtOnce(const EndAtOnce&) = delete;
    EndAtOnce& operator=(const EndAtOnce&) = delete;

   private:
    bool armed_ = false;
  };

 private:
  struct sigaction old_[std::size(kHandledSignals)] {};
  bool installed_ = false;
};

// What the system calls as it loads a program, before its libraries' start-up code.
using LoadHook = void (*)(int argc, char** argv, char** envp);

}  // namespace velna::sys

// In a program's main file: the termination handlers go in before the start-up code of any
// library the program uses and before main, so no signal finds the process without them
// once its own code runs.
#define VELNA_TERMINATION_SIGNALS_FROM_LOAD()                                                          \
  [[gnu::used, gnu::section(".preinit_array")]] static constinit const ::velna::sys::LoadHook          \
      velna_termination_at_load = [](int, char**, char**) { ::velna::sys::TerminationSignals::InstallAtLoad(); }
