/*
 * Keeps the navigator's record, pictures and window placement aside while the position picker is
 * open, puts them back afterwards, and shows the picker's map in the navigator window. Picker and
 * editor share the one record in ctx.State.Navigator and the one frmNav, so the save must come
 * before the picker runs and the restore after it has closed. Pictures are copied by their pixels
 * in both directions, since assigning the record copies only shared pointers.
 */
#include "editor/shell/pickers/picker_navigator.h"

#include <algorithm>
#include <memory>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/frm_nav.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

// A picture of its own with the same pixels (a plain copy of the record shares them).
std::shared_ptr<clsDirectDraw> PixelCopy(EditorContext& ctx, const std::shared_ptr<clsDirectDraw>& from,
                                         const NavigatorState& n) {
  if (!from) return nullptr;
  auto to = NewNavigatorSurface(ctx, n.NavUnitX, n.NavUnitY);
  to->BLTFast(*from, 0, 0);
  return to;
}

void CopyPictures(EditorContext& ctx, const NavigatorState& from, NavigatorState& to) {
  to.NavComposite = PixelCopy(ctx, from.NavComposite, from);
  to.NavBackground = PixelCopy(ctx, from.NavBackground, from);
  to.NavLayer1 = PixelCopy(ctx, from.NavLayer1, from);
  to.NavLayer2 = PixelCopy(ctx, from.NavLayer2, from);
  to.NavLayer3 = PixelCopy(ctx, from.NavLayer3, from);
}

}  // namespace

SavedNavigatorState SaveNavigatorForPicker(EditorContext& ctx) {
  SavedNavigatorState saved;
  saved.State = ctx.State.Navigator;
  // Replaces the pointers that the assignment above shared, so later drawing on the live pictures
  // cannot change the saved ones.
  CopyPictures(ctx, ctx.State.Navigator, saved.State);
  const frmNav& f = ctx.Forms.Get<frmNav>();
  saved.NavLeft = f.Left(), saved.NavTop = f.Top(), saved.NavWidth = f.Width(), saved.NavHeight = f.Height();
  const QRect pic = f.picNav->geometry();
  saved.PicLeft = pic.x(), saved.PicTop = pic.y(), saved.PicWidth = pic.width(), saved.PicHeight = pic.height();
  return saved;
}

void RestoreNavigatorAfterPicker(EditorContext& ctx, const SavedNavigatorState& Saved) {
  frmNav& f = ctx.Forms.Get<frmNav>();
  // Putting the size back must not rebuild the image for whatever the picker showed.
  f.Tag = "D";
  f.Left(Saved.NavLeft), f.Top(Saved.NavTop), f.Width(Saved.NavWidth), f.Height(Saved.NavHeight);
  f.picNav->setGeometry(Saved.PicLeft, Saved.PicTop, Saved.PicWidth, Saved.PicHeight);
  NavigatorState& n = ctx.State.Navigator;
  n = Saved.State;
  n.NavShowViewport = true;
  // Copies once more: otherwise the live record would draw on the very pictures Saved holds.
  CopyPictures(ctx, Saved.State, n);
  DrawNavigatorViewport(ctx);
  PresentNavigator(ctx);
  f.Tag.clear();
}

void ShowWholeMapInPicker(EditorContext& ctx, frmSelectPosition& Picker) {
  frmNav& f = ctx.Forms.Get<frmNav>();
  // SelectMapPosition clears this flag at each call, so further key presses during the same call
  // only place and sync the window.
  if (!Picker.PickerNavigatorReady) {
    ctx.Hourglass(true);
    if (Picker.View && Picker.View != &ctx.State.MapLayer()) {
      ShowNavigator(ctx, *Picker.View, &Picker, true, true);
      ctx.State.Navigator.NavShowViewport = false;
    } else {
      ctx.State.Navigator.NavShowViewport = true;
    }
    Picker.PickerNavigatorReady = true;
    ctx.Hourglass(false);
  }
  // Over the middle of the picker.
  const int32_t inner_half = Picker.width() * ui::kTwipsPerPixel / 2;
  // Kept from going negative: with the picker at 0, inner_half 3000 and a window 7000 wide, 3000 -
  // 3500 gives -500, so Left becomes 0.
  f.Left(std::max(Picker.Left() + inner_half - f.Width() / 2, 0));
  f.Top(std::max(Picker.Top() + (Picker.Height() - f.Height()) / 2, 0));
  SyncNavigatorView(ctx);
  f.setEnabled(true);
  f.picNav->setEnabled(true);
  ctx.Modal().ShowModal(f, &Picker);
}

}  // namespace velna::editor
