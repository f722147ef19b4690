/*
 * Types message text out step by step and answers how far it has got. The progress is shared in
 * WidgetState: RevealMessageText shows as many characters as RevealPosition says, less an open
 * mark, and then advances it, while the two tests compare that position with the text's length.
 */
#include "runtime/interpreter/message_text.h"

#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/widgets/text_chars.h"

namespace velna::runtime {

namespace {

// `s`, the first characters of Text, without a mark that the character after it does not finish.
std::string_view WithoutOpenMark(std::string_view Text, std::string_view s) {
  // Of "a//b", counts 2 and 3 both give "a", and count 4 gives the whole text.
  if (s.ends_with("//")) return s.substr(0, s.size() - 2);
  if (s.ends_with('/')) {
    // Empty at the end of Text, so a single slash that ends it stays visible.
    const std::string_view next = Text.substr(s.size(), 1);
    if (next == "/" || next == "@") return s.substr(0, s.size() - 1);
  }
  if (s.ends_with("/@")) return s.substr(0, s.size() - 2);
  return s;
}

}  // namespace

std::string_view RevealedPart(std::string_view Text, size_t Count) {
  return WithoutOpenMark(Text, CharRange(Text, 0, Count));
}

std::string_view RevealedPart(RevealedText& Text, size_t Count) {
  return WithoutOpenMark(Text.Text(), Text.FirstChars(Count));
}

void RevealMessageText(RuntimeContext& ctx, clsTarvexLabel& Label) {
  WidgetState& w = ctx.Widgets;
  // With a RevealDelay of 3 the countdown goes 3, 2, 1, and the third call types.
  if (w.RevealCountdown != 1) {
    --w.RevealCountdown;
    return;
  }
  if (MessageTextTypedOut(ctx)) return;
  Label.TypeTo(RevealedPart(w.RevealText, static_cast<size_t>(w.RevealPosition)));
  ++w.RevealPosition;
  // One typing sound at a time: a sound still playing is not started again.
  PlaySound(ctx, w.TypingSound, false, false, true);
  w.RevealCountdown = w.RevealDelay;
}

void RevealMessageText(RuntimeContext& ctx, MessageLabel Label) {
  WidgetState& w = ctx.Widgets;
  RevealMessageText(ctx, Label == MessageLabel::Descript ? w.DescriptLabel : w.ConvMsgLabels[0]);
}

bool MessageTextRevealed(RuntimeContext& ctx) {
  const WidgetState& w = ctx.Widgets;
  return w.RevealPosition >= 0 && static_cast<size_t>(w.RevealPosition) >= w.RevealText.Chars();
}

bool MessageTextTypedOut(const RuntimeContext& ctx) {
  const WidgetState& w = ctx.Widgets;
  // A five-character text is revealed at position 5 but typed out only at 6, since the step at 5
  // still has to show the last character. A negative position is typed out, yet not revealed.
  return w.RevealPosition < 0 || static_cast<size_t>(w.RevealPosition) > w.RevealText.Chars();
}

void RefreshDescriptLabel(RuntimeContext& ctx) { ctx.Widgets.DescriptLabel.Refresh(); }

void RefreshConvMsgLabels(RuntimeContext& ctx) {
  ctx.Widgets.ConvMsgLabels[0].Refresh();
  ctx.Widgets.ConvMsgLabels[1].Refresh();
}

void EndDescriptWait(RuntimeContext& ctx) { ctx.Widgets.DescriptDone = true; }
void EndConvMsgWait(RuntimeContext& ctx) { ctx.Widgets.ConvMsgDone = true; }
void EndKeyWait(RuntimeContext& ctx) { ctx.Ui.KeyWaitActive = false; }

}  // namespace velna::runtime
