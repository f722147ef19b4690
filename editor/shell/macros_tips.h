#pragma once
#include <string>
#include <string_view>

namespace velna::editor {

class EditorContext;

inline constexpr std::string_view kMacroFileName = "macros.dat";
inline constexpr std::string_view kTipFileName = "helps\\release\\tips.txt";

// macros.dat of the editor's folder into MacroNames and MacroBodies; a line without a space
// gets a box and is skipped; a missing file gives no macros, one that cannot be read (past
// kMaxTextFileBytes too) a box naming it and no macros.
void LoadMacros(EditorContext& ctx);
std::string GetMacroBody(EditorContext& ctx, std::string_view Name);
// helps\release\tips.txt into Tips; a missing file, or one that cannot be read, gets a box
// and one empty tip.
void LoadTips(EditorContext& ctx);

}  // namespace velna::editor
