// The game window's key handlers, with the in-game interface and the game systems as
// doubles that write what they were asked into one trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "gamedata/settings/system_captions.h"
#include "platform/input/vk_codes.h"
#include "platform/sys/program_end.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/window_close.h"
#include "runtime/screen/window_input.h"
#include "runtime/screen/window_keys.h"
#include "runtime/startup/new_game.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

namespace vk = input::vk;

// Reads the code from the live binding table, so after a test rebinds a slot the same call gives
// the new key.
int Key(RuntimeContext& ctx, size_t binding) { return ctx.Resources.KeyCodes[binding]; }

// Fixture for the key handlers: the constructor swaps the interface, system and event calls for
// lambdas that append a line to the shared trace. Since they share it, a test can compare the
// order of calls across all three, such as a balloon, then UseItem, then a sound. The lambdas
// capture this and read the members below when called, so a test changes an answer by setting a
// member.
struct KeysTest : ::testing::Test {
  KeysTest() {
    RuntimeContext& c = ctx();
    c.Run.GamePath = h.game.Path();
    FillEmptySysCaptions(c.Game.SystemCaptions);
    ApplyDefaultKeys(c);
    // Character 0 is the one whose animation can stop key events, so it has to exist before a key
    // goes down. Index -1 means no animation is running; a case that sets it to 2 sees its key
    // event stopped.
    c.Engine.Characters.resize(1);
    c.Engine.Characters[0] = std::make_unique<clsCharacters>(c.Engine);
    c.Engine.Characters[0]->CurrentAnimationIndex(-1);

    InterfaceCalls& in = c.Interface;
    // The text is captured by value, because the returned lambda is called long after the
    // constructor's argument is gone.
    auto note = [this](std::string what) { return [this, what](RuntimeContext&) { trace.push_back(what); }; };
    // Adds the key code to the name, so key 65 sent to the game menu is written as
    // "SystemMenuKeyDown 65" and a test can tell which key was passed on.
    auto note_key = [this](std::string what) {
      return [this, what](RuntimeContext&, int16_t key) { trace.push_back(what + " " + std::to_string(key)); };
    };
    in.EndDescriptWait = note("EndDescriptWait");
    in.EndConvMsgWait = note("EndConvMsgWait");
    in.EndKeyWait = note("EndKeyWait");
    in.EndVisualSceneWait = note("EndVisualSceneWait");
    // Tells the handler whether a message has finished typing itself out; a case sets revealed to
    // false to press the close key too early.
    in.MessageTextRevealed = [this](RuntimeContext&) { return revealed; };
    in.MenuWindowKeyDown = note_key("MenuWindowKeyDown");
    in.SystemMenuKeyDown = note_key("SystemMenuKeyDown");
    in.SkillsPageKeyDown = note_key("SkillsPageKeyDown");
    in.InventoryPageKeyDown = note_key("InventoryPageKeyDown");
    in.StorePageKeyDown = note_key("StorePageKeyDown");
    in.SellPageKeyDown = note_key("SellPageKeyDown");
    in.CharacterInfoKeyDown = note_key("CharacterInfoKeyDown");
    in.ActionKey = note("ActionKey");
    in.OpenSkillsWindow = note("OpenSkillsWindow");
    in.OpenInventoryWindow = note("OpenInventoryWindow");
    in.RefreshInventoryList = note("RefreshInventoryList");
    in.ShowUserMenu = note("ShowUserMenu");
    in.SetBalloonLabelVisible = [this](RuntimeContext&, bool v) { trace.push_back(v ? "balloon label on" : "balloon label off"); };
    in.OpenGameMenu = [this](RuntimeContext&, int16_t a, int16_t b) {
      trace.push_back("OpenGameMenu " + std::to_string(a) + " " + std::to_string(b));
    };
    // The last row rather than the count, so an empty inventory gives -1.
    in.InventoryListLast = [this](RuntimeContext&) { return static_cast<int16_t>(inventory.size()) - 1; };
    // Gives the first row with this name, or -1 when the item is not carried. A row here is a
    // place in the inventory list, not the item's index in Game.Items.
    in.FindInventoryRow = [this](RuntimeContext&, std::string_view name) -> int16_t {
      for (size_t i = 0; i < inventory.size(); ++i)
        if (inventory[i] == name) return static_cast<int16_t>(i);
      return -1;
    };
    // The line is written before the answer is given, so a refused item still leaves "UseItem n"
    // in the trace; what must be missing after a refusal is whatever follows it.
    in.UseItem = [this](RuntimeContext&, int16_t item) {
      trace.push_back("UseItem " + std::to_string(item));
      return item_used;
    };
    in.SelectInventoryItem = note_key("SelectInventoryItem");
    // Answers -1 at once, as a menu that could not open. The handler therefore gets control back
    // without a choice, and the debug key test relies on that to check the game is not left
    // paused.
    in.ShowMenuWindow = [this](RuntimeContext&, std::vector<std::string>&, const std::string& title, uint8_t, bool,
                               bool, bool) {
      trace.push_back("ShowMenuWindow " + title);
      return -1;
    };

    GameSystemCalls& sys = c.Systems;
    // Writes the text, the seconds and the two placement numbers in that order, with "silent"
    // added when the flag is set: "balloon ... 5 0 0 silent". The uint8_t values go through
    // to_string so that they appear as digits, not as characters.
    sys.ShowBalloonMessage = [this](RuntimeContext&, const std::string& text, int16_t seconds, uint8_t hm,
                                    uint8_t vm, bool silent) {
      trace.push_back("balloon " + text + " " + std::to_string(seconds) + " " + std::to_string(hm) + " " +
                      std::to_string(vm) + (silent ? " silent" : ""));
    };
    sys.PlaySound = [this](RuntimeContext&, const std::string& name) { trace.push_back("sound " + name); };
    // Searches the context's own item table, so a test decides which names are known by filling
    // Game.Items. A name that is not there gives -1.
    sys.FindItemIndex = [](RuntimeContext& x, std::string_view name) -> int16_t {
      for (size_t i = 0; i < x.Game.Items.size(); ++i)
        if (x.Game.Items[i].Name == name) return static_cast<int16_t>(i);
      return -1;
    };
    // Joins the event and its parameters with bars, so event 6 with 1, 41 and 25 becomes "RunEvent
    // 6|1|41|25". An empty parameter still leaves its bar, which keeps the number of parameters
    // visible.
    c.Calls.RunEvent = [this](RuntimeContext&, const std::string& event, const RunEventArgs& args) {
      std::string line = "RunEvent " + event;
      for (const std::string& p : args.Params) line += "|" + p;
      trace.push_back(line);
      return true;
    };
    // The sound the shortcut test expects when a shortcut leads to no item that can be used.
    c.Game.GameInfo.BasicSound = "basic.wav";
  }

