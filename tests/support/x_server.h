#pragma once
#include <sys/types.h>

#include <string>

namespace velna::testsupport {

// An X server of the test's own (Xvfb) for as long as the object lives, when Xvfb is there.
class OwnXServer {
 public:
  // A screen of `width` × `height` at 24 bits.
  explicit OwnXServer(int width = 640, int height = 480);
  ~OwnXServer();
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  // Its display number; -1 without one (no Xvfb, or it did not start and answer within its
  // bound).
  int Display() const { return display_; }
  // ":N", for DISPLAY.
  std::string Name() const { return ":" + std::to_string(display_); }
  // Ends the server, as a desktop session's end or a dropped display ends it for its clients.
  void End();

 private:
  pid_t pid_ = -1;
  int display_ = -1;
};

// The environment entry that keeps a sanitized program on a desktop from failing for what the
// desktop's libraries keep to the end of the process (the message bus's, the fonts' where the
// toolkit's exit leaves the toolkit standing, the GL driver's one-time start): their
// suppressions, each naming its library, written into `folder`. The kit's own leaks still fail.
// `through_gl`: the program draws through the GL driver (the runtime's renderer on a display).
std::string DesktopLeakSuppressions(const std::string& folder, bool through_gl = false);

}  // namespace velna::testsupport
