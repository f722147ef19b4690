#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/layer5/base_tiles_cache.h"
#include "engine/layer5/bound_controls.h"
#include "engine/layer5/cursor_block.h"
#include "engine/layer5/drawn_object.h"
#include "engine/layer5/fine_cell.h"
#include "engine/layer5/fine_grid.h"
#include "engine/layer5/grid_occupant.h"
#include "engine/layer5/light_map.h"
#include "engine/layer5/map_file_stream.h"
#include "engine/layer5/path_word.h"
#include "engine/layer5/skill_hit_entry.h"
#include "engine/layer5/tile_record.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/checked.h"

namespace velna {

struct Host;
class clsDirectDraw;
class clsCharacters;

// The engine's tile map view: a tile sheet cut into square tiles, a map of cells that refer
// to them (the tile grid and the fine grid), the characters bound to it and the view onto
// the map. One class serves every tiled picture of both programs.
//
// The class is declared here whole; its members are defined by concern:
//   model.cpp      state, properties, Initialize, interface sheet, visible surface, geometry
//   grid.cpp       sizing, tile layers, layer 5, tile tags
//   occupancy.cpp  characters on the fine grid
//   centering.cpp  SetCenterTo
//   map_file.cpp   SaveMap / LoadMap (the layer part of a map file)
//   resize.cpp     ModifyScale / ResetViewState
// Other concerns add their members to this class and their own .cpp files.
//
// Properties are pairs of overloads: `X()` reads, `X(value)` lets.
class clsLayer5 {
 public:
  // program_folder holds "intrface.bmp"; empty leaves the view without interface marks.
  explicit clsLayer5(Host& host, fs::Path program_folder = {});
  ~clsLayer5();
  clsLayer5(const clsLayer5&) = delete;
  clsLayer5& operator=(const clsLayer5&) = delete;

  // ---------------------------------------------------------------- properties (model.cpp)
  uint8_t LightningStrengh() const { return LightningStrengh_; }
  void LightningStrengh(uint8_t v) { LightningStrengh_ = v; }
  bool SkipLayer1() const { return SkipLayer1_; }
  void SkipLayer1(bool v) { SkipLayer1_ = v; }
  bool Survivor() const { return Survivor_; }
  void Survivor(bool v) { Survivor_ = v; }
  bool Night() const { return Night_; }
  void Night(bool v) { Night_ = v; }
  bool SkipScroll() const { return SkipScroll_; }
  void SkipScroll(bool v) { SkipScroll_ = v; }
  ViewScrollBar* VS() const { return bndVS_; }
  ViewScrollBar* HS() const { return bndHS_; }
  int16_t RadiusIndex() const { return RadiusIndex_; }
  void RadiusIndex(int16_t v) { RadiusIndex_ = v; }
  int16_t CharMark() const { return CharMark_; }
  void CharMark(int16_t v) { CharMark_ = v; }
  int16_t ClipX() const { return ClipX_; }
  void ClipX(int16_t v) { ClipX_ = v; }
  // Where the part of the visible surface the screen shows begins, for the view as it is
  // now (Refresh keeps it as ClipToScreenX / Y).
  int32_t ShownLeft() const { return std::max(PrintX_ - DrawX_ * TileWidth_, 0); }
  int32_t ShownTop() const { return std::max(PrintY_ - DrawY_ * TileWidth_, 0); }
  int16_t ClipToScreenX() const { return static_cast<int16_t>(ClipToScreenX_); }
  void ClipToScreenX(int16_t v) { ClipToScreenX_ = v; }
  int16_t ClipToScreenY() const { return static_cast<int16_t>(ClipToScreenY_); }
  void ClipToScreenY(int16_t v) { ClipToScreenY_ = v; }
  int16_t ClipY() const { return ClipY_; }
  void ClipY(int16_t v) { ClipY_ = v; }
  int16_t ClipWidth() const { return ClipWidth_; }
  void ClipWidth(int16_t v) { ClipWidth_ = v; }
  int16_t ClipHeight() const { return ClipHeight_; }
  void ClipHeight(int16_t v) { ClipHeight_ = v; }
  int16_t DraggingStartX() const { return DraggingStartX_; }
  void DraggingStartX(int16_t v) { DraggingStartX_ = v; }
  int16_t DraggingStartY() const { return DraggingStartY_; }
  void DraggingStartY(int16_t v) { DraggingStartY_ = v; }
  bool SkipSel() const { return SkipSel_; }
  void SkipSel(bool v) { SkipSel_ = v; }
  uint8_t NormalCursorWidth() const { return NormalCursorWidth_; }
  void NormalCursorWidth(uint8_t v) { NormalCursorWidth_ = v; }
  int16_t HScroll() const { return HScroll_; }
  void HScroll(int16_t v);
  int16_t VScroll() const { return VScroll_; }
  void VScroll(int16_t v);
  int16_t CharCursorChar() const { return CharCursorChar_; }
  void CharCursorChar(int16_t v) { CharCursorChar_ = v; }
  const std::string& MapBackImage() const { return MapBackImage_; }
  void MapBackImage(std::string v);
  bool UseKeyboardSelect() const { return UseKeyboardSelect_; }
  void UseKeyboardSelect(bool v) { UseKeyboardSelect_ = v; }
  bool SkipMouseCheck() const { return SkipMouseCheck_; }
  void SkipMouseCheck(bool v) { SkipMouseCheck_ = v; }
  uint8_t RunningMode() const { return RunningMode_; }
  void RunningMode(uint8_t v) { RunningMode_ = v; }
  uint8_t ScaleMode() const { return ScaleMode_; }
  void ScaleMode(uint8_t v) { ScaleMode_ = v; }
  float ScaleRate() const { return ScaleRate_; }
  void ScaleRate(float v) { ScaleRate_ = v; }
  bool NextStopDragging() const { return NextStopDragging_; }
  void NextStopDragging(bool v) { NextStopDragging_ = v; }
  bool ChangedOnTile() const { return ChangedOnTile_; }

