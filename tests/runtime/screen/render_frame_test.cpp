// Frames as RenderFrame composes them, on painted fixtures, in 32-bit and 8-bit colour: each
// case pins its frame's hash and checks what the case is about.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/screen/chat.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/weather.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/widgets/menu_page_lists.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::Rgb;
using testing::ScreenFixture;

constexpr uint32_t kBlack = 0;
// The night shade's colour. It is compared through AsShown, which gives it as the display of the
// case's depth shows it; black is compared as it is at both depths.
constexpr uint32_t kShade = Rgb(0, 0, 40);


// Replaces the hook that gives the balloon's label box, so the place and size are fixed numbers
// and not the outcome of measuring a text.
void ShowBalloon(ScreenFixture& f) {
  f.ctx().Ui.BalloonShown = true;
  // The mask reaches 3 pixels past the label on each side: 100 - 3 = 97 and 300 - 3 = 297, with
  // 120 + 6 = 126 by 16 + 6 = 22.
  f.ctx().Interface.BalloonLabelBox = [](RuntimeContext&) { return LabelBox{true, 100, 300, 120, 16}; };
}

// One pinned frame: set_up changes a fresh fixture before the draw, and check looks at single
// pixels and state after it. The hash covers the frame as a whole but cannot say what went wrong;
// check names the point of the case. The two depths show different colours, so each has its own
// hash.
struct FrameCase {
  const char* name;
  std::function<void(ScreenFixture&)> set_up;
  std::function<void(ScreenFixture&)> check;
  uint64_t hash32;
  uint64_t hash8;
};

