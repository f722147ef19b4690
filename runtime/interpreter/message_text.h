#pragma once
#include <string_view>

namespace velna::runtime {

class RuntimeContext;
class clsTarvexLabel;
class RevealedText;

// The typewriter of the DESCRIPT and CONVMSG boxes and the ends of the script's message
// waits. The frame drawing and the window's keys reach them through the context's
// `Interface` table.

// One typewriter step into Label: every RevealDelay-th redraw shows one character more of
// RevealText (a "//" or "/@" mark only together with what follows it) and plays the
// typing sound unless it is still sounding.
void RevealMessageText(RuntimeContext& ctx, clsTarvexLabel& Label);

// The first Count characters of Text with an unfinished mark at their end hidden.
std::string_view RevealedPart(std::string_view Text, size_t Count);
// The same of a box's text, counted on from the part shown last.
std::string_view RevealedPart(RevealedText& Text, size_t Count);

// The two message boxes' text labels.
enum class MessageLabel { Descript, ConvMsg };

// Message boxes: one typing step into the label; whether the whole text is typed out; the
// labels drawn (DESCRIPT's text; CONVMSG's text, then the speaker); the waits' ends.
void RevealMessageText(RuntimeContext& ctx, MessageLabel Label);
bool MessageTextRevealed(RuntimeContext& ctx);
// Whether a typing step has nothing more to show (the text is typed past its end, or no
// text types): a redraw of the boxes then types nothing.
bool MessageTextTypedOut(const RuntimeContext& ctx);
void RefreshDescriptLabel(RuntimeContext& ctx);
void RefreshConvMsgLabels(RuntimeContext& ctx);
void EndDescriptWait(RuntimeContext& ctx);
void EndConvMsgWait(RuntimeContext& ctx);
void EndKeyWait(RuntimeContext& ctx);

}  // namespace velna::runtime