  int32_t GetPrintX() const { return PrintX_; }
  int32_t GetPrintY() const { return PrintY_; }
  uint8_t GetTileWidth() const { return TileWidth_; }
  // Position of a tile in the sheet: -1 for index 0, 0 for an index outside the sheet.
  int32_t GetTileImageX(int16_t vIndex) const;
  int32_t GetTileImageY(int16_t vIndex) const;
  int32_t GetDrawX() const { return DrawX_; }
  int32_t GetDrawY() const { return DrawY_; }
  int32_t GetDrawWidth() const { return DrawWidth_; }
  int32_t GetDrawHeight() const { return DrawHeight_; }
  // The scroll position must fit 16 bits; the caller follows with RefreshPrintXY.
  void SetPrintX(int32_t v);
  void SetPrintY(int32_t v);

  int16_t OriginalDraggingStartX() const { return OriginalDraggingStartX_; }
  int16_t OriginalDraggingStartY() const { return OriginalDraggingStartY_; }
  int16_t OriginalDragWidth() const { return OriginalDragWidth_; }
  int16_t OriginalDragHeight() const { return OriginalDragHeight_; }
  int16_t DragWidth() const { return DragWidth_; }
  void DragWidth(int16_t v) { DragWidth_ = OriginalDragWidth_ = v; }
  int16_t DragHeight() const { return DragHeight_; }
  void DragHeight(int16_t v) { DragHeight_ = OriginalDragHeight_ = v; }
  uint8_t DragApply() const { return DragApply_; }
  void DragApply(uint8_t v) { DragApply_ = v; }
  uint8_t DragAllow() const { return DragAllow_; }
  void DragAllow(uint8_t v) { DragAllow_ = v; }

  uint8_t TileWidth() const { return TileWidth_; }
  void TileWidth(uint8_t v) { TileWidth_ = v; }
  int32_t TilesNumber() const { return TilesNumber_; }
  void TilesNumber(int32_t v) { TilesNumber_ = v; }
  int16_t WidthNumber() const { return WidthNumber_; }
  void WidthNumber(int16_t v) { WidthNumber_ = v; }
  int16_t HeightNumber() const { return HeightNumber_; }
  void HeightNumber(int16_t v) { HeightNumber_ = v; }

  bool VisibleTileTag() const { return VisibleTileTag_; }
  void VisibleTileTag(bool v) { VisibleTileTag_ = v; }
  bool VisibleCursorBlock() const { return VisibleCursorBlock_; }
  void VisibleCursorBlock(bool v) { VisibleCursorBlock_ = v; }
  bool VisibleLayerMark() const { return VisibleLayerMark_; }
  void VisibleLayerMark(bool v) { VisibleLayerMark_ = v; }
  bool VisibleLayer5() const { return VisibleLayer5_; }
  void VisibleLayer5(bool v) { VisibleLayer5_ = v; }
  bool VisibleCharLayer() const { return VisibleCharLayer_; }
  void VisibleCharLayer(bool v) { VisibleCharLayer_ = v; }
  bool VisibleCharStandArea() const { return VisibleCharStandArea_; }
  void VisibleCharStandArea(bool v) { VisibleCharStandArea_ = v; }
  bool VisibleCharacters() const { return VisibleCharacters_; }
  void VisibleCharacters(bool v) { VisibleCharacters_ = v; }
  bool VisibleSelCursor() const { return VisibleSelCursor_; }
  void VisibleSelCursor(bool v) { VisibleSelCursor_ = v; }
  bool VisibleOnCursor() const { return VisibleOnCursor_; }
  void VisibleOnCursor(bool v) { VisibleOnCursor_ = v; }
  bool VisibleGrid() const { return VisibleGrid_; }
  void VisibleGrid(bool v) { VisibleGrid_ = v; }
  bool Visible() const { return Visible_; }
  void Visible(bool v) { Visible_ = v; }

  void CursorColor(int32_t v) { CursorColor_ = v; }
  int32_t CursorColor() const { return CursorColor_; }
  void SelectColor(int32_t v) { SelectColor_ = v; }
  int32_t SelectColor() const { return SelectColor_; }
  void GridColor(int32_t v) { GridColor_ = v; }
  int32_t GridColor() const { return GridColor_; }
  void CharCursorColor(int32_t v) { CharCursorColor_ = v; }
  int32_t CharCursorColor() const { return CharCursorColor_; }
  void CharCursorAlreadyColor(int32_t v) { CharCursorAlreadyColor_ = v; }
  int32_t CharCursorAlreadyColor() const { return CharCursorAlreadyColor_; }