// A deliberate change to what a frame shows needs new hashes here for both depths, once the checks
// of the case still hold.
const FrameCase kFrames[] = {
    {"case A, rain under the night shade",
     [](ScreenFixture& f) {
       f.WriteWeatherPictures();
       // The 12 is the distance the picture moves down in a frame, which the check takes off y
       // again to find the rain.
       ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 12));
       f.ctx().Map.MapLayer->Night(true);
     },
     [](ScreenFixture& f) {
       // The picture moved down 12 rows; where the shade is dark it covers the rain.
       int shaded = 0, lit = 0;
       for (int32_t y = 100; y < 400; ++y) {
         for (int32_t x = 16; x < 200; x += 16) {
           // The fixture knows where rain lies in the unmoved picture, so a pixel on row y is
           // looked up at row y - 12.
           if (!ScreenFixture::IsRain(x, y - 12)) continue;
           // The shade is a chequerboard, dark where x + y is odd. As x is a multiple of 16 here,
           // odd rows are shaded and even rows show the rain.
           if ((x + y) % 2 == 1) {
             EXPECT_EQ(f.ShownAt(x, y), f.AsShown(kShade)) << x << "," << y;
             ++shaded;
           } else {
             EXPECT_EQ(f.ShownAt(x, y), ScreenFixture::RainColour()) << x << "," << y;
             ++lit;
           }
         }
       }
       // Both kinds of pixel must have been met, or the loop could pass without comparing
       // anything.
       EXPECT_GT(lit, 0);
       EXPECT_GT(shaded, 0);
     },
     0x38d8e4cec140640bull, 0xfe60e1d5f0e75ee9ull},
    {"lightning 6: no night shade",
     [](ScreenFixture& f) {
       f.ctx().Map.MapLayer->Night(true);
       // Night stays on, so it is the lightning strength that has to keep the shade away.
       f.ctx().Map.MapLayer->LightningStrengh(6);
     },
     [](ScreenFixture& f) {
       // Far from the player's light the shade would darken every other pixel.
       for (int32_t y = 380; y < 420; ++y)
         for (int32_t x = 20; x < 200; ++x) ASSERT_NE(f.ShownAt(x, y), f.AsShown(kShade)) << x << "," << y;
     },
     0xa89174a70a8dfedfull, 0xe125ace8c344b790ull},
    {"case B: the scene brought in over the map",
     [](ScreenFixture& f) {
       RuntimeContext& c = f.ctx();
       c.Ui.VisualSceneShown = true;
       // With the colour key honoured, the key-coloured surround lets the map through; case C
       // leaves this unset and the same colour is drawn.
       c.Layers.VisualSceneTransparent = true;
       c.Layers.VisualSceneSurface = f.Picture(640, 480, [](int32_t x, int32_t y) {
         return x > 200 && x < 440 && y > 120 && y < 360 ? Rgb(90, 0, 90) : ScreenFixture::kKey;
       });
       // Made-up indexes, to tell a list left alone from one the frame rebuilt or reset.
       c.Map.BltedCharacters = {5, 7};
     },
     [](ScreenFixture& f) {
       EXPECT_EQ(f.ctx().Map.BltedCharacters, (std::vector<int16_t>{5, 7})) << "kept";
       // Two points of the scene's rectangle, which spans columns 201 to 439 and rows 121 to 359,
       // must agree; map pixels would hardly do so by design of the case.
       EXPECT_EQ(f.ShownAt(320, 240), f.ShownAt(210, 130)) << "the scene over the map";
       EXPECT_NE(f.ShownAt(100, 100), f.ShownAt(320, 240)) << "the map around it";
     },
     0xb03d5f5a0862be69ull, 0x3d2fea80188283d0ull},
    {"case C: the scene alone",
     [](ScreenFixture& f) {
       RuntimeContext& c = f.ctx();
       c.Ui.VisualSceneShown = true;
       c.Layers.VisualSceneSurface =
           f.Picture(640, 480, [](int32_t x, int32_t) { return x < 320 ? Rgb(90, 0, 90) : ScreenFixture::kKey; });
       c.Map.BltedCharacters = {5, 7};
     },
     [](ScreenFixture& f) {
       // The map is not drawn, so the list is reset to the single entry -1 and the indexes set
       // above are gone.
       EXPECT_EQ(f.ctx().Map.BltedCharacters, (std::vector<int16_t>{-1}));
       // Column 600 lies in the half painted with the key colour, which must appear as an ordinary
       // colour.
       EXPECT_EQ(f.ShownAt(600, 200), ScreenFixture::kKey) << "drawn without the colour key";
     },
     0x2b399e20a914e383ull, 0xe2ad8b0da3bb7b83ull},
    {"balloon",
     [](ScreenFixture& f) { ShowBalloon(f); },
     [](ScreenFixture& f) {
       // The mask's stipple from (97, 297), 126 x 22.
       EXPECT_EQ(f.ShownAt(98, 297), kBlack);
       // The box covers columns 97 to 222 and rows 297 to 318, so this probe is in its last
       // column.
       EXPECT_EQ(f.ShownAt(222, 317), kBlack);
       // Columns 96 and 224 are an even distance from the black pixel at 98 in the same row. In a
       // stipple that alternates they would be black too, so they show where the box ends and not
       // just a gap in it.
       EXPECT_NE(f.ShownAt(96, 297), kBlack);
       EXPECT_NE(f.ShownAt(224, 297), kBlack);
     },
     0x1b1e0b346aa3c72full, 0x4059a6ce26cdae28ull},
    {"letterbox with the skills window",
     [](ScreenFixture& f) {
       f.ctx().Layers.LetterboxOn = true;
       // An open page narrows the bars: they start at column 206 and leave the columns to its left
       // alone.
       f.ctx().Ui.MenuPage = 1;
     },
     [](ScreenFixture& f) {
       // The first and last rows of the two bars, 0 to 79 and 400 to 479. Rows 80 and 399, checked
       // below, are the nearest ones between them and must show the field.
       for (int32_t y : {0, 79, 400, 479}) {
         EXPECT_NE(f.ShownAt(205, y), kBlack) << y;
         EXPECT_EQ(f.ShownAt(206, y), kBlack) << y;
         EXPECT_EQ(f.ShownAt(639, y), kBlack) << y;
       }
       EXPECT_NE(f.ShownAt(639, 80), kBlack);
       EXPECT_NE(f.ShownAt(639, 399), kBlack);
     },
     0xabe9b0a645423063ull, 0x3bc01efd86c9604full},
    {"blank field",
     [](ScreenFixture& f) {
       f.ctx().Layers.PanelsHidden = true;
       // Open on purpose: hiding the panels has to win over a panel that is marked open. With the
       // whole frame black, the hashes for the two depths are the same.
       f.ctx().Ui.InfoPanelOpen = true;
     },
     [](ScreenFixture& f) {
       EXPECT_EQ(f.ctx().Map.BltedCharacters, (std::vector<int16_t>{-1})) << "no character counts as drawn";
       for (int32_t y = 0; y < 480; y += 7)
         for (int32_t x = 0; x < 640; x += 7) ASSERT_EQ(f.ShownAt(x, y), kBlack) << x << "," << y;
     },
     0xbbbb18dffe854383ull, 0xbbbb18dffe854383ull},
    {"Korean input line",
     [](ScreenFixture& f) {
       RuntimeContext& c = f.ctx();
       c.Ui.InputBoxShown = true;
       c.Prompt.InputBoxX = 40;
       c.Prompt.InputBoxY = 450;
       // The committed text and the syllable still being composed are held apart, so this case
       // covers a prompt, a text and a composition together in one line.
       c.Prompt.InputBoxPrompt = "말하기: ";
       c.Prompt.InputBoxText = "안녕하세";
       c.Prompt.Composition = "요";
     },
     [](ScreenFixture& f) {
       // The mask box starts 2 pixels left of and 3 above the prompt's position: 40 - 2 = 38 and
       // 450 - 3 = 447.
       EXPECT_EQ(f.ShownAt(39, 447), kBlack) << "the mask box from (38, 447), 570 wide";
       EXPECT_NE(f.ShownAt(37, 447), kBlack);
       EXPECT_TRUE(f.h.window.text_input) << "the prompt takes the typed text";
     },
     0x5e269ba9f74405f2ull, 0x664c83bad6494be2ull},
    {"chat kinds 0 to 3",
     [](ScreenFixture& f) {
       AddChatLine(f.ctx(), "안녕하세요", kChatText);
       // This is the line of 16 characters, spaces counted, on which the box width in the check
       // rests: (16 + 2) x 10 + 2 = 182, columns 24 to 205.
       AddChatLine(f.ctx(), "용사 님이 이름을 바꾸었습니다", kChatNameChange);
       AddChatLine(f.ctx(), "손님이 나갔습니다", kChatPlayerLeft);
       AddChatLine(f.ctx(), "잠시 멈춥니다", kChatNotice);
     },
     [](ScreenFixture& f) {
       // Line 1's box at (14 + 10, 51): a black fill (16 characters + 2) x 10 + 2 wide.
       EXPECT_EQ(f.ShownAt(24, 51), kBlack);
       EXPECT_EQ(f.ShownAt(24 + 181, 51), kBlack);
       EXPECT_NE(f.ShownAt(24 + 182, 51), kBlack);
     },
     0xf7ea5d016adba55bull, 0x8d09e4022cf18e77ull},
    {"the game's cursor",
     [](ScreenFixture& f) {
       RuntimeContext& c = f.ctx();
       c.Ui.MouseControl.On = true;
       c.Ui.MouseControl.CursorCell = 1;
       // The hot spot is the point of the cursor cell that lies on the pointer, so the cell is
       // drawn up and left of it by this much: 300 - 2 = 298 and 200 - 3 = 197.
       c.Ui.MouseControl.HotX = 2;
       c.Ui.MouseControl.HotY = 3;
       c.WindowInput.PointerX = 300;
       c.WindowInput.PointerY = 200;
     },
     [](ScreenFixture& f) {
       // The pointer position from the window reaches the game's mouse state as part of drawing
       // the frame.
       EXPECT_EQ(f.ctx().Ui.MouseControl.X, 300);
       EXPECT_EQ(f.ctx().Ui.MouseControl.Y, 200);
       // Cell 1's outline starts at its (0, 0): drawn at (298, 197).
       EXPECT_EQ(f.ShownAt(298, 197), kBlack);
       EXPECT_EQ(f.ShownAt(300, 205), Rgb(255, 255, 255));
     },
     0x31d232fc9e8be3faull, 0xb368da2a233ea79aull},
    {"frame rate",
     [](ScreenFixture& f) {
       f.ctx().Run.DebugMode = true;
       // Full screen decides where the rate goes: into the picture here, into the window's caption
       // in the windowed test below.
       f.ctx().Run.FullScreen = true;
       f.ctx().Frame.FramesPerSecond = 22;
     },
     [](ScreenFixture& f) {
       EXPECT_EQ(f.ShownAt(551, 460), kBlack) << "the mask box at (550, 460)";
       EXPECT_TRUE(f.h.window.captions.empty()) << "full screen: nothing in the caption";
     },
     0xfaf109c66be46260ull, 0x47a9f31835ab651cull},
};

