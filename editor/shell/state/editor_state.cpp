/*
 * Makes the editor's surfaces, views and keyboard on first use and takes them down in order of
 * dependence. The view and surface accessors go through View and Surface, which fill an empty
 * owner once and then return the same object, so a reference stays good until the state is
 * destroyed. The accessors of the map layer, the skill image layer and the primary surface also
 * set the engine's pointer, so code that reads it through Engine needs that accessor called first.
 */
#include "editor/shell/state/editor_state.h"

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/keys/cls_di_key.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

EditorState::EditorState(DirectDrawObject& directdraw, fs::Path editor_folder)
    : folder_(std::move(editor_folder)) {
  Engine.DirectDraw = &directdraw;
  Engine.MessageBoxes = &directdraw.MessageBoxes();
  Engine.FullScreen = false;
  // Slot 0 is there from the start, so the list holds one element while LocationCount is 0.
  Engine.Locations.assign(1, LocationRecord{});
}

EditorState::~EditorState() {
  // The characters stand on the views: they go first, then the views, then the surfaces
  // they draw.
  for (auto& t : SkillTesters) t.reset();
  Engine.Characters.clear();
  // The engine's pointers are cleared before the views are freed, so nothing run meanwhile reaches
  // a dead view through them.
  Engine.MapLayer = nullptr;
  Engine.SkillImageLayer = nullptr;
  for (auto& d : skill_draggers_) d.reset();
  skill_test_layer_.reset();
  map_layer_.reset();
  map_chip_layer_.reset();
  select_position_layer_.reset();
  templete_layer_.reset();
  face_layer_.reset();
  item_image_layer_.reset();
  item_icon_layer_.reset();
  skill_image_layer_.reset();
  // Assigning an empty value drops the old sheets here, not after this body with the other
  // members.
  Sheets = CharacterSheets();
  Engine.CharImageSurfaces.clear();
  // The surfaces owned by members are freed after this body, when the views are already gone.
  Engine.PrimarySurface = nullptr;
}

clsLayer5& EditorState::View(std::unique_ptr<clsLayer5>& view) {
  if (!view) view = std::make_unique<clsLayer5>(Engine, folder_);
  return *view;
}

clsDirectDraw& EditorState::Surface(std::unique_ptr<clsDirectDraw>& surface) {
  if (!surface) surface = std::make_unique<clsDirectDraw>();
  return *surface;
}

clsDIKey& EditorState::DIKey() {
  if (!dikey_) dikey_ = std::make_unique<clsDIKey>();
  return *dikey_;
}

clsDirectDraw& EditorState::PrimarySurface() {
  // Set on each call, not only when the surface is made.
  Engine.PrimarySurface = &Surface(primary_);
  return *primary_;
}

clsDirectDraw& EditorState::NPCPreviewSurface() { return Surface(npc_preview_); }
clsDirectDraw& EditorState::MapChipSheet() { return Surface(map_chip_sheet_); }
clsDirectDraw& EditorState::SkillTestSurface() { return Surface(skill_test_surface_); }
// at() throws std::out_of_range for an index above 3.
clsDirectDraw& EditorState::SkillDraggerSurface(size_t index) { return Surface(dragger_surfaces_.at(index)); }

clsLayer5& EditorState::MapLayer() {
  Engine.MapLayer = &View(map_layer_);
  return *map_layer_;
}

clsLayer5& EditorState::MapChipLayer() { return View(map_chip_layer_); }
clsLayer5& EditorState::SelectPositionLayer() { return View(select_position_layer_); }
clsLayer5& EditorState::TempleteLayer() { return View(templete_layer_); }
clsLayer5& EditorState::FaceLayer() { return View(face_layer_); }
clsLayer5& EditorState::ItemImageLayer() { return View(item_image_layer_); }
clsLayer5& EditorState::ItemIconLayer() { return View(item_icon_layer_); }

clsLayer5& EditorState::SkillImageLayer() {
  Engine.SkillImageLayer = &View(skill_image_layer_);
  return *skill_image_layer_;
}

clsLayer5& EditorState::SkillTestLayer() { return View(skill_test_layer_); }
clsLayer5& EditorState::SkillDraggers(size_t index) { return View(skill_draggers_.at(index)); }

bool EditorState::HasView(const clsLayer5* view) const {
  // An owner not filled yet holds null, so without this test a null argument would match it and
  // count as made.
  if (!view) return false;
  for (const auto* p : {&map_layer_, &map_chip_layer_, &select_position_layer_, &templete_layer_, &face_layer_,
                        &item_image_layer_, &item_icon_layer_, &skill_image_layer_, &skill_test_layer_})
    if (p->get() == view) return true;
  for (const auto& d : skill_draggers_)
    if (d.get() == view) return true;
  return false;
}

}  // namespace velna::editor
