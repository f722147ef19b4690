// The tip window (paging, the stored tip index, shortcut, lighting, sounds) and the about box
// (its two pages and the hidden clicks between them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/frm_about.h"
#include "editor/shell/pickers/frm_tip.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/sound_samples.h"

namespace velna::editor {
namespace {

// Checks two windows by calling their event handlers or by acting as the author in a modal
// callback, then reading captions, flags and recorded sounds. The tip window takes its index from
// the editor's state; a page change moves it, stores it in the settings, shows the tip and plays a
// sound. The about box switches pages on certain clicks and returns to its first page when opened
// anew.
TipRecord Tip(const std::string& title, uint8_t link) {
  TipRecord t;
  t.Title = title;
  t.Author = "지은이 " + title;
  t.Category = "분류";
  t.Rating = "5";
  t.LinkCommand = link;
  for (size_t i = 0; i < t.Lines.size(); ++i) t.Lines[i] = title + " 줄 " + std::to_string(i);
  return t;
}

// The links 0, 5 and 19 lie below, inside and above the range 1 to 18 that gives a shortcut. The
// two wave files are the ones the paging and shortcut sounds play.
struct TipWindow : ::testing::Test {
  TipWindow() {
    h.Start();
    h.dir.Write("sounds/menusel.wav", testsupport::SilentWav(8000, 1));
    h.dir.Write("sounds/MenuHit.WAV", testsupport::SilentWav(8000, 1));
    h.ctx->State.Tips = {Tip("하나", 0), Tip("둘", 5), Tip("셋", 19)};
    h.ctx->State.LastTipCount = 0;
  }
  frmTip& F() { return h.ctx->Forms.Get<frmTip>(); }
  // Read from the settings double and not from the state, so a page that moved the index without
  // saving it is caught.
  std::string Stored() { return h.doubles.Settings.values[{"Settings", "Last_Tip_Count"}]; }
  // Keeps the log lines that begin with "PlayEffect ", which is 11 characters, and returns the
  // rest: "PlayEffect menusel.wav" becomes "menusel.wav".
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const std::string& line : h.doubles.Sound.Log())
      if (line.rfind("PlayEffect ", 0) == 0) out.push_back(line.substr(11));
    return out;
  }
  testing::EditorHarness h;
};

TEST_F(TipWindow, PagingWrapsStoresTheIndexAndClicks) {
  frmTip& f = F();
  f.ShowCurrentTip();
  struct Step {
    bool next;
    int16_t index;
    const char* counter;
    const char* title;
  };
  // The index starts at 0, so the first step back wraps to 2, and a step on from 2 wraps to 0. The
  // counter is the index plus one: index 2 reads 3/3.
  const Step steps[] = {
      {false, 2, "3/3", "셋"}, {true, 0, "1/3", "하나"}, {true, 1, "2/3", "둘"},
      {true, 2, "3/3", "셋"},  {true, 0, "1/3", "하나"},
  };
  for (const Step& s : steps) {
    if (s.next)
      f.imgNextCapture_Click();
    else
      f.imgPreviousCapture_Click();
    EXPECT_EQ(h.ctx->State.LastTipCount, s.index);
    EXPECT_EQ(f.lblWholeTips.Caption(), s.counter);
    EXPECT_EQ(f.lblTitle.Caption(), s.title);
    EXPECT_EQ(Stored(), std::to_string(s.index)) << "each page is stored at once";
  }
  // Five steps, five sounds: the ShowCurrentTip call at the start plays none.
  EXPECT_EQ(Played(), std::vector<std::string>(5, "menusel.wav"));
}

// The page sound opens the sound device; once it has ended the device is closed, so its
// thread wakes no more while the editor rests, and the next page opens it again.
TEST_F(TipWindow, TheSoundDeviceClosesOnceThePageSoundEnded) {
  audio::SilentAudio& device = h.doubles.Sound;
  F().imgNextCapture_Click();
  ASSERT_TRUE(device.IsOpen());
  EXPECT_TRUE(h.ctx->Sounds.Watching());
  h.ctx->Sounds.CloseWhenSilent();
  EXPECT_TRUE(device.IsOpen()) << "still playing";
  device.EndEffect(0);
  h.ctx->Sounds.CloseWhenSilent();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(h.ctx->Sounds.Watching()) << "nothing looks while it is closed";
  F().imgNextCapture_Click();
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(Played(), std::vector<std::string>(2, "menusel.wav"));
}

