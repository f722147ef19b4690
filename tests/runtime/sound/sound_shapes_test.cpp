// Sound files as the synthesizer and the mixer read them, through the runtime: each MIDI shape
// plays or is named in the log with why, effects are bounded by what they take converted for
// the device, one by one and all together, and music that stops before it sounds is named once
// rather than started again and again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/sys/program_end.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/midi_shapes.h"
#include "tests/support/sound_samples.h"
#include "tests/support/sparse_file.h"

namespace velna::runtime {
namespace sound_shapes {

using testing::RuntimeHarness;
using Bytes = std::vector<uint8_t>;

void Write(const std::filesystem::path& path, const Bytes& bytes) { testsupport::WriteSoundFile(path, bytes); }

TEST(SoundShapes, EachMidiShapePlaysOrIsNamedWithWhy) {
  std::vector<testsupport::MidiShape> shapes = testsupport::MidiShapes();
  // The town.mid: millions of notes at once behind a header that says it is 16 MB.
  shapes.push_back({"a chord behind a long header", testsupport::MidiChordWithHeaderLength(0x01000006, 200'000),
                    200'001, "its header gives a length of 16777222, where a MIDI header has 6",
                    testsupport::Synthesizer::Plays});
  for (const testsupport::MidiShape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    const std::filesystem::path file = h.game / "sounds/town.mid";
    Write(file, shape.bytes);
    InitDirectSound(*h.ctx);
    PlayBgm(*h.ctx, "town.mid");
    EXPECT_EQ(h.audio.Music(), shape.refusal.empty() ? file : std::filesystem::path());
    const std::string said = "music cannot be played: " + file.string() + ": " + shape.refusal;
    EXPECT_EQ(h.log.str().find(said) != std::string::npos, !shape.refusal.empty()) << h.log.str();
    EXPECT_TRUE(h.boxes.Shown().empty());
  }
}

// Twenty WAV effects of one kind, as sparse files where they are long.
struct EffectsRow {
  const char* what;
  Bytes head;          // the header of each
  uint64_t data;       // bytes of data after it
  size_t loaded;       // effects the device was handed
  int named;           // the one the box names
  std::string reason;  // the box's last paragraph for it; "" none
};

TEST(SoundShapes, EffectsAreBoundedByWhatTheyTakeConvertedEachAndAllTogether) {
  using testsupport::WavHead;
  const std::string format = "이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 포맷을 변환하십시오.";
  const std::string together =
      "효과음이 모두 합쳐 너무 커서 이 사운드를 더 읽을 수 없습니다 (모두 합쳐 최대 96MB). 효과음을 줄이거나 "
      "삭제하십시오.";
  const EffectsRow rows[] = {
      // 403 bytes each, 359 s: 63 MB each converted at 44.1 kHz.
      {"20 at 1 Hz", WavHead(1, 1, 1, 8, 359), 359, 0, 0, format},
      // All are measured before any is converted: the second ends the start, none converted.
      {"20 of 359 s at 8 kHz", WavHead(1, 1, 8000, 8, 8000 * 359), 8000 * 359, 0, 1, together},
      {"20 of 359 s at 11025 Hz", WavHead(1, 1, 11025, 8, 11025 * 359), 11025 * 359, 0, 1, together},
      {"20 of 10 s at 8 kHz", WavHead(1, 1, 8000, 8, 8000 * 10), 8000 * 10, 20, 0, ""},
      // 60 % of the bound together: counted once for the measuring pass and once for the loading
      // one, they would be 120 %.
      {"20 of 17 s at 8 kHz, 60 % of the bound together", WavHead(1, 1, 8000, 8, 8000 * 17), 8000 * 17, 20, 0, ""},
      // Within 360 s and a game file's size, but 24-bit stereo at 48 kHz decodes to 77 MB.
      {"20 of 200 s in 24 bits at 48 kHz", WavHead(1, 2, 48000, 24, 200 * 48000 * 6), 200 * 48000 * 6, 0, 0,
       "이 사운드는 너무 커서 읽을 수 없습니다 (재생 형식으로 최대 64MB). 이 파일을 줄이거나 삭제하십시오."},
  };
  for (const EffectsRow& row : rows) {
    SCOPED_TRACE(row.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    std::filesystem::create_directories(h.game / "sounds");
    for (int i = 0; i < 20; ++i) {
      const std::filesystem::path file = h.game / "sounds" / ("fx" + std::to_string(10 + i) + ".wav");
      testsupport::MakeSparseFile(file, row.head, row.head.size() + row.data);
    }
    InitDirectSound(*h.ctx);
    if (row.reason.empty()) {
      LoadSoundList(*h.ctx);
      EXPECT_EQ(h.audio.Effects().size(), row.loaded);
      EXPECT_TRUE(h.boxes.Shown().empty());
      continue;
    }
    h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(LoadSoundList(*h.ctx), sys::ProgramEnd);
    EXPECT_EQ(h.audio.Effects().size(), row.loaded) << "the device never saw the one named";
    const std::filesystem::path named = h.game / "sounds" / ("fx" + std::to_string(10 + row.named) + ".wav");
    ASSERT_EQ(h.boxes.Shown().size(), 1u);
    EXPECT_EQ(h.boxes.Shown()[0].text, "이 파일을 읽을 수 없습니다 :\r\n\r\n" + named.string() + "\r\n\r\n" + row.reason);
    EXPECT_NE(h.log.str().find(named.string() + ": "), std::string::npos) << h.log.str();
  }
}

// The synthesizer stopped the music before any of it sounded: it is named once and not
// started again at each frame, where its end would have been.
TEST(SoundShapes, MusicThatStopsBeforeItSoundsIsNamedOnce) {
  RuntimeHarness h(false);
  h.ctx->Run.GamePath = h.game.Path();
  const std::filesystem::path file = h.game / "sounds/town.mid";
  Write(file, testsupport::MidiNotes(10, 48));
  InitDirectSound(*h.ctx);
  HookBgmWindow(*h.ctx);
  PlayBgm(*h.ctx, "town.mid");
  ASSERT_EQ(h.audio.Music(), file);
  h.audio.RefuseMusic();
  h.audio.ClearLog();
  for (int frame = 0; frame < 3; ++frame) ServiceAudioEvents(*h.ctx);
  EXPECT_TRUE(h.audio.Log().empty()) << "not started again";
  const std::string said = "music cannot be played: " + file.string() + ": it stopped before any of it sounded";
  const std::string log = h.log.str();
  ASSERT_NE(log.find(said), std::string::npos) << log;
  EXPECT_EQ(log.find(said), log.rfind(said)) << "named once";
  // Music that sounded and ended is started again as before.
  PlayBgm(*h.ctx, "town.mid");
  h.audio.EndMusic();
  h.audio.ClearLog();
  ServiceAudioEvents(*h.ctx);
  EXPECT_EQ(h.audio.Log(), std::vector<std::string>{"RewindMusic"});
}

}  // namespace sound_shapes
}  // namespace velna::runtime