  RuntimeContext& ctx() { return *h.ctx; }
  // Calls the handler directly, without the window's pump. A second Down with no Up between is
  // therefore just what an auto-repeat looks like to the handler.
  void Down(int key, int shift = 0) { Form_KeyDown(ctx(), key, shift); }
  void Up(int key, int shift = 0) { Form_KeyUp(ctx(), key, shift); }
  // Down and up.
  void Press(int key, int shift = 0) {
    // The release matters: without it the next Down of the same key counts as a repeat, and an
    // ordinary binding would not act.
    Down(key, shift);
    Up(key, shift);
  }
  // Hands over the trace and leaves it empty, so each check sees only what was written since the
  // one before.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }
  // A text prompt shown afresh, with `key` bound to the first window key event, event `event`.
  RuntimeContext& PromptWithKeyEvent(int key, int16_t event) {
    RuntimeContext& c = ctx();
    // The defaults go in first to undo what an earlier case rebound; put after the slot is set
    // below, they would take the test's own key away again. A caller that rebinds more keys must
    // do so after this function returns.
    ApplyDefaultKeys(c);
    c.Run = RunState{};
    c.Ui = InterfaceState{};
    c.WindowInput.Held.clear();
    c.Resources.KeyCodes[binding::kFirstWindowEventKey] = key;
    c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = event;
    c.Ui.InputBoxShown = true;
    return c;
  }

  testing::RuntimeHarness h{false};
  std::vector<std::string> trace;
  std::vector<std::string> inventory;
  bool revealed = true;
  bool item_used = true;
};

