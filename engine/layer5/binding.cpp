/*
 * Connects the view to its window controls, its destination surface, its characters and the copied
 * block. Control events reach the private handlers through ControlSinks, which is kept in step
 * with the bound pointers by SyncControlSinks. Scroll bar handlers set the scroll position, while
 * mouse and key handlers move cursors, selection and drag size; most of them end in Refresh. A
 * mouse press works from the cursor cells that the last bndMouseMove stored, not from its own
 * coordinates. Cursors exist at three scales: whole tiles, half tiles for layer 5 and quarter
 * tiles for characters.
 */
#include <cmath>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/geometry.h"

namespace velna {
// Hears the bound controls' events and hands them to the view's handlers. It follows the
// bound controls: a control that is replaced or unbound stops reaching the view, and the
// view's end unhooks it from all of them.
class clsLayer5::ControlSinks {
 public:
  explicit ControlSinks(clsLayer5& view) : box_(view), hs_(view, false), vs_(view, true) {}
  // The controls hold the addresses of the sinks below, so these must be removed before their
  // memory goes.
  ~ControlSinks() { Follow(nullptr, nullptr, nullptr); }
  // A copy would hold the same bound pointers without being registered, and its end would remove
  // sinks that were never added.
  ControlSinks(const ControlSinks&) = delete;
  ControlSinks& operator=(const ControlSinks&) = delete;

  void Follow(ViewPictureBox* box, ViewScrollBar* hs, ViewScrollBar* vs) {
    box_.Follow(box);
    hs_.Follow(hs);
    vs_.Follow(vs);
  }

 private:
  struct BoxSink final : ui::PictureBoxEvents {
    explicit BoxSink(clsLayer5& v) : view(v) {}
    void Follow(ViewPictureBox* box) {
      // Following the same control again is a no-op, so repeated syncing never registers a sink
      // twice.
      if (box == bound) return;
      if (bound) bound->RemoveSink(this);
      bound = box;
      if (bound) bound->AddSink(this);
    }
    void KeyDown(int16_t KeyCode, int16_t Shift) override { view.bndPictureBox_KeyDown(KeyCode, Shift); }
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override {
      view.bndPictureBox_MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override {
      view.bndPictureBox_MouseMove(Button, Shift, X, Y);
    }
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override {
      view.bndPictureBox_MouseUp(Button, Shift, X, Y);
    }
    clsLayer5& view;
    ViewPictureBox* bound = nullptr;
  };
  struct BarSink final : ui::ScrollBarEvents {
    BarSink(clsLayer5& v, bool vert) : view(v), vertical(vert) {}
    void Follow(ViewScrollBar* bar) {
      if (bar == bound) return;
      if (bound) bound->RemoveSink(this);
      bound = bar;
      if (bound) bound->AddSink(this);
    }
    void Change() override { vertical ? view.bndVS_Change() : view.bndHS_Change(); }
    void Scroll() override { vertical ? view.bndVS_Scroll() : view.bndHS_Scroll(); }
    clsLayer5& view;
    // Picks the handler pair: true for the vertical bar, false for the horizontal one.
    bool vertical;
    ViewScrollBar* bound = nullptr;
  };

