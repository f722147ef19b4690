#pragma once
#include <filesystem>
#include <functional>

namespace velna::testsupport {

// Runs `work` on this thread while another looks at this thread's state in the kernel: when
// it sleeps in a FIFO's open, waiting for the other end, the watcher notes it and lets it go
// (the other end is opened for it), so a program that would wait for ever fails its test
// instead of hanging it. Judged by the thread's state, never by time. True when the work
// waited so at least once.
bool WaitedOnFifo(const std::filesystem::path& fifo, const std::function<void()>& work);

}  // namespace velna::testsupport
