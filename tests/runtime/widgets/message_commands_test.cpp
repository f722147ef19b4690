// DESCRIPT, CONVMSG and WAITKEY on the fake clock with keys from the window's timeline: the
// typewriter's steps, redraws and composed frames, the close and skip keys, the boxes'
// places, the speaker's name and face, the typing sound.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/window_input.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/widgets/widget_fixture.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;

// Runs short event scripts through the real interpreter while a fake clock and window supply time
// and keys. Run returns only when the script has ended, so keys, quits and probes are scheduled
// before it, at clock times, and the checks follow it. What happened is read from the clock, the
// recorded frames, the labels and the local counters. The clock and the context carry on between
// runs in one test, so later runs schedule their keys from the current time.
constexpr int64_t kStart = 1000;  // the fake clock when a test begins

struct MessageCommandTest : ::testing::Test {
  MessageCommandTest() {
    ctx().Map.BackupLocalEvents.clear();
    ctx().Map.BackupLocalEventCount = 0;
    // RenderFrame is reached through the context's call table, so a wrapper put there sees each
    // call made that way. It notes the time and the flag, then passes on to the real function, and
    // the picture is still drawn.
    ctx().Calls.RenderFrame = [this](RuntimeContext& x, bool skip) {
      frames.push_back({f.h.clock.Peek(), skip});
      RenderFrame(x, skip);
    };
  }
  RuntimeContext& ctx() { return f.ctx(); }
  WidgetState& w() { return ctx().Widgets; }

  // Joins the lines with CRLF into the script of an event named "t", the sole local event, and
  // runs it to its end. Each call replaces the event before it, and the count is set along with
  // the list.
  bool Run(std::initializer_list<std::string> lines) {
    std::string script;
    for (const std::string& l : lines) script += l + "\r\n";
    auto& events = ctx().Map.BackupLocalEvents;
    events.assign(1, EventRecord{"t", "", script});
    ctx().Map.BackupLocalEventCount = 1;
    return RunEvent(ctx(), "t", RunEventArgs{});
  }
  // Counts the frames asked for with the skip flag, those composed without being presented.
  int Composed() const {
    int n = 0;
    for (const auto& fr : frames) n += fr.skip;
    return n;
  }
  int Presented() const { return static_cast<int>(f.h.window.present_ticks.size()); }
  // Gives a text view of a local counter, which is why the tests compare with "1" and not with 1.
  testing::TextSlot L(size_t i) { return {ctx(), ctx().Map.LocalCounters[i]}; }

  struct Frame {
    int64_t at;
    bool skip;
  };
  WidgetFixture f;
  std::vector<Frame> frames;
};

// The count is in characters, not bytes: 1 already shows the whole of a three-byte syllable.
TEST(RevealedPart, AMarkIsShownOnlyWithTheCharacterAfterIt) {
  struct Case {
    const char* text;
    size_t count;
    const char* shown;
  };
  // In "가//나" counts 2 and 3 end inside or just after the mark, so the text stays at "가"; at 4 the
  // mark appears together with what follows. A single slash is no mark and shows at once, even as
  // the last character, and a count beyond the end gives the whole text.
  const Case cases[] = {
      {"가//나", 1, "가"},   {"가//나", 2, "가"}, {"가//나", 3, "가"}, {"가//나", 4, "가//나"},
      {"a/@b", 2, "a"},      {"a/@b", 3, "a"},    {"a/@b", 4, "a/@b"}, {"a/b", 2, "a/"},
      {"끝/", 2, "끝/"},     {"가나", 9, "가나"},
  };
  for (const Case& c : cases) EXPECT_EQ(RevealedPart(c.text, c.count), c.shown) << c.text << " " << c.count;
}

