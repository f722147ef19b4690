// The character-info panel: the whole panel from the skin, and its status part (face,
// gauges, experience, kills, HP and MP) drawn over what is there.
#include <array>
#include <cmath>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/widgets/picture_sides.h"

namespace velna::runtime {
namespace {

// The longest fill of a gauge in pixels. DrawGauge blits a frame 80 wide and starts the fill 2 in
// from its left, which leaves 2 at the right end.
constexpr int32_t kGaugeFill = 76;

uint32_t Colour(int32_t c) { return static_cast<uint32_t>(c); }

// The component's BackColor is the text colour here, not a background.
void DrawNumber(RuntimeContext& ctx, clsDirectDraw& S, size_t k, int64_t n) {
  const ScreenComponentRecord& c = Component(ctx, k);
  DrawComponentText(ctx, S, c, std::to_string(n), Colour(c.BackColor));
}

// The limits are those of ResistedByPlayer in the damage code, so the texts tell what a hit does:
// from 100 up an attack heals half its points, at 0 or below it takes half as much again, and only
// 1 to 99 works as a percentage. Change both together.
void DrawResistance(RuntimeContext& ctx, clsDirectDraw& S, size_t k, int16_t v) {
  const ScreenComponentRecord& c = Component(ctx, k);
  const auto& captions = ctx.Game.SystemCaptions;
  if (v >= 100)
    DrawComponentText(ctx, S, c, captions[17], Colour(c.ForeColor));
  else if (v <= 0)
    DrawComponentText(ctx, S, c, captions[16], Colour(c.Color3));
  else
    DrawComponentText(ctx, S, c, std::to_string(v), Colour(c.BackColor));
}

// The face's expression for HP V of M; -1 none.
int32_t Expression(int64_t V, int64_t M) {
  // k tenths of M, rounded with halves to even. The bands below overlap, so the order of the tests
  // decides: with M = 100, HP 0 to 10 gives 4, 11 to 30 gives 3, 31 to 40 gives 2, 41 to 60 gives
  // 1, 61 to 80 gives 0, and more gives -1.
  const auto t = [M](int k) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(M) / 10.0 * k)); };
  if (V == 0) return 4;
  if (0 <= V && V <= t(1)) return 4;
  if (t(1) <= V && V <= t(3)) return 3;
  if (t(2) <= V && V <= t(4)) return 2;
  if (t(3) <= V && V <= t(6)) return 1;
  if (t(4) <= V && V <= t(8)) return 0;
  return -1;
}

void DrawFace(RuntimeContext& ctx, clsDirectDraw& S, const PlayerRecord& p) {
  const ScreenComponentRecord& c = Component(ctx, 32);
  if (!ComponentVisible(c)) return;
  ResourceState& r = ctx.Resources;
  if (r.FaceLayer) {
    const int16_t tile = Saturate16(p.FaceIndex);
    S.BLTFast(r.FaceLayer->GetTileImageSurface(), c.X, c.Y, kFaceSide, kFaceSide, r.FaceLayer->GetTileImageX(tile),
              r.FaceLayer->GetTileImageY(tile), true);
  }
  // The expression goes over the face already drawn. The sum is taken in 64 bits so that a large
  // bonus cannot overflow it.
  const int32_t e = Expression(p.Vital, int64_t{p.MaxVital} + p.VitalBonus);
  if (e >= 0 && r.FaceSkin)
    S.BLTFast(*r.FaceSkin, c.X, c.Y, kFaceSide, kFaceSide, r.StatusPanelOffsets[static_cast<size_t>(e)], 0, true);
}

void DrawGauge(RuntimeContext& ctx, clsDirectDraw& S, size_t k, int64_t V, int64_t M, int32_t FillX) {
  const clsDirectDraw* skin = ctx.Resources.StatusSkin.get();
  if (!skin) return;
  const ScreenComponentRecord& c = Component(ctx, k);
  if (!ComponentVisible(c)) return;
  S.BLTFast(*skin, c.X, c.Y, 80, 8, 0, 0, true);
  const int32_t length = GaugeLength(kGaugeFill, M, V);
  // An HP or MP of 0 gets no fill whatever length comes back, so an empty gauge shows its frame
  // alone.
  if (V != 0 && length > 0) S.BLTFast(*skin, c.X + 2, c.Y + 2, length, 6, FillX, 2, true);
}

// A number of the status part: the skin under the wider of the new and the last text goes
// back first, so a shorter number leaves no digit of the old one.
void DrawStatusNumber(RuntimeContext& ctx, clsDirectDraw& S, size_t k, size_t Slot, const std::string& Text) {
  const ScreenComponentRecord& c = Component(ctx, k);
  if (!ComponentVisible(c)) return;
  std::string& last = ctx.Gameplay.StatusTexts[Slot];
  // The measuring calls below take no component, so its font has to be selected before them.
  UseComponentFont(ctx, S, c);
  if (const clsDirectDraw* skin = ctx.Resources.CharInfoSkin.get()) {
    const int32_t w = std::max(TextWidth(ctx, Text), TextWidth(ctx, last));
    const int32_t h = std::max(TextHeight(ctx, Text), TextHeight(ctx, last));
    // The skin has the panel's own layout, so the same coordinates serve as target and source.
    if (w > 0 && h > 0) S.BLTFast(*skin, c.X, c.Y, w, h, c.X, c.Y, false);
  }
  DrawTextAt(ctx, S, c, c.X, c.Y, Text, Colour(c.BackColor));
  last = Text;
}

}  // namespace

