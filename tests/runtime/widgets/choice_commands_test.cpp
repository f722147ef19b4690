// SELECTION answered from the window's timeline, NOTICE's balloon, LOCATIONLABEL, NAME and
// NAMEDIALOG (the name offered again after a restart).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "platform/sys/settings_store.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/window_input.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/startup/new_game.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/runtime/widgets/widget_fixture.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::WidgetFixture;

// Each line gets its own CR LF, the last one too: {"A", "B"} becomes "A\r\nB\r\n".
std::string Script(std::initializer_list<std::string> lines) {
  std::string script;
  for (const std::string& l : lines) script += l + "\r\n";
  return script;
}

// Replaces the whole list of local events with one event "t" and runs it to its end before
// returning. Input a command waits for must therefore be scheduled before this call. The count is
// set beside the list so that the two agree.
bool RunLines(RuntimeContext& c, std::initializer_list<std::string> lines) {
  c.Map.BackupLocalEvents.assign(1, EventRecord{"t", "", Script(lines)});
  c.Map.BackupLocalEventCount = 1;
  return RunEvent(c, "t", RunEventArgs{});
}

struct ChoiceTest : ::testing::Test {
  RuntimeContext& ctx() { return f.ctx(); }
  // Wraps a global counter so that tests can assign it and compare it as text.
  testing::TextSlot P(size_t i) { return {ctx(), ctx().Game.GlobalCounters[i]}; }
  // Keys tapped 30 ms apart from 30 ms on.
  void Keys(std::initializer_list<size_t> bindings) {
    // Times count from the clock's present reading, so a later call in the same test still lies
    // ahead. With the clock at 1000, three keys go to 1030, 1060 and 1090.
    int64_t at = f.h.clock.Peek() + 30;
    for (size_t b : bindings) {
      f.Tap(at, b, 10);
      at += 30;
    }
  }
  WidgetFixture f;
};

TEST_F(ChoiceTest, TheChosenItemsNumberGoesIntoTheCounter) {
  // The counter starts at a value no item has, so "3" can come only from the choice: item 1 is
  // highlighted first, two steps down reach item 3, and confirm stores it.
  P(5) = "0";
  Keys({binding::kMenuDown, binding::kMenuDown, binding::kConfirm});
  RunLines(ctx(), {"SELECTION P5, \"고르세요\", -1, \"첫째\", \"둘째\", \"셋째\""});
  EXPECT_EQ(P(5), "3");
  // The window is closed by now, but the item count and the captions outlast it and can still be
  // read.
  EXPECT_FALSE(ctx().Ui.MenuWindowOpen);
  EXPECT_EQ(ctx().Layers.MenuItemCount, 3);
  EXPECT_EQ(ctx().Widgets.MenuLabels[0].Caption(), "●첫째") << "items carry the mark";
  EXPECT_EQ(ctx().Widgets.MenuTitleLabel.Caption(), "고르세요");
  EXPECT_TRUE(ctx().Run.WaitKeyRelease);
  // Typed out over a still screen, the wait sleeps until a key, a rest slice at a time.
  for (const auto& p : f.h.window.pumps) EXPECT_LE(p.max_wait, kRestSliceMs);
}

// One SELECTION line, the keys tapped while it waits, and the text expected in P5. A null `stored`
// means that the line writes to L3 instead, where "2" is expected.
struct CancelCase {
  const char* name;
  std::string line;
  std::vector<size_t> keys;
  const char* stored;
};

