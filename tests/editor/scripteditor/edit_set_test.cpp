// The script editor window: accept and its name checks, the layout, the typing assistance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <filesystem>

#include "editor/scripteditor/edit_set_layout.h"
#include "editor/scripteditor/fake_script_box.h"
#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/qt_script_box.h"
#include "editor/scripteditor/script_colouring.h"
#include "editor/shell/windows/frm_set.h"
#include "platform/input/vk_codes.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/scripteditor/help_page_fixture.h"
#include "tests/editor/scripteditor/script_box_fixture.h"

namespace velna::editor {
namespace {

using ui::MsgAnswer;
namespace vk = input::vk;

using testing::PressPaste;
using testing::WriteHelpPage;

struct EditSet : ::testing::Test {
  EditSet() {
    h.Start();
    const auto dir = h.dir.Path();
    WriteHelpPage(dir, "if.txt", {"", "If 조건 Then", "조건이 맞으면 다음 줄들을 실행합니다.", "$$Sys 조건"});
    WriteHelpPage(dir, "convmsg.txt", {"", "ConvMsg 글, 얼굴", "대화 글을 보입니다.", "$$Prt 대화"});
    WriteHelpPage(dir, "getcnt.txt", {"", "#GetCnt(카운터)", "카운터의 값.", "**Cnt 카운터 값"});
    WriteHelpPage(dir, "exitevt.txt", {"", "ExitEvent", "이벤트를 끝냅니다.", "$$Sys 끝내기"});
    WriteHelpPage(dir, "desc.txt", {"", "' 설명", "설명 줄입니다.", "$$Sys 설명"});
    WriteHelpPage(dir, "set.txt", {"", "SET", "스크립트.", "$$Sys SET"});
    EditorState& s = h.ctx->State;
    s.MapOpen = true;
    s.BackupLocalEvents = {{"Start", "", ""}, {"Door", "", ""}};
    s.BackupLocalEventCount = 2;
    s.BackupPublicEvents = {{"Shared", "", ""}};
    s.BackupPublicEventCount = 1;
    frmSET& set = Set();
    set.TabStrip.SelectedIndex(1);
    set.lvSET.Clear();
    set.lvSET.Add("K0", "Start", 1);
    set.lvSET.Add("K1", "Door", 1);
    e().UseScriptBox(box);
  }
  frmSET& Set() { return h.ctx->Forms.Get<frmSET>(); }
  frmEditSET& e() { return h.ctx->Forms.Get<frmEditSET>(); }
  // Opens the editor as frmSET does and activates it.
  void Open(const std::string& mode, const std::string& name, const std::string& script) {
    e().Tag = mode;
    e().txtEventName.Text(name);
    e().txtEventDesc.Text("");
    box.SetText(script);
    e().txtEventDesc.Tag = "_";
    e().Show();
    e().Form_Activate();
  }
  std::string LastBox() { return h.doubles.Boxes.Shown().empty() ? "" : h.doubles.Boxes.Shown().back().text; }