// Every caller draws the current player (record 0).
void DrawCharacterInfoPanel(RuntimeContext& ctx, bool) {
  ResourceState& r = ctx.Resources;
  if (!r.InfoPanelSurface) return;
  clsDirectDraw& S = *r.InfoPanelSurface;
  const PlayerRecord& R = ctx.Game.PlayerRecords[0];
  const PlayerRecord& R0 = R;
  if (r.CharInfoSkin) S.BLTFast(*r.CharInfoSkin, 0, 0, 0, 0, 0, 0, false);
  // The skin is back under every number.
  ctx.Gameplay.StatusTexts = {};

  DrawShadowedText(ctx, S, Component(ctx, 30), R.Name);
  // A class number past the table leaves the class name blank.
  if (R0.ClassIndex < ctx.Game.PlayerClasses.size()) {
    const ScreenComponentRecord& c = Component(ctx, 31);
    DrawComponentText(ctx, S, c, ctx.Game.PlayerClasses[R0.ClassIndex].Name, Colour(c.BackColor));
  }
  {
    const ScreenComponentRecord& c = Component(ctx, 35);
    DrawComponentText(ctx, S, c, std::to_string(R0.BonusPoints),
                      Colour(R0.BonusPoints == 0 ? c.BackColor : c.ForeColor));
  }
  DrawNumber(ctx, S, 36, R.Level);
  // Components 43 and 45 show the totals with bonuses, 44 and 46 the base values alone. The sum is
  // widened first to avoid overflow.
  DrawNumber(ctx, S, 43, int64_t{R.OffenseBonus} + R.Offense);
  DrawNumber(ctx, S, 45, int64_t{R.DefenseBonus} + R.Defense);
  DrawNumber(ctx, S, 41, R.MaxVital);
  DrawNumber(ctx, S, 42, R.MaxMana);
  DrawNumber(ctx, S, 44, R.Offense);
  DrawNumber(ctx, S, 46, R.Defense);

  // The bonus cursor marks the base stat that bonus points would raise.
  static constexpr std::array<size_t, 4> kCursorComponents{41, 42, 44, 46};
  // An index into the list above: 2 picks component 44, the base offense. A selection of 4 or more
  // draws no cursor.
  const uint8_t selection = ctx.Gameplay.InfoPanelSelection;
  if (R0.BonusPoints > 0 && selection < kCursorComponents.size() && r.StatusSkin) {
    const ScreenComponentRecord& c = Component(ctx, kCursorComponents[selection]);
    S.BLTFast(*r.StatusSkin, c.X - 6, c.Y - 5, 50, 25, 312, 0, true);
  }

  DrawResistance(ctx, S, 47, R.ResistFire);
  DrawResistance(ctx, S, 48, R.ResistIce);
  DrawResistance(ctx, S, 49, R.ResistLightning);
}

// Draws onto the panel surface without restoring the whole skin, so it can run alone after each
// change of HP, MP or experience. After DrawCharacterInfoPanel it has to run again, since that
// call covers this part with the skin; RaisePlayerLevel calls the two in that order.
void DrawStatusPanel(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  if (!r.InfoPanelSurface) return;
  clsDirectDraw& S = *r.InfoPanelSurface;
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  DrawFace(ctx, S, p);
  // The last argument is the column of the fill in the status skin, 80 for HP and 236 for MP.
  DrawGauge(ctx, S, 33, p.Vital, TotalMaxVital(ctx), 80);
  DrawGauge(ctx, S, 34, p.Mana, TotalMaxMana(ctx), 236);
  // In battle mode the mark over the player shows the same HP and MP, so it is redrawn along with
  // the gauges.
  if (ctx.Game.BattleMode) ctx.Calls.DrawPlayerMark(ctx);
  // Each number needs a slot of its own in StatusTexts: with a shared one, the width put back
  // would be that of another number's text.
  DrawStatusNumber(ctx, S, 37, 0, std::to_string(p.ExpRemaining));
  DrawStatusNumber(ctx, S, 38, 1, std::to_string(p.Kills));
  DrawStatusNumber(ctx, S, 39, 2, std::to_string(p.Vital) + "/" + std::to_string(TotalMaxVital(ctx)));
  DrawStatusNumber(ctx, S, 40, 3, std::to_string(p.Mana) + "/" + std::to_string(TotalMaxMana(ctx)));
}

}  // namespace velna::runtime