  int16_t CursorOnX() const { return CursorOnX_; }
  int16_t CursorOnY() const { return CursorOnY_; }
  void CursorOnX(int16_t v) { CursorOnX_ = v; }
  void CursorOnY(int16_t v) { CursorOnY_ = v; }
  int16_t SelectedX() const { return SelectedX_; }
  int16_t SelectedY() const { return SelectedY_; }
  void SelectedX(int16_t v) { SelectedX_ = v; }
  void SelectedY(int16_t v) { SelectedY_ = v; }
  int16_t L5CursorOnX() const { return static_cast<int16_t>(L5CursorOnX_); }
  int16_t L5CursorOnY() const { return static_cast<int16_t>(L5CursorOnY_); }
  int16_t L5SelectedX() const { return static_cast<int16_t>(L5SelectedX_); }
  int16_t L5SelectedY() const { return static_cast<int16_t>(L5SelectedY_); }
  int16_t CharCursorX() const { return static_cast<int16_t>(CharCursorX_); }
  int16_t CharCursorY() const { return static_cast<int16_t>(CharCursorY_); }
  // The highest fine-cell column and row.
  int32_t CharPosWidth() const { return WidthNumber_ * 4 - 1; }
  int32_t CharPosHeight() const { return HeightNumber_ * 4 - 1; }

  // Index of the character on a fine cell, -1 when none. The cell must be on the grid.
  int16_t GetChar(int32_t X, int32_t Y) const {
    InFineGrid(X, Y);
    return static_cast<int16_t>(Fine_.Occupant(X, Y) - 1);
  }
  int32_t GetPrintWidth() const { return PrintWidth_; }
  int32_t GetPrintHeight() const { return PrintHeight_; }

  // ----------------------------------------------------------------- set-up (model.cpp)
  // Binds the view and loads the tile sheet (or shares CustomSurface). It neither sizes
  // the map nor creates the visible surface: MakeMapchip, MakeEmptyTiles or LoadMap follow.
  void Initialize(const std::string& FilePath, ViewPictureBox* vPictureBox = nullptr,
                  clsDirectDraw* vDestSurface = nullptr, ViewScrollBar* vHS = nullptr,
                  ViewScrollBar* vVS = nullptr, uint8_t vTileWidth = 0, std::string vID = {},
                  clsDirectDraw* CustomSurface = nullptr, clsLayer5* vbndSkillImage = nullptr,
                  clsDirectDraw* vCharMarkSurface = nullptr);
  // Recreates the visible surface for DrawWidth x DrawHeight tiles and sets the scroll
  // bars' ranges.
  void ResizeVisibleSurface();
  // Recomputes PrintWidth/Height and the drawn tile range from the scroll position.
  void RefreshPrintXY();
  // The visible surface and the tile sheet; an empty surface object when there is none yet.
  clsDirectDraw& GetVisibleSurface();
  clsDirectDraw& GetTileImageSurface();
  // The interface marks Initialize loaded from the program folder's intrface.bmp; null for a
  // view without a program folder.
  const clsDirectDraw* InterfaceSheet() const { return InterfaceSheet_.get(); }
  // The background picture MapBackImage loaded; null while there is none.
  const clsDirectDraw* BackPicture() const { return BackSurface_.get(); }
  const std::string& vID() const { return vID_; }

  // ------------------------------------------------------------------ map grid (grid.cpp)
  // An empty map of vWidth x vHeight tiles; layer 1 takes FillIndex when it is not 0.
  void MakeEmptyTiles(int16_t vWidth, int16_t vHeight, int32_t FillIndex = 0);
  // Turns the view into a picker of its own tile sheet: tile (X, Y) shows sheet tile
  // WidthNumber * Y + X + 1.
  void MakeMapchip();
  void SetRadius(clsDirectDraw* vSurface, uint8_t vIndex);

  // Tile coordinates. The setters clamp the value into the sheet and then call the host's
  // OnLayerCellChanged (never for the view "템플릿"). BltType 0, 1, 2 set Layer2A, 2B, 2C.
  void SetLayer1(int32_t X, int32_t Y, int16_t NewValue, bool SkipRefresh = false);
  void SetLayer2(int32_t X, int32_t Y, int16_t NewValue, uint8_t BltType, bool SkipRefresh = false,
                 bool SkipTerrain = false);
  void SetLayer3(int32_t X, int32_t Y, int16_t NewValue, bool SkipRefresh = false);
  int16_t GetLayer1(int32_t X, int32_t Y) const { return Tile(X, Y).Layer1; }
  int16_t GetLayer2A(int32_t X, int32_t Y) const { return Tile(X, Y).Layer2A; }
  int16_t GetLayer2B(int32_t X, int32_t Y) const { return Tile(X, Y).Layer2B; }
  int16_t GetLayer2C(int32_t X, int32_t Y) const { return Tile(X, Y).Layer2C; }
  int16_t GetLayer3(int32_t X, int32_t Y) const { return Tile(X, Y).Layer3; }
  // Tile number of a cell read row by row (from 1, or from 0 with StartZero); -1 for
  // SpecX / SpecY takes SelectedX / SelectedY.
  int32_t SelectedIndex(bool StartZero = false, int32_t SpecX = -1, int32_t SpecY = -1) const;