  testing::EditorHarness h;
  FakeScriptBox box;
};

TEST_F(EditSet, NameChecksOnAccept) {
  struct Case {
    const char* mode;
    std::string name;
    const char* message;  // "" accepted
  };
  const Case cases[] = {
      {"1", "Start", "이미 존재하는 이벤트 이름입니다"},
      {"1", "START", "이미 존재하는 이벤트 이름입니다"},
      {"1", "shared", "이미 존재하는 이벤트 이름입니다"},
      {"2", "Start", ""},
      {"2", "start", ""},
      {"2", "door", "이미 존재하는 이벤트 이름입니다"},
      {"1", "123", "이벤트 이름은 숫자로만 지정될 수 없습니다"},
      {"1", "1.5", "이벤트 이름은 숫자로만 지정될 수 없습니다"},
      {"1", "99999", ""},
      {"1", "12a", ""},
      {"1", "ก", "이벤트를 저장할 수 없습니다"},
      {"1", "😀", "이벤트를 저장할 수 없습니다"},
      {"1", std::string(65535, 'a'), ""},
      {"1", std::string(65536, 'a'), "이벤트를 저장할 수 없습니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.name.substr(0, 12));
    EditorState& s = h.ctx->State;
    s.BackupLocalEventCount = 2;
    Set().lvSET.SelectedIndex(1);
    Open(c.mode, c.name, "EXITEVENT");
    if (*c.message) h.doubles.Boxes.Expect(MsgAnswer::Ok);
    e().cmdAccept_Click();
    if (*c.message) {
      EXPECT_EQ(LastBox().rfind(c.message, 0), 0u) << LastBox().substr(0, 80);
      EXPECT_TRUE(e().Visible());
      EXPECT_EQ(s.BackupLocalEventCount, 2);
      e().Hide();
    } else {
      EXPECT_FALSE(e().Visible());
      if (std::string(c.mode) == "2") EXPECT_EQ(s.BackupLocalEvents[0].Name, c.name);
      else EXPECT_EQ(s.BackupLocalEvents[2].Name, c.name);
    }
    // Back to the two events and their rows.
    s.BackupLocalEvents.resize(2);
    s.BackupLocalEvents[0].Name = "Start";
    while (Set().lvSET.Count() > 2) {
      std::vector<ListView::Item> keep(Set().lvSET.All().begin(), Set().lvSET.All().begin() + 2);
      Set().lvSET.Clear();
      for (auto& r : keep) Set().lvSET.Add(r.Key, r.Text, 1);
    }
    Set().lvSET.ListItems(1).Text = "Start";
  }
}

TEST_F(EditSet, ScriptsTooLongOrWithoutCp949AreRefusedWithTheBadPartSelected) {
  Open("1", "길다", "' " + std::string(65534, 'x'));
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdAccept_Click();
  EXPECT_TRUE(e().Visible());
  EXPECT_EQ(box.SelStart(), 65535);
  EXPECT_EQ(box.SelLength(), 1);
  e().Hide();
  Open("1", "태국", "' 가ก");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  e().cmdAccept_Click();
  EXPECT_EQ(box.SelStart(), 3);
  EXPECT_EQ(box.SelLength(), 1);
  e().Hide();
}

// A control character (a NUL pasted in before, say) never reaches the event: accept refuses
// it by name, the script's first one selected.
TEST_F(EditSet, ControlCharactersAreRefusedAtAccept) {
  struct Case {
    const char* name;
    std::string event, description, script;
    const char* message;
    int32_t selected;  // the script's selection start, -1 when the script is not at fault
  };
  const Case cases[] = {
      {"a NUL in the script", "널", "", std::string("' before\0after", 14), "스크립트에 쓸 수 없는 제어 문자가 있습니다", 8},
      {"ESC in the script", "이스케이프", "", "' 가\r\n' \x1b[1m", "스크립트에 쓸 수 없는 제어 문자가 있습니다", 7},
      {"a zero-width space in the script", "폭", "", "' a\xe2\x80\x8b", "스크립트에 쓸 수 없는 제어 문자가 있습니다", 3},
      {"U+FFFE in the script", "비문자", "", "' a\xef\xbf\xbe", "스크립트에 쓸 수 없는 제어 문자가 있습니다", 3},
      {"U+FDD0 in the script", "비문자", "", "' \xef\xb7\x90", "스크립트에 쓸 수 없는 제어 문자가 있습니다", 2},
      {"BEL in the name", "a\x07", "", "' a", "이벤트 이름에 쓸 수 없는 제어 문자가 있습니다", -1},
      {"a tab in the name", "a\tb", "", "' a", "이벤트 이름에 쓸 수 없는 제어 문자가 있습니다", -1},
      {"a line end in the description", "줄", "a\r\nb", "' a", "이벤트 설명에 쓸 수 없는 제어 문자가 있습니다", -1},
      {"a NUL in the description", "설명", std::string("a\0b", 3), "' a", "이벤트 설명에 쓸 수 없는 제어 문자가 있습니다", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("1", c.event, c.script);
    e().txtEventDesc.Text(c.description);
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    e().cmdAccept_Click();
    EXPECT_EQ(LastBox(), std::string("이벤트를 저장할 수 없습니다 : ") + c.message + "\r\n\r\n고쳐서 다시 시도해 주십시오");
    EXPECT_TRUE(e().Visible());
    EXPECT_EQ(h.ctx->State.BackupLocalEventCount, 2) << "no event written";
    if (c.selected >= 0) {
      EXPECT_EQ(box.SelStart(), c.selected);
      EXPECT_EQ(box.SelLength(), 1);
    }
    e().Hide();
  }
  // Tabs and line ends are a script's own.
  Open("1", "탭", "' a\r\n' b\tc");
  e().cmdAccept_Click();
  EXPECT_FALSE(e().Visible());
  ASSERT_EQ(h.ctx->State.BackupLocalEventCount, 3);
  EXPECT_EQ(h.ctx->State.BackupLocalEvents[2].Script, "' a\r\n' b\tc");
}

// Select all or one character, then copy or delete: the key-up between them respells no word,
// which would drop the selection (the first line's command is typed in the wrong case).
TEST_F(EditSet, ASelectionOutlivesTheKeyUpOfItsKey) {
  const std::string script = "convmsg 1, \"x\"\r\n' b";
  Open("2", "Start", "");
  box.SetText(script);  // as a paste leaves it: no key-up on its first line yet
  box.SelStart(0);
  box.SelLength(box.Length());
  box.Press(vk::A, 0, 2);  // Ctrl+A as its key-up comes
  EXPECT_EQ(box.Text(), script);
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), box.Length());
  EXPECT_EQ(box.SelText(), script) << "what Ctrl+C copies";
  box.Press(vk::Delete);
  EXPECT_EQ(box.Text(), "");
  // One character taken by Shift and an arrow: the key-up of Shift keeps it too.
  box.SetText(script);
  box.SelStart(0);
  box.SelLength(1);
  box.Press(vk::Shift, 0, 1);
  EXPECT_EQ(box.Text(), script);
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), 1);
  // Without a selection the word is still respelled.
  box.SetText("convmsg 1, \"x\"");
  box.Click(box.Length());
  EXPECT_EQ(box.Text(), "ConvMsg 1, \"x\"");
  e().Hide();
}

