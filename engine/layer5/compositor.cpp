/*
 * Composes one frame of the layer and copies it out. Refresh paints the background and the first
 * tile pass, then lists visible characters and skills as drawn objects. DrawSortedObjects orders
 * these by a vertical key and paints them, so lower objects can overlap those behind. Skill hits,
 * later tile passes, overlays and character marks follow on top. Drawn objects hold indexes into
 * BoundCharacters_ and Skills_, so neither list may change between collecting and painting.
 */
#include <cstdlib>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

clsCharacters* clsLayer5::BoundChar(int32_t i) const {
  // Callers must expect null: it stands for an index out of range, an empty slot or a bound object
  // that is not a clsCharacters.
  if (i < 0 || static_cast<size_t>(i) >= BoundCharacters_.size()) return nullptr;
  return dynamic_cast<clsCharacters*>(BoundCharacters_[static_cast<size_t>(i)]);
}

void clsLayer5::Refresh(bool SkipBltToBindedSurface) {
  SyncControlSinks();
  // A hidden layer still syncs its control sinks but leaves the drawn lists and flags of the last
  // frame untouched.
  if (!Visible_) return;

  DrawnObjectCount_ = 0;
  CharMarks_.clear();
  ClipToScreenX_ = ShownLeft();
  ClipToScreenY_ = ShownTop();

  BltBackground();
  uint8_t pass = 0;
  BltToTiles(pass, false, false);
  if (host_.RefreshDebugHook) host_.RefreshDebugHook();

  // The composed area in fine cells.
  const int32_t fx0 = DrawX_ * 4, fy0 = DrawY_ * 4;
  const int32_t fx1 = (DrawX_ + DrawWidth_) * 4, fy1 = (DrawY_ + DrawHeight_) * 4;
  // 64-bit sums: a character can stand anywhere in the 32-bit range.
  auto outside = [&](const clsCharacters& c) {
    const int64_t x = c.X(), y = c.Y();
    // Only strict comparisons reject, so touching the edge counts as inside. With DrawX_ 2 the
    // left edge is cell 8: a character 2 cells wide is out at x 5 (7 < 8) but in at x 6.
    return x + c.WidthArea() < fx0 || x > fx1 || y + c.HeightArea() < fy0 || y - c.CrashY() > fy1;
  };

  const bool lights = Night_ && LightningStrengh_ < 6;
  if (lights) LightMap_.Reset(DrawWidth_, DrawHeight_, LightningStrengh_);

  // Characters.
  BltedCharacters_.assign(1, -1);
  Survivor_ = false;
  const int32_t bound = std::min<int32_t>(BoundCount_, static_cast<int32_t>(BoundCharacters_.size()));
  for (int32_t i = 0; i < bound; ++i) {
    clsCharacters* c = BoundChar(i);
    if (!c) continue;
    // Cleared before the visibility test, so a character that has just been hidden does not keep
    // the flag from the previous frame.
    c->BltedInThisLoop(false);
    if (!c->Visible()) continue;
    if (outside(*c)) {
      // A pattern walker keeps walking off screen.
      if (c->MoveType() == 5) {
        AppendInteger(BltedCharacters_, static_cast<int16_t>(i));
        c->BltedInThisLoop(true);
      }
    } else {
      c->ResetSuggestPos();
      DrawnObject& d = NewDrawnObject();
      d.ObjectIndex = static_cast<int16_t>(i);
      d.ScreenX = static_cast<int16_t>(c->SuggestX());
      // A dead character stays kind 0 while its animation index is set; after that it becomes kind
      // 3, which sorts with key 0 instead of its position.
      if (!c->Died() || c->CurrentAnimationIndex() != -1) {
        d.SortY = static_cast<int16_t>(c->SuggestY());
        d.ObjectKind = 0;
      } else {
        d.SortY = static_cast<int16_t>(-c->SuggestY());
        d.ObjectKind = 3;
      }
      // SortY is negated for kind 3, so the real drawing line is kept here: SuggestY 200 gives
      // SortY -200 and CharY 200.
      d.CharY = static_cast<int16_t>(c->SuggestY());
      c->BltedInThisLoop(true);
      AppendInteger(BltedCharacters_, static_cast<int16_t>(i));
    }
    // Off-screen characters reach this point too, so their light is still applied; hidden ones
    // were skipped above.
    if (c->Radius() != 0 && c->Index() != -1 && lights) ApplyCharacterLight(*c);
    if (c->Field3() && !c->Died()) Survivor_ = true;
  }

  // Skills in flight: drawn, never counted as drawn characters.
  if (!Skills_.empty() && Skills_.front()->Index() != -1) {
    for (size_t s = 0; s < Skills_.size(); ++s) {
      clsCharacters& k = *Skills_[s];
      if (!k.Visible() || !k.Field1()) continue;
      if (!outside(k)) {
        k.ResetSuggestPos();
        DrawnObject& d = NewDrawnObject();
        d.ObjectIndex = static_cast<int16_t>(s);
        d.ScreenX = static_cast<int16_t>(k.SuggestX());
        d.SortY = static_cast<int16_t>(k.SuggestY());
        d.ObjectKind = 2;
      }
      k.BltedInThisLoop(true);
      if (k.Radius() != 0 && k.Index() != -1 && lights) ApplyCharacterLight(k);
    }
  }

  DrawSortedObjects();

  // Skill hits: one frame each, retired after their last.
  if (!SkillHits_.empty() && SkillHits_.front().HitFrame != -1) {
    FinishedHits_.assign(1, -1);
    const clsDirectDraw* hit_sheet = bndSkillImage_ ? &bndSkillImage_->GetTileImageSurface() : nullptr;
    clsDirectDraw& surface = GetVisibleSurface();
    for (size_t h = 0; h < SkillHits_.size(); ++h) {
      SkillHitEntry& e = SkillHits_[h];
      const bool on_list = e.HitFrame >= 0 && static_cast<size_t>(e.HitFrame) < e.HitFrames.size();
      if (on_list && hit_sheet) {
        const int16_t frame = e.HitFrames[static_cast<size_t>(e.HitFrame)];
        if (frame != -1)
          surface.BLTFast(*hit_sheet, e.HitX, e.HitY, 64, 64, bndSkillImage_->GetTileImageX(frame),
                          bndSkillImage_->GetTileImageY(frame), true);
      }
      // Advances even when no sheet is bound, so hits still expire. A hit with three frames
      // starting at 0 shows 0, 1 and 2, and is listed as finished when the counter reaches 3.
      ++e.HitFrame;
      if (e.HitFrame < 0 || static_cast<size_t>(e.HitFrame) >= e.HitFrames.size())
        AppendInteger(FinishedHits_, static_cast<int16_t>(h));
    }
    // Removal waits until the loop is over because the collected numbers are positions in
    // SkillHits_. A front value of -1 means nothing finished.
    if (FinishedHits_.front() != -1) RebuildSkillList(FinishedHits_);
  }

  pass = 3;
  BltToTiles(pass, true, false);
  if (host_.RefreshDebugHook) host_.RefreshDebugHook();
  if (VisibleLayer5_) {
    pass = 2;
    BltToTiles(pass, false, false);
  }
  DrawOverlays();
  // Needs CharMarks_, which DrawSortedObjects fills while painting; running this late keeps the
  // marks above tiles and overlays.
  BltCharMarks();
  CopyOut(SkipBltToBindedSurface);
}

