// The typewriter's label: at every step it shows what a label built for the shown part shows,
// draws only the lines that grew, and keeps the one surface made for the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/font.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "tests/runtime/widgets/widget_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::WidgetFixture;

struct LabelTyping : ::testing::Test {
  LabelTyping() { ctx().Game.PlayerRecords[0].Name = "미라/"; }
  static constexpr uint32_t kText = Rgb(255, 255, 0);
  static constexpr uint32_t kShadow = Rgb(0, 0, 255);
  static constexpr int32_t kSpace = 5;
  RuntimeContext& ctx() { return f.ctx(); }
  // As the message boxes set their label up: empty, then typed.
  void Init(clsTarvexLabel& label, int32_t width) {
    label.InitializeLabel(ctx(), "", &font, 10, 20, &f.Back(), kSpace, ctx().Engine.ColorKey, kText, kShadow, false,
                          nullptr, 0, width, "", false);
  }
  // What Refresh copies: the label's size of its surface, pixel by pixel.
  static std::vector<uint32_t> Shown(const clsTarvexLabel& label) {
    std::vector<uint32_t> out;
    const gfx::Surface* s = label.LabelSurface() ? label.LabelSurface()->Surface().get() : nullptr;
    if (!s) return out;
    for (int32_t y = 0; y < label.Height(); ++y)
      for (int32_t x = 0; x < label.Width(); ++x) out.push_back(s->GetPixel(x, y));
    return out;
  }

  WidgetFixture f;
  gfx::FontSpec font{"굴림", 10};
};

TEST_F(LabelTyping, EveryStepShowsWhatALabelOfTheShownPartShows) {
  const std::string texts[] = {
      "옛날 옛적에 작은 마을에 용감한 젊은이가 살았습니다. 그는 매일 아침 우물에 가서 물을 길었습니다.",
      "첫 줄//둘째 줄 /@님 안녕//   셋째 줄\r\n//끝",
      // One line drawn as the whole caption until the next line shows how it ends.
      "가\r\n//나다",
      "a//@b ///@ c /@/@ d//",
  };
  const gfx::FontSpec fonts[] = {{"굴림", 10}, {"바탕", 12, true, true, true}};
  for (const gfx::FontSpec& spec : fonts) {
    font = spec;
    for (const std::string& text : texts) {
      for (int32_t width : {0, 61, 300}) {
        SCOPED_TRACE(text + " at " + std::to_string(width) + (spec.italic ? " italic" : ""));
        clsTarvexLabel typed, built;
        Init(typed, width);
        Init(built, width);
        typed.BeginTyping(text);
        const clsDirectDraw* surface = typed.LabelSurface();
        ASSERT_NE(surface, nullptr);
        for (size_t count = 1; count <= text::CharCount(text) + 1; ++count) {
          const std::string_view shown = RevealedPart(text, count);
          typed.TypeTo(shown);
          built.Caption(shown);
          ASSERT_EQ(typed.Caption(), built.Caption()) << count;
          ASSERT_EQ(typed.Lines(), built.Lines()) << count;
          ASSERT_EQ(typed.Width(), built.Width()) << count;
          ASSERT_EQ(typed.Height(), built.Height()) << count;
          ASSERT_EQ(Shown(typed), Shown(built)) << count;
          ASSERT_EQ(typed.LabelSurface(), surface) << "one surface for the whole text";
        }
      }
    }
  }
}

TEST_F(LabelTyping, TheShownPartIsCopiedToTheScreenAndNothingBeyondIt) {
  const std::string text = "보입니다 그리고 더 보입니다";
  clsTarvexLabel typed, built;
  Init(typed, 300);
  Init(built, 300);
  typed.BeginTyping(text);
  typed.TypeTo(RevealedPart(text, 4));
  built.Caption(RevealedPart(text, 4));
  auto screen = [&](clsTarvexLabel& label) {
    f.Back().BltColorFill(0, 0, 640, 480, f.Raw(Rgb(10, 20, 30)));
    label.Refresh();
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 400; ++x) out.push_back(f.ShownAt(x, y));
    return out;
  };
  EXPECT_EQ(screen(typed), screen(built));
}

// The old way drew the whole label again for each character: the text drawn grew with the
// text. Now a step draws the line that grew, twice (shadow, then text) at most.
TEST_F(LabelTyping, AStepDrawsOnlyTheLineThatGrew) {
  std::string text;
  for (int k = 0; k < 12; ++k) text += "하나 둘 셋 넷 다섯 여섯 일곱 여덟 아홉 열. ";
  clsTarvexLabel typed;
  Init(typed, 150);
  typed.BeginTyping(text);
  const clsDirectDraw* surface = typed.LabelSurface();
  const int32_t width = surface->Width(), height = surface->Height();
  uint64_t most = 0;
  size_t longest = 0;
  for (size_t count = 1; count <= text::CharCount(text); ++count) {
    const uint64_t before = typed.CharactersDrawn();
    typed.TypeTo(RevealedPart(text, count));
    most = std::max(most, typed.CharactersDrawn() - before);
    for (const std::string& line : typed.Lines()) longest = std::max(longest, text::CharCount(line));
  }
  ASSERT_GE(typed.Lines().size(), 20u);
  EXPECT_LE(most, 2 * longest) << "characters drawn in one step, lines of at most " << longest;
  EXPECT_EQ(typed.LabelSurface(), surface);
  EXPECT_EQ(surface->Width(), width) << "the surface made at the start holds the whole text";
  EXPECT_EQ(surface->Height(), height);
}

// DESCRIPT types into one surface, made as the box opens, and ends with the whole text.
TEST_F(LabelTyping, DescriptTypesIntoTheOneSurfaceItsBoxMade) {
  const std::string text = "상자에 글자가 하나씩 찍힙니다//둘째 줄도 찍힙니다";
  const clsTarvexLabel& label = ctx().Widgets.DescriptLabel;
  std::vector<const clsDirectDraw*> surfaces;
  const int64_t start = f.h.clock.Peek();
  for (int64_t t = start; t < start + 600; ++t)
    f.h.window.At(t, [&](window::WindowEvents&) {
      if (label.LabelSurface() && (surfaces.empty() || surfaces.back() != label.LabelSurface()))
        surfaces.push_back(label.LabelSurface());
    });
  f.Tap(start + 600, binding::kCloseMessage1);
  ctx().Map.BackupLocalEvents.assign(1, EventRecord{"t", "", "DESCRIPT \"" + text + "\", 1\r\n"});
  ctx().Map.BackupLocalEventCount = 1;
  RunEvent(ctx(), "t", RunEventArgs{});
  EXPECT_EQ(label.Caption(), text);
  EXPECT_EQ(surfaces.size(), 1u);
}

}  // namespace
}  // namespace velna::runtime