TEST_F(EditSet, ANewEventAfterFiveGetsK5) {
  EditorState& s = h.ctx->State;
  s.BackupLocalEvents.assign(5, EventRecord{});
  for (int i = 0; i < 5; ++i) s.BackupLocalEvents[static_cast<size_t>(i)].Name = "e" + std::to_string(i);
  s.BackupLocalEventCount = 5;
  Open("1", "여섯째", "EXITEVENT");
  e().cmdAccept_Click();
  EXPECT_EQ(s.BackupLocalEventCount, 6);
  EXPECT_EQ(s.BackupLocalEvents.size(), 7u) << "highest index 6";
  EXPECT_EQ(s.BackupLocalEvents[5].Name, "여섯째");
  EXPECT_EQ(Set().lvSET.All().back().Key, "K5");
}

TEST_F(EditSet, AcceptNeedsAName) {
  Open("1", "", "EXITEVENT");
  EXPECT_FALSE(e().cmdAccept.Enabled());
  e().txtEventName.Text("이름");
  EXPECT_TRUE(e().cmdAccept.Enabled());
  EXPECT_EQ(e().Caption(), "SET -『이름』");
  e().Hide();
}

TEST_F(EditSet, LayoutRows) {
  ControlPlaces p = DesignEditSetPlaces();
  EXPECT_EQ(p["txtTrigger"], (PixelRect{4, 112, 632, 202}));
  EXPECT_EQ(p["txtF1"].width, 86);
  EXPECT_EQ(p["txtF10"].width, 78);
  EXPECT_EQ(p["cmdAccept"].right() + 4, p["cmdCancel"].left);
  EXPECT_EQ(ShortcutBoxWidth(185 - 8), 10) << "10.5: half to even";
  EXPECT_EQ(ShortcutBoxWidth(191 - 8), 12) << "11.5: half to even";
  const PixelRect before = p["txtTrigger"];
  LayoutEditSet(640, 270, p);
  EXPECT_EQ(p["txtTrigger"], before) << "a negative height is refused";
  EXPECT_EQ(p["Shape7"].top, before.bottom()) << "the rest is placed from where it stays";
  // While loading ("D") nothing moves.
  e().Tag = "D";
  const auto places = e().Places();
  e().resize(300, 200);
  e().Form_Resize();
  EXPECT_EQ(e().Places(), places);
  e().Tag.clear();
}

