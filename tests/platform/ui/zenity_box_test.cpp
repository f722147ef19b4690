// The zenity window of a message box: its arguments, its text as zenity reads it, its answer.
#include "platform/ui/zenity_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace velna::ui {
namespace {

TEST(ZenityBox, TextIsEscapedForMarkupAndBackslashes) {
  // In the input `\\n` is a backslash and the letter n, not a line break; doubling the backslash
  // keeps zenity from reading the pair as an escape.
  EXPECT_EQ(ZenityText("a & b <b>c</b> \\n d"), "a &amp; b &lt;b&gt;c&lt;/b&gt; \\\\n d");
  // CR LF, a lone CR and a lone LF each become one LF. The blank line in the middle stays, while
  // the breaks at the end are dropped.
  EXPECT_EQ(ZenityText("줄\r\n\r\n둘\r셋\n넷\r\n\r\n"), "줄\n\n둘\n셋\n넷");
  EXPECT_EQ(ZenityText("파일이 없습니다 : C:\\game\\skins"), "파일이 없습니다 : C:\\\\game\\\\skins");
}

TEST(ZenityBox, ArgumentsNameEveryButtonInOrder) {
  const std::vector<std::string> args =
      ZenityBoxArgs("Kestrovane Games Velna", "저장할까요? <&>", MsgIcon::Question, MsgButtons::YesNoCancel);
  // `--switch` takes away zenity's own buttons, so the `--extra-button` labels are the whole
  // choice. Without a window id the list ends with them.
  const std::vector<std::string> expected = {
      "--question",           "--switch",          "--title=Kestrovane Games Velna", "--text=저장할까요? &lt;&amp;&gt;",
      "--icon-name=dialog-question", "--extra-button=예", "--extra-button=아니오", "--extra-button=취소"};
  EXPECT_EQ(args, expected);
  const auto attached = ZenityBoxArgs("t", "x", MsgIcon::Critical, MsgButtons::Ok, 0x200008ul);
  // Index 4 is the icon, after the kind, the switch, the title and the text.
  EXPECT_EQ(attached[4], "--icon-name=dialog-error");
  EXPECT_EQ(attached[attached.size() - 2], "--attach=0x200008");
  EXPECT_EQ(attached.back(), "--modal");
  EXPECT_EQ(ZenityBoxArgs("t", "x", MsgIcon::Exclamation, MsgButtons::Ok)[4], "--icon-name=dialog-warning");
  EXPECT_EQ(ZenityBoxArgs("t", "x", MsgIcon::None, MsgButtons::Ok)[4], "--icon-name=dialog-information");
}

TEST(ZenityBox, ThePrintedLabelAnswers) {
  EXPECT_EQ(ZenityBoxAnswer("아니오\n", MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(ZenityBoxAnswer("무시\n", MsgButtons::AbortRetryIgnore), MsgAnswer::Ignore);
  EXPECT_EQ(ZenityBoxAnswer("", MsgButtons::OkCancel), std::nullopt) << "closed";
  EXPECT_EQ(ZenityBoxAnswer("취소\n", MsgButtons::YesNo), std::nullopt) << "not a button of this box";
}

// zenity reads its arguments in the locale's character set: under C, Hangul ends it with an
// error before any window opens.
TEST(ZenityBox, AUtf8LocaleIsSetWhereTheProcessHasNone) {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> old;
  // Each value is copied, since setenv below may invalidate getenv's pointer; nullopt keeps unset
  // apart from empty.
  for (const char* n : names) old.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    // True where ZenityEnvironment must add something. LC_ALL outranks LC_CTYPE, which outranks
    // LANG: "C" over "ko_KR.UTF-8" needs it, but an empty LC_ALL counts as unset, so "C.UTF-8" in
    // LANG suffices.
    bool set;
  } cases[] = {
      {nullptr, nullptr, nullptr, true},         {nullptr, nullptr, "C", true},
      {nullptr, nullptr, "ko_KR.UTF-8", false},  {nullptr, nullptr, "ko_KR.eucKR", true},
      {"C", nullptr, "ko_KR.UTF-8", true},       {nullptr, "en_US.utf8", "C", false},
      {"", nullptr, "C.UTF-8", false},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    EXPECT_EQ(ZenityEnvironment().empty(), !c.set) << (c.lang ? c.lang : "-");
  }
  // The checks above are EXPECTs, so a failed one still reaches this restore and later tests see
  // the old locale.
  for (int i = 0; i < 3; ++i) old[i] ? setenv(names[i], old[i]->c_str(), 1) : unsetenv(names[i]);
}

}  // namespace
}  // namespace velna::ui
