/*
 * Drives effects, music, MP3 and volume through the runtime against a silent device that records
 * what it is handed, so results can be checked without hearing anything. The shared rig fills a
 * game folder, opens the device, starts the mixer and loads the effects; a test then makes the
 * calls a script would cause and compares the device's record with the Sound state kept in the
 * context. The end of music or of an MP3 is raised by hand on the device and acted on at the next
 * ServiceAudioEvents. Fades likewise advance one VolumeFadeTick per call, so no test waits on a
 * clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/sys/program_end.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/sound_samples.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;
using Strings = std::vector<std::string>;

// A game whose sounds folder holds Boom.wav, loop.WAV and a text file, with the device open
// and the effects loaded.
struct SoundRig {
  // The order matters: the files must exist and GamePath must be set before LoadSoundList looks
  // for effects, and the device must be open before it can be handed any.
  SoundRig() {
    h.WriteFile("sounds/notes.txt", "not a sound");
    // Real notes rather than filler text, because music is measured before the device gets it and
    // content of no known format is refused.
    h.WriteFile("sounds/theme.mid", testsupport::AsText(testsupport::MidiNotes(1, 48)));
    h.WriteFile("sounds/other.mid", testsupport::AsText(testsupport::MidiNotes(1, 48)));
    h.WriteFile("sounds/song.mp3", testsupport::Mp3Text(2));
    h.ctx->Run.GamePath = h.game.Path();
    InitDirectSound(*h.ctx);
    InitMixer(*h.ctx);
    LoadSoundList(*h.ctx);
    h.audio.ClearLog();
  }
  RuntimeContext& ctx() { return *h.ctx; }
  // Copies the looping list out as plain strings. A list with nothing looping still holds one
  // empty entry, so "nothing listed" compares equal to Strings{""}, not to an empty vector.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const KeptText& name : h.ctx->Sound.PlayingSounds) names.push_back(name.Text());
    return names;
  }
  // Boom() and Loop() rely on the load order, Boom.wav first and loop.WAV second; another WAV in
  // the rig's folder that sorts before either would shift these indexes.
  const audio::SilentAudio::Effect& Boom() const { return h.audio.Effects()[0]; }
  const audio::SilentAudio::Effect& Loop() const { return h.audio.Effects()[1]; }

  RuntimeHarness h;
};

// GoogleTest builds a new fixture for each test, so no list, volume or start count carries over.
// The rig is a separate base so that a test can also create further rigs of its own.
struct SoundTest : ::testing::Test, SoundRig {};

// SoundFiles and SoundBuffers run in parallel: the device's id for a file sits at the same index
// as its path. The text, MIDI and MP3 files beside the WAVs must appear in neither.
TEST_F(SoundTest, EveryWavOfTheSoundsFolderIsLoadedInNameOrder) {
  ASSERT_EQ(h.audio.Effects().size(), 2u);
  EXPECT_EQ(Boom().file.filename(), "Boom.wav");
  EXPECT_EQ(Loop().file.filename(), "loop.WAV");
  EXPECT_EQ(ctx().Sound.SoundFiles, (std::vector<fs::Path>{h.game / "sounds/Boom.wav", h.game / "sounds/loop.WAV"}));
  EXPECT_EQ(ctx().Sound.SoundBuffers, (std::vector<audio::EffectId>{0, 1}));
}

// PlaySound's third argument loops and its fourth stops. Only looping puts a name in the list, and
// the name kept is the file's own, not the one asked for.
TEST_F(SoundTest, EffectsPlayLoopAndStopByNameWithoutRegardToCase) {
  PlaySound(ctx(), "BOOM.WAV");
  EXPECT_TRUE(Boom().playing);
  EXPECT_FALSE(Boom().looping);
  EXPECT_EQ(Listed(), Strings{""}) << "a sound played once is not listed";

  PlaySound(ctx(), "Loop.wav", true);
  EXPECT_TRUE(Loop().looping);
  EXPECT_EQ(Listed(), Strings{"loop.WAV"}) << "the empty entry is replaced by the file's own name";
  PlaySound(ctx(), "Loop.wav", true);
  EXPECT_EQ(Listed(), Strings{"loop.WAV"}) << "listed once";
  PlaySound(ctx(), "boom.wav", true);
  EXPECT_EQ(Listed(), (Strings{"loop.WAV", "Boom.wav"}));

  PlaySound(ctx(), "LOOP.WAV", false, true);
  EXPECT_FALSE(Loop().playing) << "stopped whatever the case";
  EXPECT_EQ(Listed(), Strings{"Boom.wav"}) << "and its entry goes with it";
  PlaySound(ctx(), "boom.wav", false, true);
  EXPECT_EQ(Listed(), Strings{""}) << "the last name leaves one empty entry";
  EXPECT_TRUE(h.boxes.Shown().empty());
}

// Every spelling the game folder takes for one file (case, blanks and dots at the end) finds
// the file's one entry, so a script that loops a sound under ever new spellings lists it once.
TEST_F(SoundTest, TheLoopingListHoldsEachFileOnceWhateverSpellingLoopsIt) {
  std::string spelling = "loop.wav";
  for (int pass = 0; pass < 200; ++pass) {
    spelling += pass % 2 ? " " : ".";
    // Each pass adds one more dot or blank, and every third pass puts the stem in capitals, so no
    // two of the 200 requests are spelled alike.
    PlaySound(ctx(), pass % 3 ? spelling : "LOOP.WAV" + spelling.substr(8), true);
  }
  EXPECT_EQ(Listed(), Strings{"loop.WAV"});
  // Were each spelling kept, the names of 9 to 208 characters would add up to 21,700, far over
  // this limit.
  EXPECT_LT(ctx().ScriptTexts.InUse(), uint64_t{1024}) << "what the list keeps is charged, and small";
  PlaySound(ctx(), spelling, false, true);
  EXPECT_EQ(Listed(), Strings{""}) << "any spelling stops it and takes its entry out";
  EXPECT_TRUE(h.boxes.Shown().empty());
}

// Covers the list when a stop and an entry do not pair up: a stop without an entry, a stop that
// keeps its entry (the seventh argument), and the removal of the first of two entries.
TEST_F(SoundTest, PlayingSoundsEdgeCases) {
  PlaySound(ctx(), "Boom.wav", true);
  // Stopping a sound that never looped leaves the list as it was.
  PlaySound(ctx(), "loop.WAV", false, true);
  EXPECT_EQ(Listed(), Strings{"Boom.wav"});
  PlaySound(ctx(), "loop.WAV", true);
  EXPECT_EQ(Listed(), (Strings{"Boom.wav", "loop.WAV"}));
  // KeepList stops the sound and keeps its name.
  PlaySound(ctx(), "loop.WAV", false, true, false, false, true);
  EXPECT_FALSE(Loop().playing);
  EXPECT_EQ(Listed(), (Strings{"Boom.wav", "loop.WAV"}));
  // The others keep their order.
  PlaySound(ctx(), "Boom.wav", false, true);
  EXPECT_EQ(Listed(), Strings{"loop.WAV"});
}

TEST_F(SoundTest, NoRestartLeavesASoundingEffectAlone) {
  struct Case {
    const char* what;
    bool sounding, no_restart, no_restart_too;
    int plays;
  };
  // The first PlaySound of a row counts as one play, so 2 means the second call started the sound
  // and 1 means it was left alone. Either flag is enough to prevent a restart, but neither holds
  // back a sound that has ended.
  const Case cases[] = {
      {"sounding, restarted", true, false, false, 2},
      {"sounding, NoRestart", true, true, false, 1},
      {"sounding, NoRestartToo", true, false, true, 1},
      {"ended, NoRestart plays it", false, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A rig for each row, so that the play count starts from zero.
    SoundRig t;
    PlaySound(t.ctx(), "Boom.wav");
    if (!c.sounding) t.h.audio.EndEffect(0);
    PlaySound(t.ctx(), "Boom.wav", false, false, c.no_restart, c.no_restart_too);
    EXPECT_EQ(t.Boom().plays, c.plays);
  }
}

TEST_F(SoundTest, ANameThatIsNotLoadedShowsItsBoxAndPlaysNothing) {
  // The last two point at a file that is loaded, yet are refused: a name is matched against the
  // listed effects and is not followed as a path. notes.txt exists too, but is no effect.
  for (const char* name : {"missing.wav", "notes.txt", "..\\sounds\\Boom.wav", "sounds\\Boom.wav"}) {
    SCOPED_TRACE(name);
    h.boxes.Expect(ui::MsgAnswer::Ok);
    PlaySound(ctx(), name, true);
    ASSERT_FALSE(h.boxes.Shown().empty());
    const ui::ShownBox& box = h.boxes.Shown().back();
    EXPECT_EQ(box.text, std::string("지정한 파일을 찾을 수 없습니다 : ") + name + "\r\n\r\n효과음을 낼 수 없었습니다");
    EXPECT_EQ(box.title, "Kestrovane Games Velna");
    EXPECT_EQ(box.icon, ui::MsgIcon::Exclamation);
  }
  EXPECT_FALSE(Boom().playing);
  EXPECT_EQ(testing::Texts(ctx().Sound.PlayingSounds), Strings{""});
  // An empty name does nothing at all.
  PlaySound(ctx(), "", true);
  // Four boxes for the four names above; the empty name added none.
  EXPECT_EQ(h.boxes.Shown().size(), 4u);
}

// With no effects the two lists still match in length, holding an empty path and the id -1. Asking
// for a sound must then end in the usual box and not reach the device with -1.
TEST(SoundListTest, WithoutWavFilesBothListsHoldOneEmptyEntry) {
  RuntimeHarness h(false);
  h.ctx->Run.GamePath = h.game.Path();
  InitDirectSound(*h.ctx);
  LoadSoundList(*h.ctx);
  EXPECT_EQ(h.ctx->Sound.SoundFiles, (std::vector<fs::Path>{fs::Path()}));
  EXPECT_EQ(h.ctx->Sound.SoundBuffers, (std::vector<audio::EffectId>{-1}));
  h.boxes.Expect(ui::MsgAnswer::Ok);
  PlaySound(*h.ctx, "Boom.wav");
  EXPECT_EQ(h.boxes.Shown().size(), 1u);
}

TEST(SoundListTest, AnUnreadableWavEndsTheProgramWithItsBox) {
  RuntimeHarness h;
  h.ctx->Run.GamePath = h.game.Path();
  InitDirectSound(*h.ctx);
  // Set before the load, since it is the device's refusal during LoadSoundList that leads to the
  // box and then to ProgramEnd.
  h.audio.FailFile(h.game / "sounds/loop.WAV");
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(LoadSoundList(*h.ctx), sys::ProgramEnd);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "이 파일을 읽을 수 없습니다 :\r\n\r\n" + (h.game / "sounds/loop.WAV").string() +
                                         "\r\n\r\n이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 "
                                         "포맷을 변환하십시오.");
  EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Exclamation);
}

// The device gets the path as spelled on disk, while CurrentBgm keeps the script's spelling. An
// empty name stops the music and clears CurrentBgm.
TEST_F(SoundTest, MusicPlaysTheResolvedFileOfTheSoundsFolder) {
  PlayBgm(ctx(), "THEME.MID");
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/theme.mid");
  EXPECT_EQ(ctx().Sound.CurrentBgm, "THEME.MID");
  PlayBgm(ctx(), "");
  EXPECT_EQ(h.audio.Music(), fs::Path());
  EXPECT_EQ(ctx().Sound.CurrentBgm, "");
}

TEST_F(SoundTest, MusicOutsideTheSoundsFolderOrMissingStaysSilent) {
  // A playable file just outside the sounds folder, so that silence can only come from where it
  // lies and not from what it holds.
  h.WriteFile("secret.mid", testsupport::AsText(testsupport::MidiNotes(1, 48)));
  for (const char* name : {"missing.mid", "..\\secret.mid", "../secret.mid", "/etc/passwd", "a\"b.mid"}) {
    SCOPED_TRACE(name);
    PlayBgm(ctx(), name);
    EXPECT_EQ(h.audio.Music(), fs::Path());
    EXPECT_EQ(h.audio.MusicStarts(), 0);
    EXPECT_EQ(ctx().Sound.CurrentBgm, name) << "kept for saved games as the script named it";
  }
  EXPECT_TRUE(h.boxes.Shown().empty());
}

TEST_F(SoundTest, MidiRepeatsAtItsEndUnlessUnhookedOrStopped) {
  HookBgmWindow(ctx());
  PlayBgm(ctx(), "theme.mid");
  h.audio.EndMusic();
  ServiceAudioEvents(ctx());
  // The count includes repeats: one start from PlayBgm and one from ServiceAudioEvents acting on
  // the end.
  EXPECT_EQ(h.audio.MusicStarts(), 2);
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/theme.mid");

  ctx().Sound.BgmStopped = true;  // as PLAYMIDI holds it around its change
  h.audio.EndMusic();
  ServiceAudioEvents(ctx());
  EXPECT_EQ(h.audio.MusicStarts(), 2);
  ctx().Sound.BgmStopped = false;

  UnhookBgmWindow(ctx());  // "/K"
  PlayBgm(ctx(), "theme.mid");
  h.audio.EndMusic();
  ServiceAudioEvents(ctx());
  EXPECT_EQ(h.audio.MusicStarts(), 3) << "played once";
  EXPECT_EQ(h.audio.Music(), fs::Path());
}

TEST_F(SoundTest, TheEndOfReplacedMusicDoesNotRestartTheNewOne) {
  HookBgmWindow(ctx());
  PlayBgm(ctx(), "theme.mid");
  h.audio.EndMusic();  // reported, but not yet serviced
  PlayBgm(ctx(), "other.mid");
  ServiceAudioEvents(ctx());
  // Two starts are the two PlayBgm calls. Had the end of theme.mid stayed pending, servicing it
  // would have started other.mid again and made three.
  EXPECT_EQ(h.audio.MusicStarts(), 2);
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/other.mid");
}

// HookBgmWindow is deliberately not called here: the hook governs the repeat of music alone, and
// the MP3 repeats without it.
TEST_F(SoundTest, Mp3PlaysBesideMidiAndRepeatsEvenUnhooked) {
  PlayBgm(ctx(), "theme.mid");
  PlayMp3(ctx(), "Song.MP3");
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/theme.mid");
  EXPECT_EQ(h.audio.Mp3(), h.game / "sounds/song.mp3");
  EXPECT_EQ(ctx().Sound.CurrentMp3, "Song.MP3");
  h.audio.EndMp3();
  ServiceAudioEvents(ctx());
  EXPECT_EQ(h.audio.Mp3Starts(), 2);
  EXPECT_EQ(h.audio.Music(), h.game / "sounds/theme.mid");
  // A name of no existing file stops it.
  PlayMp3(ctx(), "gone.mp3");
  EXPECT_EQ(h.audio.Mp3(), fs::Path());
  // Unlike CurrentBgm, which keeps the name of music that was not found, CurrentMp3 is cleared.
  EXPECT_EQ(ctx().Sound.CurrentMp3, "");
  h.audio.EndMp3();
  ServiceAudioEvents(ctx());
  EXPECT_EQ(h.audio.Mp3Starts(), 2);
}

// Music or an MP3 the device refuses, its cost measured, is named in the log with the
// device's reason (the mixer's own words), and the game stays silent.
TEST_F(SoundTest, MusicOrAnMp3TheDeviceRefusesIsLoggedWithItsReason) {
  const struct {
    const char* name;
    void (*play)(RuntimeContext&, const std::string&);
    const char* what;
  } rows[] = {{"theme.mid", &PlayBgm, "music"}, {"song.mp3", &PlayMp3, "MP3"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = (h.game / "sounds" / row.name).string();
    h.audio.FailFile(file);
    // Emptied for each row because the whole log is compared, which also proves that the refusal
    // is written once.
    h.log.str("");
    row.play(ctx(), row.name);
    EXPECT_EQ(h.log.str(), "velnarun: " + std::string(row.what) + " cannot be played: " + file + ": cannot play " +
                               file + ": " + std::string(audio::SilentAudio::kRefusedFile) + "\n");
  }
  EXPECT_EQ(h.audio.Music(), fs::Path());
  EXPECT_EQ(h.audio.Mp3(), fs::Path());
}

TEST_F(SoundTest, VolumeTargetsAreThousandthsOfTheMaximum) {
  struct Case {
    int32_t permille;
    int32_t volume;
  };
  // Fractions are cut, not rounded: 500 gives 65535 * 500 / 1000 = 32767.5, so 32767, and 1 gives
  // 65. Values outside 0 to 1000 are held to the nearer end.
  for (const Case& c : {Case{500, 32767}, Case{0, 0}, Case{1000, 65535}, Case{5000, 65535}, Case{-20, 0}, Case{1, 65}}) {
    SCOPED_TRACE(c.permille);
    SetVolumeTarget(ctx(), c.permille, 0);
    EXPECT_EQ(h.audio.GetVolume(), c.volume);
    EXPECT_EQ(ctx().Sound.MixerVolume, c.volume);
    EXPECT_EQ(ctx().Sound.FadeStep, 0);
    // VolumeFadeTick returns true on the tick that completes a fade, and false both while one is
    // running and when there is none. A loop waiting for true therefore needs a limit of its own.
    EXPECT_FALSE(VolumeFadeTick(ctx())) << "no fade runs";
  }
}

TEST_F(SoundTest, AFadeReachesItsTarget) {
  SetVolumeTarget(ctx(), 0, 10);
  int ticks = 0;
  while (!VolumeFadeTick(ctx())) {
    ASSERT_LT(++ticks, 1000);
    ASSERT_GE(h.audio.GetVolume(), 0);
  }
  ++ticks;
  EXPECT_EQ(h.audio.GetVolume(), 0);
  // A speed of 10 thousandths is a step of 655. After 100 ticks 35 is left, and the last tick must
  // stop at 0 instead of going to -620.
  EXPECT_EQ(ticks, 101) << "655 a tick from 65535 down";
  EXPECT_EQ(ctx().Sound.FadeStep, 0);
  // And up again.
  SetVolumeTarget(ctx(), 700, 255);
  EXPECT_FALSE(VolumeFadeTick(ctx()));
  EXPECT_FALSE(VolumeFadeTick(ctx()));
  EXPECT_TRUE(VolumeFadeTick(ctx()));
  EXPECT_EQ(h.audio.GetVolume(), 45874);
  for (int32_t v : h.audio.VolumeSets()) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, audio::kVolumeMax);
  }
}

TEST_F(SoundTest, AFadeTheDeviceRefusesEndsAtItsTarget) {
  // At about 65 a tick this fade would need some 800 ticks, so finishing on the first one can only
  // come from the refusal. Without that, a device that takes no volume would keep the fade running
  // for good.
  SetVolumeTarget(ctx(), 200, 1);
  h.audio.RefuseVolume(true);
  EXPECT_TRUE(VolumeFadeTick(ctx()));
  EXPECT_EQ(ctx().Sound.MixerVolume, ctx().Sound.VolumeTarget);
  EXPECT_EQ(ctx().Sound.FadeStep, 0);
}

// A device whose maximum is below 1000: thousandths of it round to 0.
class SmallVolumeAudio final : public audio::AudioDevice {
 public:
  // Apart from the volume methods, these overrides are stubs that satisfy the interface; the test
  // using this class plays nothing.
  bool Open() override { return true; }
  audio::OutputFormat Output() const override { return {}; }
  audio::EffectId LoadEffect(const audio::SoundFile&, std::string&) override { return 0; }
  void PlayEffect(audio::EffectId, bool) override {}
  void StopEffect(audio::EffectId) override {}
  bool EffectPlaying(audio::EffectId) override { return false; }
  void FreeEffect(audio::EffectId) override {}
  bool PlayMusic(audio::SoundFile) override { return true; }
  void StopMusic() override {}
  bool TakeMusicEnded() override { return false; }
  bool TakeMusicRefused() override { return false; }
  void RewindMusic() override {}
  bool PlayMp3(const audio::SoundFile&) override { return true; }
  void RewindMp3() override {}
  void StopMp3() override {}
  bool TakeMp3Ended() override { return false; }
  int32_t VolumeMax() const override { return 128; }
  int32_t GetVolume() override { return volume; }
  // Refuses values outside its scale, so a fade step that overshoots is not silently accepted.
  bool SetVolume(int32_t v) override {
    if (v < 0 || v > 128) return false;
    volume = v;
    return true;
  }
  int32_t volume = 128;
};

TEST(VolumeTest, OnASmallScaleAFadeStillMovesAndEnds) {
  RuntimeHarness h(false);
  SmallVolumeAudio small;
  // The harness's services with the audio device swapped, given to a second context. The device is
  // declared before that context and so outlives it.
  RuntimeServices s = h.ctx->Services;
  s.Audio = &small;
  RuntimeContext ctx(s);
  InitMixer(ctx);
  SetVolumeTarget(ctx, 500, 0);
  EXPECT_EQ(small.volume, 64) << "half of 128, not (128 \\ 1000) * 500 = 0";
  SetVolumeTarget(ctx, 0, 1);  // 0.128 a tick: at least 1
  // Starts at 1 because the tick that ends the loop does not run its body: 63 unfinished ticks and
  // the final one make the 64 steps from 64 down to 0.
  int ticks = 1;
  while (!VolumeFadeTick(ctx)) ASSERT_LT(++ticks, 1000);
  EXPECT_EQ(small.volume, 0);
  EXPECT_EQ(ticks, 64);
}

TEST_F(SoundTest, TheVolumeIsRaisedForTheGameAndPutBack) {
  // Set on the device directly, after InitMixer, so RaiseVolumeForRun has to ask the device for
  // the volume it saves.
  h.audio.SetVolume(12345);
  RaiseVolumeForRun(ctx());
  EXPECT_EQ(h.audio.GetVolume(), audio::kVolumeMax);
  // A change during the game, to 6553, must not replace the saved 12345.
  SetVolumeTarget(ctx(), 100, 0);
  RestoreSavedVolume(ctx());
  EXPECT_EQ(h.audio.GetVolume(), 12345);
}

}  // namespace
}  // namespace velna::runtime
