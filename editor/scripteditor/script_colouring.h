#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velna::ui {
class MessageBoxService;
}

namespace velna::editor {

class ScriptBox;

// Colours of the script box, as RGB longs (red + 256 green + 65536 blue).
namespace script_colour {
inline constexpr uint32_t Black = 0x000000;
inline constexpr uint32_t Navy = 0x800000;       // control words, then, true, false, LINKTO, GOTO lines
inline constexpr uint32_t Olive = 0x008080;      // counter words
inline constexpr uint32_t Blue = 0xFF0000;       // labels and GOTO targets
inline constexpr uint32_t Green = 0x008000;      // comments
inline constexpr uint32_t LightBlue = 0xFF8080;  // quoted text
inline constexpr uint32_t Orange = 0x0080FF;     // text marks and % extensions
inline constexpr uint32_t Red = 0x0000FF;        // a line refused at Enter
inline constexpr uint32_t DarkRed = 0x000080;    // the description of an unknown word
}  // namespace script_colour

// Colours Length characters from Start; the caret goes back where it was (the author's
// selection is not kept) and typing stays black.
void ColorRange(ScriptBox& box, int32_t Start, int32_t Length, uint32_t Colour, bool Bold);

// Adds the colours of one line: Line trimmed, LineFirst the offset of its first non-blank
// character, LineEnd the line's end as FindLineBounds gives it, Word the trimmed part of Line
// before its first blank.
void ColorizeWord(ScriptBox& box, int32_t LineFirst, int32_t LineEnd, std::string_view Word, std::string_view Line);

// Colours the whole script of a freshly set (black) box; the progress goes to Caption.
void ColorizeScript(ScriptBox& box, const std::function<void(const std::string&)>& Caption);

// Colours anew (black first) every line that holds a character of the `Length` characters from
// `Start`: the lines a paste put in or joined.
void ColorizeLines(ScriptBox& box, int32_t Start, int32_t Length);

// The whole-script check: true when it passes; else the bad line is selected, the message
// shown and the box has the focus.
bool CheckScript(ScriptBox& box, ui::MessageBoxService& boxes);

}  // namespace velna::editor
