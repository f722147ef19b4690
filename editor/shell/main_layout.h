#pragma once
#include <cstdint>

#include "editor/shell/twips_rect.h"

namespace velna::editor {

class EditorContext;

// The main window's controls that its layout reads or moves.
struct MainWindowGeometry {
  TwipsRect Toolbar, Toolbar2, TabStrip, picMapChips, vsMapChips, MapChipToolbar, tvTempletes, TempleteToolbar,
      NPCToolBar, tvNPC, freContainer, picTiles, vsTiles, hsTiles, cmdWidth_Home, cmdWidth_End, cmdHeight_Home,
      cmdHeight_End, cmdEnd, picTempleteOwner, lblDesc, lblTempleteName;
  // The height of the tab strip's header row in twips; the panels start below it when the
  // toolkit's tabs are taller than the design's 320 (0: the design's).
  int32_t TabRowHeight = 0;
};

// The main window's moves for a client area of SW x SH twips, in order, each reading what the
// earlier ones left. A move that would give a negative width or height is skipped, so a
// window too small keeps those controls where they were.
void LayoutMainWindow(MainWindowGeometry& g, int32_t SW, int32_t SH);

// frmMain's resize: the moves, the tab decoration, both views rebuilt at their scroll
// positions, the dummy kept in view, the navigator brought up to date, the template box.
void frmMain_Form_Resize(EditorContext& ctx);

}  // namespace velna::editor
