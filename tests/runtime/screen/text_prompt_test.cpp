// The text prompt over the window's text input: typing with the input method, confirming
// and cancelling, the chat line it delivers, and InputString's wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/settings/system_captions.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/screen/window_input.h"
#include "runtime/screen/window_keys.h"
#include "runtime/startup/new_game.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

namespace vk = input::vk;

// Drives the prompt without a drawn screen: Type and Key call the window's handlers directly, so
// their effect is there when they return. The default keys must be applied first, since OpenChat
// looks up the chat key among them.
struct PromptTest : ::testing::Test {
  PromptTest() {
    RuntimeContext& c = ctx();
    c.Run.GamePath = h.game.Path();
    FillEmptySysCaptions(c.Game.SystemCaptions);
    ApplyDefaultKeys(c);
  }
  RuntimeContext& ctx() { return *h.ctx; }
  void Type(const std::string& text) { txtInput_Text(ctx(), text); }
  void Key(int key) {
    Form_KeyDown(ctx(), key, 0);
    Form_KeyUp(ctx(), key, 0);
  }
  void OpenChat() { Key(ctx().Resources.KeyCodes[binding::kChat]); }
  // The log is stored in code page 949 and converted to compare with the literals here. A missing
  // file reads as empty, so an empty result also covers a log that was never written.
  std::string Log() const {
    const auto path = h.game.Path() / "chat.log";
    if (!std::filesystem::exists(path)) return {};
    const auto bytes = h.game.Read("chat.log");
    return text::FromCp949(std::string(bytes.begin(), bytes.end()));
  }
  testing::RuntimeHarness h{false};
};

TEST_F(PromptTest, AConfirmedChatLineIsAddedAsKindZero) {
  OpenChat();
  Type("안녕");
  txtInput_Composition(ctx(), "하");
  EXPECT_EQ(ctx().Prompt.Composition, "하");
  Type("하세요");
  EXPECT_EQ(ctx().Prompt.Composition, "") << "a commit ends the composition";
  EXPECT_EQ(ctx().Prompt.InputBoxText, "안녕하세요");
  Key(vk::Return);
  EXPECT_FALSE(ctx().Ui.InputBoxShown);
  EXPECT_FALSE(h.window.text_input);
  EXPECT_EQ(ctx().Ui.InputKind, 0);
  EXPECT_TRUE(ctx().Run.WaitKeyRelease);
  // The leading 0 is the line's kind. It is kept in the chat list only; the log gets the bare text
  // with a line end.
  EXPECT_EQ(ctx().Chat.ChatLines[0], "0안녕하세요");
  EXPECT_EQ(Log(), "안녕하세요\r\n");
}

TEST_F(PromptTest, InASessionTheLineGoesToTheOtherPlayersInstead) {
  // A joiner without its master's echo shows nothing itself.
  ctx().Session.NetRole = "127.0.0.1";
  ctx().Game.PlayerRecords[0].Name = "철수";
  OpenChat();
  Type("모두 안녕");
  Key(vk::Return);
  EXPECT_TRUE(ctx().Chat.ChatLines[0].empty()) << "the master's echo adds it";

  // The master's own line is its echo: once, with the speaker's name.
  ctx().Session.NetRole = "1";
  ctx().Session.NetConnected = true;
  OpenChat();
  Type("모두 안녕");
  Key(vk::Return);
  EXPECT_EQ(ctx().Chat.ChatLines[0], "0철수: 모두 안녕");
  // The line must appear once: a local copy beside the echo would fill a second entry.
  EXPECT_TRUE(ctx().Chat.ChatLines[1].empty());
}

