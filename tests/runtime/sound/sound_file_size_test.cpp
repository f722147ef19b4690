// Sound files have a bound before the device sees them: an effect, the music and the MP3
// are read once, whole, only when they hold at most a game file's largest size; a larger one
// is never read, and the file is named with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/game_file_limit.h"
#include "platform/sys/program_end.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/sound_samples.h"
#include "tests/support/sparse_file.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

constexpr uint64_t kKitsLargest = 79 * 1024;
constexpr uint64_t kBound = fs::kMaxGameFileBytes;

struct SizeRow {
  const char* what;
  uint64_t size;
  bool read;
};
// Sparse files: the large ones take no room on disk and only the refused ones are large.
const SizeRow kSizes[] = {
    {"the kit's largest sound", kKitsLargest, true},
    {"exactly the bound", kBound, true},
    {"one byte over the bound", kBound + 1, false},
    {"3 GB", uint64_t{3} << 30, false},
};

std::string TooLarge(uint64_t size) {
  return "the file holds " + std::to_string(size) + " bytes, more than its format can hold (" +
         std::to_string(kBound) + ")";
}

// A WAV of a second of 8 kHz samples, then zeros to `size`; as an MP3, "RIFF" and zeros.
void MakeSound(const std::filesystem::path& path, uint64_t size) {
  std::filesystem::create_directories(path.parent_path());
  const std::vector<uint8_t> head = path.extension() == ".mp3" ? std::vector<uint8_t>{'R', 'I', 'F', 'F'}
                                                                 : testsupport::WavHead(1, 1, 8000, 8, 8000);
  testsupport::MakeSparseFile(path, head, size);
}

TEST(SoundFileSize, AnEffectOverTheBoundEndsTheStartNamingIt) {
  for (const SizeRow& row : kSizes) {
    SCOPED_TRACE(row.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    const std::filesystem::path wav = h.game / "sounds/type.wav";
    MakeSound(wav, row.size);
    InitDirectSound(*h.ctx);
    if (row.read) {
      LoadSoundList(*h.ctx);
      ASSERT_EQ(h.audio.Effects().size(), 1u);
      EXPECT_EQ(h.audio.Effects()[0].file, wav);
      EXPECT_TRUE(h.boxes.Shown().empty());
      continue;
    }
    h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_THROW(LoadSoundList(*h.ctx), sys::ProgramEnd);
    EXPECT_TRUE(h.audio.Effects().empty()) << "the device never saw it";
    ASSERT_EQ(h.boxes.Shown().size(), 1u);
    EXPECT_EQ(h.boxes.Shown()[0].text, "파일이 손상되어 읽을 수 없습니다 : " + wav.string() + "\r\n\r\n" + TooLarge(row.size));
    EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  }
}

// Music and the MP3 over the bound leave the game silent, the log naming the file and why;
// within it the device gets what was measured of the file, read once.
TEST(SoundFileSize, MusicAndMp3OverTheBoundStaySilentNamingTheFile) {
  for (const SizeRow& row : kSizes) {
    for (const char* name : {"town.mid", "field.mp3"}) {
      SCOPED_TRACE(std::string(row.what) + ": " + name);
      RuntimeHarness h(false);
      h.ctx->Run.GamePath = h.game.Path();
      const std::filesystem::path file = h.game / "sounds" / name;
      MakeSound(file, row.size);
      InitDirectSound(*h.ctx);
      const bool midi = std::string(name).ends_with(".mid");
      if (midi)
        PlayBgm(*h.ctx, name);
      else
        PlayMp3(*h.ctx, name);
      const std::filesystem::path playing = midi ? h.audio.Music() : h.audio.Mp3();
      // Read, an MP3 of no frames (these are zeros) is refused by what it would cost, named.
      EXPECT_EQ(playing, row.read && midi ? file : std::filesystem::path());
      if (!midi && row.read) {
        EXPECT_NE(h.log.str().find("MP3 cannot be played: " + file.string() + ": it holds no MP3 frame"),
                  std::string::npos) << h.log.str();
      }
      // The WAV's measured chunks alone: the zeros after its data stay behind.
      if (midi && row.read) {
        EXPECT_EQ(h.audio.MusicBytes().size(), 44u + 8000u);
      }
      const std::string said = std::string(midi ? "music" : "MP3") + " cannot be played: " + file.string() + ": " +
                               TooLarge(row.size);
      EXPECT_EQ(h.log.str().find(said) != std::string::npos, !row.read) << h.log.str();
      EXPECT_TRUE(h.boxes.Shown().empty());
    }
  }
}

}  // namespace
}  // namespace velna::runtime
