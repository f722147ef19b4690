/*
 * Runs a one-line text prompt whose whole state is in ctx.Prompt and the input fields of ctx.Ui.
 * ShowInputBox fills that state and switches the window's text input on; the txtInput handlers
 * then edit the text, and confirming or cancelling closes the box. InputString builds a blocking
 * question on top: it draws frames and pumps events until a handler clears InputBoxShown, then
 * reads the text left behind.
 */
#include "runtime/screen/text_prompt.h"

#include <algorithm>
#include <vector>

#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/screen/window_input.h"
#include "runtime/session/net_session.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/world/main_loop.h"

namespace velna::runtime {
namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kChatWord = "D)!@*";
constexpr size_t kMenuLines = 9;

bool HasLimit(const PromptState& p) { return p.MaxLength > 0; }

// Counts characters, not bytes, so a Hangul syllable of three UTF-8 bytes uses one place. Without
// a limit the prompt is never full.
bool Full(const PromptState& p) {
  return HasLimit(p) && text::CharCount(p.InputBoxText) >= static_cast<size_t>(p.MaxLength);
}

// Leaves InputBoxText alone: ConfirmPrompt and InputString still read it after the box is closed.
void CloseBox(RuntimeContext& ctx) {
  PromptState& p = ctx.Prompt;
  ctx.Ui.InputBoxShown = false;
  p.Composition.clear();
  if (p.TextInputOn) {
    ctx.Window().SetTextInput(false);
    p.TextInputOn = false;
  }
}

void ConfirmPrompt(RuntimeContext& ctx) {
  PromptState& p = ctx.Prompt;
  if (p.InputBoxText.empty() && p.InputRequired) return;
  CloseBox(ctx);
  ctx.Run.WaitKeyRelease = true;
  // Kind 1 is a chat line: with a net role it is sent under the player's name, otherwise it is
  // only added to the local chat. For other kinds the text just stays in InputBoxText for the
  // caller.
  if (ctx.Ui.InputKind == 1) {
    if (!ctx.Session.NetRole.empty())
      SendNetCommand(ctx, kChatWord, ctx.Game.PlayerRecords[0].Name + ": " + p.InputBoxText);
    else
      AddChatLine(ctx, p.InputBoxText, kChatText);
  }
  ctx.Ui.InputKind = 0;
}

void Cancel(RuntimeContext& ctx) {
  if (ctx.Prompt.InputRequired) return;
  CloseBox(ctx);
  // Emptied so that InputString returns an empty answer after a cancel.
  ctx.Prompt.InputBoxText.clear();
  ctx.Ui.InputKind = 0;
}

// Drops the last character (the caret's left neighbour).
void Backspace(RuntimeContext& ctx) {
  std::string& t = ctx.Prompt.InputBoxText;
  if (t.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a character is never
  // cut in half. For "a" and a three-byte syllable, start goes 3, 2, 1 and the erase leaves "a".
  size_t start = t.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(t[start]) & 0xC0) == 0x80) --start;
  t.erase(start);
  txtInput_Change(ctx);
}

}  // namespace

void ShowInputBox(RuntimeContext& ctx, int16_t X, int16_t Y, const std::string& Text, int16_t MaxLength,
                  bool Required, const std::string& Prompt) {
  PromptState& p = ctx.Prompt;
  p.InputBoxX = X;
  ctx.Ui.InputBoxShown = true;
  p.InputBoxY = Y;
  p.InputRequired = Required;
  p.MaxLength = std::max<int16_t>(MaxLength, 0);
  // The starting text is taken whole even if longer than MaxLength; the limit only stops further
  // typing.
  p.InputBoxText = Text;
  p.Composition.clear();
  p.InputBoxPrompt = Prompt;
  ctx.Window().SetTextInput(true);
  p.TextInputOn = true;
}

std::string InputString(RuntimeContext& ctx, std::string_view Prompt, std::string_view Default, int16_t MaxLen,
                        int16_t Required) {
  std::vector<std::string> items(kMenuLines);
  // The first menu line is MaxLen full-width blanks, the place the answer is typed over; a MaxLen
  // of 0 or less adds none.
  for (int16_t i = 0; i < MaxLen; ++i) items[0] += kIdeographicSpace;
  ctx.Interface.ShowMenuWindow(ctx, items, std::string(Prompt), 0, true, true, true);
  ctx.Ui.MenuWindowOpen = true;
  ctx.Ui.MenuAnswered = true;
  // The answer is never chat, whatever prompt was open before.
  ctx.Ui.InputKind = 0;
  const ScreenPosition at = ctx.Layers.MenuWindowPos;
  ShowInputBox(ctx, static_cast<int16_t>(at.X + 22), static_cast<int16_t>(at.Y + 45), std::string(Default), MaxLen,
               Required != 0, "");
  // The key handlers end this wait by closing the box. When quitting ends it instead, the text
  // typed so far is returned.
  while (ctx.Ui.InputBoxShown && !ctx.Run.QuitRequested) {
    ctx.Calls.RenderFrame(ctx, false);
    PumpUntilEventOrFrame(ctx);
  }
  ctx.Ui.MenuWindowOpen = false;
  return ctx.Prompt.InputBoxText;
}

void txtInput_Change(RuntimeContext& ctx) {
  if (ctx.Session.JoinInProgress) ctx.Calls.RenderFrame(ctx, false);
}

void txtInput_Text(RuntimeContext& ctx, const std::string& Committed) {
  PromptState& p = ctx.Prompt;
  p.Composition.clear();
  if (!ctx.Ui.InputBoxShown) return;
  const std::string before = p.InputBoxText;
  const std::string typed = CleanChatText(Committed);
  // Goes character by character so the limit is tested before each one: with 4 of 5 places taken,
  // a commit of three characters adds only the first. A character left out takes no place.
  for (size_t i = 0; i < typed.size() && !Full(p);) {
    // The length is held to the bytes that remain, so a sequence cut short at the end cannot carry
    // i past it.
    const size_t n = std::min(text::Utf8SeqLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    const std::string_view one = std::string_view(typed).substr(i, n);
    // What code page 949 cannot hold could be neither shown nor kept in a log.
    if (text::ToCp949(one)) p.InputBoxText.append(one);
    i += n;
  }
  if (p.InputBoxText != before) txtInput_Change(ctx);
}

void txtInput_Composition(RuntimeContext& ctx, const std::string& Composing) {
  PromptState& p = ctx.Prompt;
  // A full or closed prompt shows no composition, since its text could not be added anyway.
  p.Composition = ctx.Ui.InputBoxShown && !Full(p) ? CleanChatText(Composing) : std::string();
}

void txtInput_KeyDown(RuntimeContext& ctx, int KeyCode, int) {
  const auto& keys = ctx.Resources.KeyCodes;
  if (KeyCode == keys[binding::kConfirm]) {
    ConfirmPrompt(ctx);
  } else if (KeyCode == keys[binding::kCancel]) {
    Cancel(ctx);
  } else if (KeyCode == input::vk::Back && ctx.Prompt.Composition.empty()) {
    // While a syllable is being composed the input method takes the key.
    Backspace(ctx);
  }
}

// The arrows, Home, End and the page keys cannot move the caret: it has no place but
// after the last character.
void txtInput_KeyUp(RuntimeContext&, int, int) {}

}  // namespace velna::runtime