  BoxSink box_;
  BarSink hs_;
  BarSink vs_;
};

void clsLayer5::SyncControlSinks() {
  // The sinks are made when the first control is bound. Once they exist they are synced even if
  // all three pointers are null, because that is what unhooks the last control.
  if (!Sinks_) {
    if (!bndPictureBox_ && !bndHS_ && !bndVS_) return;
    Sinks_ = std::make_shared<ControlSinks>(*this);
  }
  Sinks_->Follow(bndPictureBox_, bndHS_, bndVS_);
}

void clsLayer5::SetBindingPictureBox(ViewPictureBox* vPIcBox) {
  bndPictureBox_ = vPIcBox;
  SyncControlSinks();
}

void clsLayer5::SetBindingVS(ViewScrollBar* vVS) {
  bndVS_ = vVS;
  SyncControlSinks();
}

void clsLayer5::SetBindingHS(ViewScrollBar* vHS) {
  bndHS_ = vHS;
  SyncControlSinks();
}

void clsLayer5::BltToBindedSurface() {
  if (!DestSurface_) return;
  DestSurface_->BLTFast(GetVisibleSurface(), ClipX_, ClipY_, PrintWidth_, PrintHeight_, ClipToScreenX_,
                        ClipToScreenY_, false, true, true);
}

// The list is cut to the counted entries before appending, so the new character's index equals the
// old count. After a binding of 0 it becomes character 0 even if old pointers were still stored.
void clsLayer5::AddCharacter(clsCharacters& Character) {
  // Elements past the bound count (kept by a binding of 0) are not part of the array.
  BoundCharacters_.resize(static_cast<size_t>(std::max(BoundCount_, 0)));
  BoundCharacters_.push_back(&Character);
  BoundCount_ = static_cast<int32_t>(BoundCharacters_.size());
  Character.ResetMyPos(false, false);
}

void clsLayer5::SetCursorBlock(const TileBlockLayer& v1, const TileBlockLayer& v2A, const TileBlockLayer& v2B,
                               const TileBlockLayer& v2C, const TileBlockLayer& v3,
                               const std::vector<CharPosRecord>& CharPos,
                               const std::vector<int16_t>& CharImageIndex) {
  CursorBlock_.Layer1 = v1;
  CursorBlock_.Layer2A = v2A;
  CursorBlock_.Layer2B = v2B;
  CursorBlock_.Layer2C = v2C;
  CursorBlock_.Layer3 = v3;
  CursorBlock_.CharPos = CharPos;
  CursorBlock_.CharImageIndex = CharImageIndex;
}

void clsLayer5::EmptyCursorBlock() { CursorBlock_.Layer1 = TileBlockLayer(1, 1, -1); }

// ------------------------------------------------------------------ scroll bars

void clsLayer5::bndHS_Change() {
  // While SkipScroll_ is set, a change of the bar's value leaves the view where it is.
  if (SkipScroll_ || !bndHS_) return;
  // A bar whose range went negative never moves the view above the map's edge.
  PrintX_ = static_cast<int16_t>(std::clamp<int32_t>(bndHS_->Value(), 0, INT16_MAX));
  // The drawn tile range must be recomputed from the new position before Refresh draws with it.
  RefreshPrintXY();
  Refresh(false);
}

void clsLayer5::bndHS_Scroll() { bndHS_Change(); }

void clsLayer5::bndVS_Change() {
  if (SkipScroll_ || !bndVS_) return;
  // The clamp also keeps the value within the 16 bits of PrintY_.
  PrintY_ = static_cast<int16_t>(std::clamp<int32_t>(bndVS_->Value(), 0, INT16_MAX));
  RefreshPrintXY();
  Refresh(false);
}

void clsLayer5::bndVS_Scroll() { bndVS_Change(); }

// ------------------------------------------------------------------ picture box

void clsLayer5::bndPictureBox_KeyDown(int16_t KeyCode, int16_t /*Shift*/) {
  if (!UseKeyboardSelect_) return;
  // Arrow codes: 37 left, 38 up, 39 right, 40 down. The selection stops at the map's edges. Other
  // keys leave it alone but still recentre the view on it and reset the drag size below.
  switch (KeyCode) {
    case 38:
      if (SelectedY_ >= 1) --SelectedY_;
      break;
    case 37:
      if (SelectedX_ >= 1) --SelectedX_;
      break;
    case 39:
      if (SelectedX_ < WidthNumber_ - 1) ++SelectedX_;
      break;
    case 40:
      if (SelectedY_ < HeightNumber_ - 1) ++SelectedY_;
      break;
    default:
      break;
  }
  const int32_t tw = TileWidth_;
  // Tile indices become map pixels here: with 32-pixel tiles, column 10 starts at 320. SetCenterTo
  // calls RefreshPrintXY itself, so only the redraw is left to do.
  SetCenterTo(SelectedX_ * tw, SelectedY_ * tw, tw, tw);
  DragWidth_ = DragHeight_ = 1;
  OriginalDragWidth_ = OriginalDragHeight_ = 0;  // 0, not 1 as after a mouse press
  Refresh(false);
}

void clsLayer5::bndPictureBox_MouseDown(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  if (!SkipSel_) {
    SelectedX_ = CursorOnX_;
    SelectedY_ = CursorOnY_;
    if (VisibleLayer5_) {
      L5SelectedX_ = L5CursorOnX_;
      L5SelectedY_ = L5CursorOnY_;
    }
  }
  // DragAllow_ chooses the button that starts a drag: 0 takes button 1, 1 takes button 2, 2 takes
  // either, and from 3 up no press starts one.
  const bool starts = (DragAllow_ == 0 && Button == 1) || (DragAllow_ == 1 && Button == 2) || DragAllow_ == 2;
  if (starts) {
    Dragging_ = true;
    // The start is kept in the units of the active layer, quarter tiles before half tiles before
    // whole tiles. bndMouseMove must choose the layer in the same order, or it would subtract a
    // start in other units.
    if (VisibleCharLayer_) {
      DraggingStartX_ = static_cast<int16_t>(CharCursorX_);
      DraggingStartY_ = static_cast<int16_t>(CharCursorY_);
    } else if (VisibleLayer5_) {
      DraggingStartX_ = static_cast<int16_t>(L5CursorOnX_);
      DraggingStartY_ = static_cast<int16_t>(L5CursorOnY_);
    } else {
      DraggingStartX_ = CursorOnX_;
      DraggingStartY_ = CursorOnY_;
    }
    // The Original values stay in whole tiles whatever layer is shown.
    OriginalDraggingStartX_ = CursorOnX_;
    OriginalDraggingStartY_ = CursorOnY_;
    // Starting a drag moves the tile selection even when SkipSel_ held it above.
    SelectedX_ = CursorOnX_;
    SelectedY_ = CursorOnY_;
    DragWidth_ = DragHeight_ = OriginalDragWidth_ = OriginalDragHeight_ = 1;
  }
  Refresh(false);
}

void clsLayer5::bndPictureBox_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  if (!SkipMouseCheck_) bndMouseMove(Button, Shift, X, Y);
}

void clsLayer5::bndPictureBox_MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  // The drag sizes are left as they are, so the dragged area remains as the brush size after
  // release.
  if (!Dragging_) return;
  Dragging_ = false;
  DraggingStartX_ = DraggingStartY_ = 0;
}

