// The sound picker: listing, sizes, order, mode words, previews, refresh and the answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/sound_files.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/midi_shapes.h"
#include "tests/support/sound_samples.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;

// Opens the sound list on a prepared game folder, plays the author's part in a callback and checks
// the answer and what the test doubles recorded. Expectations are registered first, because the
// callback runs while the list is open and a box needs its answer waiting. Boxes and log lines add
// up within a test, so tests that loop over rows clear them or compare counts. Some tests skip the
// window and drive SoundPreview directly, calling CloseWhenSilent by hand in place of the timer.
std::vector<std::string> Texts(const ListView& list) {
  std::vector<std::string> out;
  for (const auto& row : list.All()) out.push_back(row.Text);
  return out;
}

std::vector<std::string> Sizes(const ListView& list) {
  std::vector<std::string> out;
  for (const auto& row : list.All()) out.push_back(row.SubItem(1));
  return out;
}

// The folder holds names that test the filter: mixed-case extensions, a file named wav with no
// extension, a folder named like a wave and a link to a wave outside the game. The four waves come
// out in different orders by name without case, by raw bytes and by size, so a wrong sort shows.
struct SoundPicker : ::testing::Test {
  SoundPicker() {
    h.Start();
    Put("sounds/Zeta.WAV", 1023);
    Put("sounds/alpha.wav", 1500);
    Put("sounds/Beta.Wav", 3072);
    Put("sounds/gamma.WAV", 12288);
    Put("sounds/town.MID", 2000);
    Put("sounds/Cave.mid", 5000);
    Put("sounds/field.mp3", 4096);
    Put("sounds/readme.txt", 10);
    Put("sounds/wav", 10);
    stdfs::create_directories(h.dir / "sounds/folder.wav");
    Put("secret.wav", 2048, false);
    stdfs::create_symlink(outside / "secret.wav", h.dir / "sounds/linked.wav");
  }
  // A file of `bytes` bytes in the game folder, or in the folder outside it: a sound of the
  // kind its name says (which the previews measure), padded to the size, or filler.
  void Put(const std::string& name, size_t bytes, bool in_game = true) {
    // Spellings are matched exactly: a name ending in .MP3 would get filler, so a new spelling has
    // to be added here first.
    const std::string ext = stdfs::path(name).extension().string();
    std::vector<uint8_t> sound;
    if (ext == ".wav" || ext == ".WAV" || ext == ".Wav") {
      // The header declares bytes - 44 as its data length, so a wave needs at least 44 bytes; a
      // smaller size would wrap round to a huge length. For alpha.wav, 1500 bytes declare 1456.
      sound = testsupport::WavHead(1, 1, 8000, 8, static_cast<uint32_t>(bytes - 44));
    } else if (ext == ".mid" || ext == ".MID") {
      sound = testsupport::MidiNotes(10, 48);
    } else if (ext == ".mp3") {
      sound = testsupport::Mp3Frames(bytes / 417);
    }
    // This sets the exact file size that the size column is checked against. An empty vector means
    // no known kind and is filled with the letter x; sounds are padded with 0x80, which is silence
    // in 8-bit samples.
    sound.resize(bytes, sound.empty() ? 'x' : 0x80);
    (in_game ? h.dir : outside).Write(name, sound);
  }
  frmOpenMidAndWav& Picker() { return h.ctx->Forms.Get<frmOpenMidAndWav>(); }
  // The callback runs inside OpenSoundList, so it may capture a test's locals by reference. The
  // result is the bare name of the chosen file, or "-1" when nothing was chosen.
  std::string Open(const char* mode, std::function<void(frmOpenMidAndWav&)> author) {
    h.doubles.Modal.Expect("frmOpenMidAndWav", [author](Form& f) { author(static_cast<frmOpenMidAndWav&>(f)); });
    return OpenSoundList(*h.ctx, mode, "고르세요");
  }
  std::string Path(const std::string& name) { return (h.dir / "sounds" / name).string(); }
  audio::SilentAudio& Sound() { return h.doubles.Sound; }

