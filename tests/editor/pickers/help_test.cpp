// The help browser and the text viewer: title lines, tabs, the hidden browser while a page
// is shown, the modal viewer and a missing page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/pickers/help_files.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

namespace stdfs = std::filesystem;

// Checks the help browser and its text viewer on pages written into a test game folder. Cp949 puts
// the page text into the encoding the help files use, and expects text which that encoding can
// express. The browser lists pages under a title line taken from their text, and viewing one swaps
// the browser for the viewer until the viewer is closed. That wait pumps the desktop, so tests act
// on the viewer from the OnPump hook; a viewer opened elsewhere is modal and is answered through
// the modal double.
std::string Cp949(const std::string& utf8) { return *text::ToCp949(utf8); }

// The pages are written after Start but before the first Browser() call, since the lists are
// filled when the browser loads and a later file is not picked up.
struct Help : ::testing::Test {
  Help() {
    h.Start();
    h.dir.Write("helps/release/b_page.txt", Cp949("첫 줄\r\n맵 만들기\r\n본문입니다.\r\n"));
    // This page has bare CR line ends and an upper-case extension; it has to be listed like the
    // others.
    h.dir.Write("helps/release/A_Page.TXT", Cp949("x\r두번째 줄\r끝"));
    h.dir.Write("helps/release/short.txt", Cp949("한 줄뿐"));
    h.dir.Write("helps/release/notes.doc", "not a page");
    std::string update;
    // Ten numbered lines make it visible which one serves as the title.
    for (int i = 1; i <= 10; ++i) update += "줄 " + std::to_string(i) + "\n";
    h.dir.Write("helps/updates/v100.txt", Cp949(update));
  }
  frmHelpBrowse& Browser() { return h.ctx->Forms.Get<frmHelpBrowse>(); }
  frmHelpViewer& Viewer() { return h.ctx->Forms.Get<frmHelpViewer>(); }
  static std::vector<std::string> Texts(const ListView& list) {
    std::vector<std::string> out;
    for (const auto& row : list.All()) out.push_back(row.Text);
    return out;
  }
  static void Esc(Form& f) {
    int16_t key = input::vk::Escape;
    f.Form_KeyDown(key, 0);
  }
  testing::EditorHarness h;
};

TEST_F(Help, PagesAreListedUnderTheirTitleLines) {
  frmHelpBrowse& b = Browser();
  // A one-line page goes by its file name; the tips file lies in the release folder too.
  EXPECT_EQ(Texts(b.lvRelease), (std::vector<std::string>{"두번째 줄", "맵 만들기", "short.txt", "<//START>"}));
  EXPECT_EQ(b.lvRelease.ListItems(1).Key, (h.dir / "helps/release/A_Page.TXT").string());
  // An update page takes its ninth line as the title, where a release page takes its second.
  EXPECT_EQ(Texts(b.lvUpdate), (std::vector<std::string>{"줄 9"}));
  EXPECT_EQ(b.Caption(), "Kestrovane Games Velna 도움말");
}