void clsLayer5::DrawSortedObjects() {
  // Only the first DrawnObjectCount_ entries belong to this frame.
  const auto n = static_cast<size_t>(DrawnObjectCount_);
  if (n == 0) return;
  SortKeys_.resize(n);
  SortOrder_.resize(n);
  for (size_t e = 0; e < n; ++e) {
    const DrawnObject& d = DrawnObjects_[e];
    int32_t key = 0;
    if (d.ObjectKind == 1) {
      key = d.SortY;
    } else if (d.ObjectKind == 0 || d.ObjectKind == 2) {
      // The pixel line of the lower edge of the stand area.
      const clsCharacters* c = d.ObjectKind == 0 ? BoundChar(d.ObjectIndex) : Skills_[static_cast<size_t>(d.ObjectIndex)].get();
      // Stand area values are in cells of 8 pixels. SortY 100 with CrashY 6 and HeightArea 2 gives
      // 100 + 8 * 8 = 164.
      key = d.SortY + (c->CrashY() + c->HeightArea()) * 8;
    }
    SortKeys_[e] = key;
    SortOrder_[e] = static_cast<int32_t>(e);
  }
  // SortOrder_ carries the object numbers along with their keys, so DrawnObjects_ itself stays in
  // place.
  NumericSorting(static_cast<int32_t>(n), SortKeys_, SortOrder_, false);

  clsDirectDraw& surface = GetVisibleSurface();
  const clsDirectDraw& sheet = GetTileImageSurface();
  const int32_t tw = TileWidth_;
  for (size_t e = 0; e < n; ++e) {
    const DrawnObject& d = DrawnObjects_[static_cast<size_t>(SortOrder_[e])];
    switch (d.ObjectKind) {
      case 1: {
        // A 2C object sorts one tile lower than it is drawn.
        const int32_t tile = std::abs(static_cast<int32_t>(d.ObjectIndex));
        // The sign of the index selects the offset. With 32-pixel tiles and SortY 320, index 5
        // draws tile 5 at 288, while -5 draws the same tile at 256.
        const int32_t y = d.ObjectIndex > 0 ? d.SortY - tw : d.SortY - 2 * tw;
        surface.BLTFast(sheet, d.ScreenX, y, tw, tw, GetTileImageX(static_cast<int16_t>(tile)),
                        GetTileImageY(static_cast<int16_t>(tile)), true, true, true);
        break;
      }
      case 2: {
        const clsCharacters& k = *Skills_[static_cast<size_t>(d.ObjectIndex)];
        if (const clsDirectDraw* image = k.GetCharImage())
          surface.BLTFast(*image, d.ScreenX, d.SortY, 64, 64, k.ClipX(), k.ClipY(), true);
        break;
      }
      // Handles kinds 0 and 3. BoundChar cannot return null here, since Refresh lists only
      // characters it has already resolved.
      default: {
        clsCharacters& c = *BoundChar(d.ObjectIndex);
        if (const clsDirectDraw* image = c.GetCharImage())
          surface.BLTFast(*image, d.ScreenX, d.CharY, 64, 64, c.ClipX(), c.ClipY(), true);
        if (c.VisibleCharMark()) CharMarks_.push_back({d.ScreenX, d.SortY, d.ObjectIndex});
        if (c.StandAreaColor() != 0) {
          surface.SettingDrawWidth(1);
          surface.SettingForeColor(static_cast<uint32_t>(c.StandAreaColor()));
          const int32_t x = d.ScreenX + c.CrashX() * 8, y = d.SortY + c.CrashY() * 8;
          surface.DrawBox(x, y, x + c.WidthArea() * 8, y + c.HeightArea() * 8);
        }
        break;
      }
    }
  }
}