  // Declared before the harness, so it is created first and removed last: linked.wav keeps its
  // target for as long as the game folder exists.
  testsupport::TempDir outside;
  testing::EditorHarness h;
};

TEST_F(SoundPicker, ListsOneKindSortedWithoutCaseWithKilobyteSizes) {
  std::vector<std::string> texts, sizes;
  std::vector<int16_t> icons;
  std::string caption;
  const std::string answer = Open("WAVW", [&](frmOpenMidAndWav& f) {
    texts = Texts(f.lvFilesList);
    sizes = Sizes(f.lvFilesList);
    for (const auto& row : f.lvFilesList.All()) icons.push_back(row.SmallIcon);
    caption = f.Caption();
    EXPECT_EQ(f.lvFilesList.SelectedIndex(), 1);
    f.lvFilesList.UserSelect(2);
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(answer, "Beta.Wav");
  EXPECT_EQ(caption, "고르세요");
  // No folder, no other extension, no link that leads out of the game.
  EXPECT_EQ(texts, (std::vector<std::string>{"alpha.wav", "Beta.Wav", "gamma.WAV", "Zeta.WAV"}));
  // Sizes follow the row order and are cut down to whole kilobytes: 1500 / 1024 gives 1, 3072
  // gives 3, 12288 gives 12 and 1023 gives 0.
  EXPECT_EQ(sizes, (std::vector<std::string>{"1KB", "3KB", "12KB", "0KB"}));
  EXPECT_EQ(icons, (std::vector<int16_t>{1, 1, 1, 1}));
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// In these rows a final S means listening only: no accept button, a cancel button that reads as
// close, and preview as the default button. MP3 is a choosing mode and shares icon 2 with MIDI.
TEST_F(SoundPicker, ModeWordsChooseKindAndButtons) {
  struct Case {
    const char* mode;
    std::vector<std::string> rows;
    int16_t icon;
    bool accept_shown;
    const char* cancel_caption;
    bool prehear_default;
  };
  const Case cases[] = {
      {"WAVW", {"alpha.wav", "Beta.Wav", "gamma.WAV", "Zeta.WAV"}, 1, true, "취소", false},
      {"WAVS", {"alpha.wav", "Beta.Wav", "gamma.WAV", "Zeta.WAV"}, 1, false, "닫기", true},
      {"MIDW", {"Cave.mid", "town.MID"}, 2, true, "취소", false},
      {"MIDS", {"Cave.mid", "town.MID"}, 2, false, "닫기", true},
      {"MP3", {"field.mp3"}, 2, true, "취소", false},
  };
  // The rows share one harness, so what one mode hides must come back: WAVS hides cmdAccept and
  // the MIDW opening after it expects it shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string answer = Open(c.mode, [&](frmOpenMidAndWav& f) {
      EXPECT_EQ(Texts(f.lvFilesList), c.rows);
      EXPECT_EQ(f.lvFilesList.ListItems(1).SmallIcon, c.icon);
      EXPECT_EQ(f.cmdAccept.Visible(), c.accept_shown);
      EXPECT_EQ(f.cmdCancel.Caption(), c.cancel_caption);
      EXPECT_EQ(f.PreHearIsDefault, c.prehear_default);
      EXPECT_TRUE(f.cmdAccept.Enabled());
      EXPECT_TRUE(f.cmdPreHear.Enabled());
      EXPECT_EQ(f.cmdPreHear.Caption(), kPreHearCaption);
      f.cmdCancel.UserClick();
    });
    EXPECT_EQ(answer, "-1");
  }
}

