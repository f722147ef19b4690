// An effect the device cannot decode ends the start with its box, and the log keeps the
// device's own reason beside the file's name, for the author to find.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/program_end.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace sound_list_log {

TEST(SoundListLog, TheDevicesReasonIsLoggedWithTheFile) {
  testing::RuntimeHarness h;
  h.ctx->Run.GamePath = h.game.Path();
  InitDirectSound(*h.ctx);
  const std::filesystem::path file = h.game / "sounds/loop.WAV";
  h.audio.FailFile(file);
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(LoadSoundList(*h.ctx), sys::ProgramEnd);
  EXPECT_NE(h.log.str().find(file.string() + ": cannot read " + file.string()), std::string::npos) << h.log.str();
}

}  // namespace sound_list_log
}  // namespace velna::runtime