class GoldenFrames : public ::testing::TestWithParam<int> {};

// Each case gets a fixture of its own, so nothing set up by one can leak into the next one's hash.
// An ASSERT that fails inside set_up or check leaves just that lambda, and the hash is still
// compared afterwards.
TEST_P(GoldenFrames, EachCaseDrawsItsFrame) {
  const int bits = GetParam();
  for (const FrameCase& k : kFrames) {
    SCOPED_TRACE(k.name);
    ScreenFixture f(bits);
    k.set_up(f);
    f.Draw();
    // The depth is part of the name, so the 32-bit and 8-bit pictures of a case stay apart.
    f.Dump(std::string(k.name) + " " + std::to_string(bits));
    k.check(f);
    // On a mismatch the message gives the hash of the frame just drawn in hexadecimal, the form
    // the table uses.
    EXPECT_EQ(f.FrameHash(), bits == 32 ? k.hash32 : k.hash8) << std::hex << f.FrameHash();
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, GoldenFrames, ::testing::Values(32, 8));

TEST(RenderFrame, WindowedTheFrameRateGoesToTheCaptionOnlyWhenItChanges) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  c.Run.DebugMode = true;
  c.Run.FullScreen = false;
  c.Game.GameInfo.Title = "작은 마을";
  c.Frame.FramesPerSecond = 22;
  f.Draw();
  // The second frame at the same rate must leave the caption alone, so three frames in debug mode
  // make two captions.
  f.Draw();
  c.Frame.FramesPerSecond = 21;
  f.Draw();
  EXPECT_EQ(f.h.window.captions, (std::vector<std::string>{"작은 마을   (FPS : 22)", "작은 마을   (FPS : 21)"}));
  c.Run.DebugMode = false;
  f.Draw();
  // The count is unchanged from before: turning debug mode off neither adds a caption nor puts the
  // plain title back.
  EXPECT_EQ(f.h.window.captions.size(), 2u) << "without /D nothing";
}

