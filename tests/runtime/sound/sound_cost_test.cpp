// A sound is bounded by what it costs once decoded, not only by its file's size: an effect,
// the MP3 and the music are measured before the device sees them, and one past the bound is
// named (an effect in its box, music and the MP3 in the log) and never decoded. What is no
// regular file is named too and never opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_cost.h"
#include "platform/sys/program_end.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/odd_files.h"
#include "tests/support/sound_samples.h"
#include "tests/support/sparse_file.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;
using Bytes = std::vector<uint8_t>;
using testsupport::FifoWaitBreaker;
using testsupport::MakeOddFile;
using testsupport::MakeSparseFile;
using testsupport::MidiNotes;
using testsupport::Mp3Frames;
using testsupport::OddFile;
using testsupport::OddFiles;
using testsupport::SilentWav;
using testsupport::FlacHead;
using testsupport::ModuleHead;
using testsupport::SilentAiff;
using testsupport::WavHead;

constexpr uint64_t kMiB64 = uint64_t{64} << 20;

void Write(const std::filesystem::path& path, const Bytes& bytes) { testsupport::WriteSoundFile(path, bytes); }

enum class Kind { Effect, Mp3, Midi };

struct SoundRow {
  const char* what;
  Kind kind;
  const char* name;
  // Writes the file; a large one is sparse where its format lets it be.
  void (*make)(const std::filesystem::path&);
  const char* why;  // nullptr: it plays
  // An effect's box after the file's name.
  const char* box = "이 사운드는 너무 길어서 읽을 수 없습니다 (최대 360초). 이 파일을 줄이거나 삭제하십시오.";
};

constexpr const char* kNoMusic = "it is no WAV, MP3 or MIDI file whose cost can be measured before it is decoded";

// A WAV of 64-bit float samples at 1 Hz: a sample format the measure does not read.
Bytes Float64AtOneHz() {
  Bytes b = WavHead(3, 1, 1, 64, 4096);
  b.resize(b.size() + 4096, 0);
  return b;
}