TEST_F(KeysTest, AHeldKeyActsOnceButKeyEventsFireOnEveryRepeat) {
  // With the first event slot bound, the test can show both rules: the investigate key goes down
  // four times but acts twice, once at first and once after its release, while the event key goes
  // down three times and runs its event three times.
  ctx().Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 5;
  Down(Key(ctx(), binding::kInvestigate));
  Down(Key(ctx(), binding::kInvestigate));
  Down(Key(ctx(), binding::kInvestigate));
  Up(Key(ctx(), binding::kInvestigate));
  Down(Key(ctx(), binding::kInvestigate));
  EXPECT_EQ(Take(), (std::vector<std::string>{"ActionKey", "ActionKey"}));

  const int f1 = Key(ctx(), binding::kFirstWindowEventKey);
  // No Up between these, so the second and third are repeats; unlike the binding above, a key
  // event runs for them too.
  for (int i = 0; i < 3; ++i) Down(f1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 5", "RunEvent 5", "RunEvent 5"}));
  EXPECT_EQ(ctx().Run.LastKeyDown, f1);
}

TEST_F(KeysTest, KeyEventsAndWhatStopsThem) {
  // Each case changes one thing from a state in which the event fires, so a failure points at that
  // one condition. An open message box and sleep are listed to show that they do not stop key
  // events.
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
    bool fires;
  } cases[] = {
      {"free", [](RuntimeContext&) {}, true},
      {"a message box open", [](RuntimeContext& c) { c.Run.ModalSuspend = true; }, true},
      {"asleep", [](RuntimeContext& c) { c.Run.Sleeping = true; }, true},
      {"keys blocked", [](RuntimeContext& c) { c.Run.KeysBlocked = true; }, false},
      {"a scripted move", [](RuntimeContext& c) { c.Run.InTriggerLoop = true; }, false},
      {"paused", [](RuntimeContext& c) { c.Run.Paused = true; }, false},
      {"the game menu", [](RuntimeContext& c) { c.Ui.SystemMenuOpen = true; }, false},
      {"the player's animation", [](RuntimeContext& c) { c.Engine.Characters[0]->CurrentAnimationIndex(2); }, false},
      {"the pause after it", [](RuntimeContext& c) { c.Engine.Characters[0]->LeftPausePhase(1); }, false},
      {"no event bound", [](RuntimeContext& c) { c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 3] = -1; }, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Put back for each case, because the last one unbinds it. The fourth event key goes with the
    // fourth hook slot: the offset of 3 must be the same in both tables.
    ctx().Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 3] = 9;
    ctx().Run = RunState{};
    ctx().Ui = InterfaceState{};
    // The animation and its pause belong to the character, so resetting Run and Ui does not clear
    // them; left over, they would stop the event in the next case.
    ctx().Engine.Characters[0]->CurrentAnimationIndex(-1);
    ctx().Engine.Characters[0]->LeftPausePhase(0);
    k.set(ctx());
    Down(Key(ctx(), binding::kFirstWindowEventKey + 3));
    // Other lines are set aside because a key that fires no event may still be passed on: with the
    // game menu open it goes to SystemMenuKeyDown.
    std::vector<std::string> runs;
    for (const std::string& t : Take())
      if (t.starts_with("RunEvent")) runs.push_back(t);
    EXPECT_EQ(runs, k.fires ? std::vector<std::string>{"RunEvent 9"} : std::vector<std::string>{});
  }
}

// A key event whose key comes while a box waits for its own key waits until that box is
// closed, then runs once; over no waiting box it runs at once.
TEST_F(KeysTest, AKeyEventOverABoxThatWaitsRunsOnceTheBoxIsClosed) {
  // A menu window that has been answered no longer waits, so its key event runs at once even
  // though MenuWindowOpen is still true.
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
    bool held;
  } cases[] = {
      {"no box", [](RuntimeContext&) {}, false},
      {"a description", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }, true},
      {"a conversation", [](RuntimeContext& c) { c.Ui.ConvMsgShown = true; }, true},
      {"a key wait", [](RuntimeContext& c) { c.Ui.KeyWaitActive = true; }, true},
      {"a menu window", [](RuntimeContext& c) { c.Ui.MenuWindowOpen = true; }, true},
      {"a menu window answered", [](RuntimeContext& c) { c.Ui.MenuWindowOpen = c.Ui.MenuAnswered = true; }, false},
      {"a visual scene", [](RuntimeContext& c) { c.Ui.VisualSceneShown = true; }, true},
      {"a text prompt", [](RuntimeContext& c) { c.Ui.InputBoxShown = true; }, true},
  };
  const std::vector<std::string> ran{"RunEvent 9"}, none;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ctx().Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 9;
    ctx().Ui = InterfaceState{};
    ctx().WindowInput.Held.clear();
    k.set(ctx());
    Down(Key(ctx(), binding::kFirstWindowEventKey));
    Down(Key(ctx(), binding::kFirstWindowEventKey));  // an auto-repeat holds it once
    if (!k.held) {
      // Two lines, because over no waiting box the repeat runs the event as well; it is merged
      // into one only when events are being held.
      EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 9", "RunEvent 9"}));
      EXPECT_TRUE(ctx().WindowInput.Held.empty());
      continue;
    }
    EXPECT_EQ(Take(), none);
    // Asking while the box is still up must neither run the event nor drop it: the same entry has
    // to be there for the call after the box is closed.
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), none) << "the box still waits";
    // A fresh interface state stands for the box being closed, whichever flag the case had set.
    ctx().Ui = InterfaceState{};
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), ran) << "the box was closed";
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), none) << "once";
  }
  // In a prompt a key that types, or one the prompt takes, is the prompt's alone.
  ctx().Resources.KeyCodes[binding::kFirstWindowEventKey + 1] = vk::A;
  ctx().Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 1] = 10;
  // Two ways for the prompt to own a key: A is text, bound here to event 10, and Confirm is a key
  // the prompt answers to, bound to event 9. Both events are really bound, so an empty queue shows
  // that the prompt took the key.
  for (const int key : {static_cast<int>(vk::A), Key(ctx(), binding::kConfirm)}) {
    ctx().Resources.KeyCodes[binding::kFirstWindowEventKey] = Key(ctx(), binding::kConfirm);
    ctx().Ui = InterfaceState{};
    ctx().Ui.InputBoxShown = true;
    Down(key);
    EXPECT_TRUE(ctx().WindowInput.Held.empty()) << key;
  }
}