TEST_F(ChoiceTest, TheCancelKeyChoosesAsTheThirdArgumentSays) {
  const CancelCase cases[] = {
      {"only a title: one item, and cancel does nothing", "SELECTION P5, \"확인할까요\"",
       {binding::kCancel, binding::kConfirm}, "1"},
      {"\"0\": the last item", "SELECTION P5, \"t\", 0, \"가\", \"나\", \"다\"", {binding::kCancel}, "3"},
      {"\"2\": item 2 whatever is highlighted", "SELECTION P5, \"t\", 2, \"가\", \"나\", \"다\"",
       {binding::kMenuDown, binding::kMenuDown, binding::kCancel}, "2"},
      {"\"-1\": no cancel", "SELECTION P5, \"t\", -1, \"가\", \"나\"", {binding::kCancel, binding::kMenuDown, binding::kConfirm},
       "2"},
      {"items end at the first empty text", "SELECTION P5, \"t\", 0, \"가\", \"\", \"다\"", {binding::kCancel}, "1"},
      {"a local counter", "SELECTION L3, \"t\", 0, \"가\", \"나\"", {binding::kMenuDown, binding::kConfirm}, nullptr},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so the number stored by the case before cannot pass for this one's.
    P(5) = "x";
    // The same timing as Keys(), which takes an initializer list and so cannot be given the case's
    // vector.
    int64_t at = f.h.clock.Peek() + 30;
    for (size_t b : c.keys) {
      f.Tap(at, b, 10);
      at += 30;
    }
    RunLines(ctx(), {c.line});
    if (c.stored) {
      EXPECT_EQ(P(5), c.stored);
    }
    else EXPECT_EQ(ctx().Map.LocalCounters[3], "2");
  }
}

TEST_F(ChoiceTest, AWindowTooLargeForTheScreenIsLoggedAndTheCounterKept) {
  P(5) = "7";
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  std::string line = "SELECTION P5, \"t\", 0";
  // Nine items of six rows each, "//" being the line break, ask for 54 rows.
  for (int i = 0; i < 9; ++i) line += ", \"1//2//3//4//5//6\"";
  // An answered SELECTION leaves this flag set, so it is cleared first; the check below then
  // speaks for this run alone.
  ctx().Run.WaitKeyRelease = false;
  RunLines(ctx(), {line});
  EXPECT_EQ(P(5), "7");
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_NE(f.h.boxes.Shown()[0].text.find("선택 윈도우 크기가 화면 크기를 벗어났습니다"), std::string::npos);
  EXPECT_FALSE(ctx().Run.WaitKeyRelease) << "no key was waited for";
  EXPECT_TRUE(f.h.window.pumps.empty());

  // A script always has item 1 ("확인" when left empty); a window built without items
  // would never be answered.
  ctx().Interface.ShowMenuWindow = [](RuntimeContext&, std::vector<std::string>&, const std::string&, uint8_t, bool,
                                      bool, bool) { return -1; };
  // The stub's -1 stands for a window without items. The command has to return without storing or
  // pumping, and P5 still holds the "7" from the start.
  RunLines(ctx(), {"SELECTION P5, \"t\""});
  EXPECT_EQ(P(5), "7") << "no item: nothing chosen";
  EXPECT_TRUE(f.h.window.pumps.empty());
}

TEST_F(ChoiceTest, NoticeShowsTheBalloonWithoutWaiting) {
  RuntimeContext& c = ctx();
  P(5) = "3";
  // The mark %P5 is replaced by the counter's text, so the caption is "3"; the second argument
  // goes to the timer.
  RunLines(c, {"NOTICE \"%P5\", 3"});
  EXPECT_TRUE(c.Ui.BalloonShown);
  EXPECT_EQ(c.Widgets.BalloonLabel.Caption(), "3");
  EXPECT_EQ(c.Ui.BalloonTimer, 3);
  EXPECT_FALSE(c.Ui.NoticeFlag);
  EXPECT_EQ(f.Plays("basic.wav"), 0) << "a notice makes no sound";
  EXPECT_TRUE(f.h.window.pumps.empty());

  // 70000 is held to 32767, the largest signed 16-bit number, rather than wrapping round to 4464.
  RunLines(c, {"NOTICE \"오래\", 70000, 2, 2, TRUE"});
  EXPECT_EQ(c.Ui.BalloonTimer, 32767) << "as long as the second count holds";
  EXPECT_TRUE(c.Ui.NoticeFlag);
  EXPECT_EQ(c.Widgets.BalloonLabel.Y(), 30);
  RunLines(c, {"NOTICE \"계속\", 0"});
  EXPECT_EQ(c.Ui.BalloonTimer, 0);
  // An empty text leaves the caption alone, so the one from the line before is still there; this
  // check depends on that order.
  RunLines(c, {"NOTICE \"\", 5"});
  EXPECT_EQ(c.Widgets.BalloonLabel.Caption(), "계속");
}