const SoundRow kRows[] = {
    {"the kit's effect", Kind::Effect, "type.wav", [](const auto& p) { Write(p, SilentWav(22050, 1)); }, nullptr},
    {"a 64 MiB effect at 8 kHz", Kind::Effect, "type.wav",
     [](const auto& p) {
       std::filesystem::create_directories(p.parent_path());
       MakeSparseFile(p, WavHead(1, 1, 8000, 8, static_cast<uint32_t>(kMiB64 - 44)), kMiB64);
     },
     "it lasts 8389 s, longer than the 360 s a sound may last"},
    {"the field's MP3", Kind::Mp3, "field.mp3", [](const auto& p) { Write(p, Mp3Frames(400)); }, nullptr},
    {"an MP3 a frame past the bound", Kind::Mp3, "field.mp3", [](const auto& p) { Write(p, Mp3Frames(13782)); },
     "it lasts 361 s, longer than the 360 s a sound may last"},
    {"the town's MIDI", Kind::Midi, "town.mid", [](const auto& p) { Write(p, MidiNotes(64, 48)); }, nullptr},
    {"MIDI of more events than music may hold", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, MidiNotes(60'000, 48)); },
     "it holds more than the 100000 MIDI events music may hold"},
    {"MIDI whose notes come all at once", Kind::Midi, "town.mid", [](const auto& p) { Write(p, MidiNotes(1000, 0)); },
     "it plays 2002 MIDI events within 50 ms, more than the 256 the synthesizer takes at once"},
    // The music stream opens a file by what it holds: a WAV or an MP3 named town.mid is one.
    {"a 244-byte WAV at 1 Hz as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, SilentWav(1, 200)); }, "its rate of 1 Hz is outside the 100 to 200000 Hz a sound may have"},
    {"the demo's effect as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) {
       std::filesystem::create_directories(p.parent_path());
       std::filesystem::copy_file(std::filesystem::path(VELNA_DEMO_DIR) / "sounds/coin.wav", p);
     },
     nullptr},
    {"an MP3 a frame past the bound as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, Mp3Frames(13782)); }, "it lasts 361 s, longer than the 360 s a sound may last"},
    {"the demo's MP3 as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) {
       std::filesystem::create_directories(p.parent_path());
       std::filesystem::copy_file(std::filesystem::path(VELNA_DEMO_DIR) / "sounds/field.mp3", p);
     },
     nullptr},
    {"the demo's own music", Kind::Midi, "town.mid",
     [](const auto& p) {
       std::filesystem::create_directories(p.parent_path());
       std::filesystem::copy_file(std::filesystem::path(VELNA_DEMO_DIR) / "sounds/town.mid", p);
     },
     nullptr},
    // Kinds the music stream opens by their bytes at any rate and length, which the measure
    // does not read: the mixer converted these to gigabytes.
    {"a 20 KB AIFF at 1 Hz as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, SilentAiff(1, 20'000)); }, kNoMusic},
    {"a FLAC at 1 Hz as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, FlacHead(1, 0xFFFFFFFFF)); }, kNoMusic},
    {"a WAV of 64-bit float samples at 1 Hz as the town's music", Kind::Midi, "town.mid",
     [](const auto& p) { Write(p, Float64AtOneHz()); }, kNoMusic},
    {"a tracker module as the town's music", Kind::Midi, "town.mid", [](const auto& p) { Write(p, ModuleHead()); },
     kNoMusic},
    {"a WAV of 64-bit float samples as an effect", Kind::Effect, "type.wav",
     [](const auto& p) { Write(p, Float64AtOneHz()); },
     "it is no WAV file whose cost can be measured before it is decoded",
     "이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 포맷을 변환하십시오."},
    {"an AIFF as the field's MP3", Kind::Mp3, "field.mp3", [](const auto& p) { Write(p, SilentAiff(1, 20'000)); },
     "it holds no MP3 frame"},
};

TEST(SoundCost, SoundsPastTheBoundAreNamedAndNeverDecoded) {
  for (const SoundRow& row : kRows) {
    SCOPED_TRACE(row.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    const std::filesystem::path file = h.game / "sounds" / row.name;
    row.make(file);
    InitDirectSound(*h.ctx);
    const std::string why = row.why ? row.why : "";
    if (row.kind == Kind::Effect) {
      if (!row.why) {
        LoadSoundList(*h.ctx);
        ASSERT_EQ(h.audio.Effects().size(), 1u);
        EXPECT_TRUE(h.boxes.Shown().empty());
        continue;
      }
      h.boxes.Expect(ui::MsgAnswer::Ok);
      EXPECT_THROW(LoadSoundList(*h.ctx), sys::ProgramEnd);
      EXPECT_TRUE(h.audio.Effects().empty()) << "the device never saw it";
      ASSERT_EQ(h.boxes.Shown().size(), 1u);
      EXPECT_EQ(h.boxes.Shown()[0].text,
                "이 파일을 읽을 수 없습니다 :\r\n\r\n" + file.string() + "\r\n\r\n" + row.box);
      EXPECT_NE(h.log.str().find(file.string() + ": " + why), std::string::npos) << h.log.str();
      continue;
    }
    const bool midi = row.kind == Kind::Midi;
    if (midi)
      PlayBgm(*h.ctx, row.name);
    else
      PlayMp3(*h.ctx, row.name);
    const std::filesystem::path playing = midi ? h.audio.Music() : h.audio.Mp3();
    EXPECT_EQ(playing, row.why ? std::filesystem::path() : file);
    const std::string said = std::string(midi ? "music" : "MP3") + " cannot be played: " + file.string() + ": " + why;
    EXPECT_EQ(h.log.str().find(said) != std::string::npos, row.why != nullptr) << h.log.str();
    EXPECT_TRUE(h.boxes.Shown().empty());
    // Refused, it is not started again at what would have been its end.
    h.audio.ClearLog();
    ServiceAudioEvents(*h.ctx);
    EXPECT_TRUE(h.audio.Log().empty());
  }
}

// The MP3's decoder is handed the frames counted and nothing else.
TEST(SoundCost, TheMp3DeviceGetsOnlyItsFrames) {
  RuntimeHarness h(false);
  h.ctx->Run.GamePath = h.game.Path();
  Bytes mp3 = Mp3Frames(5, 2000);
  mp3.insert(mp3.end(), 300, 'x');
  Write(h.game / "sounds/field.mp3", mp3);
  InitDirectSound(*h.ctx);
  PlayMp3(*h.ctx, "field.mp3");
  ASSERT_EQ(h.audio.Mp3(), h.game / "sounds/field.mp3");
  EXPECT_EQ(h.audio.Mp3Bytes(), Mp3Frames(5));
}

// A FIFO, a device node, a link to /dev/zero or a folder named as an effect is never opened:
// the log names it, start-up goes on, and a later PLAYSOUND of its name plays nothing without
// calling the file missing.
TEST(SoundCost, WhatIsNoFileAsAnEffectIsNamedAndPlaysNothing) {
  struct Odd {
    std::string what;
    std::function<bool(const std::filesystem::path&)> make;
    bool link_out = false;  // the game folder's own box names a link leading out
  };
  std::vector<Odd> odds;
  for (const OddFile& odd : OddFiles())
    odds.push_back({odd.what, [kind = odd.kind](const auto& p) { return MakeOddFile(p, kind); }});
  odds.push_back({"a link to /dev/zero", [](const auto& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, true});
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.what);
    RuntimeHarness h(false);
    h.ctx->Run.GamePath = h.game.Path();
    Write(h.game / "sounds/bell.wav", SilentWav(8000, 1));
    const std::filesystem::path file = h.game / "sounds/type.wav";
    ASSERT_TRUE(odd.make(file));
    FifoWaitBreaker breaker(file);
    if (odd.link_out) h.boxes.Expect(ui::MsgAnswer::Ok);
    InitDirectSound(*h.ctx);
    LoadSoundList(*h.ctx);
    EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
    if (odd.link_out) {
      ASSERT_EQ(h.boxes.Shown().size(), 1u);
      EXPECT_NE(h.boxes.Shown()[0].text.find(file.string()), std::string::npos) << h.boxes.Shown()[0].text;
    } else {
      EXPECT_NE(h.log.str().find("sound effect cannot be played: " + file.string() + ": it is no regular file"),
                std::string::npos)
          << h.log.str();
    }
    ASSERT_EQ(h.audio.Effects().size(), 1u) << "bell.wav only";
    // A link leading out is refused by the game folder as any such link is, so it is not
    // among the game's sounds; what is no file keeps its name and plays nothing.
    const size_t boxes = h.boxes.Shown().size();
    if (odd.link_out) h.boxes.Expect(ui::MsgAnswer::Ok);
    PlaySound(*h.ctx, "TYPE.WAV");
    PlaySound(*h.ctx, "bell.wav");
    EXPECT_EQ(h.boxes.Shown().size(), boxes + (odd.link_out ? 1 : 0)) << "no \"file not found\" for what is listed";
    EXPECT_TRUE(h.audio.Effects()[0].playing);
  }
}

}  // namespace
}  // namespace velna::runtime