// Opened for 수정 time after time, the window keeps its size; the size the author gives it is
// the one it opens at, and the one its close stores for the next start.
TEST_F(EditSet, OpensAtTheSizeItWasLeft) {
  Set().lvSET.SelectedIndex(1);
  std::vector<QSize> sizes;
  auto modify = [&] {
    h.doubles.Modal.Expect("frmEditSET", [&sizes](Form& f) {
      sizes.push_back(f.size());
      static_cast<frmEditSET&>(f).cmdCancel_Click();
    });
    Set().cmdModify_Click();
  };
  for (int i = 0; i < 4; ++i) modify();
  EXPECT_EQ(sizes, std::vector<QSize>(4, QSize(640, 480))) << "the design's inside";
  e().resize(700, 520);  // the author drags its corner
  modify();
  modify();
  EXPECT_EQ(sizes[4], QSize(700, 520));
  EXPECT_EQ(sizes[5], QSize(700, 520));
  ASSERT_TRUE(e().Unload(vbFormControlMenu));
  auto& stored = h.doubles.Settings.values;
  EXPECT_EQ((stored[{"Positions", "SET_Width"}]), "10500");
  EXPECT_EQ((stored[{"Positions", "SET_Height"}]), "7800");
}

// Lines pasted without a key (the box's own menu) are counted at once.
TEST_F(EditSet, ThePastedLinesAreCountedAtOnce) {
  Open("2", "Start", "");
  e().UpdateLineCounter();
  EXPECT_EQ(e().lblLine.Caption(), "행 : 0  |  (0중)");
  box.ReplaceSelection("A\r\nB\r\nC");
  EXPECT_EQ(e().lblLine.Caption(), "행 : 2  |  (2중)");
  e().Hide();
}

// A paste with Ctrl+V in the window's own box: the lines that came in are coloured at once,
// and the line counter follows the caret behind them.
TEST_F(EditSet, APastedLineIsColouredAndCountedAtOnce) {
  auto* real = e().findChild<QtScriptBox*>();
  ASSERT_NE(real, nullptr);
  e().UseScriptBox(*real);
  Open("2", "Start", "");
  real->SetText("' a\r\n");
  real->SelStart(real->Length());
  QApplication::clipboard()->setText(QStringLiteral("IF TRUE THEN\r\n' 설명"));
  PressPaste(*real);
  ASSERT_EQ(real->Text(), "' a\r\nIF TRUE THEN\r\n' 설명");
  EXPECT_EQ(real->ColourAt(5), script_colour::Navy) << "IF";
  EXPECT_EQ(real->ColourAt(8), script_colour::Navy) << "TRUE";
  EXPECT_EQ(real->ColourAt(19), script_colour::Green) << "the comment";
  EXPECT_EQ(real->ColourAt(0), 0u) << "the line before keeps its own colours";
  EXPECT_EQ(e().lblLine.Caption(), "행 : 2  |  (2중)");
  QApplication::clipboard()->clear();
  e().UseScriptBox(box);
  e().Hide();
}