TEST(RenderFrame, CountsEveryFrameAndPresentsUnlessSkipped) {
  ScreenFixture f;
  // A skipped frame is composed but not presented. It still counts, which is why the counter below
  // reads 2 after one present.
  RenderFrame(f.ctx(), true);
  EXPECT_TRUE(f.h.window.present_ticks.empty());
  RenderFrame(f.ctx(), false);
  EXPECT_EQ(f.h.window.present_ticks.size(), 1u);
  EXPECT_EQ(f.ctx().Frame.FrameCounter, 2);
}

// The all-killed event runs in the first frame in which no hostile is left, once a visit.
TEST(RenderFrame, TheAllKilledEventRunsOnceWhenNoHostileIsLeft) {
  const struct {
    const char* name;
    bool hostiles;
    bool survivor;
    const char* event;
    int runs;
  } cases[] = {
      {"hostiles all gone", true, false, "평정", 1},
      {"a hostile left", true, true, "평정", 0},
      {"a map without hostiles", false, false, "평정", 0},
      {"no event named", true, false, "", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ScreenFixture f;
    RuntimeContext& c = f.ctx();
    std::vector<std::string> runs;
    // Stands in for the interpreter: it notes the event's name and reports success without running
    // anything.
    c.Calls.RunEvent = [&runs](RuntimeContext&, const std::string& event, const RunEventArgs&) {
      runs.push_back(event);
      return true;
    };
    c.Map.MapHasHostiles = k.hostiles;
    c.Map.MapEventHeader.AllKilledEvent = k.event;
    // The player stands in for a hostile character that is still alive.
    c.Engine.Characters[0]->Field3(k.survivor);
    f.Draw();
    // The conditions still hold in the second frame, so the event would run twice if the first had
    // not marked it done.
    f.Draw();
    EXPECT_EQ(static_cast<int>(runs.size()), k.runs);
    // The mark is set by the run itself; with no hostile left but no event named it stays false.
    EXPECT_EQ(c.Map.AllKilledEventDone, k.runs == 1);
  }
}

TEST(RenderFrame, MessageBoxesAreDrawnWithoutATypingStep) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  std::vector<std::string> calls;
  // The three hooks note their calls in one list, so the order between the two boxes can be
  // checked as well as the missing typing step.
  c.Interface.RevealMessageText = [&calls](RuntimeContext&, MessageLabel) { calls.push_back("reveal"); };
  c.Interface.RefreshDescriptLabel = [&calls](RuntimeContext&) { calls.push_back("descript label"); };
  c.Interface.RefreshConvMsgLabels = [&calls](RuntimeContext&) { calls.push_back("conv labels"); };
  c.Ui.ConvMsgShown = c.Ui.DescriptShown = true;
  c.Layers.MsgWindowShown = true;
  c.Layers.MsgWindowX = 20;
  c.Layers.MsgWindowY = 340;
  f.Draw();
  EXPECT_EQ(calls, (std::vector<std::string>{"conv labels", "descript label"}));
  // One pixel inside the message window's corner at (20, 340). Both boxes are shown at this place,
  // so its colour tells which was drawn last.
  EXPECT_EQ(f.ShownAt(21, 341), Rgb(0, 0, 100)) << "DESCRIPT's skin, drawn after CONVMSG's";
  calls.clear();
  // Drawn directly with false, the window reveals text first and then refreshes its labels. The
  // frame above must not do the first part, or the typing speed would follow the frame rate.
  DrawConvMsgWindow(c, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"reveal", "conv labels"})) << "the interpreter's redraw types";
}