TEST_F(ChoiceTest, LocationLabelShowsAndHidesTheMapTitle) {
  RuntimeContext& c = ctx();
  RunLines(c, {"LOCATIONLABEL \"새 마을\""});
  // Held by reference, so the checks after the second command see what that command changed.
  const LocationLabelState& state = c.Entry.LocationLabel;
  EXPECT_TRUE(state.Visible);
  EXPECT_EQ(c.Widgets.LocationLabel.Caption(), "새 마을");
  const int32_t width = c.Widgets.LocationLabel.Width();
  EXPECT_GT(width, 0);
  // The centre is 210 + 230 - 115 = 325. A width of 60 gives 295; a width of 61 gives 294.5, which
  // nearbyint takes to the even 294 in the default rounding mode.
  EXPECT_EQ(state.X, static_cast<int32_t>(std::nearbyint(210 + 230 - 115 - width / 2.0))) << "centred on component 1";
  f.Draw();
  int text = 0;
  for (int32_t y = state.Y; y < state.Y + c.Widgets.LocationLabel.Height(); ++y)
    for (int32_t x = state.X; x < state.X + width; ++x) text += f.ShownAt(x, y) == 0x80FF;
  EXPECT_GT(text, 0) << "drawn with the frame picture";
  RunLines(c, {"LOCATIONLABEL _"});
  EXPECT_FALSE(state.Visible);
  f.Draw();
  // The count adds up over the rectangle, so it starts again from zero for the frame drawn after
  // hiding.
  text = 0;
  for (int32_t y = state.Y; y < state.Y + c.Widgets.LocationLabel.Height(); ++y)
    for (int32_t x = state.X; x < state.X + width; ++x) text += f.ShownAt(x, y) == 0x80FF;
  EXPECT_EQ(text, 0);
}

TEST_F(ChoiceTest, NameSetsThePlayersNameWhenItHasOne) {
  RuntimeContext& c = ctx();
  RunLines(c, {"NAME 용사"});
  EXPECT_EQ(c.Game.PlayerRecords[0].Name, "용사");
  EXPECT_EQ(c.Session.NetPlayers[0].Name, "용사");
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  // Both refusals come from one script: the first does not stop the event, so the second line runs
  // too and shows its own box. The boxes are expected beforehand, one for each.
  RunLines(c, {"NAME \"\"", "NAME \"별😀\""});
  EXPECT_EQ(c.Game.PlayerRecords[0].Name, "용사");
  ASSERT_EQ(f.h.boxes.Shown().size(), 2u);
  EXPECT_NE(f.h.boxes.Shown()[0].text.find("이름이 지정되지 않았습니다"), std::string::npos);
  EXPECT_NE(f.h.boxes.Shown()[1].text.find("별😀"), std::string::npos) << "a name without a code-page-949 form";
}

// A runtime with a per-user settings file of its own, as a new start of the program finds it.
struct Started {
  // The settings store is passed in through the services, so the harness's context is replaced by
  // a new one. The new context starts without what was set on the old, hence the log, game path,
  // back buffer, captions, components and keys set up here.
  explicit Started(const std::filesystem::path& settings_file) : settings(sys::MakeIniSettingsStoreAt(settings_file)) {
    RuntimeServices s = h.ctx->Services;
    s.Settings = settings.get();
    h.ctx = std::make_unique<RuntimeContext>(s);
    h.ctx->LogStream = &h.log;
    RuntimeContext& c = *h.ctx;
    c.Run.GamePath = h.game.Path();
    h.MakeBackBuffer();
    FillEmptySysCaptions(c.Game.SystemCaptions);
    FillDefaultComponents(c.Game.GameInfo.Components);
    ApplyDefaultKeys(c);
    // Keeps the first non-empty text seen in the input box, which is the offered name as long as a
    // frame is drawn before the typed text arrives. The hook captures `this`, so the object must
    // stay where it was built.
    c.Calls.RenderFrame = [this](RuntimeContext& x, bool skip) {
      if (offered.empty() && x.Ui.InputBoxShown) offered = x.Prompt.InputBoxText;
      RenderFrame(x, skip);
    };
  }
  // Adds `typed` to what is offered and confirms it.
  void Answer(const std::string& typed) {
    // Call this before the script runs, since NAMEDIALOG waits inside it. The text comes 20 ms
    // ahead of the confirm key; the other way round, the offered name would be confirmed without
    // it.
    const int64_t now = h.clock.Peek();
    const int confirm = h.ctx->Resources.KeyCodes[binding::kConfirm];
    h.window.At(now + 20, [typed](window::WindowEvents& e) { e.OnTextInput(typed); });
    h.window.At(now + 40, [confirm](window::WindowEvents& e) { e.OnKeyDown(confirm, 0); });
  }
  // Declared before the harness, so it is destroyed after it: the context holds a plain pointer to
  // this store.
  std::unique_ptr<sys::SettingsStore> settings;
  testing::RuntimeHarness h{false};
  std::string offered;
};

