// What a label holds is bounded before it is built: a text past kMostLabelTextBytes (the
// player's name put in) is cut at a whole character, and a surface that cannot be made
// leaves the label empty; each is said once in the log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::CountLog;
using testing::Rgb;
using testing::WidgetFixture;

struct LabelBounds : ::testing::Test {
  static constexpr uint32_t kBack = Rgb(10, 20, 30);
  RuntimeContext& ctx() { return f.ctx(); }
  void Init(clsTarvexLabel& label, const std::string& caption, int32_t width) {
    label.InitializeLabel(ctx(), caption, &font, 10, 20, &f.Back(), 5, ctx().Engine.ColorKey, Rgb(255, 255, 0),
                          Rgb(0, 0, 255), false, nullptr, 0, width, "", false);
  }
  // Log lines holding `part` since the last call.
  int Said(std::string_view part) {
    const int n = CountLog(f.h, part);
    f.h.log.str("");
    return n;
  }
  bool ScreenUntouched() {
    for (int32_t y = 0; y < 480; y += 3)
      for (int32_t x = 0; x < 640; x += 3)
        if (f.ShownAt(x, y) != kBack) return false;
    return true;
  }

  WidgetFixture f;
  gfx::FontSpec font{"굴림", 10};
};

TEST_F(LabelBounds, ANameMarkCannotGrowACaptionPastTheBound) {
  // A name of 3-byte characters, put in until the text passes the bound mid-character.
  std::string name;
  for (int k = 0; k < 70000; ++k) name += "가";
  ctx().Game.PlayerRecords[0].Name = name;
  static_assert(kMostLabelTextBytes % 3 != 0);
  Said("");
  clsTarvexLabel label;
  Init(label, "/@/@/@/@/@/@/@/@", 300);
  EXPECT_EQ(label.Caption().size(), kMostLabelTextBytes / 3 * 3) << "cut at a whole character";
  EXPECT_TRUE(label.Caption().ends_with("가"));
  EXPECT_EQ(Said("bytes with the player's name put in; it is cut there"), 1);
  label.Caption("/@/@/@/@/@/@/@/@");
  EXPECT_EQ(Said("it is cut there"), 0) << "said once";
  label.Caption("짧은 글");
  label.Caption("/@/@/@/@/@/@/@/@");
  EXPECT_EQ(Said("it is cut there"), 1) << "said again after a caption that fit";

  // The typewriter holds the same text to the same bound.
  const std::string marks = "/@/@/@/@/@/@/@/@";
  label.BeginTyping(marks);
  label.TypeTo(RevealedPart(marks, 3));
  EXPECT_EQ(label.Caption(), name) << "the first mark";
  label.TypeTo(marks);
  EXPECT_EQ(label.Caption().size(), kMostLabelTextBytes / 3 * 3);
}

TEST_F(LabelBounds, ALabelWhoseSurfaceCannotBeMadeShowsNothingAndSaysSoOnce) {
  std::string tall;
  for (int k = 0; k < 1000; ++k) tall += "가//";
  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(kBack));
  Said("");
  clsTarvexLabel label;
  Init(label, tall, 300);
  ASSERT_GT(static_cast<int64_t>(label.Lines().size()) * (label.LineHeight() + 5), gfx::kMaxSurfaceSide);
  EXPECT_EQ(label.LabelSurface(), nullptr);
  EXPECT_EQ(label.Width(), 0);
  label.Refresh();
  EXPECT_TRUE(ScreenUntouched());
  EXPECT_EQ(Said("cannot be made"), 1);
  label.Caption(tall);
  label.Refresh();
  EXPECT_EQ(Said("cannot be made"), 0) << "said once";

  label.Caption("보입니다");
  EXPECT_NE(label.LabelSurface(), nullptr);
  label.Refresh();
  EXPECT_FALSE(ScreenUntouched());

  // The typewriter's box stays empty through the whole text.
  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(kBack));
  clsTarvexLabel typed;
  Init(typed, "", 300);
  typed.BeginTyping(tall);
  EXPECT_EQ(Said("cannot be made"), 1);
  for (size_t count = 1; count < 40; ++count) {
    typed.TypeTo(RevealedPart(tall, count));
    typed.Refresh();
  }
  EXPECT_EQ(typed.Caption(), RevealedPart(tall, 39));
  EXPECT_EQ(typed.Width(), 0);
  EXPECT_TRUE(ScreenUntouched());
  EXPECT_EQ(Said("cannot be made"), 0);
}

}  // namespace
}  // namespace velna::runtime