// Key events and clicks over a waiting box wait in the order they came, each run once; one
// that opens a box of its own keeps the rest waiting for that box too. An auto-repeat waits
// as one, and past the bound nothing more is kept.
TEST_F(KeysTest, KeyEventsAndClicksOverABoxRunInTheOrderTheyCame) {
  RuntimeContext& c = ctx();
  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 9;
  // Two different events make the order visible. After the presses and the click the queue is 9,
  // 10, 6 with its place, 9: the repeat is dropped, but the later press of the first key counts
  // because the key was released in between.
  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 1] = 10;
  const int first = Key(c, binding::kFirstWindowEventKey), second = Key(c, binding::kFirstWindowEventKey + 1);
  c.Ui.ConvMsgShown = true;
  Down(first);
  Down(first);  // an auto-repeat
  Up(first);
  Press(second);
  EXPECT_TRUE(HoldWhileABoxWaits(c, 6, false, {"1", "41", "25"}));
  Press(first);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "all wait for the box";

  // Event 9's run shows a box over which a click comes: once that box is closed the click
  // runs within the run, while what was held before the run waits for its end. Event 10
  // opens a box of its own: what came after it waits for that one as well.
  const auto run = c.Calls.RunEvent;
  bool first_nine = true;
  // Records through the saved double first, then acts as an event script would. The flag lets the
  // nested box appear for the first event 9 only; event 9 comes again at the end of the queue and
  // would otherwise bring a second click with it.
  c.Calls.RunEvent = [&](RuntimeContext& x, const std::string& event, const RunEventArgs& args) {
    const bool ran = run(x, event, args);
    if (event == "9" && std::exchange(first_nine, false)) {
      x.Ui.ConvMsgShown = true;
      EXPECT_TRUE(HoldWhileABoxWaits(x, 7, false, {"2"}));
      x.Ui.ConvMsgShown = false;
      // A run inside a run: it must take the click that came during event 9 and leave 10, 6 and
      // the second 9 to the outer call. That is why 7 stands between 9 and 10 in the trace below.
      RunHeldWindowEvent(x);
    }
    // Leaves a description open when event 10 ends, so the outer call has to look for a waiting
    // box again after each event and stop here with 6 and 9 still queued.
    if (event == "10") x.Ui.DescriptShown = true;
    return ran;
  };
  c.Ui = InterfaceState{};
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 9", "RunEvent 7|2", "RunEvent 10"}));
  c.Ui = InterfaceState{};
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 6|1|41|25", "RunEvent 9"}));
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "each once";

  // The plain double comes back first; with the wrapper still in place each event 10 would open a
  // description and the final call could not empty the queue.
  c.Calls.RunEvent = run;
  c.Ui.ConvMsgShown = true;
  // The keys alternate and are released, so none of these is taken for a repeat. Four presses more
  // than the bound are made, and those four leave nothing behind.
  for (size_t i = 0; i < kMaxHeldWindowEvents + 4; ++i) Press(i % 2 ? first : second);
  EXPECT_EQ(c.WindowInput.Held.size(), kMaxHeldWindowEvents) << "bounded";
  c.Ui = InterfaceState{};
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take().size(), kMaxHeldWindowEvents);
}

// What else keeps a held key event waiting: a text prompt, a scripted move, keys blocked.
TEST_F(KeysTest, AHeldKeyEventWaitsWhileKeysDoNotAct) {
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
  } cases[] = {
      {"a text prompt", [](RuntimeContext& c) { c.Ui.InputBoxShown = true; }},
      {"a scripted move", [](RuntimeContext& c) { c.Run.InTriggerLoop = true; }},
      {"keys blocked", [](RuntimeContext& c) { c.Run.KeysBlocked = true; }},
      {"a walk step's redraw", [](RuntimeContext& c) { c.Run.KeyInputSuspended = true; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ctx().Run = RunState{};
    ctx().Ui = InterfaceState{};
    // Put into the queue by hand as a key event without parameters, since some of these states
    // would keep a key press from being held at all. The test is then about running a held event,
    // not about holding it.
    ctx().WindowInput.Held = {HeldWindowEvent{4, true, {}}};
    k.set(ctx());
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), std::vector<std::string>{});
    ctx().Run = RunState{};
    ctx().Ui = InterfaceState{};
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), std::vector<std::string>{"RunEvent 4"});
  }
}

// Over a text prompt an F-key holds its key event as other boxes do, but only while keys act:
// held while they do not, it would run later though its key did nothing when pressed.
TEST_F(KeysTest, AnFKeyOverAPromptHoldsItsEventOnlyWhileKeysAct) {
  // The prompt is open in all four cases and the event is bound, so what differs is whether keys
  // act at the moment of the press.
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
    bool held;
  } cases[] = {
      {"keys act", [](RuntimeContext&) {}, true},
      {"keys blocked", [](RuntimeContext& c) { c.Run.KeysBlocked = true; }, false},
      {"a walk step's redraw", [](RuntimeContext& c) { c.Run.KeyInputSuspended = true; }, false},
      {"a scripted move", [](RuntimeContext& c) { c.Run.InTriggerLoop = true; }, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ctx().Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 2] = 11;
    ctx().Run = RunState{};
    ctx().Ui = InterfaceState{};
    ctx().WindowInput.Held.clear();
    ctx().Ui.InputBoxShown = true;
    k.set(ctx());
    Down(Key(ctx(), binding::kFirstWindowEventKey + 2));
    EXPECT_EQ(ctx().WindowInput.Held.size(), k.held ? 1u : 0u);
    // Clears the prompt and the block together. An event wrongly held would now be free to run, so
    // the last check catches it by its effect as well as by the size of the queue.
    ctx().Run = RunState{};
    ctx().Ui = InterfaceState{};
    Take();
    RunHeldWindowEvent(ctx());
    EXPECT_EQ(Take(), k.held ? std::vector<std::string>{"RunEvent 11"} : std::vector<std::string>{});
  }
}

