#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;
class frmEditSET;

// The insert buttons of the script editor: each lets the author pick in one of the editor's
// pickers and types the value at the caret of the script, as the commands take it.
void InsertSkillParam(EditorContext& ctx, frmEditSET& f);
void InsertItemParam(EditorContext& ctx, frmEditSET& f);
void InsertFaceParam(EditorContext& ctx, frmEditSET& f);
void InsertMidiParam(EditorContext& ctx, frmEditSET& f);
void InsertMp3Param(EditorContext& ctx, frmEditSET& f);
void InsertWaveParam(EditorContext& ctx, frmEditSET& f);
void InsertCounterParam(EditorContext& ctx, frmEditSET& f);
void InsertCharImageParam(EditorContext& ctx, frmEditSET& f);
void InsertCharacterNameParam(EditorContext& ctx, frmEditSET& f);
// Mode 1: a position on the open map (",X,Y"); 0: on a registered map (" \"map\",X,Y").
void InsertMapPositionParam(EditorContext& ctx, frmEditSET& f, uint8_t Mode);

}  // namespace velna::editor
