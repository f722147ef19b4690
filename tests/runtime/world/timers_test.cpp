// The game's timers frame by frame: when they fire, in which order, what holds them back,
// what their events may add, the periodic timer, and the bytes a saved game stores.
#include <gtest/gtest.h>

#include <functional>

#include "engine/characters/cls_characters.h"
#include "runtime/world/timer_codec.h"
#include "runtime/world/timer_processing.h"
#include "runtime/world/timers.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::WorldFixture;

// A list as a new game leaves it: the periodic timer in slot 0.
void NewList(RuntimeContext& ctx) {
  ctx.Game.Timers.clear();
  // A default record counts as a free slot, so the AddTimer below fills it instead of growing the
  // list; the first timer a test adds then lands in slot 1.
  ctx.Game.Timers.emplace_back();
  AddTimer(ctx, kPeriodicTimer, kPeriodicTimerCount, 0, "");
}

std::vector<std::string> EventNames(const WorldFixture& f) {
  std::vector<std::string> names;
  for (const auto& e : f.events) names.push_back(e.event);
  return names;
}

TEST(ProcessTimers, ACountOfOneOrLessFiresInTheNextProcessedFrame) {
  // 1 counts down to 0, while 0 and -5 are already spent. INT16_MIN is the edge: one less would
  // not fit in 16 bits, and a wrap to 32767 would put the firing off for thousands of frames.
  for (const int16_t count : {int16_t{1}, int16_t{0}, int16_t{-5}, int16_t{INT16_MIN}}) {
    SCOPED_TRACE(count);
    WorldFixture f;
    RuntimeContext& ctx = f.Ctx();
    NewList(ctx);
    ASSERT_EQ(AddTimer(ctx, kEventTimer, count, 0, "bell"), 1);
    ProcessTimers(ctx);
    EXPECT_EQ(EventNames(f), std::vector<std::string>{"bell"});
    const GameTimer& t = ctx.Game.Timers[1];
    EXPECT_EQ(t.Kind, kFreeTimer);
    // `count - 1` is computed as an int: 1 gives 0 and -5 gives -6, but INT16_MIN gives -32769,
    // which max lifts back to -32768, the value a count stops at.
    EXPECT_EQ(t.Count, std::max(count - 1, INT16_MIN)) << "a freed slot keeps its count for a frame";
    EXPECT_TRUE(f.events[0].params.empty());
    EXPECT_EQ(f.events[0].me, "");
    EXPECT_EQ(f.events[0].him, "");
    ProcessTimers(ctx);
    EXPECT_EQ(t.Count, 0) << "then rests at 0";
    EXPECT_EQ(f.events.size(), 1u);
  }
}