// Two clicks over a waiting box are two, even at the same place; a key bound to two key
// events runs the first of them only.
TEST_F(KeysTest, EveryClickOverABoxRunsAndAKeyRunsOneKeyEvent) {
  RuntimeContext& c = ctx();
  c.Ui.ConvMsgShown = true;
  EXPECT_TRUE(HoldWhileABoxWaits(c, 6, false, {"1", "41", "25"}));
  // Same event and same parameters as the click before: the merging of repeats applies to keys and
  // must not swallow a click.
  EXPECT_TRUE(HoldWhileABoxWaits(c, 6, false, {"1", "41", "25"}));
  c.Ui = InterfaceState{};
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 6|1|41|25", "RunEvent 6|1|41|25"}));

  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 9;
  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent + 1] = 10;
  // Two slots now share one key code. The handler stops at the first slot that matches, so event 9
  // runs and event 10 does not.
  c.Resources.KeyCodes[binding::kFirstWindowEventKey + 1] = Key(c, binding::kFirstWindowEventKey);
  Down(Key(c, binding::kFirstWindowEventKey));
  EXPECT_EQ(Take(), std::vector<std::string>{"RunEvent 9"});
}

TEST_F(KeysTest, TheOpenWindowTakesTheKeyFirst) {
  const int close = Key(ctx(), binding::kCloseMessage2);
  const int other = vk::A + 1;
  // Boxes that wait for a key end only on the close key and only once their text is out; menus and
  // pages are passed whatever key comes. An answered menu window steps aside, so the investigate
  // key reaches the field and gives ActionKey.
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
    int key;
    bool revealed;
    std::vector<std::string> trace;
  } cases[] = {
      {"description, typed out", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }, close, true, {"EndDescriptWait"}},
      {"description, still typing", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }, close, false, {}},
      {"description, another key", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }, other, true, {}},
      {"conversation", [](RuntimeContext& c) { c.Ui.ConvMsgShown = true; }, close, true, {"EndConvMsgWait"}},
      {"a key wait", [](RuntimeContext& c) { c.Ui.KeyWaitActive = true; }, close, true, {"EndKeyWait"}},
      {"the menu window", [](RuntimeContext& c) { c.Ui.MenuWindowOpen = true; }, other, true,
       {"MenuWindowKeyDown " + std::to_string(other)}},
      {"the menu window, answered", [](RuntimeContext& c) { c.Ui.MenuWindowOpen = c.Ui.MenuAnswered = true; },
       Key(ctx(), binding::kInvestigate), true, {"ActionKey"}},
      {"the game menu", [](RuntimeContext& c) { c.Ui.SystemMenuOpen = true; }, other, true,
       {"SystemMenuKeyDown " + std::to_string(other)}},
      {"a visual scene", [](RuntimeContext& c) { c.Ui.VisualSceneShown = true; }, close, true, {"EndVisualSceneWait"}},
      {"the inventory page", [](RuntimeContext& c) { c.Ui.MenuPage = 2; }, other, true,
       {"InventoryPageKeyDown " + std::to_string(other)}},
      {"the store page", [](RuntimeContext& c) { c.Ui.MenuPage = 3; }, other, true,
       {"StorePageKeyDown " + std::to_string(other)}},
      {"the sell page", [](RuntimeContext& c) { c.Ui.MenuPage = 4; }, other, true,
       {"SellPageKeyDown " + std::to_string(other)}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ctx().Ui = InterfaceState{};
    // This loop sends no Up, and several cases in a row use the same key. Without this reset the
    // second of them would count as a repeat and do nothing.
    ctx().Run.LastKeyDown = -1;
    revealed = k.revealed;
    k.set(ctx());
    Down(k.key);
    EXPECT_EQ(Take(), k.trace);
  }
}

TEST_F(KeysTest, ShiftAloneGoesPastTheSkillsPage) {
  ctx().Ui.MenuPage = 1;
  const int info = Key(ctx(), binding::kCharacterInfo);
  // Without Shift the page gets the key first, yet the character info key goes on to its own
  // handler too, so one press leaves two lines.
  Press(info);
  EXPECT_EQ(Take(), (std::vector<std::string>{"SkillsPageKeyDown " + std::to_string(info),
                                              "CharacterInfoKeyDown " + std::to_string(info)}));
  Press(Key(ctx(), binding::kInvestigate), 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"ActionKey"})) << "with Shift the field's bindings work";
}

