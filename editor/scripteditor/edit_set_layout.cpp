/*
 * Computes the places of the script editor's controls for a given inner size. LayoutEditSet works
 * from top to bottom on one map, reading fixed sizes and the places it has just set, so the order
 * of its steps is part of the result. DesignEditSetPlaces seeds that map with the fixed sizes and
 * runs the same layout once.
 */
#include "editor/scripteditor/edit_set_layout.h"

#include <cmath>

namespace velna::editor {

// A row of 632 gives 536 / 6 - 3 = 86.33, so 86. Halves go to the even number under the default
// rounding mode: 633 gives 86.5 and so 86, 639 gives 87.5 and so 88.
int32_t ShortcutBoxWidth(int32_t row_width) {
  return static_cast<int32_t>(std::nearbyint((static_cast<double>(row_width) - 96.0) / 6.0 - 3.0));
}

void LayoutEditSet(int32_t W, int32_t H, ControlPlaces& p) {
  // Sets what is given; a place of negative size is refused and the old one stays.
  auto set = [&p](const std::string& name, PixelRect r) {
    // Happens in very small windows: with W at 6 the width W - 8 is -2, and Shape3 stays as it
    // was.
    if (r.width < 0 || r.height < 0) return;
    p[name] = r;
  };
  // Returns a copy. A name not yet in the map is added with a place of zeros, so controls with a
  // fixed size must be seeded by the caller.
  auto at = [&p](const std::string& name) { return p[name]; };

  set("Shape3", {4, 4, W - 8, 60});
  set("lblStartEvent1", {8, at("lblStartEvent1").top, at("lblStartEvent1").width, at("lblStartEvent1").height});
  set("txtTriggerName", {10, 20, at("Shape3").width - 10, at("txtTriggerName").height});
  set("txtTriggerDesc", {10, 45, at("Shape3").width - 10, at("txtTriggerDesc").height});
  set("cmdHelp", {at("Shape3").right() - at("cmdHelp").width - 10, at("cmdHelp").top, at("cmdHelp").width,
                  at("cmdHelp").height});
  set("Shape1", {4, 62, W - 8, 25});
  set("txtEventName", {124, 66, (at("Shape1").width - at("lblStartEvent1").width) / 2, at("txtEventName").height});
  set("Shape4", {120, 64, at("txtEventName").width + 6, at("Shape4").height});
  set("txtEventDesc", {at("Shape4").right() + 6, 68, at("txtEventName").width - 22, at("txtEventDesc").height});
  set("Shape5", {at("txtEventDesc").left - 3, 64, at("txtEventDesc").width + 4, at("Shape5").height});
  set("Shape6", {4, 86, at("Shape1").width, 25});
  // Read after Shape6 is set, so it follows the new width.
  const int32_t b = ShortcutBoxWidth(at("Shape6").width);
  set("lblShotCut0", {6, 90, 16, 16});
  // Each label starts one pixel after the box before it. With W at 640, b is 86: label 0 covers 6
  // to 22, txtF1 23 to 109, and label 1 starts at 110.
  for (int i = 0; i < 6; ++i) {
    const std::string label = "lblShotCut" + std::to_string(i);
    const std::string box = "txtF" + std::to_string(i + 1);
    if (i > 0) {
      const std::string before = "txtF" + std::to_string(i);
      set(label, {at(before).right() + 1, at(label).top, at(label).width, at(label).height});
    }
    set(box, {at(label).right() + 1, 90, b, 19});
  }
  set("txtTrigger", {4, at("Shape6").bottom() + 1, at("Shape6").width, H - 278});
  set("Shape7", {at("txtTrigger").left, at("txtTrigger").bottom(), at("txtTrigger").width, at("Shape7").height});
  // From i = 9 on the labels are 8 wider and the boxes 8 narrower. Label and box together stay b +
  // 16 wide, so the columns line up with the first row.
  for (int i = 6; i < 12; ++i) {
    const std::string label = "lblShotCut" + std::to_string(i);
    const std::string box = "txtF" + std::to_string(i + 1);
    const int32_t left = i == 6 ? 6 : at("txtF" + std::to_string(i)).right() + 1;
    set(label, {left, at("Shape7").top + 3, i <= 8 ? 16 : 24, 16});
    set(box, {at(label).right() + 1, at(label).top + 1, i <= 8 ? b : b - 8, 19});
  }
  set("Shape2", {at("txtTrigger").left, at("Shape7").bottom(), at("txtTrigger").width, at("Shape2").height});
  set("lblEndEvent", {8, at("Shape2").top + 2, at("lblEndEvent").width, at("lblEndEvent").height});
  set("lblLine", {at("txtTrigger").right() - at("lblLine").width - 10, at("Shape2").top + 2, at("lblLine").width,
                  at("lblLine").height});
  set("freInsert", {at("txtTrigger").left, at("lblLine").bottom() + 8, at("txtTrigger").width, at("freInsert").height});
  set("cmdCancel", {at("freInsert").right() - at("cmdCancel").width, at("freInsert").bottom() + 4, at("cmdCancel").width,
                    at("cmdCancel").height});
  set("cmdAccept", {at("cmdCancel").left - at("cmdAccept").width - 4, at("freInsert").bottom() + 4,
                    at("cmdAccept").width, at("cmdAccept").height});
  set("chkAutoComplete", {at("txtTrigger").left, at("freInsert").bottom() + 10, at("chkAutoComplete").width,
                          at("chkAutoComplete").height});
}

// Shape1, Shape3, Shape6 and txtTrigger are left out because the layout sets them before it reads
// them.
ControlPlaces DesignEditSetPlaces() {
  ControlPlaces p;
  p["lblStartEvent1"] = {8, 68, 110, 16};
  p["txtTriggerName"] = {10, 20, 622, 20};
  p["txtTriggerDesc"] = {10, 45, 622, 16};
  p["cmdHelp"] = {548, 6, 80, 22};
  p["txtEventName"] = {124, 66, 261, 18};
  p["Shape4"] = {120, 64, 267, 22};
  p["txtEventDesc"] = {393, 68, 239, 18};
  p["Shape5"] = {390, 64, 243, 22};
  p["Shape7"] = {4, 288, 632, 25};
  p["Shape2"] = {4, 313, 632, 23};
  p["lblEndEvent"] = {8, 315, 90, 16};
  p["lblLine"] = {470, 315, 150, 16};
  p["freInsert"] = {4, 339, 632, 83};
  p["cmdCancel"] = {556, 426, 80, 25};
  p["cmdAccept"] = {472, 426, 80, 25};
  p["chkAutoComplete"] = {4, 432, 180, 20};
  // Labels 1 to 5 keep this top and size; the layout changes just their left edge.
  for (int i = 0; i < 12; ++i) p["lblShotCut" + std::to_string(i)] = {0, 90, 16, 16};
  // Replaces many of the values above. Shape7, seeded at top 288, moves to 314: txtTrigger starts
  // at 112 and is 480 - 278 = 202 high.
  LayoutEditSet(640, 480, p);
  return p;
}

}  // namespace velna::editor