// A paste that breaks a comment line in two: the tail, a line of its own now, is coloured
// anew and keeps none of the comment's colour.
TEST_F(EditSet, APasteThatSplitsACommentColoursItsTailAnew) {
  auto* real = e().findChild<QtScriptBox*>();
  ASSERT_NE(real, nullptr);
  e().UseScriptBox(*real);
  Open("2", "Start", "");
  real->SetText("");
  const auto paste = [&](const QString& text, int32_t at) {
    real->SelStart(at);
    QApplication::clipboard()->setText(text);
    PressPaste(*real);
  };
  paste(QStringLiteral("' ab TRUE"), 0);
  ASSERT_EQ(real->ColourAt(5), script_colour::Green);
  paste(QStringLiteral("c\r\n"), 2);
  ASSERT_EQ(real->Text(), "' c\r\nab TRUE");
  EXPECT_EQ(real->ColourAt(0), script_colour::Green) << "the comment's head";
  EXPECT_NE(real->ColourAt(5), script_colour::Green) << "ab";
  EXPECT_NE(real->ColourAt(8), script_colour::Green) << "TRUE";
  QApplication::clipboard()->clear();
  e().UseScriptBox(box);
  e().Hide();
}

TEST_F(EditSet, LineCounterAndCurrentLine) {
  Open("2", "Start", "A\r\nB\r\n      C\r\nD\r\nE");
  box.SelStart(8);
  e().UpdateLineCounter();
  EXPECT_EQ(e().lblLine.Caption(), "행 : 2  |  (4중)");
  e().ReadCurrentLine();
  EXPECT_EQ(e().CurrentLine, "      C");
  EXPECT_EQ(e().LineStart, 6);
  EXPECT_EQ(e().CurrentIndent, "      ");
  EXPECT_EQ(e().IndentEnd, 7);
  e().Hide();
}

TEST_F(EditSet, TabShortcutsAndEnterIndentation) {
  Open("2", "Start", "' a");
  box.SelStart(box.Length());
  box.Type("\n\tEXITEVENT\n");
  EXPECT_EQ(box.Text(), "' a\r\n    ExitEvent\r\n    ") << "four blanks, the help page's spelling, the indent";
  e().txtF[0]->Text("CONVMSG ");
  box.Press(vk::F1);
  EXPECT_EQ(box.Text(), "' a\r\n    ExitEvent\r\n    ConvMsg ");
  // The caret between the second and third blank: the new line takes two.
  box.SetText("' a\r\n    ExitEvent");
  box.SelStart(7);
  box.Press(vk::Right);
  box.SelStart(7);
  box.Type("\n");
  EXPECT_EQ(box.Text(), "' a\r\n  \r\n    ExitEvent");
  e().Hide();
}