TEST_F(KeysTest, TheSkillsAndInventoryKeys) {
  RuntimeContext& c = ctx();
  // Shown when the inventory is empty: the key then gives a balloon with the money for 3 seconds
  // instead of opening a window. With no skill learnt, the skills key likewise gives a balloon,
  // for 5 seconds.
  c.Game.Money = 1234;
  Press(Key(c, binding::kSkillsWindow));
  Press(Key(c, binding::kInventoryWindow));
  EXPECT_EQ(Take(), (std::vector<std::string>{"balloon 스킬이 하나도 없습니다 5 1 0",
                                              "balloon 현재 소지금 - 은1234 3 0 0"}));
  c.Game.PlayerRecords[0].Skills[0] = "화염구";
  inventory = {"약초"};
  Press(Key(c, binding::kSkillsWindow));
  Press(Key(c, binding::kInventoryWindow));
  EXPECT_EQ(Take(), (std::vector<std::string>{"balloon label off", "OpenSkillsWindow", "balloon label off",
                                              "OpenInventoryWindow", "RefreshInventoryList"}));
  // Stricter than the investigate key, which does act over an answered menu window: here
  // MenuWindowOpen alone is enough to stop the skills key.
  c.Ui.MenuWindowOpen = c.Ui.MenuAnswered = true;
  Press(Key(c, binding::kSkillsWindow));
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "not over the menu window";
}

TEST_F(KeysTest, TheGameMenuKeyAndTheCharacterPanel) {
  RuntimeContext& c = ctx();
  Press(Key(c, binding::kGameMenu));
  // A role that holds an address while not yet connected changes the second argument to -1; once
  // connected it is 0 again, as in a game without a network.
  c.Session.NetRole = "10.0.0.2";
  Press(Key(c, binding::kGameMenu));
  c.Session.NetConnected = true;
  Press(Key(c, binding::kGameMenu));
  EXPECT_EQ(Take(), (std::vector<std::string>{"OpenGameMenu 0 0", "OpenGameMenu 0 -1", "OpenGameMenu 0 0"}));
  // While the panel is open it takes an unrelated key such as A as well, and the key that opens it
  // arrives once, not twice.
  c.Ui.InfoPanelOpen = true;
  Press(vk::A);
  Press(Key(c, binding::kCharacterInfo));
  EXPECT_EQ(Take(), (std::vector<std::string>{"CharacterInfoKeyDown 65",
                                              "CharacterInfoKeyDown " + std::to_string(Key(c, binding::kCharacterInfo))}));
}

