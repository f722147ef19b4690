#include "platform/sdl/sdl_message_boxes.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velna::sdl {
namespace {

using ui::MsgAnswer;
using ui::MsgButtons;
using ui::MsgIcon;

// Stands in for SDL's dialog: keeps what it was given and picks a scripted button.
class PickingBoxes final : public SdlMessageBoxes {
 public:
  PickingBoxes() : SdlMessageBoxes("Kestrovane Games Velna Runtime") {}

  bool shown = true;  // false: the dialog cannot be shown
  bool display = false;  // whether a fallback's box could be seen
  std::vector<int> picks;  // the button chosen each time a dialog shows; -1 closes it
  int dialogs = 0;
  std::string title, text;
  Uint32 flags = 0;
  std::vector<std::string> labels;
  std::vector<Uint32> button_flags;

 protected:
  bool RunDialog(const SDL_MessageBoxData& data, int& button_id) override {
    title = data.title;
    text = data.message;
    flags = data.flags;
    labels.clear();
    button_flags.clear();
    const int pick = static_cast<size_t>(dialogs) < picks.size() ? picks[static_cast<size_t>(dialogs)] : 0;
    ++dialogs;
    button_id = -1;
    for (int i = 0; i < data.numbuttons; ++i) {
      labels.push_back(data.buttons[i].text);
      button_flags.push_back(data.buttons[i].flags);
      if (i == pick) button_id = data.buttons[i].buttonid;
    }
    return shown;
  }
  bool HasDisplay() const override { return display; }
};

TEST(SdlMessageBoxes, ButtonsAnswersAndKeysPerKindOfBox) {
  struct Case {
    MsgButtons buttons;
    std::vector<std::string> labels;
    std::vector<MsgAnswer> answers;  // of each button, in order
    std::optional<MsgAnswer> closed;  // Escape or the close box; none: it must be answered
  } cases[] = {
      {MsgButtons::Ok, {"OK"}, {MsgAnswer::Ok}, MsgAnswer::Ok},
      {MsgButtons::OkCancel, {"OK", "Cancel"}, {MsgAnswer::Ok, MsgAnswer::Cancel}, MsgAnswer::Cancel},
      {MsgButtons::AbortRetryIgnore, {"Abort", "Retry", "Ignore"},
       {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}, std::nullopt},
      {MsgButtons::YesNoCancel, {"Yes", "No", "Cancel"}, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel},
       MsgAnswer::Cancel},
      {MsgButtons::YesNo, {"Yes", "No"}, {MsgAnswer::Yes, MsgAnswer::No}, std::nullopt},
      {MsgButtons::RetryCancel, {"Retry", "Cancel"}, {MsgAnswer::Retry, MsgAnswer::Cancel}, MsgAnswer::Cancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front() + " box");
    for (size_t i = 0; i < c.answers.size(); ++i) {
      PickingBoxes boxes;
      boxes.picks = {static_cast<int>(i)};
      EXPECT_EQ(boxes.Show("질문", MsgIcon::Question, c.buttons), c.answers[i]) << i;
      EXPECT_EQ(boxes.labels, c.labels);
      for (size_t b = 0; b < boxes.button_flags.size(); ++b) {
        EXPECT_EQ((boxes.button_flags[b] & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) != 0, b == 0)
            << "the first button is the default";
        EXPECT_EQ((boxes.button_flags[b] & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) != 0,
                  c.closed && c.answers[b] == *c.closed);
      }
    }
    EXPECT_EQ(ClosedAnswer(c.buttons), c.closed);
    PickingBoxes closing;
    closing.picks = {-1, 1 % static_cast<int>(c.answers.size())};
    const MsgAnswer got = closing.Show("질문", MsgIcon::Question, c.buttons);
    if (c.closed) {
      EXPECT_EQ(got, *c.closed);
      EXPECT_EQ(closing.dialogs, 1);
    } else {
      EXPECT_EQ(got, c.answers[1]) << "shown again until a button is chosen";
      EXPECT_EQ(closing.dialogs, 2);
    }
    PickingBoxes headless;
    headless.shown = false;
    EXPECT_EQ(headless.Show("질문", MsgIcon::Question, c.buttons), c.answers.front())
        << "without a display the default button answers";
  }
}

TEST(SdlMessageBoxes, TitleTextAndIcon) {
  struct Case {
    MsgIcon icon;
    Uint32 flag;
  } cases[] = {
      {MsgIcon::Critical, SDL_MESSAGEBOX_ERROR},       {MsgIcon::Exclamation, SDL_MESSAGEBOX_WARNING},
      {MsgIcon::Information, SDL_MESSAGEBOX_INFORMATION}, {MsgIcon::Question, SDL_MESSAGEBOX_INFORMATION},
      {MsgIcon::None, SDL_MESSAGEBOX_INFORMATION},
  };
  for (const Case& c : cases) {
    PickingBoxes boxes;
    boxes.Show("종료하겠습니다.", c.icon, MsgButtons::OkCancel);
    EXPECT_EQ(boxes.title, "Kestrovane Games Velna Runtime") << "no title: the program's";
    EXPECT_EQ(boxes.text, "종료하겠습니다.");
    EXPECT_EQ(boxes.flags & 0x70u, c.flag) << static_cast<int>(c.icon);
    EXPECT_NE(boxes.flags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, 0u) << "buttons in their order";
    boxes.Show("x", c.icon, MsgButtons::Ok, "Kestrovane Games Velna");
    EXPECT_EQ(boxes.title, "Kestrovane Games Velna");
  }
}

// A dialog that cannot be shown goes to the fallback while there is a display; without one,
// or when the fallback cannot show it either, the text goes to stderr and the default
// button answers.
TEST(SdlMessageBoxes, TheFallbackShowsWhatTheDialogCannot) {
  struct Case {
    const char* name;
    bool display;
    std::optional<MsgAnswer> fallback;
    MsgAnswer expected;
    int fallback_calls;
  } cases[] = {
      {"a display: the fallback answers", true, MsgAnswer::Cancel, MsgAnswer::Cancel, 1},
      {"a display, but the fallback cannot show it", true, std::nullopt, MsgAnswer::Ok, 1},
      {"no display", false, MsgAnswer::Cancel, MsgAnswer::Ok, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickingBoxes boxes;
    boxes.shown = false;
    boxes.display = c.display;
    int calls = 0;
    std::string seen;
    boxes.SetFallback([&](std::string_view title, std::string_view text, MsgIcon, MsgButtons buttons) {
      ++calls;
      seen = std::string(title) + "|" + std::string(text) + "|" + std::to_string(static_cast<int>(buttons));
      return c.fallback;
    });
    EXPECT_EQ(boxes.Show("종료하겠습니다.", MsgIcon::Question, MsgButtons::OkCancel), c.expected);
    EXPECT_EQ(calls, c.fallback_calls);
    if (calls) {
      EXPECT_EQ(seen, "Kestrovane Games Velna Runtime|종료하겠습니다.|1");
    }
  }
}

}  // namespace
}  // namespace velna::sdl
