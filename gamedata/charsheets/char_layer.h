#pragma once
#include "engine/layer5/bound_controls.h"
#include "gamedata/charsheets/character_sheets.h"

namespace velna {

struct Host;

// Makes `CharLayer` the character picker's view of the thumbnail sheet: 64-pixel tiles,
// a selection box and no hover cursor, keyboard selection, red cursors, no dragging, bound
// to the picker's picture box and scroll bar.
void SetUpCharLayer(clsLayer5& CharLayer, clsDirectDraw& ThumbnailSheet, ViewPictureBox* picChars,
                    ViewScrollBar* vsChars);

// The editor's start-up step: loads the sheets of the game folder into the host's
// CharImageSurfaces and sets up sheets.CharLayer (created when missing) on the picker's
// controls. Ends the program when there is no sheet or one of the wrong size.
void LoadCharacterImages(Host& host, const fs::GameFolder& game, CharacterSheets& sheets,
                         ViewPictureBox* picChars, ViewScrollBar* vsChars);

}  // namespace velna