TEST_F(SoundPicker, WavePreviewLoadsOnceStopsTheLastWaveAndKeepsTheCaption) {
  Open("WAVW", [&](frmOpenMidAndWav& f) {
    f.cmdPreHear.UserClick();
    EXPECT_EQ(f.cmdPreHear.Caption(), kPreHearCaption);
    f.cmdPreHear.UserClick();
    f.lvFilesList.UserSelect(3);
    f.cmdPreHear.UserClick();
    // Closing the list stops music and MP3 even though neither played, hence the last two log
    // entries; the wave gets no stop or free of its own.
    f.cmdCancel.UserClick();
  });
  // The wave heard before goes before the next is loaded: one is held at a time.
  EXPECT_EQ(Sound().Log(), (std::vector<std::string>{"Open", "LoadEffect " + Path("alpha.wav"), "PlayEffect alpha.wav",
                                                     "PlayEffect alpha.wav", "FreeEffect alpha.wav",
                                                     "LoadEffect " + Path("gamma.WAV"), "PlayEffect gamma.WAV",
                                                     "StopMusic", "StopMp3"}));
}

TEST_F(SoundPicker, ARewrittenWaveIsLoadedAgain) {
  Open("WAVW", [&](frmOpenMidAndWav& f) {
    f.cmdPreHear.UserClick();
    const stdfs::path file = h.dir / "sounds/alpha.wav";
    Put("sounds/alpha.wav", 1600);
    // Two writes this close together can share a timestamp on a coarse file clock, so the time is
    // pushed 5 seconds on. The size changes as well, from 1500 to 1600, so the test does not tell
    // which of the two was noticed.
    stdfs::last_write_time(file, stdfs::last_write_time(file) + std::chrono::seconds(5));
    f.cmdPreHear.UserClick();
    f.cmdCancel.UserClick();
  });
  // Effects() keeps freed entries: the old load stays at index 0 with its freed mark and the new
  // one is at index 1.
  ASSERT_EQ(Sound().Effects().size(), 2u);
  EXPECT_EQ(Sound().Effects()[1].file, Path("alpha.wav"));
  EXPECT_TRUE(Sound().Effects()[0].freed) << "the wave as it was is let go";
}

// The button is a toggle while the playing row stays selected. Once another row is selected, the
// next click starts that row in place of the old tune and does not just stop it.
TEST_F(SoundPicker, MidiPreviewStopsAndASecondOneReplacesTheFirst) {
  const std::string answer = Open("MIDW", [&](frmOpenMidAndWav& f) {
    h.doubles.Desktop.busy_changes.clear();
    f.cmdPreHear.UserClick();
    EXPECT_EQ(f.cmdPreHear.Caption(), kStopCaption);
    EXPECT_EQ(Sound().Music(), Path("Cave.mid"));
    f.cmdPreHear.UserClick();
    EXPECT_EQ(f.cmdPreHear.Caption(), kPreHearCaption);
    EXPECT_TRUE(Sound().Music().empty());
    // Another row while it plays: the button offers a new preview, the old one goes on.
    f.cmdPreHear.UserClick();
    f.lvFilesList.UserSelect(2);
    EXPECT_EQ(f.cmdPreHear.Caption(), kPreHearCaption);
    EXPECT_EQ(Sound().Music(), Path("Cave.mid"));
    f.cmdPreHear.UserClick();
    EXPECT_EQ(Sound().Music(), Path("town.MID"));
    f.cmdAccept.UserClick();
  });
  EXPECT_EQ(answer, "town.MID");
  EXPECT_TRUE(Sound().Music().empty()) << "Accept stops the preview";
  EXPECT_EQ(Sound().MusicStarts(), 3);
  // A start turns the busy state on and off again, so three starts give three pairs; stops and row
  // changes add nothing.
  EXPECT_EQ(h.doubles.Desktop.busy_changes, (std::vector<bool>{true, false, true, false, true, false}));
}