TEST(RenderFrame, TheMenuWindowDrawsNineLabelsAtMost) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  std::vector<int> labels;
  int titles = 0;
  c.Interface.RefreshMenuLabel = [&labels](RuntimeContext&, int16_t i) { labels.push_back(i); };
  c.Interface.RefreshMenuTitleLabel = [&titles](RuntimeContext&) { ++titles; };
  c.Layers.MenuWindowSurface = f.Picture(200, 100, [](int32_t, int32_t) { return ScreenFixture::kKey; });
  c.Layers.MenuWindowPos = {220, 190};
  // Three more items than the window has labels for: indexes 0 to 8 are refreshed and 9 to 11 are
  // left out.
  c.Layers.MenuItemCount = 12;
  c.Layers.MenuTitleShown = true;
  // First with the window closed: having a surface, a position and items must not be enough to
  // draw it.
  f.Draw();
  EXPECT_TRUE(labels.empty()) << "closed";
  c.Ui.MenuWindowOpen = true;
  f.Draw();
  EXPECT_EQ(labels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(titles, 1);
  // The picture consists of the key colour alone, so seeing that colour at the window's corner
  // proves the key was not applied.
  EXPECT_EQ(f.ShownAt(220, 190), ScreenFixture::kKey) << "the window is drawn opaque";
}

