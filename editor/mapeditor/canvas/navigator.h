#pragma once
#include <cstdint>
#include <memory>

namespace velna {
class clsDirectDraw;
class clsLayer5;
}

namespace velna::editor {

class EditorContext;
class Form;
struct NavigatorState;

// The navigator: the whole map reduced into frmNav's picture, NPC markers, and a frame
// around what the main view shows. Its state is the context's State.Navigator.

// Fits the image into a window of inner_width x inner_height pixels whose status bar is
// status_height high; keep leaves the available size and the leading side's unit as they
// are. Pure: reads and writes only the record.
void FitNavigatorImage(NavigatorState& nav, double inner_width, double inner_height, int32_t status_height,
                       bool keep);
// The side of one tile in an image unit_y high showing `rows` tile rows: round(unit_y /
// rows), at least 1.
int16_t NavigatorCellSize(int32_t unit_y, int32_t rows);
// Keeps the frame inside the image (a frame larger than the image ends at a negative origin).
void ClampNavigatorOrigin(NavigatorState& nav);

// A blank surface for the navigator's pictures, keyed with the editor's colour key.
std::shared_ptr<clsDirectDraw> NewNavigatorSurface(EditorContext& ctx, int32_t width, int32_t height);
// Binds the layer and rebuilds; shows the window unless mnuNav is unchecked (force shows
// nothing: the caller does); fills the status bar; presents.
void ShowNavigator(EditorContext& ctx, clsLayer5& Layer, Form* OwnerForm, bool Force, bool HideCount);
void RebuildNavigator(EditorContext& ctx, bool KeepSize);
void RenderNavigator(EditorContext& ctx);
void ComputeNavigatorScale(EditorContext& ctx);
void ClampNavigatorOrigin(EditorContext& ctx);
void SyncNavigatorView(EditorContext& ctx);
void NavigatorScrollTo(EditorContext& ctx);
void DrawNavigatorViewport(EditorContext& ctx);
void PresentNavigator(EditorContext& ctx);
void RefreshNavigator(EditorContext& ctx);
void RedrawNavigator(EditorContext& ctx);
// The View menu's navigator item: shows the window over the main window or hides it.
void mnuNav_Click(EditorContext& ctx);
// The engine's hook after a cell of layer 1, 2 or 3 was set: redraws that cell.
void OnLayerCellChanged(EditorContext& ctx, uint8_t Layer, int16_t X, int16_t Y, bool SkipRefresh, int32_t Spare);

}  // namespace velna::editor
