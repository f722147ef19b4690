/*
 * Loads the character sheets, then sets up the layer that shows their thumbnails for picking,
 * creating that layer on the first load and reusing it on later ones.
 */
#include "gamedata/charsheets/char_layer.h"

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/charsheets/char_sheet_list.h"
#include "platform/ui/message_box.h"

namespace velna {

void SetUpCharLayer(clsLayer5& CharLayer, clsDirectDraw& ThumbnailSheet, ViewPictureBox* picChars,
                    ViewScrollBar* vsChars) {
  // Hidden until the settings, Initialize and MakeMapchip are all done; the last line shows it
  // again.
  CharLayer.Visible(false);
  CharLayer.VisibleSelCursor(true);
  CharLayer.VisibleOnCursor(false);
  CharLayer.UseKeyboardSelect(true);
  CharLayer.SelectColor(255);
  CharLayer.CursorColor(255);
  CharLayer.DragAllow(255);
  CharLayer.Initialize("", picChars, nullptr, nullptr, vsChars, kCharFrameSize, "챠 레이어",
                       &ThumbnailSheet);
  CharLayer.MakeMapchip();
  CharLayer.Visible(true);
}

void LoadCharacterImages(Host& host, const fs::GameFolder& game, CharacterSheets& sheets,
                         ViewPictureBox* picChars, ViewScrollBar* vsChars) {
  // Without a message box service of its own the host borrows DirectDraw's, so DirectDraw must be
  // set in that case.
  ui::MessageBoxService& boxes =
      host.MessageBoxes ? *host.MessageBoxes : host.DirectDraw->MessageBoxes();
  LoadCharacterSheets(game, host.DirectDraw, host.ColorKey, boxes, host.CharImageSurfaces, sheets);
  // An existing layer is kept, but the set-up below runs on every load and hands it the current
  // ThumbnailSheet.
  if (!sheets.CharLayer) sheets.CharLayer = std::make_unique<clsLayer5>(host, game.Root());
  SetUpCharLayer(*sheets.CharLayer, *sheets.ThumbnailSheet, picChars, vsChars);
}

}  // namespace velna
