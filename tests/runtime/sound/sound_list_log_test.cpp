// An effect that cannot be loaded ends the start with its own box: one the device cannot decode
// with the log keeping the device's reason beside the file's name, one too large for the
// memory left with the box that says so (read in a child held to little memory).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/program_end.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/limited_child.h"
#include "tests/support/sound_samples.h"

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

TEST(SoundListLog, AnEffectTooLargeForTheMemoryLeftSaysSo) {
  testing::RuntimeHarness h;
  h.ctx->Run.GamePath = h.game.Path();
  InitDirectSound(*h.ctx);
  const std::filesystem::path file = h.game / "sounds/loop.WAV";
  const std::vector<uint8_t> wav = testsupport::SilentWav(8000, 1000);
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(wav.data()),
                                                               static_cast<std::streamsize>(wav.size()));
  h.boxes.Expect(ui::MsgAnswer::Ok);
  const auto child = testsupport::RunInLimitedChild(uint64_t{2} << 20, [&]() -> std::string {
    try {
      LoadSoundList(*h.ctx);
      return "loaded";
    } catch (const sys::ProgramEnd&) {
      return h.boxes.Shown().empty() ? "no box" : h.boxes.Shown().back().text;
    }
  });
  ASSERT_TRUE(child.exited_ok) << child.said;
  EXPECT_EQ(child.said, "메모리가 부족하여 파일을 읽을 수 없습니다 : " + file.string());
}

}  // namespace sound_list_log
}  // namespace velna::runtime