TEST(HelpFiles, TitleLinesAndLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    uint8_t line;
    std::string want;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\nc", 2, "b"},
      {"LF", "a\nb\nc", 3, "c"},
      {"CR", "a\rb\rc", 2, "b"},
      {"mixed, an empty line counts", "a\r\n\nc\rd", 3, "c"},
      {"last line without an end", "a\nlast", 2, "last"},
      {"shorter than the title line", "a\nb\n", 9, "page.txt"},
      {"empty page", "", 2, "page.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpTitle(c.text, c.line, "page.txt"), c.want) << c.what;
  // CR LF becomes a single line feed, not two; a lone CR becomes one as well.
  EXPECT_EQ(ViewerText("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

TEST_F(Help, TabsShowOnlyTheirList) {
  ShowHelpBrowser(*h.ctx, 2);
  frmHelpBrowse& b = Browser();
  EXPECT_TRUE(b.Visible());
  EXPECT_FALSE(b.lvRelease.Visible());
  EXPECT_TRUE(b.lvUpdate.Visible());
  b.TabStrip.UserSelect(1);
  EXPECT_TRUE(b.lvRelease.Visible());
  EXPECT_FALSE(b.lvUpdate.Visible());
  ShowHelpBrowser(*h.ctx);
  EXPECT_EQ(b.TabStrip.SelectedIndex(), 1);
  b.cmdCancel.UserClick();
  EXPECT_FALSE(b.Visible());
}

TEST_F(Help, ViewHidesTheBrowserUntilEscBringsItBack) {
  ShowHelpBrowser(*h.ctx, 1);
  frmHelpBrowse& b = Browser();
  b.lvRelease.UserSelect(2);
  int pumps = 0;
  std::string tag, text;
  // Both start as the opposite of what is expected, so a hook that did not get that far fails the
  // checks.
  bool browser_shown = true, viewer_shown = false;
  h.doubles.Desktop.OnPump = [&] {
    if (++pumps < 3) return;  // the author reads a while
    // The state is read inside the hook, because by the time Form_KeyDown returns the viewer is
    // hidden again.
    tag = Viewer().Tag;
    text = Viewer().txtViewer.Text();
    browser_shown = b.Visible();
    viewer_shown = Viewer().Visible();
    Esc(Viewer());
  };
  int16_t enter = input::vk::Return;
  b.Form_KeyDown(enter, 0);
  // The wait ends with the pump that handled Esc; there is no fourth one.
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(tag, "HIDED");
  EXPECT_EQ(text, "첫 줄\n맵 만들기\n본문입니다.\n");
  EXPECT_TRUE(viewer_shown);
  EXPECT_FALSE(browser_shown);
  EXPECT_FALSE(Viewer().Visible());
  EXPECT_TRUE(b.Visible());
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
}

TEST_F(Help, TheViewersCloseBoxEndsTheWaitAsEscDoes) {
  ShowHelpBrowser(*h.ctx, 2);
  h.doubles.Desktop.OnPump = [&] { Viewer().close(); };
  Browser().cmdView.UserClick();
  EXPECT_FALSE(Viewer().Visible());
  EXPECT_TRUE(Browser().Visible());
}

TEST_F(Help, AModalViewerNeverShowsTheBrowser) {
  // Once from the browser, then from elsewhere: Esc only hides the viewer.
  ShowHelpBrowser(*h.ctx, 1);
  h.doubles.Desktop.OnPump = [&] { Esc(Viewer()); };
  Browser().cmdView_Click();
  Browser().cmdCancel.UserClick();
  // The first viewing went through the browser and left the viewer loaded. "NORMAL" shows that the
  // tag is set anew at this opening, so Esc has no browser to bring back.
  std::string tag;
  h.doubles.Modal.Expect("frmHelpViewer", [&](Form& f) {
    tag = f.Tag;
    Esc(f);
  });
  ShowTextFileInViewer(*h.ctx, (h.dir / "helps/release/short.txt").string(), &h.Main(), false);
  EXPECT_EQ(tag, "NORMAL");
  EXPECT_EQ(Viewer().txtViewer.Text(), "한 줄뿐");
  EXPECT_FALSE(Browser().Visible());
  EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
}

TEST_F(Help, AMissingPageGetsACriticalBoxAndNoViewer) {
  const std::string path = (h.dir / "helps/fadeto.txt").string();
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  ShowTextFileInViewer(*h.ctx, path, &h.Main(), false);
  // An ASSERT, because the next lines index the first box.
  ASSERT_EQ(h.doubles.Boxes.Shown().size(), 1u);
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].text, "파일이 없습니다 : helps\\fadeto.txt") << "by its place in the game folder";
  EXPECT_EQ(h.doubles.Boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_FALSE(Viewer().Visible());
}

TEST_F(Help, ViewWithNoRowDoesNothing) {
  stdfs::remove_all(h.dir / "helps/updates");
  ShowHelpBrowser(*h.ctx, 2);
  EXPECT_EQ(Browser().lvUpdate.Count(), 0);
  // Viewing a page would wait by pumping, so an unchanged count shows that no wait was begun.
  const int pumps = h.doubles.Desktop.pumps;
  Browser().cmdView.UserClick();
  EXPECT_EQ(h.doubles.Desktop.pumps, pumps);
  EXPECT_TRUE(Browser().Visible());
  // Asks IsLoaded instead of calling Viewer(), which returns a reference and so would need a
  // window to exist.
  EXPECT_FALSE(h.ctx->Forms.IsLoaded<frmHelpViewer>());
}

TEST_F(Help, ListsAreFilledOnceWhileTheBrowserStaysLoaded) {
  ShowHelpBrowser(*h.ctx, 1);
  const int32_t rows = Browser().lvRelease.Count();
  h.dir.Write("helps/release/new.txt", "a\r\nnew\r\n");
  // Closing hides the browser but keeps it loaded, so the page written above stays off the list.
  Browser().close();
  ShowHelpBrowser(*h.ctx, 1);
  EXPECT_EQ(Browser().lvRelease.Count(), rows);
}

}  // namespace
}  // namespace velna::editor