TEST_F(MessageCommandTest, TheTextIsTypedAtTheRedrawsAndACloseKeyWorksOnlyWhenItIsTyped) {
  RuntimeContext& c = ctx();
  // The times below are written as absolute values, so a clock that started elsewhere would make
  // them meaningless.
  ASSERT_EQ(f.h.clock.Peek(), kStart);
  // The player character wanders: the wait must not move it.
  clsCharacters& player = *c.Engine.Characters[0];
  player.MoveType(2);
  const int32_t x = player.X(), y = player.Y();
  // Captions seen by the window's pump, every millisecond.
  std::vector<std::string> seen;
  // One probe per millisecond, each storing the caption only if it differs from the last; the list
  // then holds the typed states in order, and a skipped or repeated one would show.
  for (int64_t t = kStart; t < kStart + 200; ++t)
    f.h.window.At(t, [this, &seen](window::WindowEvents&) {
      const std::string& now = w().DescriptLabel.Caption();
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    });
  const audio::EffectId type = c.Sound.SoundBuffers[3];
  ASSERT_EQ(c.Sound.SoundFiles[3].filename(), "type.wav");
  // The typing sound ends twice while the text types.
  f.h.window.At(kStart + 15, [this, type](window::WindowEvents&) { f.h.audio.EndEffect(type); });
  f.h.window.At(kStart + 35, [this, type](window::WindowEvents&) { f.h.audio.EndEffect(type); });
  f.Tap(kStart + 60, binding::kCloseMessage1);   // three of five characters typed: ignored
  f.Tap(kStart + 200, binding::kCloseMessage2);  // typed out: closes

  // With delay 2 and a redraw every 10 ms, characters appear at 1010, 1030, 1050, 1070 and 1090.
  // The key at 1060 thus finds three of them and the one at 1200 finds the text finished.
  EXPECT_TRUE(Run({"DESCRIPT \"가나다라마\", 2", "SETCNT 0, done"}));
  EXPECT_EQ(f.h.clock.Peek(), kStart + 200) << "closed by the second key";
  EXPECT_EQ(L(0), "done") << "the event goes on";
  // A character every second redraw, a redraw every 10 ms.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "가", "가나", "가나다", "가나다라", "가나다라마"}));
  // The box was redrawn at 1000, 1010, ... 1190, but presented only when that changed the
  // picture: when a character was typed; typed out, a redraw of the box changes nothing.
  EXPECT_EQ(f.h.window.present_ticks, (std::vector<int64_t>{1000, 1010, 1030, 1050, 1070, 1090}));
  EXPECT_EQ(Composed(), 5) << "frames composed at 1000, 1045, 1090, 1135, 1180";
  // The composed frames are 45 ms apart; the next would be due at 1225, after the box has closed.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)].at, kStart + 45 * i);
  EXPECT_EQ(f.Plays("type.wav"), 3) << "at 1010, then after each end; never restarted while sounding";
  EXPECT_EQ(player.X(), x);
  EXPECT_EQ(player.Y(), y);
  // Typed out over a still screen, the wait sleeps until a key, a rest slice at a time.
  for (const auto& p : f.h.window.pumps) EXPECT_LE(p.max_wait, kRestSliceMs);
  EXPECT_FALSE(c.Ui.DescriptShown);
  EXPECT_FALSE(w().DescriptDone);
  // The run must remember that it waited for a key even after the box is gone.
  EXPECT_TRUE(c.Run.WaitKeyRelease) << "the run waited for a key";
}

TEST_F(MessageCommandTest, DelayZeroShowsEverythingAndTheFirstCloseKeyCloses) {
  // Nothing remains to be typed with delay 0, so this early key is accepted; in a box still typing
  // it would be ignored.
  f.Tap(kStart + 30, binding::kCloseMessage1);
  Run({"DESCRIPT \"한번에//보입니다\", 0"});
  EXPECT_EQ(f.h.clock.Peek(), kStart + 30);
  EXPECT_EQ(w().DescriptLabel.Lines(), (std::vector<std::string>{"한번에", "보입니다"}));
}

TEST_F(MessageCommandTest, ADelayBelowOneTypesAtEveryRedraw) {
  // The delay is compared as text: "00" is not "0" and so does not show everything at once. As a
  // number it is below 1, like -3, and both end up as a delay of 1.
  for (const char* delay : {"00", "-3"}) {
    SCOPED_TRACE(delay);
    // The clock has moved on after the first case, so the key is placed relative to the present
    // time.
    f.Tap(f.h.clock.Peek() + 100, binding::kCloseMessage1);
    Run({std::string("DESCRIPT \"셋글자\", ") + delay});
    EXPECT_EQ(w().DescriptLabel.Caption(), "셋글자");
    EXPECT_EQ(w().RevealDelay, 1);
  }
}