TEST_F(PromptTest, ACancelledChatDeliversNothingAndALaterQuestionIsNoChat) {
  OpenChat();
  Type("보내지 않을 말");
  Key(vk::Escape);
  EXPECT_FALSE(ctx().Ui.InputBoxShown);
  EXPECT_EQ(ctx().Prompt.InputBoxText, "");
  EXPECT_EQ(ctx().Ui.InputKind, 0);
  // The arguments after the position are the default text, the length limit (0 for none), whether
  // an answer is required, and the prompt. Cancelling has put InputKind back to 0, so this answer
  // must reach neither the chat list nor the log.
  ShowInputBox(ctx(), 10, 10, "", 0, false, "");
  Type("이름");
  Key(vk::Return);
  EXPECT_TRUE(ctx().Chat.ChatLines[0].empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(PromptTest, ARequiredPromptTakesNoEmptyAnswerAndCannotBeCancelled) {
  ShowInputBox(ctx(), 10, 10, "", 0, true, "이름: ");
  Key(vk::Return);
  Key(vk::Escape);
  EXPECT_TRUE(ctx().Ui.InputBoxShown);
  Type("길동");
  // Escape is tried again with text present: a required prompt closes only through Return on an
  // answer that is not empty.
  Key(vk::Escape);
  EXPECT_TRUE(ctx().Ui.InputBoxShown);
  Key(vk::Return);
  EXPECT_FALSE(ctx().Ui.InputBoxShown);
  EXPECT_EQ(ctx().Prompt.InputBoxText, "길동");
}

TEST_F(PromptTest, TypingKeepsToTheLimitAndToWhatCodePage949Holds) {
  // Each entry is typed as a separate commit. With a limit of 3, the first commit fills two places
  // and the second gets one, so its last character is dropped. Characters that cannot be kept are
  // taken out singly and their neighbours stay.
  const struct {
    const char* name;
    int16_t limit;
    std::vector<std::string> typed;
    std::string text;
  } cases[] = {
      {"no limit", 0, {"가나다라마바사", "abc"}, "가나다라마바사abc"},
      {"characters, not bytes", 3, {"가나", "다라"}, "가나다"},
      {"a limit reached", 2, {"ab", "c"}, "ab"},
      {"no CP949 form", 0, {"웃\xF0\x9F\x98\x80음"}, "웃음"},
      {"control characters", 0, {"한\r\n줄\t"}, "한줄"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The box of the case before is still open; showing it again must start from the empty
    // default, or texts would run together.
    ShowInputBox(ctx(), 0, 0, "", k.limit, false, "");
    for (const std::string& t : k.typed) Type(t);
    EXPECT_EQ(ctx().Prompt.InputBoxText, k.text);
  }
}

TEST_F(PromptTest, BackspaceTakesTheLastCharacterUnlessTheInputMethodIsComposing) {
  ShowInputBox(ctx(), 0, 0, "기본값", 0, false, "");
  // The default text can be edited, and one press removes a whole character, not one byte of it.
  Key(vk::Back);
  EXPECT_EQ(ctx().Prompt.InputBoxText, "기본");
  txtInput_Composition(ctx(), "ㄱ");
  // During composition the key belongs to the input method, so the committed text must stay as it
  // is.
  Key(vk::Back);
  EXPECT_EQ(ctx().Prompt.InputBoxText, "기본");
  txtInput_Composition(ctx(), "");
  // The arrows and Home cannot move the caret: new text still comes at the end.
  for (int k : {vk::Left, vk::Home, vk::Up}) Key(k);
  Type("끝");
  EXPECT_EQ(ctx().Prompt.InputBoxText, "기본끝");
}

TEST_F(PromptTest, WhileAPlayerJoinsEveryChangeIsDrawnAtOnce) {
  int frames = 0;
  ctx().Calls.RenderFrame = [&frames](RuntimeContext&, bool) { ++frames; };
  ShowInputBox(ctx(), 0, 0, "", 0, false, "");
  Type("가");
  EXPECT_EQ(frames, 0);
  ctx().Session.JoinInProgress = true;
  Type("나");
  Key(vk::Back);
  // One frame for the typed text and one for the deletion; the key's release adds none.
  EXPECT_EQ(frames, 2);
}

TEST_F(PromptTest, InputStringAsksInTheMenuWindowAndDrawsAtTheFrameRateOrAtOnceAfterAnEvent) {
  RuntimeContext& c = ctx();
  std::vector<std::string> shown;
  c.Interface.ShowMenuWindow = [&](RuntimeContext& x, std::vector<std::string>& items, const std::string& title,
                                   uint8_t cancel, bool no_cancel, bool no_mark, bool keep) {
    shown = items;
    shown.push_back(title + " " + std::to_string(cancel) + (no_cancel ? " no-cancel" : "") +
                    (no_mark ? " no-mark" : "") + (keep ? " keep" : ""));
    x.Layers.MenuWindowPos = {200, 150};
    return 0;
  };
  // Times at which frames were drawn. From 1000 they come every 45 ms; the text at 1100 causes one
  // early and the count starts again from there, giving 1145 and 1190. Return at 1200 ends the
  // wait before the frame due at 1235.
  std::vector<int64_t> frames;
  c.Calls.RenderFrame = [&](RuntimeContext& x, bool skip) {
    EXPECT_FALSE(skip);
    EXPECT_TRUE(x.Ui.MenuWindowOpen);
    EXPECT_TRUE(x.Ui.MenuAnswered) << "the menu window takes no keys";
    frames.push_back(h.clock.Peek());
  };
  h.window.At(1100, [](window::WindowEvents& e) { e.OnTextInput("홍길동"); });
  h.window.At(1200, [](window::WindowEvents& e) { e.OnKeyDown(vk::Return, 0); });
  const std::string answer = InputString(c, "이름을 넣어 주십시오", "", 4, 0);
  EXPECT_EQ(answer, "홍길동");
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
  // The limit of 4 gives a first line of four full-width spaces, which makes room for the answer;
  // eight empty lines follow.
  EXPECT_EQ(shown, (std::vector<std::string>{"\u3000\u3000\u3000\u3000", "", "", "", "", "", "", "", "",
                                             "이름을 넣어 주십시오 0 no-cancel no-mark keep"}));
  // The input box is placed from the menu window's position: 200 + 22 and 150 + 45.
  EXPECT_EQ(c.Prompt.InputBoxX, 222);
  EXPECT_EQ(c.Prompt.InputBoxY, 195);
  EXPECT_EQ(c.Prompt.InputBoxPrompt, "");
  // Every pass drew a frame and then waited in the pump until an event came or a frame's
  // time had gone by: the typed text was drawn at once, an idle prompt at the frame rate.
  EXPECT_EQ(frames, (std::vector<int64_t>{1000, 1045, 1090, 1100, 1145, 1190}));
  for (const auto& p : h.window.pumps) EXPECT_LE(p.max_wait, kIdlePumpWaitMs);
}

TEST_F(PromptTest, InputStringWithoutALimitShowsAnEmptyFirstLineAndKeepsTheDefault) {
  RuntimeContext& c = ctx();
  // Starts as something other than empty, so the check at the end fails if the menu window was
  // never shown.
  std::string first = "x";
  c.Interface.ShowMenuWindow = [&first](RuntimeContext&, std::vector<std::string>& items, const std::string&,
                                        uint8_t, bool, bool, bool) {
    first = items[0];
    // The answer comes from the prompt, not from this result: the test above returns 0 and still
    // gets its text.
    return -1;
  };
  // Return comes with nothing typed, which confirms the default as it stands.
  h.window.At(1010, [](window::WindowEvents& e) { e.OnKeyDown(vk::Return, 0); });
  EXPECT_EQ(InputString(c, "질문", "기본 답", 0, 0), "기본 답");
  EXPECT_EQ(first, "");
}

}  // namespace
}  // namespace velna::runtime