  // Half-tile coordinates: a value set here reads the same in the four fine cells of the
  // half-tile cell.
  void SetLayer5(int32_t X, int32_t Y, uint8_t NewValue);
  uint8_t GetLayer5(int32_t X, int32_t Y) const {
    InFineGrid(2 * X, 2 * Y);
    return Fine_.HalfLayer5(X, Y);
  }
  // A tag outside the map is ignored: tags come from map files.
  void SetTileTag(int32_t X, int32_t Y, int16_t NewValue);
  // The tag of fine cell (DoubleRate * X, DoubleRate * Y): 2 for half-tile coordinates,
  // 1 for fine ones (0 reads cell (0, 0)).
  int16_t GetTileTag(int32_t X, int32_t Y, uint8_t DoubleRate = 0) const {
    InFineGrid(DoubleRate * X, DoubleRate * Y);
    return Fine_.TileTag(DoubleRate * X, DoubleRate * Y);
  }
  // Fine coordinates: -2 wall (layer 5 = 1), -3 open wall (2), else the occupant's index
  // (-1 free).
  int16_t GetLayerPos(int32_t X, int32_t Y) const {
    InFineGrid(X, Y);
    const uint8_t layer5 = Fine_.Layer5(X, Y);
    if (layer5 == 1) return -2;
    if (layer5 == 2) return -3;
    return static_cast<int16_t>(Fine_.Occupant(X, Y) - 1);
  }

  // --------------------------------------------------------- occupancy (occupancy.cpp)
  // Moves bound character CharIndex's marks from its box at the old position to its box at
  // the new one. The box is the character's own WidthArea x HeightArea (Width and Height
  // are not used); cells outside the grid are left alone.
  void SetCharPos(int16_t CharIndex, int32_t OldPosX, int32_t OldPosY, int32_t NewPosX,
                  int32_t NewPosY, int16_t Width, int16_t Height, bool ClearOnly = false,
                  bool PreserveAlready = false);
  // Binds elements 0 .. CharacterNumber - 1 of the host's array (shared, not copied) and
  // marks the visible ones. 0 keeps the old binding but counts none of it. After the host
  // replaces a character object it binds again.
  template <class Range>
  void SetBindingCharacters(int32_t CharacterNumber, Range& vCharacters) {
    if (CharacterNumber <= 0) {
      BoundCount_ = 0;
      return;
    }
    VELNA_EXPECTS(static_cast<size_t>(CharacterNumber) <= std::size(vCharacters));
    size_t n = std::min(static_cast<size_t>(CharacterNumber), std::size(vCharacters));
    std::vector<GridOccupant*> bound;
    bound.reserve(n);
    for (size_t i = 0; i < n; ++i) bound.push_back(std::to_address(vCharacters[i]));
    BindCharacters(std::move(bound));
  }
  int32_t BoundCharacterCount() const { return BoundCount_; }
  GridOccupant* BoundCharacter(int32_t i) const { return BoundCharacters_[static_cast<size_t>(i)]; }