TEST_F(TipWindow, TheShortcutShowsOnlyForLinksOneToEighteen) {
  frmTip& f = F();
  struct Case {
    int16_t index;
    bool shown;
    uint32_t shape;
  };
  for (const Case& c : {Case{0, false, kShapeUnlinked}, Case{1, true, kShapeLinked}, Case{2, false, kShapeUnlinked}}) {
    h.ctx->State.LastTipCount = c.index;
    f.ShowCurrentTip();
    EXPECT_EQ(f.lblDirect.Visible(), c.shown) << c.index;
    EXPECT_EQ(f.imgDirect.Visible(), c.shown) << c.index;
    EXPECT_EQ(f.ShapeColor, c.shape) << c.index;
  }
  // The loop ends on index 2, so the third tip is still on show and its other fields can be
  // compared.
  const TipRecord& t = h.ctx->State.Tips[2];
  EXPECT_EQ(f.lblAuthor.Caption(), t.Author);
  EXPECT_EQ(f.lblCategory.Caption(), t.Category);
  EXPECT_EQ(f.lblRating.Caption(), t.Rating);
  for (size_t i = 0; i < f.lblTip.size(); ++i) EXPECT_EQ(f.lblTip[i].Caption(), t.Lines[i]);
}

TEST_F(TipWindow, AnIndexOutsideTheTipsShowsTheFirst) {
  h.ctx->State.LastTipCount = 7;
  F().ShowCurrentTip();
  EXPECT_EQ(F().lblTitle.Caption(), "하나");
  EXPECT_EQ(F().lblWholeTips.Caption(), "1/3");
  h.ctx->State.LastTipCount = -3;
  // Paging has to cope with a bad index too, with no ShowCurrentTip call after the change. From -3
  // the next tip is index 1, as if the window stood on the first.
  F().imgNextCapture_Click();
  EXPECT_EQ(F().lblTitle.Caption(), "둘");
}

TEST_F(TipWindow, ButtonsLightUnderTheMouseAndGoOutOverTheWindow) {
  frmTip& f = F();
  EXPECT_FALSE(f.NextLit);
  f.imgNextCapture_MouseMove();
  EXPECT_TRUE(f.NextLit);
  EXPECT_TRUE(f.NextUnderline);
  EXPECT_EQ(f.lblNext.ForeColor(), kButtonFaceColor);
  EXPECT_FALSE(f.PreviousLit);
  f.imgNextCapture_MouseDown();
  EXPECT_FALSE(f.NextLit);
  f.imgNextCapture_MouseUp();
  EXPECT_TRUE(f.NextLit);
  f.imgPreviousCapture_MouseMove();
  EXPECT_TRUE(f.PreviousLit);
  // One move over the window itself must put out both buttons, with their underlines and label
  // colours.
  f.Form_MouseMove();
  EXPECT_FALSE(f.NextLit);
  EXPECT_FALSE(f.PreviousLit);
  EXPECT_FALSE(f.NextUnderline);
  EXPECT_FALSE(f.PreviousUnderline);
  EXPECT_EQ(f.lblNext.ForeColor(), kTipLabelWhite);
  EXPECT_EQ(f.lblPrevious.ForeColor(), kTipLabelWhite);
}

TEST_F(TipWindow, EscAndTheShortcutAnswerAndClick) {
  std::vector<std::string> titles;
  const auto show = [&](std::function<void(frmTip&)> author) {
    // This tag is none of the expected answers, so what show returns has to come from this showing
    // and not from the one before.
    F().Tag = "Already";
    h.doubles.Modal.Expect("frmTip", [&, author](Form& f) {
      titles.push_back(static_cast<frmTip&>(f).lblTitle.Caption());
      author(static_cast<frmTip&>(f));
    });
    h.ctx->Modal().ShowModal(F(), &h.Main());
    return F().Tag;
  };
  h.ctx->State.LastTipCount = 1;
  EXPECT_EQ(show([](frmTip& f) {
              int16_t key = input::vk::Escape;
              f.Form_KeyDown(key, 0);
            }),
            "NORMAL");
  EXPECT_EQ(show([](frmTip& f) { f.imgDirect_Click(); }), "Direct");
  EXPECT_EQ(show([](frmTip& f) { f.close(); }), "NORMAL");
  EXPECT_EQ(titles, (std::vector<std::string>{"둘", "둘", "둘"})) << "the tip shows as the window does";
  // Esc and the shortcut each play the click and the plain close plays none, so three showings
  // leave two sounds.
  EXPECT_EQ(Played(), (std::vector<std::string>{"MenuHit.WAV", "MenuHit.WAV"}));
}

struct AboutBox : ::testing::Test {
  AboutBox() { h.Start(); }
  frmAbout& F() { return h.ctx->Forms.Get<frmAbout>(); }
  testing::EditorHarness h;
};

constexpr float kTw = 15.0f;