TEST_F(KeysTest, ItemShortcuts) {
  RuntimeContext& c = ctx();
  // Item 1 is an ordinary item, item 2 has kind 7, and the fourth shortcut names something that is
  // not in this table. Carrying a thing of that name does not help: the shortcut still ends in the
  // basic sound.
  c.Game.Items.resize(3);
  c.Game.Items[1].Name = "약초";
  c.Game.Items[1].ItemSound = "drink.wav";
  c.Game.Items[2].Name = "귀환서";
  c.Game.Items[2].Kind = 7;
  c.Game.Items[2].ItemSound = "warp.wav";
  auto& shortcuts = c.Game.PlayerRecords[0].ItemShortcuts;
  shortcuts = {"", "약초", "귀환서", "없는 물건"};
  // UseItem gets the index in Game.Items, not the row: 귀환서 lies in row 0 but is used as item 2.
  // The balloon comes before the use, so a refusal cannot take it back; it stops the selection and
  // the item's sound. Kind 7 is used without either of them.
  const struct {
    const char* name;
    size_t slot;
    std::vector<std::string> inventory;
    bool used;
    uint8_t page;
    std::vector<std::string> trace;
  } cases[] = {
      {"an empty shortcut", 0, {"약초"}, true, 0, {"sound basic.wav"}},
      {"an item not carried", 1, {"귀환서"}, true, 0, {"sound basic.wav"}},
      {"an item used", 1, {"귀환서", "약초"}, true, 0,
       {"balloon 약초을(를) 사용했습니다. 5 0 0 silent", "UseItem 1", "SelectInventoryItem 1", "sound drink.wav"}},
      {"an item of kind 7", 2, {"귀환서"}, true, 0, {"balloon 귀환서을(를) 사용했습니다. 5 0 0 silent", "UseItem 2"}},
      {"an item that refused", 1, {"약초"}, false, 0, {"balloon 약초을(를) 사용했습니다. 5 0 0 silent", "UseItem 1"}},
      {"a name no item bears", 3, {"없는 물건"}, true, 0, {"sound basic.wav"}},
      {"on the inventory page", 1, {"약초"}, true, 2, {"InventoryPageKeyDown"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    inventory = k.inventory;
    item_used = k.used;
    c.Ui.MenuPage = k.page;
    // Set beforehand to show who takes a balloon away: among these cases only the item that is not
    // carried clears the flag.
    c.Ui.BalloonShown = true;
    const int key = Key(c, binding::kFirstItemShortcut + k.slot);
    Press(key);
    std::vector<std::string> expected = k.trace;
    // The page's line carries the key code, which depends on the slot and so is added here rather
    // than written in the table.
    if (k.page == 2) expected[0] += " " + std::to_string(key);
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(c.Ui.BalloonShown, std::string(k.name) != "an item not carried");
  }
}

TEST_F(KeysTest, TheKeyUpHookGetsTheKeyCode) {
  RuntimeContext& c = ctx();
  c.Game.HookEventIndexes[hook::kKeyUp] = 3;
  c.Run.LastKeyDown = 65;
  Up(65);
  EXPECT_EQ(c.Run.LastKeyDown, -1);
  // The hook is given the key code as its first parameter; the others are passed empty, hence the
  // row of bars.
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 3|65|||||||||"}));
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
  } quiet[] = {
      {"paused", [](RuntimeContext& x) { x.Run.Paused = true; }},
      {"the game menu", [](RuntimeContext& x) { x.Ui.SystemMenuOpen = true; }},
      {"the menu window", [](RuntimeContext& x) { x.Ui.MenuWindowOpen = true; }},
      {"a command runs", [](RuntimeContext& x) { x.Run.TriggerRunning = true; }},
      {"a scripted move", [](RuntimeContext& x) { x.Run.InTriggerLoop = true; }},
      {"no hook", [](RuntimeContext& x) { x.Game.HookEventIndexes[hook::kKeyUp] = -1; }},
  };
  for (const auto& k : quiet) {
    SCOPED_TRACE(k.name);
    c.Run = RunState{};
    c.Ui = InterfaceState{};
    c.Game.HookEventIndexes[hook::kKeyUp] = 3;
    // Set after Run is replaced, or it would be lost. Each quiet case then shows that the release
    // clears LastKeyDown even when the hook does not run; a key left there would have its next
    // press taken for a repeat.
    c.Run.LastKeyDown = 65;
    k.set(c);
    Up(65);
    EXPECT_EQ(c.Run.LastKeyDown, -1);
    EXPECT_EQ(Take(), std::vector<std::string>{});
  }
}

TEST_F(KeysTest, TheChatKeyOpensThePromptAndThenTheKeysAreTheirs) {
  RuntimeContext& c = ctx();
  Down(Key(c, binding::kChat));
  EXPECT_TRUE(c.Ui.InputBoxShown);
  EXPECT_EQ(c.Ui.InputKind, 1);
  EXPECT_EQ(c.Prompt.InputBoxX, 40);
  EXPECT_EQ(c.Prompt.InputBoxY, 450);
  EXPECT_EQ(c.Prompt.InputBoxPrompt, "말하기: ");
  EXPECT_TRUE(h.window.text_input);
  // The prompt is still open from the chat key, so investigate does nothing in the game, and the
  // menu key closes the prompt instead of opening the menu.
  Press(Key(c, binding::kInvestigate));
  Press(Key(c, binding::kGameMenu));
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "no game action while typing";
  EXPECT_FALSE(c.Ui.InputBoxShown) << "the menu key is the prompt's cancel key";

  c.Ui.MenuPage = 1;
  // The chat key went down above and was never released; clearing this makes the next Down a new
  // press.
  c.Run.LastKeyDown = -1;
  Down(Key(c, binding::kChat));
  EXPECT_EQ(c.Prompt.InputBoxX, 215) << "beside the side window";
}

TEST_F(KeysTest, WhileAPlayerJoinsOnlyKeyEventsChatAndTheDebugKeyAct) {
  RuntimeContext& c = ctx();
  // Investigate and the game menu are dropped while the join lasts, but the event key still runs
  // event 4 and the chat key still opens its prompt.
  c.Session.JoinInProgress = true;
  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 4;
  Press(Key(c, binding::kInvestigate));
  Press(Key(c, binding::kGameMenu));
  Press(Key(c, binding::kFirstWindowEventKey));
  EXPECT_EQ(Take(), (std::vector<std::string>{"RunEvent 4"}));
  Press(Key(c, binding::kChat));
  EXPECT_TRUE(c.Ui.InputBoxShown);
}

TEST_F(KeysTest, TheDebugKeyWantsDebugModeAndNoMessage) {
  RuntimeContext& c = ctx();
  const int f12 = Key(c, binding::kDebugWindow);
  Press(f12);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "without /D";
  c.Run.DebugMode = true;
  c.Ui.DescriptShown = true;
  Press(f12);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "not over a message";
  c.Ui.DescriptShown = false;
  Press(f12);
  EXPECT_EQ(Take(), (std::vector<std::string>{"ShowMenuWindow 원하시는 디버깅 작업을 선택해 주십시오"}));
  EXPECT_FALSE(c.Run.Paused) << "a menu that cannot open is left at once and the game goes on";
  // Connected with role "1", the same key opens the user menu in place of the debug menu. With an
  // address as the role it opens neither, though debug mode is still on.
  c.Session.NetRole = "1";
  c.Session.NetConnected = true;
  Press(f12);
  EXPECT_EQ(Take(), (std::vector<std::string>{"ShowUserMenu"}));
  c.Session.NetConnected = false;
  c.Session.NetRole = "10.0.0.2";
  Press(f12);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "a joiner opens nothing";
}

TEST_F(KeysTest, ClosingTheWindowAsksFirstInAWindow) {
  RuntimeContext& c = ctx();
  c.Run.FullScreen = false;
  // Answers are lined up before the call that asks. Cancel lets Form_Unload return normally; OK
  // makes it leave by throwing ProgramEnd, and ModalSuspend has to be cleared on both ways out.
  h.boxes.Expect(ui::MsgAnswer::Cancel);
  Form_Unload(c);
  EXPECT_FALSE(c.Run.QuitRequested);
  EXPECT_FALSE(c.Run.ModalSuspend);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "종료하겠습니다.");
  EXPECT_EQ(h.boxes.Shown()[0].title, "Kestrovane Games Velna Runtime");
  EXPECT_EQ(h.boxes.Shown()[0].buttons, ui::MsgButtons::OkCancel);
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_THROW(Form_Unload(c), sys::ProgramEnd);
  EXPECT_TRUE(c.Run.QuitRequested);
  EXPECT_FALSE(c.Run.ModalSuspend);

  c.Run.FullScreen = true;
  c.Run.QuitRequested = false;
  EXPECT_THROW(Form_Unload(c), sys::ProgramEnd) << "full screen: at once";
  // Still two, from the questions asked in the window: full screen ended without showing a third.
  EXPECT_EQ(h.boxes.Shown().size(), 2u);
}