// close() has to answer as cancel does and stop the MP3, or the sound would go on with no window
// left to stop it from.
TEST_F(SoundPicker, Mp3PreviewAndTheCloseBoxStopIt) {
  const std::string answer = Open("MP3", [&](frmOpenMidAndWav& f) {
    f.cmdPreHear.UserClick();
    EXPECT_EQ(Sound().Mp3(), Path("field.mp3"));
    EXPECT_EQ(f.cmdPreHear.Caption(), kStopCaption);
    f.close();
  });
  EXPECT_EQ(answer, "-1");
  EXPECT_TRUE(Sound().Mp3().empty());
  EXPECT_FALSE(Picker().Visible());
}

// Music and MP3 previews keep the device open while they play, and it closes once each has
// ended or been stopped.
TEST_F(SoundPicker, TheDeviceClosesOnceMusicAndMp3Ended) {
  audio::SilentAudio& device = h.doubles.Sound;
  SoundPreview& sounds = h.ctx->Sounds;
  ASSERT_TRUE(sounds.PlayMidi(h.dir / "sounds/town.MID"));
  ASSERT_TRUE(sounds.PlayMp3(h.dir / "sounds/field.mp3"));
  // Music and MP3 are separate slots that can play at once, so the end of one must not close the
  // device under the other.
  device.EndMusic();
  sounds.CloseWhenSilent();
  EXPECT_TRUE(device.IsOpen()) << "the MP3 plays on";
  sounds.StopMp3();
  sounds.CloseWhenSilent();
  EXPECT_FALSE(device.IsOpen());
  ASSERT_TRUE(sounds.PlayMidi(h.dir / "sounds/Cave.mid"));
  sounds.CloseWhenSilent();
  EXPECT_TRUE(device.IsOpen()) << "the music plays";
  EXPECT_EQ(device.Music(), h.dir / "sounds/Cave.mid");
}

// However a preview falls silent (played out, refused by the synthesizer, stopped), the next
// look closes the device and stops its timer, so nothing wakes for sound any more.
TEST_F(SoundPicker, EachWayAPreviewFallsSilentClosesTheDeviceAndItsTimer) {
  // The silence step gets both objects, because a sound can end on the device's side without a
  // call to SoundPreview, or be stopped through SoundPreview.
  const struct {
    const char* what;
    bool midi;
    std::function<void(audio::SilentAudio&, SoundPreview&)> silence;
  } rows[] = {
      {"music that ended", true, [](audio::SilentAudio& d, SoundPreview&) { d.EndMusic(); }},
      {"a tune the synthesizer refused", true, [](audio::SilentAudio& d, SoundPreview&) { d.RefuseMusic(); }},
      {"a stopped MIDI preview", true, [](audio::SilentAudio&, SoundPreview& p) { p.StopMidi(); }},
      {"an MP3 that ended", false, [](audio::SilentAudio& d, SoundPreview&) { d.EndMp3(); }},
      {"a stopped MP3 preview", false, [](audio::SilentAudio&, SoundPreview& p) { p.StopMp3(); }},
  };
  audio::SilentAudio& device = h.doubles.Sound;
  SoundPreview& sounds = h.ctx->Sounds;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(row.midi ? sounds.PlayMidi(h.dir / "sounds/town.MID") : sounds.PlayMp3(h.dir / "sounds/field.mp3"));
    // A look while the sound plays must change nothing; without this check, a device that closed
    // too early would pass the rest of the row.
    sounds.CloseWhenSilent();
    ASSERT_TRUE(device.IsOpen()) << "it plays";
    ASSERT_TRUE(sounds.Watching());
    row.silence(device, sounds);
    sounds.CloseWhenSilent();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(sounds.Watching());
  }
}