// Each part over the field in a colour of its own, at the place its screen component gives.
TEST(RenderFrame, EachPanelIsDrawnAtItsComponentWhenOpen) {
  constexpr uint32_t kPanel = Rgb(10, 20, 200), kSkillsWindow = Rgb(200, 0, 200), kItemsWindow = Rgb(200, 200, 0);
  constexpr uint32_t kSkillsList = Rgb(0, 200, 200), kItemsList = Rgb(250, 120, 0), kShopList = Rgb(120, 0, 250);
  constexpr uint32_t kSystemMenu = Rgb(250, 250, 250);
  // A point and the colour looked for there. With shown false the colour must be absent, which is
  // how the closed cases are checked.
  struct Probe {
    int32_t x, y;
    uint32_t colour;
    bool shown;
  };
  // The pages are 1 skills, 2 inventory, 3 shop and 4 selling. The last three share one window
  // picture; selling also shares the inventory's list, while the shop has its own.
  const struct {
    const char* name;
    bool panel_open;
    uint8_t page;
    bool system_menu;
    std::vector<Probe> probes;
  } cases[] = {
      {"information panel", true, 0, false, {{450, 240, kPanel, true}}},
      {"information panel closed", false, 0, false, {{450, 240, kPanel, false}}},
      {"skills", false, 1, false, {{330, 60, kSkillsWindow, true}, {350, 100, kSkillsList, true}}},
      {"inventory", false, 2, false, {{330, 60, kItemsWindow, true}, {350, 100, kItemsList, true}}},
      {"shop", false, 3, false, {{330, 60, kItemsWindow, true}, {350, 100, kShopList, true}}},
      {"selling", false, 4, false, {{330, 60, kItemsWindow, true}, {350, 100, kItemsList, true}}},
      {"system menu", false, 0, true, {{250, 330, kSystemMenu, true}}},
      {"system menu closed", false, 0, false, {{250, 330, kSystemMenu, false}}},
  };
  // One runtime for all: each frame is drawn whole, so what a case closed is gone.
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  auto& components = c.Game.GameInfo.Components;
  // The panel is 200 wide and so covers columns 420 to 619; the probe at (450, 240) is inside it.
  components[50].X = 420;
  components[50].Y = 0;
  for (size_t window : {21, 29}) {
    components[window].X = 300;
    components[window].Y = 40;
  }
  // A list's place counts from its window: 300 + 40 = 340 and 40 + 50 = 90. At 100 by 100 it
  // contains the probe at (350, 100), while (330, 60) lies outside it and shows the window's own
  // colour.
  for (size_t list : {10, 28}) {
    components[list].X = 40;
    components[list].Y = 50;
  }
  c.Resources.InfoPanelSurface = f.Solid(200, 480, kPanel);
  c.Resources.SkillsSkin = f.Solid(206, 400, kSkillsWindow);
  c.Resources.InventoryWindowSurface = f.Solid(206, 400, kItemsWindow);
  // The order must match the values of MenuList, because the hook below uses the enumerator as the
  // index.
  const std::unique_ptr<clsDirectDraw> lists[] = {f.Solid(100, 100, kSkillsList), f.Solid(100, 100, kItemsList),
                                                  f.Solid(100, 100, kShopList)};
  c.Interface.ListWindowSurface = [&lists](RuntimeContext&, MenuList which) {
    // The array keeps ownership and lends a pointer, so it has to live through the draws below.
    return lists[static_cast<size_t>(which)].get();
  };
  c.Layers.MessageWindowSurface = f.Solid(100, 60, kSystemMenu);
  // The system menu spans (200, 300) to (299, 359), with the probe at (250, 330) in its middle.
  c.Layers.MessageWindowPos = {200, 300};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    c.Ui.InfoPanelOpen = k.panel_open;
    c.Ui.MenuPage = k.page;
    c.Ui.SystemMenuOpen = k.system_menu;
    f.Draw();
    for (const Probe& p : k.probes) {
      // Comparing the match with shown lets one line serve open and closed parts alike.
      EXPECT_EQ(f.ShownAt(p.x, p.y) == f.AsShown(p.colour), p.shown) << p.x << "," << p.y;
    }
  }
}

TEST(RenderFrame, ThePromptHoldsTheKeyboardOnlyWhileItIsShown) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  c.Ui.InputBoxShown = true;
  f.Draw();
  EXPECT_TRUE(f.h.window.text_input);
  // Just the flag is cleared, without going through the prompt's own closing, so it is the next
  // frame that has to let go of the text input.
  c.Ui.InputBoxShown = false;
  f.Draw();
  EXPECT_FALSE(f.h.window.text_input) << "closed by something other than the prompt";
}

}  // namespace
}  // namespace velna::runtime