void clsLayer5::BltCharMarks() {
  clsDirectDraw& surface = GetVisibleSurface();
  for (const CharMarkEntry& m : CharMarks_) {
    clsCharacters* c = BoundChar(m.Index);
    if (!c) continue;
    // The 18 below is (100 - 64) / 2, so a mark of another width needs a different offset to stay
    // centred.
    const clsDirectDraw& mark = c->CharMarkSurface();
    // Centred under the 64-pixel sprite for a 100-pixel mark, 2 pixels below the stand area.
    surface.BLTFast(mark, m.ScreenX - 18, m.SortY + (c->CrashY() + c->HeightArea()) * 8 + 2, mark.Width(),
                    mark.Height(), 0, 0, true, true, true);
  }
}

// The skip flag matters only without a picture box; with one, the frame goes to the primary
// surface regardless, or nowhere if there is none.
void clsLayer5::CopyOut(bool SkipBltToBindedSurface) {
  if (!bndPictureBox_) {
    if (!SkipBltToBindedSurface) BltToBindedSurface();
    return;
  }
  clsDirectDraw* screen = host_.PrimarySurface;
  if (!screen) return;
  // The clip window has to be set before the blit, which then targets this picture box.
  screen->ClippingHwnd(bndPictureBox_->hWnd());
  screen->BLT(GetVisibleSurface(), 0, 0, PrintWidth_, PrintHeight_, ClipToScreenX_, ClipToScreenY_, false, 0, 0,
              true, true);
}

}  // namespace velna