TEST_F(MessageCommandTest, TheSkipKeyEndsEachWaitAtOnceAndTheEventGoesOn) {
  // Held far longer than the script takes, so that the key is down at each of the three waits.
  f.Hold(kStart, kStart + 10'000, kMessageSkipAction);
  Run({"DESCRIPT \"건너뜁니다\", 3", "CONVMSG 1, \"[누구] // 이것도\"", "WAITKEY", "SETCNT 0, 1"});
  EXPECT_EQ(L(0), "1");
  EXPECT_LT(f.h.clock.Peek(), kStart + 5);
  EXPECT_FALSE(ctx().Ui.DescriptShown);
  EXPECT_FALSE(ctx().Ui.ConvMsgShown);
  EXPECT_FALSE(ctx().Ui.KeyWaitActive);
  int presented = 0;
  for (const auto& fr : frames) presented += !fr.skip;
  EXPECT_GE(presented, 3) << "each draws and presents one frame as it ends";
}

TEST_F(MessageCommandTest, WaitKeyDrawsFramesUntilACloseKey) {
  // The calls need not be in order of time: the cancel key at 1020 arrives before this one.
  f.Tap(kStart + 50, binding::kCloseMessage2);
  f.Tap(kStart + 20, binding::kCancel);  // not a close key
  Run({"WAITKEY", "SETCNT 0, 2"});
  EXPECT_EQ(f.h.clock.Peek(), kStart + 50);
  EXPECT_EQ(L(0), "2");
  EXPECT_EQ(Composed(), 0);
  // A frame every pass; a pass waits in the pump until an event or a frame's time: the
  // first frame, then one at once after each of the cancel key's events (1020, 1040); the
  // close key at 1050 ends the wait before the next frame was due.
  std::vector<int64_t> drawn;
  for (const auto& fr : frames) drawn.push_back(fr.at);
  EXPECT_EQ(drawn, (std::vector<int64_t>{kStart, kStart + 20, kStart + 40}));
  EXPECT_FALSE(ctx().Ui.KeyWaitActive);
}

TEST_F(MessageCommandTest, AQuitEndsTheWaits) {
  f.h.window.At(kStart + 30, [this](window::WindowEvents&) { ctx().Run.QuitRequested = true; });
  Run({"WAITKEY", "SETCNT 0, 3"});
  EXPECT_EQ(f.h.clock.Peek(), kStart + 30);
  EXPECT_NE(L(0), "3") << "the run ends too";
  // Cleared by hand, so that the second run begins with no quit pending and meets its own at 1060,
  // while a box is open.
  ctx().Run.QuitRequested = false;
  f.h.window.At(kStart + 60, [this](window::WindowEvents&) { ctx().Run.QuitRequested = true; });
  // No close key is scheduled; the quit alone has to end this wait.
  Run({"CONVMSG 1, \"끝나지 않는 말\""});
  EXPECT_EQ(f.h.clock.Peek(), kStart + 60);
}

// The h and v texts replace %H and %V in the command; x and y are where the box must then stand.
struct PlaceCase {
  const char* command;
  const char* h;
  const char* v;
  int32_t x, y;
};

TEST_F(MessageCommandTest, BoxesArePlacedByTheirArgumentsComparedAsText) {
  RuntimeContext& c = ctx();
  // Odd sizes: the centred places round halves to the even neighbour.
  c.Resources.DescriptSkin = f.Picture(401, 101, [](int32_t, int32_t) { return Rgb(0, 0, 90); });
  c.Resources.ConvMsgSkin = f.Picture(403, 103, [](int32_t, int32_t) { return Rgb(0, 0, 120); });
  // For the 401 x 101 skin, "0" gives left and bottom, 45 and 480 - 101 - 45 = 334; "2" gives
  // right and top, 640 - 401 - 45 = 194 and 45; "1" centres, where 119.5 becomes 120 and 189.5
  // becomes 190. For 403 x 103, 118.5 becomes 118 and 188.5 becomes 188. Any other tested text,
  // even "00", centres across and takes the command's own default place down: the top for
  // DESCRIPT, the bottom for CONVMSG.
  const PlaceCase cases[] = {
      {"DESCRIPT \"d\", 0, %H, %V", "0", "0", 45, 334},   {"DESCRIPT \"d\", 0, %H, %V", "2", "1", 194, 190},
      {"DESCRIPT \"d\", 0, %H, %V", "1", "2", 120, 45},   {"DESCRIPT \"d\", 0, %H, %V", "00", "01", 120, 45},
      {"CONVMSG 1, \"c\", 0, %H, %V", "0", "0", 45, 332}, {"CONVMSG 1, \"c\", 0, %H, %V", "2", "1", 192, 188},
      {"CONVMSG 1, \"c\", 0, %H, %V", "1", "2", 118, 45}, {"CONVMSG 1, \"c\", 0, %H, %V", "x", "x", 118, 332},
  };
  for (const PlaceCase& p : cases) {
    std::string line = p.command;
    line.replace(line.find("%H"), 2, p.h);
    line.replace(line.find("%V"), 2, p.v);
    SCOPED_TRACE(line);
    f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
    Run({line});
    EXPECT_EQ(c.Layers.MsgWindowX, p.x);
    EXPECT_EQ(c.Layers.MsgWindowY, p.y);
  }
  // The defaults: DESCRIPT at the top, CONVMSG at the bottom, both centred.
  f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
  Run({"DESCRIPT \"d\", 0"});
  EXPECT_EQ(c.Layers.MsgWindowY, 45);
  f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
  Run({"CONVMSG 1, \"c\", 0"});
  EXPECT_EQ(c.Layers.MsgWindowY, 480 - 103 - 45);
  // The text moves with the box, so its place is the box's corner, 118 and 332, plus the offset.
  EXPECT_EQ(w().ConvMsgLabels[0].X(), 118 + 110) << "the text at component 5's offset";
  EXPECT_EQ(w().ConvMsgLabels[0].Y(), 332 + 40);
  EXPECT_EQ(w().ConvMsgLabels[0].LabelWidth(), 470);
}

// The argument is what the script passes; speaker and text are the two parts it must be split
// into.
struct SpeakerCase {
  const char* name;
  const char* argument;
  int16_t name_visible;
  const char* speaker;  // nullptr: the name label stays hidden
  const char* text;
};

TEST_F(MessageCommandTest, TheSpeakersNameComesFromTheBracketsBeforeTheMark) {
  // The words begin one character after the mark, whatever that character is: a blank is dropped
  // in the first case, the first syllable in the second. A mark with nothing behind it gives an
  // empty text.
  const SpeakerCase cases[] = {
      {"name and words", "[이름] // 안녕하세요", 1, "이름", "안녕하세요"},
      {"without the blank the first character is lost", "[이름] //안녕하세요", 1, "이름", "녕하세요"},
      {"nothing after the mark", "[이름] //", 1, "이름", ""},
      {"a mark at the very start", "] // 말", 1, "", "말"},
      {"the name label hidden: the whole text", "[이름] // 안녕하세요", 0, nullptr, "[이름] // 안녕하세요"},
      {"no mark", "그냥 말", 1, nullptr, "그냥 말"},
  };
  for (const SpeakerCase& s : cases) {
    SCOPED_TRACE(s.name);
    // This flag decides whether the argument is split at all; with 0 the brackets and the mark
    // stay in the spoken text.
    ctx().Game.GameInfo.Components[6].Visible = s.name_visible;
    f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
    Run({std::string("CONVMSG 1, \"") + s.argument + "\", 0"});
    // The typewriter's source and the label must agree, so that no part of the name is typed.
    EXPECT_EQ(w().RevealText.Text(), s.text);
    EXPECT_EQ(w().ConvMsgLabels[0].Caption(), s.text);
    const clsTarvexLabel& speaker = w().ConvMsgLabels[1];
    EXPECT_EQ(speaker.Visible(), s.speaker != nullptr);
    if (s.speaker) {
      EXPECT_EQ(speaker.Caption(), s.speaker);
      EXPECT_EQ(speaker.X(), ctx().Layers.MsgWindowX + 110);
      EXPECT_EQ(speaker.Y(), ctx().Layers.MsgWindowY + 20);
    }
  }
}

TEST_F(MessageCommandTest, TheFaceIsPaintedIntoTheSkinAndAMissingOneIsLogged) {
  RuntimeContext& c = ctx();
  // The face is painted into the skin itself and stays there after the box closes, which the later
  // cases build on.
  const clsDirectDraw& skin = *c.Resources.ConvMsgSkin;
  f.Tap(kStart + 5, binding::kCloseMessage1);
  Run({"CONVMSG 6, \"얼굴\", 0"});
  EXPECT_EQ(f.ColourAt(skin, 25, 25), WidgetFixture::FaceColour(6));
  EXPECT_EQ(f.ColourAt(skin, 88, 88), WidgetFixture::FaceColour(6));
  // The face starts at 25, so its last pixel is 25 + 64 - 1 = 88, and 89 must still show the
  // skin's own colour.
  EXPECT_EQ(f.ColourAt(skin, 89, 89), Rgb(0, 0, 140)) << "64 x 64";
  f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
  Run({"CONVMSG 8, \"마지막 얼굴\", 0"});
  EXPECT_EQ(f.ColourAt(skin, 25, 25), WidgetFixture::FaceColour(8)) << "the number of tiles is a face";

  for (const char* face : {"9", "-1"}) {
    SCOPED_TRACE(face);
    // The warning comes up inside Run, so its answer has to be ready beforehand.
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
    Run({std::string("CONVMSG ") + face + ", \"없는 얼굴\", 0"});
    ASSERT_FALSE(f.h.boxes.Shown().empty());
    EXPECT_NE(f.h.boxes.Shown().back().text.find(std::string("지정한 얼굴 그림 인덱스가 없습니다 : ") + face +
                                                " 임시적으로 0번 얼굴 인덱스를 사용합니다."),
              std::string::npos);
    // The replacement, face 0, leaves the skin alone, and so the picture of face 8 from the run
    // before is still visible. Without that run this check would have nothing to find.
    EXPECT_EQ(f.ColourAt(skin, 25, 25), WidgetFixture::FaceColour(8)) << "face 0 paints nothing";
    EXPECT_EQ(w().ConvMsgLabels[0].Caption(), "없는 얼굴") << "the box still opens";
  }
}

TEST_F(MessageCommandTest, TheTypingSoundIsTheArgumentOrTheDialogueSoundWhenTheSoundsFolderHasIt) {
  RuntimeContext& c = ctx();
  struct Case {
    const char* argument;
    const char* sound;
  };
  // An empty argument takes the game's dialogue sound. A file is found whatever the case of its
  // letters, and the name is kept as written. A missing file, a name with a path and the name of
  // the folder give no sound.
  for (const Case s : {Case{"", "type.wav"}, Case{"menuhit.wav", "menuhit.wav"}, Case{"MENUHIT.WAV", "MENUHIT.WAV"},
                       Case{"none.wav", ""}, Case{"..\\sounds\\type.wav", ""}, Case{"sounds", ""}}) {
    SCOPED_TRACE(s.argument);
    f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
    Run({std::string("DESCRIPT \"d\", 0, 1, 2, False, \"") + s.argument + "\""});
    EXPECT_EQ(w().TypingSound, s.sound);
  }
  // Shows that the default goes through the same look-up as an argument: a missing file leaves the
  // name empty.
  c.Game.GameInfo.DialogueSound = "gone.wav";
  f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
  Run({"DESCRIPT \"d\", 0"});
  EXPECT_EQ(w().TypingSound, "");
  EXPECT_TRUE(f.h.boxes.Shown().empty()) << "a missing typing sound is silent";
}

TEST_F(MessageCommandTest, NoSkinDrawsOnlyTheText) {
  RuntimeContext& c = ctx();
  f.Tap(kStart + 5, binding::kCloseMessage1);
  // The flag after the two places removes the box's picture. It is read without regard to case:
  // TRUE here, false below and False in the sound test.
  Run({"DESCRIPT \"글만\", 0, 1, 2, TRUE"});
  EXPECT_FALSE(c.Layers.MsgWindowShown);
  f.Tap(f.h.clock.Peek() + 5, binding::kCloseMessage1);
  Run({"DESCRIPT \"글과 창\", 0, 1, 2, false"});
  EXPECT_TRUE(c.Layers.MsgWindowShown);
}

TEST_F(MessageCommandTest, TheTypewriterKeepsTheBoxsFontWhateverTheWindowsFontBecomes) {
  f.Tap(kStart + 20, binding::kCloseMessage1);
  Run({"CONVMSG 1, \"짧은 말\", 0"});
  // The height from a box shown at once is the measure for the typed one.
  const int32_t height = w().ConvMsgLabels[0].LineHeight();
  // An event run meanwhile (a key event's NOTICE) gives the window another font.
  f.h.window.At(kStart + 45, [this](window::WindowEvents&) { ctx().Resources.WindowFont.size = 30; });
  f.Tap(kStart + 200, binding::kCloseMessage1);
  Run({"CONVMSG 1, \"한 글자씩 찍히는 말\""});
  EXPECT_EQ(w().ConvMsgLabels[0].Caption(), "한 글자씩 찍히는 말");
  EXPECT_EQ(w().ConvMsgLabels[0].LineHeight(), height);
}

TEST_F(MessageCommandTest, ANameMarkIsTypedAsThePlayersName) {
  // Late enough for the whole text to be typed, since a close key before that would be ignored and
  // the wait would go on.
  f.Tap(kStart + 300, binding::kCloseMessage1);
  Run({"CONVMSG 1, \"[촌장] // 반갑네, /@.\""});
  // The two characters /@ stand for the player's name, which is put in before the text reaches the
  // label, while the speaker's part is split off as usual.
  EXPECT_EQ(w().ConvMsgLabels[0].Caption(), "반갑네, 미라.");
}

}  // namespace
}  // namespace velna::runtime