// Once the player has asked to quit, what waited over a box runs no more: the game is ending,
// and an event run then would open its boxes over the way out.
TEST_F(KeysTest, HeldEventsDoNotRunOnceThePlayerAsksToQuit) {
  RuntimeContext& c = ctx();
  c.Game.HookEventIndexes[hook::kFirstWindowKeyEvent] = 9;
  c.Ui.ConvMsgShown = true;
  Down(Key(c, binding::kFirstWindowEventKey));
  EXPECT_TRUE(HoldWhileABoxWaits(c, 6, false, {"1", "41", "25"}));
  ASSERT_EQ(c.WindowInput.Held.size(), 2u);
  Take();
  // The box is closed first, so the request to quit is the one thing left that can keep the two
  // held events from running.
  c.Ui = InterfaceState{};
  c.Run.QuitRequested = true;
  RunHeldWindowEvent(c);
  EXPECT_EQ(Take(), std::vector<std::string>{});
}

// An F-key the author made the prompt's Confirm or Cancel key closes the prompt; bound to a
// key event too, it holds no event, which would run once the prompt is gone.
TEST_F(KeysTest, AnFKeyThatClosesThePromptRunsNoKeyEvent) {
  const struct {
    const char* name;
    size_t binding;
  } cases[] = {
      {"Confirm", binding::kConfirm},
      {"Cancel", binding::kCancel},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const int key = vk::F1 + 4;
    RuntimeContext& c = PromptWithKeyEvent(key, 12);
    // Comes after the helper, which puts the default keys back. The same key is now both a prompt
    // key and the first event key, and the prompt has to win.
    c.Resources.KeyCodes[k.binding] = key;
    Down(key);
    EXPECT_FALSE(c.Ui.InputBoxShown) << "the key closed the prompt";
    EXPECT_TRUE(c.WindowInput.Held.empty());
    RunHeldWindowEvent(c);
    EXPECT_EQ(Take(), std::vector<std::string>{});
  }
}

// Every function key the keyboard has, F13 to F24 as F1 to F12, types nothing into a prompt:
// bound to a key event, it holds it over the prompt. A key that types is the prompt's.
TEST_F(KeysTest, EveryFunctionKeyOverAPromptHoldsItsEvent) {
  // The codes run on without a gap, so F1 + 11 is F12, F1 + 12 is F13 and F1 + 23 is F24. The
  // cases take both ends of each dozen, where a range check that is one off would show.
  const struct {
    const char* name;
    int key;
    bool held;
  } cases[] = {
      {"F1", vk::F1, true},
      {"F12", vk::F1 + 11, true},
      {"F13", vk::F1 + 12, true},
      {"F24", vk::F1 + 23, true},
      {"a letter", vk::A + 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RuntimeContext& c = PromptWithKeyEvent(k.key, 13);
    Down(k.key);
    EXPECT_TRUE(c.Ui.InputBoxShown);
    EXPECT_EQ(c.WindowInput.Held.size(), k.held ? 1u : 0u);
    c.Ui = InterfaceState{};
    // Drops anything the press itself wrote, so the last check sees only what the queue ran.
    Take();
    RunHeldWindowEvent(c);
    EXPECT_EQ(Take(), k.held ? std::vector<std::string>{"RunEvent 13"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace velna::runtime