// What the runtime refuses, the preview refuses in a box that says why, playing nothing: the
// same measure, so a file that would have taken gigabytes or crashed the mixer never reaches
// it. Refused, a music preview offers a new one, not a stop.
TEST_F(SoundPicker, APreviewRefusesInABoxWhatTheRuntimeRefuses) {
  const std::string unreadable = "이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 포맷을 변환하십시오.";
  // The same AIFF bytes are refused under all three extensions, so the contents decide. slow.wav
  // lasts 300 seconds, under the limit of 360, so its refusal comes from its rate of 1 sample a
  // second; long.wav lasts 2500 seconds and is refused for its length.
  const struct {
    const char* mode;
    const char* name;
    std::vector<uint8_t> bytes;
    std::string reason;
  } rows[] = {
      {"WAVS", "aiff.wav", testsupport::SilentAiff(1, 16'000), unreadable},
      {"MIDS", "aiff.mid", testsupport::SilentAiff(1, 16'000), unreadable},
      {"MP3", "aiff.mp3", testsupport::SilentAiff(1, 16'000), unreadable},
      {"WAVS", "slow.wav", testsupport::SilentWav(1, 300), unreadable},
      {"WAVS", "long.wav", testsupport::SilentWav(100, 2500),
       "이 사운드는 너무 길어서 읽을 수 없습니다 (최대 360초). 이 파일을 줄이거나 삭제하십시오."},
      {"MIDS", "chord.mid", testsupport::MidiChordWithHeaderLength(6, 500'000),
       "이 음악은 MIDI 이벤트가 너무 많아서 읽을 수 없습니다 (모두 최대 100000개, 50ms 안에 최대 256개). 이 파일을 "
       "줄이거나 삭제하십시오."},
      {"MP3", "layer2.mp3", testsupport::Layer2Frames(4), unreadable},
      // The mixer's music reader kept 256 channels as none and divided by them.
      {"MIDS", "many.mid",
       [] {
         // 256 channels of 2 bytes make 512 bytes a frame, so 51200 bytes are 100 frames. The
         // resize adds them, so the length the header declares matches what follows it.
         std::vector<uint8_t> w = testsupport::WavHead(1, 256, 44100, 16, 51200);
         w.resize(w.size() + 51200, 0);
         return w;
       }(),
       unreadable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The folder is emptied so that the row's file is the one listed, and so the one selected when
    // the list opens.
    stdfs::remove_all(h.dir / "sounds");
    h.dir.Write(std::string("sounds/") + row.name, row.bytes);
    Sound().ClearLog();
    const size_t boxes = h.doubles.Boxes.Shown().size();
    std::string caption;
    Open(row.mode, [&](frmOpenMidAndWav& f) {
      h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
      f.cmdPreHear.UserClick();
      caption = f.cmdPreHear.Caption();
      f.close();
    });
    ASSERT_EQ(h.doubles.Boxes.Shown().size(), boxes + 1);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().text,
              std::string("이 파일을 미리 들을 수 없습니다 :\r\n\r\n") + row.name + "\r\n\r\n" + row.reason);
    EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(caption, kPreHearCaption);
    // rfind(text, 0) matches at position 0 alone, which makes it a starts-with test. Other calls,
    // such as the stops on closing, may be in the log.
    for (const std::string& line : Sound().Log())
      EXPECT_TRUE(line.rfind("LoadEffect", 0) != 0 && line.rfind("PlayMusic", 0) != 0 && line.rfind("PlayMp3", 0) != 0)
          << line;
  }
}

// A WAV whose chunks after its data the mixer misread (a second format chunk, loop points
// that crashed it) is previewed as the runtime plays it: its measured chunks alone.
TEST_F(SoundPicker, APreviewHandsTheDeviceWhatTheRuntimeWould) {
  const std::vector<uint8_t> first_chunks = testsupport::WavOfTheirFirstChunks();
  h.dir.Write("sounds/loops.wav", testsupport::WavWithSamplerLoops());
  // A WAV under a .mid or .mp3 name is accepted: the music and MP3 previews go by the contents,
  // not the extension.
  h.dir.Write("sounds/loops.mid", testsupport::WavWithSamplerLoops());
  h.dir.Write("sounds/second.mp3", testsupport::WavWithSecondFormat());
  SoundPreview& sounds = h.ctx->Sounds;
  ASSERT_TRUE(sounds.PlayWave(h.dir / "sounds/loops.wav")) << sounds.Error();
  ASSERT_TRUE(sounds.PlayMidi(h.dir / "sounds/loops.mid")) << sounds.Error();
  ASSERT_TRUE(sounds.PlayMp3(h.dir / "sounds/second.mp3")) << sounds.Error();
  ASSERT_EQ(Sound().Effects().size(), 1u);
  EXPECT_EQ(Sound().Effects()[0].bytes, first_chunks);
  EXPECT_EQ(Sound().MusicBytes(), first_chunks);
  EXPECT_EQ(Sound().Mp3Bytes(), first_chunks);
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// A wave preview takes what an effect may be, nothing the MP3 slot would take besides; and a
// file that goes after a refused one leaves no refusal behind for the next failure to show.
TEST_F(SoundPicker, AWavePreviewTakesOnlyAWaveAndForgetsTheLastRefusal) {
  const std::string unreadable = "이 형식의 사운드를 읽을 수 없습니다. 이 파일을 삭제하거나 포맷을 변환하십시오.";
  h.dir.Write("sounds/tune.wav", testsupport::Mp3Frames(4));
  h.dir.Write("sounds/plain.wav", testsupport::SilentWav(8000, 1));
  SoundPreview& sounds = h.ctx->Sounds;
  EXPECT_FALSE(sounds.PlayWave(h.dir / "sounds/tune.wav"));
  EXPECT_EQ(sounds.Refusal(), unreadable);
  EXPECT_TRUE(Sound().Effects().empty());
  ASSERT_TRUE(sounds.PlayWave(h.dir / "sounds/plain.wav")) << sounds.Error();
  EXPECT_EQ(sounds.Refusal(), "");
}

// A file the device fails on, or a device that does not open, is no refusal of the file: the
// log names it and no box shows; a music or MP3 preview still offers the stop.
TEST_F(SoundPicker, ADeviceFailureIsLoggedWithoutABox) {
  // The rows that fail a file come first, because FailOpen(true) is not taken back: no later row
  // could get as far as playing a file. alpha.wav and Cave.mid come twice, and the second time the
  // failure logged must be the device's, not the file's.
  const struct {
    const char* mode;
    const char* name;
    bool device_fails;  // else the device fails on this file
    std::string logged;
    std::string_view caption;
  } rows[] = {
      {"WAVW", "alpha.wav", false, "cannot read " + Path("alpha.wav"), kPreHearCaption},
      // In the device's own words.
      {"MIDW", "Cave.mid", false, "cannot play " + Path("Cave.mid") + ": the test refuses it", kStopCaption},
      {"MP3", "field.mp3", false, "cannot play " + Path("field.mp3") + ": the test refuses it", kStopCaption},
      {"WAVW", "alpha.wav", true, "the sound device cannot be opened", kPreHearCaption},
      {"MIDW", "Cave.mid", true, "the sound device cannot be opened", kStopCaption},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + (row.device_fails ? ", no device" : ", the file fails"));
    if (row.device_fails) {
      Sound().FailOpen(true);
      // An earlier row may have left the device open, and then the failing open would never be
      // tried. Nothing is playing, so this look closes it.
      h.ctx->Sounds.CloseWhenSilent();
      ASSERT_FALSE(Sound().IsOpen());
    } else {
      Sound().FailFile(h.dir / "sounds" / row.name);
    }
    h.log.str("");
    std::string caption;
    Open(row.mode, [&](frmOpenMidAndWav& f) {
      f.cmdPreHear.UserClick();
      caption = f.cmdPreHear.Caption();
      f.cmdCancel.UserClick();
    });
    EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
    EXPECT_EQ(caption, row.caption);
    EXPECT_NE(h.Log().find("sound preview: " + row.logged), std::string::npos) << h.Log();
  }
  EXPECT_TRUE(Sound().Music().empty());
  EXPECT_TRUE(Sound().Mp3().empty());
}

TEST_F(SoundPicker, ListenOnlyEnterPlaysAndDoubleClickListens) {
  const std::string answer = Open("WAVS", [&](frmOpenMidAndWav& f) {
    // Form_KeyDown takes the key by reference and leaves 0 in it when it has used the key.
    int16_t key = input::vk::Return;
    f.Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    // Row 4 is Zeta.WAV. Double-clicking it plays it and leaves the list open, as there is nothing
    // to accept in this mode.
    f.lvFilesList.UserDblClick(4);
    EXPECT_TRUE(f.Visible());
    f.close();
  });
  EXPECT_EQ(answer, "-1");
  EXPECT_EQ(Sound().Effects().size(), 2u);
  EXPECT_EQ(Sound().Effects()[0].plays, 1);
  EXPECT_EQ(Sound().Effects()[1].file, Path("Zeta.WAV"));
}

// Here the form leaves Enter alone, so the key keeps its value. The double click selects row 3 and
// accepts it in one go, which is why the callback ends without a click on a button.
TEST_F(SoundPicker, ChooseModeDoubleClickAcceptsAndEnterDoesNotPlay) {
  const std::string answer = Open("WAVW", [&](frmOpenMidAndWav& f) {
    int16_t key = input::vk::Return;
    f.Form_KeyDown(key, 0);
    EXPECT_NE(key, 0);
    f.lvFilesList.UserDblClick(3);
  });
  EXPECT_EQ(answer, "gamma.WAV");
  EXPECT_TRUE(Sound().Effects().empty());
}

// A click on a new column sorts upwards, a second click on it turns the order round, and going
// back to column 1 sorts upwards again whatever the last direction was.
TEST_F(SoundPicker, HeaderClicksSortByTheColumnTextAndFlip) {
  std::vector<std::vector<std::string>> orders;
  std::string selected;
  Open("WAVW", [&](frmOpenMidAndWav& f) {
    f.lvFilesList.UserSelect(3);  // gamma.WAV
    // "12KB" and "1KB" differ at the second character, where 2 comes before K. With "0KB" first,
    // that gives Zeta, gamma, alpha, Beta.
    f.lvFilesList_ColumnClick(2);
    orders.push_back(Texts(f.lvFilesList));
    f.lvFilesList_ColumnClick(2);
    orders.push_back(Texts(f.lvFilesList));
    f.lvFilesList_ColumnClick(1);
    orders.push_back(Texts(f.lvFilesList));
    selected = f.lvFilesList.SelectedItem()->Text;
    f.cmdCancel.UserClick();
  });
  // The size texts sort as texts: "12KB" before "1KB" and "3KB".
  EXPECT_EQ(orders[0], (std::vector<std::string>{"Zeta.WAV", "gamma.WAV", "alpha.wav", "Beta.Wav"}));
  EXPECT_EQ(orders[1], (std::vector<std::string>{"Beta.Wav", "alpha.wav", "gamma.WAV", "Zeta.WAV"}));
  EXPECT_EQ(orders[2], (std::vector<std::string>{"alpha.wav", "Beta.Wav", "gamma.WAV", "Zeta.WAV"}));
  // The selection goes with the file, not the row number: gamma.WAV moved from row 3 to row 2 and
  // back.
  EXPECT_EQ(selected, "gamma.WAV");
}

TEST_F(SoundPicker, RefreshKeepsThePlaceOrFallsBackToTheLastRow) {
  std::vector<std::string> after;
  int32_t kept = 0, fallback = 0;
  Open("WAVW", [&](frmOpenMidAndWav& f) {
    f.lvFilesList.UserSelect(2);
    // delta.wav sorts into row 3, so row 2 is still Beta.Wav, and the check cannot tell a kept
    // number from a kept file.
    Put("sounds/delta.wav", 100);
    f.cmdRefresh.UserClick();
    kept = f.lvFilesList.SelectedIndex();
    // Of five rows, the fifth is Zeta.WAV. Once three files are gone two rows remain, so 5 is past
    // the end and the selection falls to row 2.
    f.lvFilesList.UserSelect(5);
    for (const char* gone : {"delta.wav", "gamma.WAV", "Zeta.WAV"}) stdfs::remove(h.dir / "sounds" / gone);
    f.cmdRefresh.UserClick();
    after = Texts(f.lvFilesList);
    fallback = f.lvFilesList.SelectedIndex();
    f.cmdCancel.UserClick();
  });
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(after, (std::vector<std::string>{"alpha.wav", "Beta.Wav"}));
  EXPECT_EQ(fallback, 2);
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

// With nothing left to choose from, refresh itself shows the box and closes the window, giving the
// same answer as cancel.
TEST_F(SoundPicker, RefreshOnAnEmptiedFolderShowsOneBoxAndCancels) {
  const std::string answer = Open("MIDW", [&](frmOpenMidAndWav& f) {
    for (const char* gone : {"town.MID", "Cave.mid"}) stdfs::remove(h.dir / "sounds" / gone);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    f.cmdRefresh.UserClick();
    EXPECT_FALSE(f.Visible());
  });
  EXPECT_EQ(answer, "-1");
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "파일이 하나도 없습니다");
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_FALSE(Picker().cmdAccept.Enabled());
}

// OpenSoundList is called directly, since Open would register a window that never comes. First the
// folder holds other kinds but no MIDI, then the folder itself is missing.
TEST_F(SoundPicker, EmptyOrMissingFolderAnswersWithOneBoxAndNoWindow) {
  for (const char* gone : {"town.MID", "Cave.mid"}) stdfs::remove(h.dir / "sounds" / gone);
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(OpenSoundList(*h.ctx, "MIDS", "등록된 미디 음악들"), "-1");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 1u);

  stdfs::remove_all(h.dir / "sounds");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(OpenSoundList(*h.ctx, "WAVW", "웨이브 파일을 선택해 주십시오"), "-1");
  EXPECT_EQ(h.doubles.Boxes.Shown().size(), 2u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[1].text, "파일이 하나도 없습니다");
  EXPECT_EQ(h.doubles.Modal.Shown().size(), 0u);
}

// A word that does not match exactly falls back to Wave, as "mid" does, so a misspelt mode lists
// waves and raises no error. The sizes 1023 and 1024 sit on either side of the first whole
// kilobyte.
TEST(SoundFiles, ModeWordsAndSizes) {
  EXPECT_EQ(SoundKindOf("MIDS"), SoundKind::Midi);
  EXPECT_EQ(SoundKindOf("MIDW"), SoundKind::Midi);
  EXPECT_EQ(SoundKindOf("MP3"), SoundKind::Mp3);
  EXPECT_EQ(SoundKindOf("WAVW"), SoundKind::Wave);
  EXPECT_EQ(SoundKindOf(""), SoundKind::Wave);
  EXPECT_EQ(SoundKindOf("mid"), SoundKind::Wave) << "the word is upper case";
  EXPECT_TRUE(ListenOnlyMode("WAVS"));
  EXPECT_FALSE(ListenOnlyMode("MP3"));
  EXPECT_FALSE(ListenOnlyMode(""));
  EXPECT_EQ(SoundSizeText(0), "0KB");
  EXPECT_EQ(SoundSizeText(1023), "0KB");
  EXPECT_EQ(SoundSizeText(1024), "1KB");
  EXPECT_EQ(SoundSizeText(1500), "1KB");
  EXPECT_EQ(SoundSizeText(12288), "12KB");
}

}  // namespace
}  // namespace velna::editor