  // --------------------------------------------------------- centring (centering.cpp)
  // Scrolls so that the map's pixel rectangle (X, Y, Width, Height) is centred, kept
  // inside the map.
  void SetCenterTo(int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void GetCurrentCenterXY(int32_t& vX, int32_t& vY) const {
    vX = CenterX_;
    vY = CenterY_;
  }

  // ------------------------------------------------------------- map file (map_file.cpp)
  // Writes the layer part. With SkipClose the file stays open in *SkipClose for the object
  // part, which closes it; otherwise the file is written now. False when it could not be.
  bool SaveMap(const fs::Path& vPath, std::string_view Desc, MapFileOut* SkipClose = nullptr) const;
  // Reads the layer part into the view and returns the description, trimmed. With
  // SkipClose the file stays open in *SkipClose at the object part. A file that is not a
  // loadable map shows the engine's box and ends the program (sys::ProgramEnd).
  std::string LoadMap(const fs::Path& vPath, MapFileIn* SkipClose = nullptr);

  // --------------------------------------------------------------- resize (resize.cpp)
  // Resizes the map to Width x Height tiles keeping its top-left corner. A size outside
  // 1 .. kMaxMapSide is refused (false, nothing changes).
  bool ModifyScale(int32_t Width, int32_t Height);

  // ------------------------------------------------------ path search (path_search.cpp)
  // Breadth-first search over fine cells from bound character vIndex to (X, Y), testing
  // every step with the character's own step test. True: vPath holds the steps, first
  // step first. MaxLoop >= 1 limits the waves; ToDest confines the search to a box that
  // extends towards the target and BackLimit cells behind the character.
  bool GetPathGetThere(int16_t vIndex, int32_t X, int32_t Y, std::vector<uint8_t>& vPath,
                       int16_t MaxLoop = 0, bool ToDest = false, int32_t BackLimit = 10);
  // 1 <-> 2, 3 <-> 4, 5 <-> 7, 6 <-> 8; anything else 0.
  static uint8_t GetReverseDirection(uint8_t vDirection);
  // The number of the last search (tests).
  int32_t PathSearchCounter() const { return PathCounter_; }
  void PathSearchCounter(int32_t v) { PathCounter_ = v; }
  // Whether the last search reached fine cell (X, Y), and the direction from there back
  // to the cell it was reached from (0 at the start or where it was not reached).
  bool PathReached(int32_t X, int32_t Y) const;
  uint8_t PathDirection(int32_t X, int32_t Y) const;
  // -------------------------------------------------- end path search

  // ----------------------------------------- frame composition (compositor.cpp,
  // background.cpp, layer_passes.cpp, draw_list.cpp)
  // Composes what lies under the view into the visible surface: background, floor,
  // characters, skills and standing objects by depth, skill hits, ceiling, marks,
  // overlays. Then copies it to the bound picture box or, unless SkipBltToBindedSurface,
  // to the destination surface. A view that is not Visible draws and copies nothing.
  void Refresh(bool SkipBltToBindedSurface = false);
  // One tile pass over the drawn range: 0 floor and flat objects (collecting the standing
  // objects of layers 2B and 2C into the draw list), 2 layer-5 or tile-tag marks,
  // 3 ceiling; other values draw nothing. vTransparent keys layers 1 and 3.
  void BltToTiles(uint8_t& SrcType, bool vTransparent = false, bool ToDrawObjects = false);
  // Sorts Table[0 .. MaxNumber - 1] smallest first (largest first with Ascending), moving
  // Index alike; equal keys keep their order. Both hold at least MaxNumber elements.
  void NumericSorting(int32_t MaxNumber, std::span<int32_t> Table, std::span<int32_t> Index,
                      bool Ascending = false);
  // Integer lists: {-1} is the empty list. CheckList: whether the list holds vValue;
  // AppendInteger: the empty list takes the value in place, another grows by it.
  static bool CheckList(const std::vector<int16_t>& vIndexs, int16_t vValue);
  static void AppendInteger(std::vector<int16_t>& List, int16_t Value);
  // A copy of the characters drawn in the last frame, in the order they were added.
  void GetBltedCharacters(std::vector<int16_t>& vBltedCharacters) const {
    vBltedCharacters = BltedCharacters_;
  }
  // The last frame's draw list, in the order its entries were added.
  std::span<const DrawnObject> DrawnObjects() const {
    return {DrawnObjects_.data(), static_cast<size_t>(DrawnObjectCount_)};
  }
  // ------------------------------------------------------ end frame composition

  // ------------------------------------------------------------- binding (binding.cpp)
  // Copies the view onto the destination surface at (ClipX, ClipY); nothing without one.
  void BltToBindedSurface();
  // Moves the cursors for a mouse position in twips over the bound picture box (the
  // editor's and the runtime's own handlers feed moves here too).
  void bndMouseMove(int16_t Button, int16_t Shift, float X, float Y);
  // Binds one more character (shared, not copied) and marks its cells.
  void AddCharacter(clsCharacters& Character);
  // Replace a bound control (null unbinds). The view hears the bound controls' events;
  // a bound control must outlive the view or be unbound first. The host follows with
  // RefreshPrintXY and ResizeVisibleSurface when the size changes.
  void SetBindingPictureBox(ViewPictureBox* vPIcBox);
  void SetBindingVS(ViewScrollBar* vVS);
  void SetBindingHS(ViewScrollBar* vHS);
  // Stores copies of the copied block that the selection previews.
  void SetCursorBlock(const TileBlockLayer& v1, const TileBlockLayer& v2A, const TileBlockLayer& v2B,
                      const TileBlockLayer& v2C, const TileBlockLayer& v3,
                      const std::vector<CharPosRecord>& CharPos,
                      const std::vector<int16_t>& CharImageIndex);
  // Marks the copied block empty; its other arrays keep their contents.
  void EmptyCursorBlock();
  const CursorBlock& GetCursorBlock() const { return CursorBlock_; }
  // A drag is in progress: from the press that started it to the next release.
  bool Dragging() const { return Dragging_; }
  // ------------------------------------------------------------------ end binding

  // ------------------------------------------------------- flood fill (flood_fill.cpp)
  // Fills the tiles holding FloodIndex that are joined by their sides to (StartX, StartY)
  // with PutIndex: layer code 0 fills layer 1, 4 layer 3, other codes nothing.
  // AllPutEmpty also empties the other drawn layers of every tile tried. Refused (false,
  // nothing changes) when the start lies off the map or PutIndex, as the setter stores
  // it, equals FloodIndex: such a fill would never end.
  bool FloodBucket(uint8_t DestLayer, int32_t StartX, int32_t StartY, int32_t PutIndex,
                   int32_t FloodIndex, bool AllPutEmpty = false);
  // ------------------------------------------------------------- end flood fill

  // ------------------------------- skills in flight (skills.cpp, skill_hits.cpp, skill_loop.cpp)
  // Launches a skill from bound character vIndex: a new slot, the caster's casting motion
  // (which activates the skill on its second frame), the skill's 16 frames copied from the
  // host's SkillImageLayer sheet at line vFloatImageLine, and its place beside the caster
  // (vUseFloat) or on it. The four-element arrays are per caster facing: south, north,
  // west, east.
  void AddSkill(int16_t vIndex, int16_t vID, bool vUseMotion, uint8_t vMotionLine, uint8_t vCastDelay,
                bool vMotionRepeat, bool vUseFloat, std::span<const uint8_t> vCrashX,
                std::span<const uint8_t> vCrashY, std::span<const uint8_t> vWidthArea,
                std::span<const uint8_t> vHeightArea, uint8_t vFloatImageLine, uint8_t vSkipRate,
                bool vTransparentWall, bool vUseHit, std::span<const int16_t> vHit, bool vHitRepeat,
                bool vPiercing, bool vIgnoreAlly, int16_t vMissileRange, bool vNoHitGo, int16_t vSelfSkill,
                int16_t vSplashRange, int16_t vSameTimeHit, uint8_t vRadius = 0, bool AlreadyDie = false);
  // Makes a skill visible and drawn; a slot past the last means the last.
  void ActivateSkill(int16_t vIndex);
  // The last slot: 0 both for the empty list and for one skill (element 0's Index is -1
  // when the list is empty).
  int16_t GetBindingSkillsNumber();
  // The sprite of a slot, -1 for the last; null for a slot that does not exist.
  std::shared_ptr<clsCharacters> GetBindingSkill(int16_t vIndex);
  // Removes the listed slots; the others keep their order, renumbered from 0.
  void RemoveSkills(const std::vector<int16_t>& vIndexs);
  // Starts a hit effect at (X, Y) of the visible surface: HitImage's four tiles of the
  // bound skill-image view, played forward and back with Repeat.
  void AddSkillHit(int32_t X, int32_t Y, std::span<const int16_t> HitImage, bool Repeat = false);
  // Moves and tests every skill once. CrashedSkills: the slots that hit something, in the
  // order found; KillLists: the slots to remove (a slot may occur twice). {-1}: none.
  void ProcessSkillLoop(std::vector<int16_t>& CrashedSkills, std::vector<int16_t>& KillLists);
  const std::vector<SkillHitEntry>& SkillHits() const { return SkillHits_; }
  // Whether a skill is in flight (the list holds a live sprite, not its empty marker).
  bool SkillsInFlight() const;
  // Image surfaces made for skills so far: a launch reuses one whose skill is gone.
  size_t SkillSurfaceCount() const { return SkillSurfaces_.size(); }
  // ------------------------------------------------------- end skills in flight

  // ------------------------------------------------------------------ night (night.cpp)
  // Lays the light map's shade pieces over the visible surface (after Refresh, before
  // the copy-out).
  void RefreshNight();
  const LightMap& GetLightMap() const { return LightMap_; }
  // ------------------------------------------------------------------ end night

  // ------------------------------------------------------------- grid access
  // Whole cells, for the editor's copies and the engine's passes. Coordinates on the grid.
  const TileRecord& Tile(int32_t X, int32_t Y) const {
    VELNA_EXPECTS(X >= 0 && Y >= 0 && X < GridWidth_ && Y < GridHeight_);
    return Tiles_[static_cast<size_t>(Y) * static_cast<size_t>(GridWidth_) + static_cast<size_t>(X)];
  }
  FineCell Fine(int32_t X, int32_t Y) const {
    InFineGrid(X, Y);
    return Fine_.Cell(X, Y);
  }
  int32_t FineGridWidth() const { return FineWidth_; }
  int32_t FineGridHeight() const { return FineHeight_; }
  // Bytes the view holds for its map: both grids and the path search's table.
  size_t MapBytes() const;
  // The characters drawn in the last frame; the single element -1 when none was.
  const std::vector<int16_t>& BltedCharacters() const { return BltedCharacters_; }

 private:
  TileRecord& TileRef(int32_t X, int32_t Y) { return const_cast<TileRecord&>(Tile(X, Y)); }
  void InFineGrid([[maybe_unused]] int32_t X, [[maybe_unused]] int32_t Y) const {
    VELNA_EXPECTS(X >= 0 && Y >= 0 && X < FineWidth_ && Y < FineHeight_);
  }
  // Side of a tile for the geometry's divisions (a view without a tile width counts 1).
  int32_t TileSide() const { return TileWidth_ > 0 ? TileWidth_ : 1; }

  // model.cpp
  void BuildTileTables(int32_t sheet_width, int32_t sheet_height);
  void LoadInterfaceSheet();
  // Pixel width and height of the bound picture box (twips rounded, then divided).
  int32_t BoxPixelWidth() const;
  int32_t BoxPixelHeight() const;
  // grid.cpp
  // Fresh grids of width x height tiles, all zero; tiles, when given, are the tile grid's
  // width x height records, taken as they are.
  void MakeGrids(int32_t width, int32_t height, bool with_fine_grid,
                 std::vector<TileRecord>* tiles = nullptr);
  int16_t ClampTileIndex(int16_t value) const;
  void CellChanged(uint8_t layer, int32_t X, int32_t Y, bool SkipRefresh);
  // occupancy.cpp
  void BindCharacters(std::vector<GridOccupant*> characters);
  // resize.cpp
  void ResetViewState(bool Clamp);

  // ------------------------------------------------------ path search (path_search.cpp)
  void GetPathInCharacterBox(int32_t X, int32_t Y, int32_t BackLimit);
  int32_t PathMinX_ = 0;
  int32_t PathMinY_ = 0;
  int32_t PathMaxX_ = 0;
  int32_t PathMaxY_ = 0;
  int16_t PathChar_ = 0;
  clsCharacters* PathWalker_ = nullptr;
  int32_t PathTargetX_ = 0;
  int32_t PathTargetY_ = 0;
  std::vector<std::pair<int32_t, int32_t>> PathFrontier_;
  std::vector<std::pair<int32_t, int32_t>> PathNextFrontier_;
  std::vector<uint8_t> PathSteps_;
  int32_t PathCounter_ = 0;
  // The cells a search has reached or can never enter, one bit a cell (path_waves.h); kept
  // between searches so that none allocates it, each clears the rows of its box.
  std::vector<PathWord> PathWords_;
  // The rows that the last search cleared and marked (none: Y0 > Y1).
  int32_t PathRowsY0_ = 0;
  int32_t PathRowsY1_ = -1;
  const PathWord* PathWordOf(int32_t X, int32_t Y) const;
  // -------------------------------------------------- end path search

  // ----------------------------------------------------------- frame composition
  struct CharMarkEntry {
    int16_t ScreenX;
    int16_t SortY;
    int16_t Index;
  };
  void BltBackground();
  void BltBaseTiles(bool vTransparent);
  void BltCeilingTiles(bool vTransparent);
  void BltMarkTiles();
  void AddDrawnObject(int16_t Index, int16_t Column, int16_t Row, int16_t X, int16_t Y,
                      uint8_t Offset);
  DrawnObject& NewDrawnObject();
  // Bound character i as a character (null for a grid stand-in).
  clsCharacters* BoundChar(int32_t i) const;
  void DrawSortedObjects();
  void BltCharMarks();
  void CopyOut(bool SkipBltToBindedSurface);
  std::vector<DrawnObject> DrawnObjects_;
  std::vector<int32_t> SortKeys_;
  std::vector<int32_t> SortOrder_;
  std::vector<uint64_t> SortScratch_;
  std::vector<CharMarkEntry> CharMarks_;
  // ------------------------------------------------------ end frame composition

  // ----------------------------------------------------------- overlays (overlays.cpp)
  void DrawOverlays();
  void DrawCopiedBlock(int32_t x, int32_t y);
  CursorBlock CursorBlock_;
  // ----------------------------------------------------------------- end overlays

  // ------------------------------------------------------------- binding (binding.cpp)
  class ControlSinks;
  // Hooks the view to the bound controls' events (Refresh catches a binding made by
  // Initialize).
  void SyncControlSinks();
  void bndHS_Change();
  void bndHS_Scroll();
  void bndVS_Change();
  void bndVS_Scroll();
  void bndPictureBox_KeyDown(int16_t KeyCode, int16_t Shift);
  void bndPictureBox_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void bndPictureBox_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void bndPictureBox_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  std::shared_ptr<ControlSinks> Sinks_;
  // ------------------------------------------------------------------ end binding

  // ------------------------------------------------------- flood fill (flood_fill.cpp)
  void FloodBucketStep(int32_t X, int32_t Y);
  void FloodBucketFill(int32_t X, int32_t Y);
  uint8_t FloodLayer_ = 0;
  int16_t FloodPut_ = 0;
  int32_t FloodValue_ = 0;
  bool FloodClearOthers_ = false;
  std::vector<std::pair<int32_t, int32_t>> FloodNextWave_;
  // ------------------------------------------------------------- end flood fill

  // ------------------------------------------------------------- skills in flight
  struct SkillSurface {
    std::shared_ptr<clsDirectDraw> Surface;
    std::weak_ptr<clsCharacters> User;
  };
  // The empty list is one sprite whose Index is -1.
  void EnsureSkillMarker();
  clsDirectDraw& TakeSkillSurface(const std::shared_ptr<clsCharacters>& user);
  void RebuildSkillList(const std::vector<int16_t>& Finished);
  void SkillHitTest(std::vector<int16_t>& List, int16_t X, int16_t Y, int32_t Range, int16_t Exclude) const;
  void ShowSkillHitAt(clsCharacters& Place, const clsCharacters& Skill);
  std::vector<std::shared_ptr<clsCharacters>> Skills_;
  std::vector<SkillSurface> SkillSurfaces_;
  std::vector<SkillHitEntry> SkillHits_ = std::vector<SkillHitEntry>(1);
  std::vector<int16_t> FinishedHits_;
  std::vector<int16_t> SkillMet_;
  // ------------------------------------------------------- end skills in flight

  // ------------------------------------------------------------------ night (night.cpp)
  void ApplyCharacterLight(const clsCharacters& Character);
  LightMap LightMap_;
  // ------------------------------------------------------------------ end night

  Host& host_;
  fs::Path ProgramFolder_;
  std::string vID_;

  // Surfaces and bound objects. The tile sheet is the view's own or a shared one.
  std::unique_ptr<clsDirectDraw> OwnTileSheet_;
  clsDirectDraw* TileSheet_ = nullptr;
  std::shared_ptr<clsDirectDraw> InterfaceSheet_;  // the host's, shared by every view of it
  std::unique_ptr<clsDirectDraw> VisibleSurface_;
  std::unique_ptr<clsDirectDraw> BackSurface_;
  clsDirectDraw* DestSurface_ = nullptr;
  clsDirectDraw* CharMarkSurface_ = nullptr;
  clsDirectDraw* RadiusSurface_ = nullptr;
  clsLayer5* bndSkillImage_ = nullptr;
  ViewPictureBox* bndPictureBox_ = nullptr;
  ViewScrollBar* bndHS_ = nullptr;
  ViewScrollBar* bndVS_ = nullptr;

  // Tile sheet geometry: the sheet position of tile k (index 0 = no image, -1).
  uint8_t TileWidth_ = 0;
  std::vector<int32_t> TileImageX_{-1};
  std::vector<int32_t> TileImageY_{-1};
  int16_t WidthNumber_ = 0;
  int16_t HeightNumber_ = 0;
  int32_t TilesNumber_ = 0;

  // View geometry.
  int16_t PrintX_ = 0;
  int16_t PrintY_ = 0;
  int16_t PrintWidth_ = 0;
  int16_t PrintHeight_ = 0;
  int16_t DrawX_ = 0;
  int16_t DrawY_ = 0;
  int16_t DrawWidth_ = 0;
  int16_t DrawHeight_ = 0;
  int32_t ClipToScreenX_ = 0;
  int32_t ClipToScreenY_ = 0;
  int16_t ClipX_ = 0;
  int16_t ClipY_ = 0;
  int16_t ClipWidth_ = 0;
  int16_t ClipHeight_ = 0;

  // Cursor, selection and drag.
  int16_t CursorOnX_ = 0;
  int16_t CursorOnY_ = 0;
  int16_t SelectedX_ = 0;
  int16_t SelectedY_ = 0;
  int32_t L5CursorOnX_ = 0;
  int32_t L5CursorOnY_ = 0;
  int32_t L5SelectedX_ = 0;
  int32_t L5SelectedY_ = 0;
  int32_t CharCursorX_ = 0;
  int32_t CharCursorY_ = 0;
  int16_t CharCursorChar_ = 0;
  int16_t DraggingStartX_ = 0;
  int16_t DraggingStartY_ = 0;
  int16_t OriginalDraggingStartX_ = 0;
  int16_t OriginalDraggingStartY_ = 0;
  int16_t DragWidth_ = 0;
  int16_t DragHeight_ = 0;
  int16_t OriginalDragWidth_ = 0;
  int16_t OriginalDragHeight_ = 0;
  uint8_t DragAllow_ = 0;
  uint8_t DragApply_ = 0;
  bool NextStopDragging_ = false;
  bool ChangedOnTile_ = false;
  bool Dragging_ = false;

  // Display switches.
  bool Visible_ = true;
  bool VisibleGrid_ = false;
  bool VisibleOnCursor_ = false;
  bool VisibleSelCursor_ = false;
  bool VisibleLayer5_ = false;
  bool VisibleCharLayer_ = false;
  bool VisibleLayerMark_ = false;
  bool VisibleTileTag_ = false;
  bool VisibleCursorBlock_ = false;
  bool VisibleCharacters_ = false;
  bool VisibleCharStandArea_ = false;
  bool UseKeyboardSelect_ = false;
  bool SkipMouseCheck_ = false;
  bool SkipSel_ = false;
  bool SkipScroll_ = false;
  bool SkipLayer1_ = false;

  // Colours (RGB longs) and widths.
  int32_t CursorColor_ = 255;
  int32_t SelectColor_ = 16711680;
  int32_t GridColor_ = 16777215;
  int32_t CharCursorColor_ = 65535;
  int32_t CharCursorAlreadyColor_ = 255;
  uint8_t NormalCursorWidth_ = 3;

  // Runtime effects.
  bool Night_ = false;
  uint8_t LightningStrengh_ = 0;
  int16_t RadiusIndex_ = 0;
  bool Survivor_ = false;
  std::string MapBackImage_;
  int16_t HScroll_ = 0;
  int16_t VScroll_ = 0;
  int16_t BackOffset_ = 0;
  uint8_t RunningMode_ = 1;
  int16_t CharMark_ = -1;
  uint8_t ScaleMode_ = 0;
  float ScaleRate_ = 0;

  // The map: tile grid (X fastest) and fine grid, 4 x 4 fine cells a tile. The grids' own
  // sizes index them; WidthNumber / HeightNumber are the properties.
  std::vector<TileRecord> Tiles_;
  BaseTilesCache BaseTiles_;
  FineGrid Fine_;
  int32_t GridWidth_ = 0;
  int32_t GridHeight_ = 0;
  int32_t FineWidth_ = 0;
  int32_t FineHeight_ = 0;
  int32_t MapPixelWidth_ = 0;
  int32_t MapPixelHeight_ = 0;
  int32_t CenterX_ = 0;
  int32_t CenterY_ = 0;

  // Bound characters: the array is kept when the count drops to 0.
  std::vector<GridOccupant*> BoundCharacters_;
  int32_t BoundCount_ = 0;

  // Frame state that map changes reset.
  std::vector<int16_t> BltedCharacters_{-1};
  int32_t DrawnObjectCount_ = 0;
};

}  // namespace velna
