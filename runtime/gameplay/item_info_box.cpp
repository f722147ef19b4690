// The item information box: skin, name, picture, base and extended values, description.
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "runtime/widgets/picture_sides.h"

namespace velna::runtime {
namespace {

constexpr int32_t kLineSpace = 3;

// Strips blanks only, not tabs or line ends. Text of nothing but blanks must return early, as
// there is no first character to count from. In "  +5 " the first is at 2 and the last at 3, which
// gives a length of 2 and "+5".
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Where a label of the box ended: its top and height (0 when it was not drawn).
struct LabelEnd {
  int32_t Y = 0;
  int32_t Height = 0;
};

// Draws one text of the box with the font, colours, left edge and width of component k, but at the
// caller's Y, so that labels can be stacked. The surface must exist; DrawItemInfoBox checks that.
// The height is read after Refresh, when the text has been laid out and drawn.
LabelEnd DrawBoxLabel(RuntimeContext& ctx, clsTarvexLabel& label, const std::string& Text, size_t k, int32_t Y) {
  const ScreenComponentRecord& c = Component(ctx, k);
  clsDirectDraw& S = *ctx.Resources.ItemInfoSurface;
  UseComponentFont(ctx, S, c);
  label.InitializeLabel(ctx, Text, &ctx.Resources.WindowFont, c.X, Y, &S, kLineSpace, ctx.Engine.ColorKey,
                        static_cast<uint32_t>(c.BackColor), static_cast<uint32_t>(c.ForeColor), false, nullptr, 0,
                        c.Width, "", false);
  label.Refresh();
  return {Y, label.Height()};
}

// Builds the resistance and sight text. A resistance of 30 gives the caption and " +30", and -20
// brings its own minus sign. From 100 up, caption 17 replaces the number, and 0 leaves the entry
// out. Captions 6 to 8 must stay in the order of the resists array.
std::string ExtendedValuesText(RuntimeContext& ctx, const ItemRecord& I) {
  const auto& captions = ctx.Game.SystemCaptions;
  std::string e;
  const int16_t resists[] = {I.ResistFire, I.ResistIce, I.ResistLightning};
  for (size_t i = 0; i < 3; ++i) {
    const int16_t r = resists[i];
    const std::string& c = captions[6 + i];
    if (r >= 100)
      e += " " + c + " " + captions[17] + " ";
    else if (r > 0)
      e += " " + c + " +" + std::to_string(r) + " ";
    else if (r < 0)
      e += " " + c + std::to_string(r) + " ";
  }
  if (I.Sight != 0) e += " " + captions[15] + (I.SightNegative ? "" : " +") + std::to_string(I.Sight);
  return e;
}

}  // namespace

std::string ItemBaseValuesText(RuntimeContext& ctx, int32_t ItemIndex) {
  if (ItemIndex < 0 || static_cast<size_t>(ItemIndex) >= ctx.Game.Items.size()) return "";
  const ItemRecord& I = ctx.Game.Items[static_cast<size_t>(ItemIndex)];
  const auto& captions = ctx.Game.SystemCaptions;
  const int16_t values[] = {I.Vital, I.Mana, I.Offense, I.Defense};
  std::string line;
  for (size_t i = 0; i < 4; ++i) {
    const int16_t v = values[i];
    if (v == 0) continue;
    // The gap depends on the position in the array, not on whether something was written before.
    // With Vital 0 and Mana -3 the line starts with two blanks, which DrawItemInfoBox trims off.
    if (i > 0) line += "  ";
    line += captions[11 + i] + (v >= 1 ? " +" : " ") + std::to_string(v);
  }
  return line;
}

void DrawItemInfoBox(RuntimeContext& ctx, const std::string& ItemName) {
  ResourceState& r = ctx.Resources;
  if (!r.ItemInfoSurface) return;
  clsDirectDraw& S = *r.ItemInfoSurface;
  // The skin wipes what the previous item left in the box, so it has to come before the name and
  // everything else.
  if (r.ItemInfoSkin) S.BLTFast(*r.ItemInfoSkin, 0, 0, 0, 0, 0, 0, false);
  DrawShadowedText(ctx, S, Component(ctx, 23), ItemName);
  const int16_t index = FindItemIndex(ctx, ItemName);
  if (index < 0 || static_cast<size_t>(index) >= ctx.Game.Items.size()) return;
  const ItemRecord& I = ctx.Game.Items[static_cast<size_t>(index)];

  const ScreenComponentRecord& picture = Component(ctx, 22);
  if (ComponentVisible(picture) && r.ItemImageLayer) {
    // An item with image index 0 is shown with tile 1.
    const int16_t tile = I.ImageIndex == 0 ? int16_t{1} : I.ImageIndex;
    S.BLTFast(r.ItemImageLayer->GetTileImageSurface(), picture.X, picture.Y, kPictureSide, kPictureSide,
              r.ItemImageLayer->GetTileImageX(tile), r.ItemImageLayer->GetTileImageY(tile), false);
  }

  // The three labels live for this call only; the box keeps their pixels.
  clsTarvexLabel base, extended, description;
  const std::string B = Trim(ItemBaseValuesText(ctx, index));
  LabelEnd a{40, 0};
  if (!B.empty() && ComponentVisible(Component(ctx, 24))) a = DrawBoxLabel(ctx, base, B, 24, Component(ctx, 24).Y);
  const std::string E = ExtendedValuesText(ctx, I);
  // Without extended values the end of the base label carries over, so the description is measured
  // from whatever was drawn last.
  LabelEnd bx{a.Y + a.Height, 0};
  if (!E.empty() && ComponentVisible(Component(ctx, 25))) bx = DrawBoxLabel(ctx, extended, E, 25, a.Y + a.Height + 3);
  const int32_t below = bx.Y + bx.Height;
  // The description keeps its component's place until the labels above reach down to 115. An end
  // at 90 leaves it there, while an end at 120 puts it at 125.
  DrawBoxLabel(ctx, description, I.Description, 26, below >= 115 ? below + 5 : Component(ctx, 26).Y);
}

}  // namespace velna::runtime
