#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"
#include "platform/input/key_state.h"
#include "platform/sys/clock.h"
#include "platform/window/game_window.h"

namespace velna::runtime::testing {

// A game window on the fake clock, copying the SDL window. A pump delivers the scripted
// events that are due; when none is, it "sleeps" by moving the clock on by the wait it was
// allowed, or up to the next scripted event, which it then delivers. It records what the
// runtime asked of it. Like the real window's pump (an event wait bounded by the allowed
// wait) it returns at once with the events that are waiting, else at the first event to come,
// else when the wait is over; a wait of 0 only takes what is waiting. It has no window system
// behind its queue: a scripted event is in the queue from its time on, as an event SDL has
// read already or another thread pushed (the end of the music), which EventsQueued counts
// without a read. A key a frame's hook presses is so one that comes while the game runs that
// frame: the next pass takes it. Time passes only on the fake clock.
class FakeGameWindow final : public window::GameWindow {
 public:
  struct Pump {
    int64_t at;    // clock when pumped
    int max_wait;  // ms the pump was allowed to wait
  };

  explicit FakeGameWindow(sys::FakeClock& clock) : clock_(clock) {}

  // An event delivered by the first pump at or after `at_ms`.
  void At(int64_t at_ms, std::function<void(window::WindowEvents&)> event) {
    script_.push_back({at_ms, std::move(event), false});
  }
  void FailCreate(bool fail) { fail_create_ = fail; }
  void SetMinimized(bool v) { minimized_ = v; }
  void SetFocused(bool v) { focused_ = v; }
  // Where pumps write "pump" (once for a run of pumps), so a test sees the frame wait.
  void TraceInto(std::vector<std::string>* trace) { trace_ = trace; }
  // Runs at every pump, before the scripted events (another runtime of the test works then).
  void EachPump(std::function<void()> f) { each_pump_ = std::move(f); }

  bool Create(const std::string& caption, bool full_screen) override {
    ++creates;
    captions.push_back(caption);
    created_full_screen = full_screen;
    return !fail_create_;
  }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void Show() override { shown = true; }
  void Present(const gfx::Surface& frame, const gfx::PaletteEntries& palette) override {
    const auto bytes = frame.Bytes();
    picture.assign(bytes.begin(), bytes.end());
    Presented(frame, palette);
  }
  // Takes only the named rows into `picture`, as a backend that uploads just those would.
  void PresentRows(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t first,
                   int32_t count) override {
    bands.push_back({first, count});
    const auto bytes = frame.Bytes();
    const auto from = static_cast<ptrdiff_t>(first) * static_cast<ptrdiff_t>(frame.Pitch());
    const auto size = static_cast<ptrdiff_t>(count) * static_cast<ptrdiff_t>(frame.Pitch());
    if (picture.size() != bytes.size()) picture.assign(bytes.size(), 0);
    std::copy_n(bytes.begin() + from, size, picture.begin() + from);
    Presented(frame, palette);
  }
  void PumpEvents(window::WindowEvents& sink, int max_wait_ms) override {
    pumps.push_back({clock_.Peek(), max_wait_ms});
    if (each_pump_) each_pump_();
    if (trace_ && (trace_->empty() || trace_->back() != "pump")) trace_->push_back("pump");
    if (DeliverDue(sink) || max_wait_ms <= 0) return;
    // The wait ends when the next scripted event comes, as a real window's wait does.
    int64_t wait = max_wait_ms;
    for (const Scripted& s : script_)
      if (!s.done) wait = std::min(wait, s.at - clock_.Peek());
    clock_.Advance(std::max<int64_t>(wait, 0));
    DeliverDue(sink);
  }
  // Sleeps as a pump does, up to the next scripted event, and delivers nothing (as
  // SDL_WaitEventTimeout with no event to fill in leaves the event queued).
  bool WaitForEvent(int max_wait_ms) override {
    waits.push_back({clock_.Peek(), max_wait_ms});
    if (each_pump_) each_pump_();
    if (trace_ && (trace_->empty() || trace_->back() != "pump")) trace_->push_back("pump");
    int64_t wait = std::max(max_wait_ms, 0);
    for (const Scripted& s : script_)
      if (!s.done) wait = std::min(wait, s.at - clock_.Peek());
    clock_.Advance(std::max<int64_t>(wait, 0));
    return EventsQueued() > 0;
  }
  // Counts, as SDL_PeepEvents does with no array, and pumps nothing.
  int EventsQueued() override {
    return static_cast<int>(std::count_if(script_.begin(), script_.end(),
                                          [this](const Scripted& s) { return !s.done && s.at <= clock_.Peek(); }));
  }
  bool IsMinimized() const override { return minimized_; }
  bool HasFocus() const override { return focused_; }
  void SetCursorVisible(bool visible) override { cursor_changes.push_back(visible); }
  void SetTextInput(bool on) override { text_input = on; }
  input::KeyStateSource& KeyState() override { return keys; }

  int creates = 0;
  bool created_full_screen = false;
  bool shown = false;
  bool text_input = false;
  std::vector<std::string> captions;
  std::vector<int64_t> present_ticks;
  struct Band {
    int32_t first;
    int32_t count;
    bool operator==(const Band&) const = default;
  };
  std::vector<Band> bands;  // the changed rows named by the presents that named them
  gfx::PixelFormat last_format = gfx::PixelFormat::Rgb32;
  gfx::PaletteEntries last_palette{};
  // The bytes of the picture the window shows: what the presents put there.
  std::vector<uint8_t> picture;
  std::vector<Pump> pumps;
  std::vector<Pump> waits;  // the waits that delivered nothing (WaitForEvent)
  std::vector<bool> cursor_changes;
  input::KeyStateTable keys;
  std::function<void(const gfx::Surface&)> on_present;  // sees every presented frame

 private:
  void Presented(const gfx::Surface& frame, const gfx::PaletteEntries& palette) {
    present_ticks.push_back(clock_.Peek());
    last_format = frame.Format();
    last_palette = palette;
    if (on_present) on_present(frame);
  }

  // Delivers the scripted events that are due; whether there were any.
  bool DeliverDue(window::WindowEvents& sink) {
    bool delivered = false;
    // By index, on a copy: an event can run the game into a nested loop whose frames
    // script further events.
    for (size_t i = 0; i < script_.size(); ++i) {
      if (script_[i].done || script_[i].at > clock_.Peek()) continue;
      script_[i].done = true;
      delivered = true;
      const auto event = script_[i].event;
      event(sink);
    }
    return delivered;
  }

  struct Scripted {
    int64_t at;
    std::function<void(window::WindowEvents&)> event;
    bool done;
  };
  sys::FakeClock& clock_;
  std::vector<Scripted> script_;
  bool fail_create_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  std::vector<std::string>* trace_ = nullptr;
  std::function<void()> each_pump_;
};

}  // namespace velna::runtime::testing
