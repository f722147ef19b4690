/*
 * Sets up a map view: its tile sheet, background, interface marks, scroll values and the surface
 * its tiles are drawn on. Initialize stores the controls and builds the tile tables from the
 * loaded sheet. After that, RefreshPrintXY turns the pixel scroll position into a range of tiles,
 * and ResizeVisibleSurface makes a surface of that size, so the two have to run in that order.
 * Surfaces are created on first need and reused later.
 */
#include <cmath>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

clsLayer5::clsLayer5(Host& host, fs::Path program_folder)
    : host_(host), ProgramFolder_(std::move(program_folder)) {}

// Defined here because deleting the surfaces held by unique_ptr needs the complete clsDirectDraw
// type.
clsLayer5::~clsLayer5() = default;

void clsLayer5::HScroll(int16_t v) {
  HScroll_ = v;
  // The background offset restarts once both directions stand still; stopping one while the other
  // still moves keeps it.
  if (HScroll_ == 0 && VScroll_ == 0) BackOffset_ = 0;
}

void clsLayer5::VScroll(int16_t v) {
  VScroll_ = v;
  if (HScroll_ == 0 && VScroll_ == 0) BackOffset_ = 0;
}

void clsLayer5::MapBackImage(std::string v) {
  MapBackImage_ = std::move(v);
  if (!MapBackImage_.empty()) {
    // The surface object is reused when one image replaces another; an empty path frees it
    // instead.
    if (!BackSurface_) BackSurface_ = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.FilePath = MapBackImage_;
    args.TransparentColor = 0;  // the background is always blitted opaque
    args.DirectMode = host_.FullScreen;
    BackSurface_->InitializeSurface(host_.DirectDraw, args);
  } else {
    BackSurface_.reset();
  }
  BackOffset_ = 0;
}

// Index 0 gives -1 once the tables are built, while an index outside them gives 0, the same answer
// as for a tile in the sheet's first column.
int32_t clsLayer5::GetTileImageX(int16_t vIndex) const {
  if (vIndex < 0 || static_cast<size_t>(vIndex) >= TileImageX_.size()) return 0;
  return TileImageX_[static_cast<size_t>(vIndex)];
}

int32_t clsLayer5::GetTileImageY(int16_t vIndex) const {
  if (vIndex < 0 || static_cast<size_t>(vIndex) >= TileImageY_.size()) return 0;
  return TileImageY_[static_cast<size_t>(vIndex)];
}

void clsLayer5::SetPrintX(int32_t v) {
  // The position is stored in 16 bits, so a larger value would change in the cast below.
  VELNA_EXPECTS(v >= INT16_MIN && v <= INT16_MAX);
  PrintX_ = static_cast<int16_t>(v);
}

void clsLayer5::SetPrintY(int32_t v) {
  VELNA_EXPECTS(v >= INT16_MIN && v <= INT16_MAX);
  PrintY_ = static_cast<int16_t>(v);
}

// A custom sheet is borrowed, not owned, and must outlive its use here. Without one, the view
// loads FilePath into a sheet of its own. The controls are borrowed in the same way.
void clsLayer5::Initialize(const std::string& FilePath, ViewPictureBox* vPictureBox,
                           clsDirectDraw* vDestSurface, ViewScrollBar* vHS, ViewScrollBar* vVS,
                           uint8_t vTileWidth, std::string vID, clsDirectDraw* CustomSurface,
                           clsLayer5* vbndSkillImage, clsDirectDraw* vCharMarkSurface) {
  bndPictureBox_ = vPictureBox;
  DestSurface_ = vDestSurface;
  bndVS_ = vVS;
  bndHS_ = vHS;
  TileWidth_ = vTileWidth;
  vID_ = std::move(vID);

  if (!CustomSurface) {
    if (!OwnTileSheet_) OwnTileSheet_ = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.FilePath = FilePath;
    args.TransparentColor = host_.ColorKey;
    OwnTileSheet_->InitializeSurface(host_.DirectDraw, args);
    TileSheet_ = OwnTileSheet_.get();
  } else {
    TileSheet_ = CustomSurface;
  }
  // Needs both TileWidth_ and a loaded sheet, so it comes after the two steps above.
  BuildTileTables(TileSheet_->Width(), TileSheet_->Height());

  LoadInterfaceSheet();

  // Without a destination surface the clip size keeps its earlier value.
  if (DestSurface_) {
    ClipWidth_ = static_cast<int16_t>(DestSurface_->Width());
    ClipHeight_ = static_cast<int16_t>(DestSurface_->Height());
  }
  bndSkillImage_ = vbndSkillImage;
  CharMarkSurface_ = vCharMarkSurface;
  SyncControlSinks();
}

// Tile numbers start at 1 and run row by row; entry 0 stands for no tile. A 64 x 64 sheet with 32
// pixel tiles gives 2 * 2 + 1 = 5 entries, and tile 3 lies at (0, 32). A strip narrower than a
// tile at the right or bottom edge is not counted.
void clsLayer5::BuildTileTables(int32_t sheet_width, int32_t sheet_height) {
  // A tile width of 0 would divide by zero; it leaves just entry 0 in the tables.
  int32_t per_row = TileWidth_ > 0 ? sheet_width / TileWidth_ : 0;
  int32_t rows = TileWidth_ > 0 ? sheet_height / TileWidth_ : 0;
  if (per_row < 0 || rows < 0) per_row = rows = 0;
  size_t count = static_cast<size_t>(per_row) * static_cast<size_t>(rows);
  TileImageX_.assign(count + 1, 0);
  TileImageY_.assign(count + 1, 0);
  TileImageX_[0] = -1;
  TileImageY_[0] = -1;
  size_t k = 1;
  for (int32_t row = 0, y = 0; row < rows; ++row, y += TileWidth_) {
    for (int32_t col = 0, x = 0; col < per_row; ++col, x += TileWidth_, ++k) {
      TileImageX_[k] = x;
      TileImageY_[k] = y;
    }
  }
}

