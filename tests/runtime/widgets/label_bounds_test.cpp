// What a label holds is bounded before it is built: a text past kMostLabelTextBytes (the
// player's name put in) is cut at a whole character, and a surface that cannot be made
// leaves the label empty; each is said once in the log, a refused surface under the label's
// own name. A label gives its old surface back before it makes a new one.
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
  clsTarvexLabel label{"the tall label"};
  Init(label, tall, 300);
  ASSERT_GT(static_cast<int64_t>(label.Lines().size()) * (label.LineHeight() + 5), gfx::kMaxSurfaceSide);
  EXPECT_EQ(label.LabelSurface(), nullptr);
  EXPECT_EQ(label.Width(), 0);
  label.Refresh();
  EXPECT_TRUE(ScreenUntouched());
  EXPECT_EQ(Said("the tall label: "), 1);
  label.Caption(tall);
  label.Refresh();
  EXPECT_EQ(Said("the tall label: "), 0) << "said once";

  label.Caption("보입니다");
  EXPECT_NE(label.LabelSurface(), nullptr);
  label.Refresh();
  EXPECT_FALSE(ScreenUntouched());

  // The typewriter's box stays empty through the whole text.
  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(kBack));
  clsTarvexLabel typed{"the typed label"};
  Init(typed, "", 300);
  typed.BeginTyping(tall);
  EXPECT_EQ(Said("the typed label: "), 1);
  for (size_t count = 1; count < 40; ++count) {
    typed.TypeTo(RevealedPart(tall, count));
    typed.Refresh();
  }
  EXPECT_EQ(typed.Caption(), RevealedPart(tall, 39));
  EXPECT_EQ(typed.Width(), 0);
  EXPECT_TRUE(ScreenUntouched());
  EXPECT_EQ(Said("the typed label: "), 0);
}

// Two labels refused: each is said, once, under its own name, and never as a bare surface;
// the runtime's own labels carry names of their own.
TEST_F(LabelBounds, EachRefusedLabelIsSaidOnceUnderItsOwnName) {
  std::string tall;
  for (int k = 0; k < 1000; ++k) tall += "가//";
  Said("");
  clsTarvexLabel first{"the first label"};
  clsTarvexLabel second{"the second label"};
  Init(first, tall, 300);
  Init(second, tall, 300);
  Init(first, tall, 300);
  EXPECT_EQ(Said("the first label: "), 1);
  f.h.log.str("");
  Init(second, tall, 300);
  EXPECT_EQ(CountLog(f.h, "the second label: "), 0) << "said already";
  f.h.log.str("");
  Init(first, "", 300);
  Init(second, tall, 300);
  EXPECT_EQ(CountLog(f.h, "a surface:"), 0);
  const WidgetState& w = ctx().Widgets;
  EXPECT_NE(w.DescriptLabel.What(), w.ConvMsgLabels[0].What());
  EXPECT_NE(w.MenuLabels[0].What(), w.MenuLabels[8].What());
  EXPECT_NE(ctx().Gameplay.EquipNameLabels[0].What(), ctx().Gameplay.EquipNameLabels[4].What());
}

// A label made again at another size gives its old surface back first: with room in the
// pictures' budget for one of them only, the new one is made; one that cannot be made leaves
// the label empty, the old text no longer shown.
TEST_F(LabelBounds, ALabelGivesUpItsOldSurfaceBeforeMakingANewOne) {
  clsTarvexLabel label{"the growing label"};
  Init(label, "짧은", 0);
  ASSERT_NE(label.LabelSurface(), nullptr);
  gfx::PictureBudget& pictures = ctx().DirectDraw.Pictures();
  const uint64_t held = label.LabelSurface()->Surface()->ChargedBytes();
  // Room for the label's surface four times as wide, but not beside the one it holds.
  pictures.SetBound(pictures.InUse() + 3 * held + held / 2);
  label.Caption("짧은짧은짧은짧은");
  ASSERT_NE(label.LabelSurface(), nullptr) << "made in the room the old one gave back";
  EXPECT_GT(label.LabelSurface()->Surface()->ChargedBytes(), 3 * held);

  f.Back().BltColorFill(0, 0, 640, 480, f.Raw(kBack));
  label.Caption("짧은짧은짧은짧은짧은짧은짧은짧은짧은짧은");
  EXPECT_EQ(label.LabelSurface(), nullptr);
  label.Refresh();
  EXPECT_TRUE(ScreenUntouched()) << "the old text is not shown";
}

// A text of line breaks only, as long as a label's text may be: the label keeps no more lines
// than a surface could show (each line holds a string of its own, many times its bytes), and
// shows nothing.
TEST_F(LabelBounds, ALabelKeepsNoMoreLinesThanASurfaceCouldShow) {
  std::string marks, crlf;
  while (marks.size() + 2 <= kMostLabelTextBytes) marks += "//";
  while (crlf.size() + 2 <= kMostLabelTextBytes) crlf += "x\r\n";
  for (const int32_t width : {0, 300}) {
    SCOPED_TRACE(width);
    clsTarvexLabel label{"the label of breaks"};
    Init(label, width == 0 ? crlf : marks, width);
    EXPECT_LE(label.Lines().size(), static_cast<size_t>(gfx::kMaxSurfaceSide) + 1);
    EXPECT_EQ(label.LabelSurface(), nullptr);
  }
}

// A text of exactly the bound with the player's name put in is whole and not said to be cut;
// one byte more is cut and said.
TEST_F(LabelBounds, ATextOfExactlyTheBoundIsNotCut) {
  ctx().Game.PlayerRecords[0].Name = std::string(kMostLabelTextBytes - 1, 'n');
  Said("");
  clsTarvexLabel label;
  Init(label, "x/@", 300);
  EXPECT_EQ(label.Caption().size(), kMostLabelTextBytes);
  EXPECT_EQ(Said("it is cut there"), 0);
  ctx().Game.PlayerRecords[0].Name += 'n';
  label.Caption("x/@");
  EXPECT_EQ(label.Caption().size(), kMostLabelTextBytes);
  EXPECT_EQ(Said("it is cut there"), 1);
}

}  // namespace
}  // namespace velna::runtime