// Turns the mouse position into a tile cursor first, then into the half-tile or quarter-tile
// cursor if such a layer is shown. ChangedOnTile_ tells the host afterwards whether a cursor
// moved; the early returns leave it at its former value.
void clsLayer5::bndMouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
  const int32_t T = TileSide();
  bool changed = false;

  // A one-time request: the next move shrinks the drag area to one tile and clears the flag.
  if (NextStopDragging_) {
    NextStopDragging_ = false;
    DragWidth_ = DragHeight_ = OriginalDragWidth_ = OriginalDragHeight_ = 1;
  }
  const int32_t px = gfx::RoundToPixel(X) / kTwipsPerPixel;
  const int32_t py = gfx::RoundToPixel(Y) / kTwipsPerPixel;
  // The visible surface begins at tile DrawX_, DrawY_, and the shown part begins ClipToScreen
  // pixels into it. With 32-pixel tiles, DrawX_ 5, an offset of 10 and the mouse at 60, 70 / 32 is
  // 2, so the tile is 7.
  const int32_t vx = px + ClipToScreenX_, vy = py + ClipToScreenY_;

  int32_t tx = DrawX_ + vx / T;
  int32_t ty = DrawY_ + vy / T;
  // A brush larger than one tile stays inside the map.
  if (DragAllow_ < 3 && (DragWidth_ >= 2 || DragHeight_ >= 2) && !Dragging_) {
    // On a map 20 wide, a brush of 3 over tile 19 is pulled back to 17.
    if (tx + DragWidth_ > WidthNumber_) tx = WidthNumber_ - DragWidth_;
    if (ty + DragHeight_ > HeightNumber_) ty = HeightNumber_ - DragHeight_;
  }
  if (Dragging_) {
    // A drag grows only to the right and downwards from its start, up to the map's edge.
    if (tx < OriginalDraggingStartX_ || ty < OriginalDraggingStartY_ || tx >= WidthNumber_ || ty >= HeightNumber_)
      return;
    // With layer 5 shown, DraggingStartX_ isn't in whole tiles, so the size is worked out further
    // down.
    if (!VisibleLayer5_) {
      DragWidth_ = static_cast<int16_t>(tx - DraggingStartX_ + 1);
      DragHeight_ = static_cast<int16_t>(ty - DraggingStartY_ + 1);
    }
    // Both end tiles count: a drag from tile 4 to tile 6 is 3 wide.
    OriginalDragWidth_ = static_cast<int16_t>(tx - OriginalDraggingStartX_ + 1);
    OriginalDragHeight_ = static_cast<int16_t>(ty - OriginalDraggingStartY_ + 1);
  }
  // The inner max keeps the upper bound from falling below 0 on an empty map, which std::clamp
  // does not allow.
  tx = std::clamp<int32_t>(tx, 0, std::max(WidthNumber_ - 1, 0));
  ty = std::clamp<int32_t>(ty, 0, std::max(HeightNumber_ - 1, 0));
  if (tx != CursorOnX_) {
    CursorOnX_ = static_cast<int16_t>(tx);
    changed = true;
  }
  if (ty != CursorOnY_) {
    CursorOnY_ = static_cast<int16_t>(ty);
    changed = true;
  }

  if (!VisibleCharLayer_ && VisibleLayer5_) {
    // At least 1, so that a tiny tile width can't cause a division by zero.
    const int32_t u = std::max(gfx::RoundToPixel(T / 2.0), 1);
    const int32_t hx = DrawX_ * 2 + vx / u;
    const int32_t hy = DrawY_ * 2 + vy / u;
    if (hx != L5CursorOnX_) {
      L5CursorOnX_ = std::clamp<int32_t>(hx, 0, std::max(2 * WidthNumber_ - 1, 0));
      changed = true;
    }
    if (hy != L5CursorOnY_) {
      L5CursorOnY_ = std::clamp<int32_t>(hy, 0, std::max(2 * HeightNumber_ - 1, 0));
      changed = true;
    }
    if (Dragging_) {
      DragWidth_ = static_cast<int16_t>(L5CursorOnX_ - DraggingStartX_ + 1);
      DragHeight_ = static_cast<int16_t>(L5CursorOnY_ - DraggingStartY_ + 1);
    }
  } else if (VisibleCharLayer_) {
    // Four cells to a tile side: a 32-pixel tile gives cells of 8 pixels, and tile column 5 begins
    // at cell 20.
    const int32_t u = std::max(gfx::RoundToPixel(T / 4.0), 1);
    int32_t fx = DrawX_ * 4 + vx / u;
    int32_t fy = DrawY_ * 4 + vy / u;
    if (Dragging_) {
      DragWidth_ = static_cast<int16_t>(fx - DraggingStartX_ + 1);
      DragHeight_ = static_cast<int16_t>(fy - DraggingStartY_ + 1);
    }
    // The whole dragged box is kept on the map, after the drag has set its size: with 80 columns
    // and a width of 3, column 79 becomes 77.
    if (fx + DragWidth_ > WidthNumber_ * 4) fx = WidthNumber_ * 4 - DragWidth_;
    if (fy + DragHeight_ > HeightNumber_ * 4) fy = HeightNumber_ * 4 - DragHeight_;
    CharCursorX_ = fx;
    CharCursorY_ = fy;
    CharCursorChar_ = -1;
    int32_t w = DragWidth_, h = DragHeight_;
    if (w < 1 && h < 1) w = h = 1;
    bool found = false;
    for (int32_t y = fy; y < fy + h && !found; ++y) {
      for (int32_t x = fx; x < fx + w; ++x) {
        // A cell off the fine grid ends the handler: nothing is redrawn.
        if (x < 0 || y < 0 || x >= FineWidth_ || y >= FineHeight_) return;
        // Occupants are stored as index + 1, with 0 for a free cell, so 4 means character 3. The
        // scan goes row by row and stops at the first character found.
        const int16_t occupant = Fine(x, y).Occupant;
        if (occupant != 0) {
          CharCursorChar_ = static_cast<int16_t>(occupant - 1);
          found = true;
          break;
        }
      }
    }
    // In character mode each move that gets this far counts as a change, even within the same
    // cell.
    changed = true;
  }

  if (changed) {
    // With SkipMouseCheck_ set, a host that feeds moves itself gets the new cursors and the flag
    // but no redraw.
    if (!SkipMouseCheck_) Refresh(false);
    ChangedOnTile_ = true;
  } else {
    ChangedOnTile_ = false;
  }
}

}  // namespace velna