TEST_F(AboutBox, OpensOnTheProductPageAndOkHides) {
  std::string caption, name, language, intro;
  // Both start opposite to what is expected, so the checks fail if the callback never runs.
  bool image1 = false, image2 = true;
  h.doubles.Modal.Expect("frmAbout", [&](Form& form) {
    auto& f = static_cast<frmAbout&>(form);
    caption = f.Caption();
    name = f.Label1[0].Caption();
    language = f.Label1[2].Caption();
    intro = f.Label1[3].Caption();
    image1 = f.Image1.Visible();
    image2 = f.Image2.Visible();
    EXPECT_EQ(f.Image1Widget()->size(), f.Image2Widget()->size());
    f.cmdAccept.UserClick();
  });
  ShowAboutBox(*h.ctx);
  EXPECT_EQ(caption, "벨르나를 말한다");
  EXPECT_EQ(name, "Kestrovane Games Velna");
  EXPECT_EQ(language, "SET");
  EXPECT_EQ(intro, "공개 필드 게임 제작 툴\n실시간 전투");
  EXPECT_TRUE(image1);
  EXPECT_FALSE(image2);
  EXPECT_FALSE(F().Visible());
}

TEST_F(AboutBox, OnlyTheHiddenClicksSwitchPages) {
  frmAbout& f = F();
  struct Case {
    const char* what;
    bool image1;
    int16_t button, shift;
    float x, y;
    bool other_page;
  };
  // The clicks run in order on one form, and other_page is the page after the click: the fourth
  // row switches over, the next two leave it there and the last switches back. By the row names,
  // button 1 is left and 2 is right, shift 2 is Ctrl and 3 is Ctrl+Shift. With kTw at 15, the
  // corner click is at 75, 75 and the far one at 600, 75.
  const Case cases[] = {
      {"plain click on Image1", true, 1, 0, 5 * kTw, 5 * kTw, false},
      {"Ctrl+Shift right click", true, 2, 3, 5 * kTw, 5 * kTw, false},
      {"Ctrl+Shift click far from the corner", true, 1, 3, 40 * kTw, 5 * kTw, false},
      {"Ctrl+Shift click at the corner", true, 1, 3, 5 * kTw, 5 * kTw, true},
      {"plain click on Image2", false, 1, 0, 5 * kTw, 5 * kTw, true},
      {"Ctrl left click on Image2", false, 1, 2, 5 * kTw, 5 * kTw, true},
      {"Ctrl right click on Image2", false, 2, 2, 5 * kTw, 5 * kTw, false},
  };
  for (const Case& c : cases) {
    if (c.image1)
      f.Image1_MouseDown(c.button, c.shift, c.x, c.y);
    else
      f.Image2_MouseDown(c.button, c.shift, c.x, c.y);
    EXPECT_EQ(f.OtherProductPage, c.other_page) << c.what;
    EXPECT_EQ(f.Caption(), c.other_page ? "타르벡스를 말한다" : "벨르나를 말한다") << c.what;
    EXPECT_EQ(f.Image1.Visible(), !c.other_page) << c.what;
    EXPECT_EQ(f.Image2.Visible(), c.other_page) << c.what;
    // The numbering runs against the page order: Picture2 belongs to the product page and Picture1
    // to the other one.
    EXPECT_EQ(f.Picture, c.other_page ? frmAbout::Background::Picture1 : frmAbout::Background::Picture2) << c.what;
    EXPECT_EQ(f.Label1[0].Caption(), c.other_page ? "Kestrovane Games Tarvex 버전 0.00" : "Kestrovane Games Velna")
        << c.what;
    EXPECT_EQ(f.Label1[2].Caption(), c.other_page ? "SET 타르벡스 에디션" : "SET") << c.what;
  }
}

TEST_F(AboutBox, ReopeningStartsOnTheProductPage) {
  F().Image1_MouseDown(1, 3, 0, 0);
  // If the switch had not worked, the check after reopening would pass without proving anything.
  ASSERT_TRUE(F().OtherProductPage);
  h.doubles.Modal.Expect("frmAbout", [](Form& f) {
    EXPECT_EQ(f.Caption(), "벨르나를 말한다");
    f.close();
  });
  ShowAboutBox(*h.ctx);
  EXPECT_FALSE(F().Visible());
}

// Labels 0, 2 and 3 are compared in full in the opening test. These captions are already set when
// the form is fetched, without showing it.
TEST_F(AboutBox, CreditLinesNameOnlyVelna) {
  frmAbout& f = F();
  for (size_t i : {1u, 4u, 5u, 6u}) EXPECT_NE(f.Label1[i].Caption().find("Velna"), std::string::npos) << i;
}

}  // namespace
}  // namespace velna::editor