TEST(NameDialog, OffersTheNameTypedLastTimeAlsoAfterARestart) {
  testsupport::TempDir folder;
  const auto file = folder.Path() / "settings.ini";
  {
    // No settings file exists yet, so the default name is offered, and the typed text is added at
    // its end. The block ends this runtime and its store before the next start opens the same
    // file.
    Started first(file);
    first.Answer("님");
    RunLines(*first.h.ctx, {"NAMEDIALOG"});
    EXPECT_EQ(first.offered, "새 캐릭터");
    EXPECT_EQ(first.h.ctx->Widgets.MenuTitleLabel.Caption(), "이름을 지정해 주십시오");
    EXPECT_EQ(first.h.ctx->Game.PlayerRecords[0].Name, "새 캐릭터님");
    EXPECT_EQ(first.h.ctx->Prompt.MaxLength, 20);
  }
  {
    Started again(file);
    again.Answer("!");
    RunLines(*again.h.ctx, {"NAMEDIALOG"});
    EXPECT_EQ(again.offered, "새 캐릭터님");
    EXPECT_EQ(again.h.ctx->Game.PlayerRecords[0].Name, "새 캐릭터님!");
  }
  {
    // A name the settings file holds but code page 949 cannot: refused, nothing saved.
    auto store = sys::MakeIniSettingsStoreAt(file);
    // Written over the name saved by the second start, and before the third start opens the file.
    store->Set("Multiplay", "CharacterName", "😀");
    Started odd(file);
    odd.h.boxes.Expect(ui::MsgAnswer::Ok);
    odd.Answer("");
    RunLines(*odd.h.ctx, {"NAMEDIALOG"});
    EXPECT_EQ(odd.h.ctx->Game.PlayerRecords[0].Name, "");
    EXPECT_EQ(odd.h.boxes.Shown().size(), 1u);
    EXPECT_EQ(store->GetOr("Multiplay", "CharacterName", ""), "😀");
  }
}

// Blanks typed after the offered name (a held Space) or kept in the settings never become
// part of the name, nor of the name offered next time.
TEST(NameDialog, TakesTheNameWithoutTheBlanksAroundIt) {
  struct Case {
    const char* stored;  // nullptr: no setting yet
    const char* typed;
    const char* name;
  };
  // The blanks are taken off the finished text, not off what was typed: "새 캐릭터" with " 님 " keeps
  // its inner blanks and loses the last. A stored name of blanks alone counts as none, so the
  // default is offered.
  const Case kCases[] = {
      {nullptr, "  ", "새 캐릭터"},
      {nullptr, " 님 ", "새 캐릭터 님"},
      {"  용사  ", "", "용사"},
      {"   ", "", "새 캐릭터"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.stored ? k.stored : "(none)") + " + [" + k.typed + "]");
    testsupport::TempDir folder;
    const auto file = folder.Path() / "settings.ini";
    // The store made here lasts for this statement only and is gone before Started opens the file.
    if (k.stored) sys::MakeIniSettingsStoreAt(file)->Set("Multiplay", "CharacterName", k.stored);
    Started run(file);
    run.Answer(k.typed);
    RunLines(*run.h.ctx, {"NAMEDIALOG"});
    // The player's record, the network player and the saved setting must all hold the same trimmed
    // name.
    EXPECT_EQ(run.h.ctx->Game.PlayerRecords[0].Name, k.name);
    EXPECT_EQ(run.h.ctx->Session.NetPlayers[0].Name, k.name);
    EXPECT_EQ(run.settings->GetOr("Multiplay", "CharacterName", ""), k.name);
  }
}

}  // namespace
}  // namespace velna::runtime