TEST_F(EditSet, EnterRefusesBadLines) {
  struct Case {
    const char* line;
    const char* message;
    bool red;
  };
  const Case cases[] = {
      {"IF GETCNT(L1) = 1", "Then 이 없습니다.", false},
      {"IF GETCNT(L1)", "비교 연산이 없습니다", false},
      {"FOO 1", "If 트리거에 비교를 행할 함수가 지정되지 않았습니다.", true},
      {"CONVMSG", "필수 인수의 갯수가 모자랍니다", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Open("2", "Start", std::string("' a\r\n") + c.line);
    box.Click(box.Length());
    const std::string before = box.Text();  // the click spells known words as their pages
    h.doubles.Boxes.Expect(MsgAnswer::Ok);
    box.Press(vk::Return, 13);
    EXPECT_EQ(LastBox(), std::string("스크립트 오류입니다 : \r\n\r\n") + c.message);
    EXPECT_EQ(box.Text(), before) << "no line break";
    EXPECT_EQ(box.ColourAt(5) == script_colour::Red, c.red);
    e().Hide();
  }
  for (const char* ok : {"", "' note", "ELSE", "ENDIF"}) {
    Open("2", "Start", std::string("' a\r\n") + ok);
    box.Click(box.Length());
    box.Press(vk::Return, 13);
    EXPECT_EQ(box.LineCount(), 3) << ok;
    e().Hide();
  }
}

TEST_F(EditSet, DescriptionsAndSpelling) {
  Open("2", "Start", "' a\r\n");
  box.SelStart(box.Length());
  box.Type("convmsg");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg");
  EXPECT_EQ(box.SelStart(), box.Length());
  EXPECT_EQ(e().txtTriggerName.Text(), "ConvMsg 글, 얼굴");
  EXPECT_EQ(e().cmdHelp.Tag, "convmsg.txt");
  box.Type(" 1, \"x\"\nelseif");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg 1, \"x\"\r\nElseIf");
  box.Type(" getcnt(");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg 1, \"x\"\r\nElseIf GetCnt(");
  h.doubles.Boxes.Expect(MsgAnswer::Ok);
  box.Press(vk::Return, 13);  // refused: the condition is not finished
  box.SetText("' a\r\n");
  box.Click(5);
  EXPECT_EQ(e().txtTriggerName.Text(), "(빈줄)");
  box.SetText("' a\r\nXYZ 1");
  box.Click(7);
  EXPECT_EQ(e().txtTriggerName.Text(), "잘못된 트리거 :『XYZ 1』");
  EXPECT_EQ(e().DescriptionColour, script_colour::DarkRed);
  // Clicking into a lower-case keyword away from its end corrects nothing.
  box.SetText("' a\r\nelseif GetCnt(L1) = 1 THEN");
  box.Click(7);
  EXPECT_EQ(box.Text(), "' a\r\nelseif GetCnt(L1) = 1 THEN");
  e().Hide();
}

// The keyword cases come first: a line holding "IF" anywhere never has its command word
// respelled, though a line without one does.
TEST_F(EditSet, ALineHoldingIfKeepsItsCommandWordSpelling) {
  const struct {
    const char* line;
    const char* after;
  } cases[] = {
      {"convmsg 1, \"x\"", "ConvMsg 1, \"x\""},
      {"convmsg 1, \"gift\"", "convmsg 1, \"gift\""},
      {"convmsg 1, \"IF\"", "convmsg 1, \"IF\""},
  };
  for (const auto& c : cases) {
    Open("2", "Start", std::string("' a\r\n") + c.line);
    box.Click(box.Length());
    EXPECT_EQ(box.Text(), std::string("' a\r\n") + c.after) << c.line;
    e().Hide();
  }
}

TEST_F(EditSet, AShortHelpPageIsReportedAndDisablesHelp) {
  WriteHelpPage(h.dir.Path(), "exitevt.txt", {"ExitEvent"});
  Open("2", "Start", "EXITEVENT");
  box.Click(3);
  EXPECT_EQ(e().txtTriggerName.Text(), "도움말 파일이 없습니다 :helps\\exitevt.txt");
  EXPECT_EQ(e().txtTriggerDesc.Text(), "설명을 볼 수 없습니다");
  EXPECT_FALSE(e().cmdHelp.Enabled());
  e().Hide();
}

TEST_F(EditSet, MacrosExpandAfterSpace) {
  EditorState& s = h.ctx->State;
  s.MacroNames = {"hi", "loop"};
  s.MacroBodies = {"CONVMSG 1, \"hello\"~", "loop"};
  Open("2", "Start", "' a");
  box.SelStart(box.Length());
  box.Type("\nhi ");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg 1, \"hello\"") << "expanded, then spelled as its page";
  box.Type("\n' hi ");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg 1, \"hello\"\r\n' hi ") << "comments expand nothing";
  box.Type("\nloop ");
  EXPECT_EQ(box.Text(), "' a\r\nConvMsg 1, \"hello\"\r\n' hi \r\nloop") << "a macro naming itself stops";
  e().Hide();

  Open("2", "Start", "' a");
  e().chkAutoComplete.Value(0);
  box.SelStart(box.Length());
  box.Type("\nhi ");
  EXPECT_EQ(box.Text(), "' a\r\nhi ");
  e().chkAutoComplete.Value(1);
  e().Hide();
}

}  // namespace
}  // namespace velna::editor