TEST(ProcessTimers, TimersDueTogetherFireInSlotOrder) {
  WorldFixture f;
  RuntimeContext& ctx = f.Ctx();
  f.Map({"....", "...."});
  clsCharacters& npc = f.Add(9, 0, 0);
  npc.VisibleCharMark(true);
  npc.Field15(3);
  NewList(ctx);
  AddTimer(ctx, kEventTimer, 1, 0, "a");
  AddTimer(ctx, kEventTimer, 2, 0, "later");
  AddTimer(ctx, kHitMarkTimer, 1, 9, "");
  AddTimer(ctx, kEventTimer, 1, 0, "b");
  std::vector<bool> mark_when_run;
  // Samples the mark as each event runs. Were events gathered and run after the walk over the
  // slots, both samples would be false.
  f.on_event = [&](RuntimeContext&, const std::string&) {
    mark_when_run.push_back(npc.VisibleCharMark());
    return true;
  };
  ProcessTimers(ctx);
  EXPECT_EQ(EventNames(f), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(mark_when_run, (std::vector<bool>{true, false})) << "the mark in slot 3 goes between a and b";
  EXPECT_EQ(npc.Field15(), 0);
  ProcessTimers(ctx);
  EXPECT_EQ(EventNames(f), (std::vector<std::string>{"a", "b", "later"}));
}

TEST(ProcessTimers, NothingCountsWhileAMenuIsOpenThePauseLastsOrAScriptedMoveRuns) {
  struct Case {
    const char* name;
    std::function<void(RuntimeContext&, bool)> set;
  };
  const Case cases[] = {
      {"paused", [](RuntimeContext& c, bool v) { c.Run.Paused = v; }},
      {"system menu", [](RuntimeContext& c, bool v) { c.Ui.SystemMenuOpen = v; }},
      {"scripted movement", [](RuntimeContext& c, bool v) { c.Run.InTriggerLoop = v; }},
      {"slot 0 free", [](RuntimeContext& c, bool v) { c.Game.Timers[0].Kind = v ? kFreeTimer : kPeriodicTimer; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WorldFixture f;
    RuntimeContext& ctx = f.Ctx();
    NewList(ctx);
    AddTimer(ctx, kEventTimer, 5, 0, "late");
    k.set(ctx, true);
    for (int i = 0; i < 100; ++i) ProcessTimers(ctx);
    EXPECT_EQ(ctx.Game.Timers[1].Count, 5);
    // Slot 0's count stays put in the last case too, where only its kind was changed. A free
    // slot's count goes to 0 in a processed frame, so this shows the whole list was skipped.
    EXPECT_EQ(ctx.Game.Timers[0].Count, kPeriodicTimerCount);
    k.set(ctx, false);
    // Four frames take the count from 5 to 1 without firing; the fifth takes it to 0 and fires.
    for (int i = 0; i < 4; ++i) ProcessTimers(ctx);
    EXPECT_TRUE(f.events.empty());
    ProcessTimers(ctx);
    EXPECT_EQ(EventNames(f), std::vector<std::string>{"late"}) << "100 frames late";
  }
}

TEST(ProcessTimers, AnEventAddingTimersToAFullListTakesItsOwnSlotThenGrowsTheList) {
  WorldFixture f;
  RuntimeContext& ctx = f.Ctx();
  NewList(ctx);
  AddTimer(ctx, kEventTimer, 1, 0, "adder");
  AddTimer(ctx, kEventTimer, 10, 0, "waiting");
  std::vector<int16_t> slots;
  f.on_event = [&](RuntimeContext& c, const std::string& event) {
    if (event == "adder") {
      slots.push_back(AddTimer(c, kEventTimer, 1, 0, "first"));
      // Slots 0, 1 and 2 are all taken by now, so the list grows to slot 3 in the middle of
      // ProcessTimers. Growth can move the storage, so a reference to a slot must not be kept
      // there across an event.
      slots.push_back(AddTimer(c, kEventTimer, 1, 0, "second"));
    }
    return true;
  };
  ProcessTimers(ctx);
  EXPECT_EQ(slots, (std::vector<int16_t>{1, 3})) << "freed before its event ran, so slot 1 is reused";
  ASSERT_EQ(ctx.Game.Timers.size(), 4u);
  EXPECT_EQ(ctx.Game.Timers[1].Count, 1) << "slot 1 was counted before it was refilled";
  EXPECT_EQ(ctx.Game.Timers[3].Count, 1) << "a new slot waits for the next frame";
  EXPECT_EQ(ctx.Game.Timers[2].Count, 9);
  ProcessTimers(ctx);
  EXPECT_EQ(EventNames(f), (std::vector<std::string>{"adder", "first", "second"}));
}

TEST(ProcessTimers, ThePeriodicTimerFiresEvery95FramesFromSlotZero) {
  struct Case {
    const char* timer_event;
    int runs;
    int boxes;
  };
  // With no event name nothing runs and nothing is reported, a name found in the table runs at
  // each firing, and an unknown name gives one message box.
  const Case cases[] = {{"", 0, 0}, {"tick", 3, 0}, {"ghost", 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timer_event);
    WorldFixture f;
    RuntimeContext& ctx = f.Ctx();
    // "tick" is second, at index 1, and that number is what the event hook below receives as the
    // name.
    ctx.Game.BackupPublicEvents = {{"other", "", ""}, {"tick", "", ""}};
    ctx.Game.BackupPublicEventCount = 2;
    ctx.Game.GameInfo.TimerEvent = k.timer_event;
    for (int i = 0; i < k.boxes; ++i) f.h.boxes.Expect(ui::MsgAnswer::Ok);
    NewList(ctx);
    AddTimer(ctx, kEventTimer, 500, 0, "far");
    std::vector<int> fired_at;
    int frame = 0;
    f.on_event = [&](RuntimeContext&, const std::string& event) {
      EXPECT_EQ(event, "1") << "by its public event number";
      fired_at.push_back(frame);
      return true;
    };
    for (frame = 1; frame <= 3 * 95; ++frame) {
      ProcessTimers(ctx);
      ASSERT_EQ(ctx.Game.Timers[0].Kind, kPeriodicTimer);
      // The firing and the new arming fall in the same frame, so frame 95 ends with the full count
      // and the next firing comes at 190, with no frame lost between.
      if (frame % 95 == 0) {
        ASSERT_EQ(ctx.Game.Timers[0].Count, kPeriodicTimerCount) << "armed again at " << frame;
      }
    }
    EXPECT_EQ(fired_at, (k.runs ? std::vector<int>{95, 190, 285} : std::vector<int>{}));
    EXPECT_EQ(ctx.Game.Timers.size(), 2u);
    EXPECT_EQ(ctx.Game.Timers[1].Count, 500 - 285);
    EXPECT_EQ(f.h.boxes.Shown().size(), static_cast<size_t>(k.boxes)) << "a missing event is reported once";
    if (k.boxes) {
      EXPECT_NE(f.h.boxes.Shown()[0].text.find("이벤트가 없습니다 - ghost"), std::string::npos);
    }
  }
}

TEST(ProcessTimers, AHitMarkTimerOfACharacterThatIsGoneIsFreedQuietly) {
  // Only slot 0 has been given a character, so none of these numbers leads to one; -3 would also
  // be a negative index into the character list.
  for (const int16_t param : {int16_t{30}, int16_t{-3}, int16_t{9}}) {
    SCOPED_TRACE(param);
    WorldFixture f;
    RuntimeContext& ctx = f.Ctx();
    f.Map({"....", "...."});
    f.Add(0, 0, 0);
    NewList(ctx);
    AddTimer(ctx, kHitMarkTimer, 1, param, "");
    ProcessTimers(ctx);
    EXPECT_EQ(ctx.Game.Timers[1].Kind, kFreeTimer);
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
}

TEST(ProcessTimers, AnEventTimerFiresOnWhateverMapIsCurrent) {
  WorldFixture f;
  RuntimeContext& ctx = f.Ctx();
  NewList(ctx);
  AddTimer(ctx, kEventTimer, 2, 0, "bell");
  EXPECT_EQ(ctx.Game.Timers[1].MapName, "field.map");
  ctx.Map.CurrentMapName = "cave.map";
  ProcessTimers(ctx);
  ProcessTimers(ctx);
  EXPECT_EQ(EventNames(f), std::vector<std::string>{"bell"});
}

// ------------------------------------------------------------------ the saved-game codec

std::vector<TimerRecord> TwoTimers() {
  TimerRecord periodic;
  periodic.Kind = kPeriodicTimer;
  periodic.Count = 95;
  periodic.MapName = "town.map";
  TimerRecord bell;
  bell.Kind = kEventTimer;
  bell.Count = -2;
  bell.Param = 7;
  // Not zero, so a codec that dropped these fields or wrote zeros for them would fail the
  // comparison.
  bell.Unused = {1, -1};
  // Three bytes in UTF-8 but two in code page 949, so the stored length must be counted after the
  // conversion.
  bell.EventName = "종";
  return {periodic, bell};
}

TEST(TimerCodec, WritesTheSavedGameBytes) {
  records::RecordWriter w;
  WriteTimers(w, TwoTimers());
  ASSERT_TRUE(w.Ok());
  // Numbers are little-endian: 0x5F 0x00 is 95 and 0xFE 0xFF is -2. A slot is 9 fixed bytes, the
  // kind in one and four 16-bit numbers, then the event name and the map name, each after a 16-bit
  // length.
  const std::vector<uint8_t> expected = {
      0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one dimension: 2 from 0
      0x02, 0x5F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // kind 2, count 95, 0, 0, 0
      0x00, 0x00,                                                  // no event
      0x08, 0x00, 't', 'o', 'w', 'n', '.', 'm', 'a', 'p',          // its map
      0x03, 0xFE, 0xFF, 0x07, 0x00, 0x01, 0x00, 0xFF, 0xFF,        // kind 3, -2, 7, 1, -1
      0x02, 0x00, 0xC1, 0xBE,                                      // "종" in code page 949
      0x00, 0x00,
  };
  EXPECT_EQ(w.Bytes(), expected);
  std::vector<TimerRecord> read;
  records::RecordReader r(w.Bytes());
  ASSERT_TRUE(ReadTimers(r, read));
  EXPECT_EQ(read, TwoTimers());
  EXPECT_TRUE(r.AtEnd());
}

TEST(TimerCodec, AnEmptyListIsAnArrayNeverSized) {
  records::RecordWriter w;
  WriteTimers(w, {});
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0x00, 0x00}));
  std::vector<TimerRecord> read = TwoTimers();
  records::RecordReader r(w.Bytes());
  ASSERT_TRUE(ReadTimers(r, read));
  EXPECT_TRUE(read.empty());
}

TEST(TimerCodec, RefusesArraysThatCannotBeRightAndKeepsTheList) {
  records::RecordWriter good;
  WriteTimers(good, TwoTimers());
  std::vector<uint8_t> two_dims = good.Bytes();
  two_dims[0] = 2;
  std::vector<uint8_t> too_many = {0x01, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};  // 32,769 slots
  // 13 bytes is the smallest slot: 9 fixed ones and two empty strings of 2 each. With enough bytes
  // for 32,769 of them, the refusal must come from the number of slots and not from the data
  // running out.
  too_many.resize(too_many.size() + 32769 * 13);
  std::vector<uint8_t> cut_string = good.Bytes();
  // The last 2 bytes are the empty map name's length, so the third one cut is half of the two
  // bytes the event name's length promises.
  cut_string.resize(cut_string.size() - 3);  // inside "종"'s bytes
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const Case cases[] = {
      {"two dimensions", two_dims, "dimensions"},
      {"more slots than 16-bit numbers reach", too_many, "32769 slots"},
      {"a string running past the end", cut_string, "timers: "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<TimerRecord> list = TwoTimers();
    std::string why;
    records::RecordReader r(k.bytes);
    EXPECT_FALSE(ReadTimers(r, list, &why));
    EXPECT_NE(why.find(k.why), std::string::npos) << why;
    // In the cut case the first slot reads whole before the failure, so a reader that filled the
    // list as it went would be caught here.
    EXPECT_EQ(list, TwoTimers());
  }
}

}  // namespace
}  // namespace velna::runtime
