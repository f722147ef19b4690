#pragma once

namespace velna::editor {

class EditorContext;

// The File menu's "데이터 전부 초기화 (&I)": after two warnings wipes the game's data
// (WipeGameData), keeps the first skill alone in Skills.dat and ends the editor at once,
// without its closing steps (sys::ProgramEnd). No at either warning changes nothing. When
// Skills.dat cannot be written a critical box names it before the end.
void mnuInitialize_Click(EditorContext& ctx);

}  // namespace velna::editor