void clsLayer5::LoadInterfaceSheet() {
  if (ProgramFolder_.empty()) return;
  InitializeSurfaceArgs args;
  args.FilePath = fs::GameFolder(ProgramFolder_).Resolve("intrface.bmp").value_or(fs::Path()).string();
  args.TransparentColor = host_.ColorKey;
  // The marks are only read: the views of one host share one sheet, loaded again in its place
  // (so the file as it is now is held once, however many views there are).
  if (!host_.InterfaceSheet || host_.InterfaceSheetFile != args.FilePath) {
    // Another path gets a new object rather than a reload into the old one, so views still holding
    // the old sheet keep its picture.
    host_.InterfaceSheet = std::make_shared<clsDirectDraw>();
    host_.InterfaceSheetFile = args.FilePath;
  }
  InterfaceSheet_ = host_.InterfaceSheet;
  InterfaceSheet_->InitializeSurface(host_.DirectDraw, args);
}

// Needs a bound picture box; callers test bndPictureBox_ first.
int32_t clsLayer5::BoxPixelWidth() const {
  return static_cast<int32_t>(std::nearbyint(bndPictureBox_->Width())) / kTwipsPerPixel;
}

int32_t clsLayer5::BoxPixelHeight() const {
  return static_cast<int32_t>(std::nearbyint(bndPictureBox_->Height())) / kTwipsPerPixel;
}

// With 32 pixel tiles, PrintX_ 100 and a 640 pixel wide view, the edge column is 100 / 32 = 3, so
// drawing starts at column 2. The width is 640 / 32 + 2 = 22 columns plus RunningMode_, which
// reaches column 23, where the last visible pixel, 739, lies.
void clsLayer5::RefreshPrintXY() {
  if (!bndPictureBox_) {
    PrintWidth_ = ClipWidth_;
    PrintHeight_ = ClipHeight_;
  } else {
    PrintWidth_ = static_cast<int16_t>(BoxPixelWidth());
    PrintHeight_ = static_cast<int16_t>(BoxPixelHeight());
  }
  const int32_t tw = TileSide();
  // The tile column at the view's edge, one before it drawn too.
  int32_t dx = std::clamp<int32_t>(PrintX_ / tw, 0, WidthNumber_);
  int32_t dy = std::clamp<int32_t>(PrintY_ / tw, 0, HeightNumber_);
  DrawX_ = static_cast<int16_t>(std::max(dx - 1, 0));
  DrawY_ = static_cast<int16_t>(std::max(dy - 1, 0));

  DrawWidth_ = static_cast<int16_t>(PrintWidth_ / tw + 2 + RunningMode_);
  DrawHeight_ = static_cast<int16_t>(PrintHeight_ / tw + 2 + RunningMode_);
  // A view at least as wide as the map draws the map's own number of columns, without the extra
  // ones.
  if (PrintWidth_ / tw >= WidthNumber_) DrawWidth_ = WidthNumber_;
  if (PrintHeight_ / tw >= HeightNumber_) DrawHeight_ = HeightNumber_;
}

void clsLayer5::ResizeVisibleSurface() {
  if (!VisibleSurface_) VisibleSurface_ = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "a map view's tiles";
  // The draw size comes from RefreshPrintXY, so a stale value there gives a surface of the wrong
  // size.
  args.Width = DrawWidth_ * TileWidth_;
  args.Height = DrawHeight_ * TileWidth_;
  args.OffScreenVideo = true;
  bool made = VisibleSurface_->InitializeSurface(host_.DirectDraw, args);
  // When no off-screen video surface can be made, the same size is tried once more without that
  // demand.
  if (!made) {
    args.OffScreenVideo = false;
    made = VisibleSurface_->InitializeSurface(host_.DirectDraw, args);
  }
  if (made) VisibleSurface_->BltColorFill(0, 0, 0, 0, 0);

  if (bndPictureBox_) {
    // The scroll range is the map's length less the visible part: 100 tiles of 32 pixels in a 640
    // pixel box scroll up to 2560.
    if (bndVS_) bndVS_->Max(HeightNumber_ * TileWidth_ - BoxPixelHeight());
    if (bndHS_) bndHS_->Max(WidthNumber_ * TileWidth_ - BoxPixelWidth());
  }
}

clsDirectDraw& clsLayer5::GetVisibleSurface() {
  if (!VisibleSurface_) VisibleSurface_ = std::make_unique<clsDirectDraw>();
  return *VisibleSurface_;
}

clsDirectDraw& clsLayer5::GetTileImageSurface() {
  if (!TileSheet_) {
    // Initialize reuses this same object for its own sheet, so a reference handed out early stays
    // valid when the sheet is loaded.
    if (!OwnTileSheet_) OwnTileSheet_ = std::make_unique<clsDirectDraw>();
    TileSheet_ = OwnTileSheet_.get();
  }
  return *TileSheet_;
}

}  // namespace velna
