// The platform's picture box and scroll bar as a bound view sees them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/picture_box.h"
#include "platform/ui/scroll_bar.h"

namespace velna {
namespace {

// Listens to both kinds of control and writes every event as one line of text, so a whole sequence
// can be compared at once. Recorders that share a log also show the order in which they were
// called.
struct Recorder : ui::PictureBoxEvents, ui::ScrollBarEvents {
  explicit Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
  void KeyDown(int16_t k, int16_t s) override { log.push_back(name + " key " + std::to_string(k) + "/" + std::to_string(s)); }
  void MouseDown(int16_t b, int16_t, float x, float y) override {
    log.push_back(name + " down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    if (on_down) on_down();
  }
  void MouseMove(int16_t, int16_t, float, float) override { log.push_back(name + " move"); }
  void MouseUp(int16_t, int16_t, float, float) override { log.push_back(name + " up"); }
  void Change() override { log.push_back(name + " change"); }
  void Scroll() override { log.push_back(name + " scroll"); }
  std::string name;
  std::vector<std::string>& log;
  // Runs after the press is logged, so the recorder's own entry is there whatever the callback
  // does to the sink list.
  std::function<void()> on_down;
};

TEST(PictureBox, SinksHearEventsInTheOrderTheyWereAdded) {
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  ui::TestPictureBox box(640, 480, 7);
  // The size is given in twips, 15 to a pixel: 640 * 15 = 9600 and 480 * 15 = 7200.
  EXPECT_EQ(box.Width(), 9600.0);
  EXPECT_EQ(box.Height(), 7200.0);
  EXPECT_EQ(box.hWnd(), 7);
  box.AddSink(&a);
  box.AddSink(&b);
  box.AddSink(&a);  // once only
  box.RaiseMouseDown(1, 0, 150.0f, 300.0f);
  box.RaiseKeyDown(38, 1);
  box.RaiseMouseMove(0, 0, 0, 0);
  box.RemoveSink(&a);
  box.RaiseMouseUp(1, 0, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a down 1 150,300", "b down 1 150,300", "a key 38/1", "b key 38/1", "a move",
                                           "b move", "b up"}));
}

TEST(PictureBox, ASinkRemovedDuringAnEventIsNotCalledAfterwards) {
  std::vector<std::string> log;
  Recorder a("a", log), b("b", log);
  ui::TestPictureBox box(10, 10);
  box.AddSink(&a);
  box.AddSink(&b);
  // The removal happens while the press is being delivered, with b still next in line.
  a.on_down = [&] { box.RemoveSink(&b); };
  box.RaiseMouseDown(2, 0, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"a down 2 0,0"});
}

TEST(ScrollBar, ValueStaysInItsRangeAndAChangeIsReported) {
  std::vector<std::string> log;
  Recorder r("bar", log);
  ui::ScrollBar bar;
  bar.AddSink(&r);
  bar.Max(100);
  bar.Value(40);
  bar.Value(40);  // no change, no event
  // Clamped to the maximum, which still moves the value from 40 to 100 and so counts as a change.
  bar.Value(500);
  EXPECT_EQ(bar.Value(), 100);
  bar.Value(-5);
  EXPECT_EQ(bar.Value(), 0);
  bar.UserScroll(30);
  bar.UserChange(35);
  // The three changes set by code are 40, 100 and 0; a user's scroll to 30 reports a scroll alone.
  EXPECT_EQ(log, (std::vector<std::string>{"bar change", "bar change", "bar change", "bar scroll", "bar change"}));
}

TEST(ScrollBar, ANegativeMaximumCountsAsZero) {
  std::vector<std::string> log;
  Recorder r("bar", log);
  ui::ScrollBar bar;
  bar.Max(200);
  bar.Value(150);
  // Added only now, so the move to 150 is not in the log.
  bar.AddSink(&r);
  bar.Max(-320);  // a picture larger than the map
  EXPECT_EQ(bar.Max(), 0);
  EXPECT_EQ(bar.Value(), 0);
  bar.UserChange(50);
  EXPECT_EQ(bar.Value(), 0);
  // One change for the value pulled from 150 to 0, and one for the user's change, reported
  // although the value stays 0.
  EXPECT_EQ(log, (std::vector<std::string>{"bar change", "bar change"}));
}

}  // namespace
}  // namespace velna
