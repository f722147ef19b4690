// The screen page's preview: each group composed from its skin, pictures and sample texts on
// the base surface, presented with the selection mark through the work surface.
#include <cstdlib>
#include <string>

#include "editor/distribution/game_settings_model.h"
#include "editor/distribution/screen_layout_page.h"
#include "editor/distribution/screen_preview_list.h"
#include "editor/distribution/screen_preview_map.h"
#include "editor/distribution/screen_preview_pictures.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/helpers/apply_font_style.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/settings/location_label_place.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/bmp.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The game actions whose keys the skill list's sample rows name.
constexpr uint8_t kSkillShortcut1 = 6;
constexpr uint8_t kSkillShortcut2 = 7;
// Indexed directly by tab number, so slot 0 only fills the place before tab 1. The order must
// match the cases of ComposeGroup.
constexpr const char* kSkins[] = {"", "skins\\main.bmp", "skins\\desc.bmp", "skins\\msg.bmp", "",
                                  "skins\\invntry.bmp", "skins\\iteminfo.bmp", "skins\\skills.bmp",
                                  "skins\\charinfo.bmp"};

// A picture that is missing or not an 8-bit bitmap is named in a box and left unloaded: the
// group is drawn without it and takes no size from it.
std::optional<SkinSize> LoadPreviewPicture(EditorContext& ctx, const std::string& name, clsDirectDraw& into) {
  // The file is read and its header parsed before any surface is made, so a bitmap of another
  // depth is turned away here. A read failure is also logged with its path and reason, while the
  // box names just the requested picture.
  auto path = ctx.Game().Find(name);
  fs::FileBytes read;
  if (path) read = gfx::ReadBmpFile(*path);
  if (path && !read.Ok()) ctx.Log(path->string() + " not read: " + fs::ReadFailureText(read));
  gfx::BmpInfo info;
  const bool good = path && read.Ok() && gfx::ParseBmp(read.Bytes, info) == gfx::BmpError::None && info.bit_count == 8;
  InitializeSurfaceArgs a;
  a.FilePath = good ? path->string() : std::string();
  a.TransparentColor = ctx.State.Engine.ColorKey;
  // The test short-circuits: with an unusable file InitializeSurface is not called, and both kinds
  // of failure end in the same box.
  if (!good || !into.InitializeSurface(&ctx.DirectDraw, a)) {
    ctx.Boxes().Show("다음 그림 파일을 읽지 못했습니다.\r\n\r\n" + name, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, {});
    return std::nullopt;
  }
  return SkinSize{into.Width(), into.Height()};
}

void PreviewWarning(EditorContext& ctx, std::string_view text) {
  ctx.Boxes().Show(text, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

// The open map behind the main screen, as large as the main window's canvas shows it.
void ComposeMapView(EditorContext& ctx, clsDirectDraw& base, const ScreenComponentRecord& field) {
  // Without a loaded main window or its canvas the size becomes 0 x 0, which is passed to
  // MapCanvasFitsPreview like any other size.
  qt::QtPictureBox* canvas = ctx.Forms.IsLoaded<frmMain>() ? ctx.Forms.Get<frmMain>().picTiles : nullptr;
  const int32_t w = canvas ? static_cast<int32_t>(canvas->Width()) / ui::kTwipsPerPixel : 0;
  const int32_t h = canvas ? static_cast<int32_t>(canvas->Height()) / ui::kTwipsPerPixel : 0;
  // On a refused size the function returns after the warning, and the caller goes on to draw the
  // skin and title without a map behind them.
  if (!MapCanvasFitsPreview(w, h)) {
    PreviewWarning(ctx, "화면에 출력된 맵의 크기가 너무 작아 출력할 수 없습니다. 화면 크기를 늘리십시오.");
    return;
  }
  DrawPreviewMapView(base, ctx.State.MapLayer(), w, h, field, ctx.State.Engine.ColorKey);
}

}  // namespace

// Creates the two surfaces on first use and returns at once when both exist, so compose and
// present can each call it. Both get the same size and colour key because the base is copied whole
// onto the work surface. On false the callers skip their drawing.
bool ScreenLayoutPage::MakeSurfaces() {
  if (PreviewBaseSurface.Surface() && PreviewWorkSurface.Surface()) return true;
  InitializeSurfaceArgs a;
  a.What = "the screen layout's preview";
  a.Width = kScreenWidth;
  a.Height = kScreenHeight;
  a.TransparentColor = ctx_.State.Engine.ColorKey;
  return PreviewBaseSurface.InitializeSurface(&ctx_.DirectDraw, a) &&
         PreviewWorkSurface.InitializeSurface(&ctx_.DirectDraw, a);
}

void ScreenLayoutPage::PickPreviewFace() {
  const int32_t cells = ctx_.State.FaceLayer().TilesNumber();
  // Face 1 is the fallback when the sheet has no cells or no RandomFace is bound. The test also
  // keeps the random range from being empty.
  PreviewFaceIndex = cells > 0 && RandomFace ? static_cast<int16_t>(RandomFace(cells)) : 1;
}

// Rebuilds the base surface from nothing: fill, draw the group, drop the selection, present. The
// selection is cleared even when the surfaces could not be made, so callers can count on it being
// 0 afterwards.
void ScreenLayoutPage::ComposeScreenPreview() {
  if (MakeSurfaces()) {
    PreviewBaseSurface.BltColorFill(0, 0, kScreenWidth, kScreenHeight, 0);
    const int32_t tab = tabScr.SelectedIndex();
    // This range check is what keeps the kSkins lookup in ComposeGroup inside the array.
    if (tab >= 1 && tab <= kScreenGroupCount) ComposeGroup(static_cast<int16_t>(tab));
  }
  State.SelectedComponent = 0;
  PresentScreenPreview();
}

// Draws one group and also writes to the settings: text sizes, and in some groups positions, are
// stored in the entries as they are drawn. In each case the origin must be set before the first
// skin, text or picture, since all of them are placed from it.
void ScreenLayoutPage::ComposeGroup(int16_t tab) {
  ScreenComponentTable& c = Components();
  EditorState& s = ctx_.State;
  // Dropped first so that a group without a skin, or one whose skin fails to load, does not dock
  // windows by the previous group's size.
  WindowSkin.reset();
  const std::string skin_name = kSkins[tab];
  if (!skin_name.empty()) WindowSkin = LoadPreviewPicture(ctx_, skin_name, WindowSkinSurface);
  // Captures by reference and reads the origin when called, so it belongs after the placement call
  // of its case. Without a loaded skin it does nothing.
  auto blit_skin = [&](bool transparent) {
    if (WindowSkin)
      PreviewBaseSurface.BLTFast(WindowSkinSurface, PreviewPixel(State.PreviewOriginX, 0),
                                 PreviewPixel(State.PreviewOriginY, 0), WindowSkin->Width, WindowSkin->Height, 0, 0,
                                 transparent);
  };
  // Turns an entry's window-relative X, Y into preview pixels and hands them to the drawing
  // function.
  auto at = [&](size_t entry, auto draw) {
    draw(PreviewPixel(State.PreviewOriginX, c[entry].X), PreviewPixel(State.PreviewOriginY, c[entry].Y));
  };
  // The lists are drawn after their window is placed: the canvas takes the origin then.
  auto list_bar = [&](size_t entry) {
    const SampleListCanvas list{PreviewBaseSurface, State.PreviewOriginX, State.PreviewOriginY, s.ItemIconLayer()};
    DrawSampleListBar(list, c[entry], s.PrimarySurface().GetMatchColor(static_cast<uint32_t>(c[entry].Color5)));
  };
  auto list_texts = [&](size_t entry, const SampleListRows& rows) {
    const SampleListCanvas list{PreviewBaseSurface, State.PreviewOriginX, State.PreviewOriginY, s.ItemIconLayer()};
    DrawSampleListTexts(list, c[entry], rows, ctx_.DirectDraw.Fonts());
    // The warning comes after the texts are drawn and does not stop the rest of the group.
    if (SampleListHeightWarns(c[entry]))
      PreviewWarning(ctx_, "주의 : 리스트의 높이가 20 으로 나누어 떨어지지 않을 경우, 게임중 리스트가 제대로 표시되지 않을 수 "
                 "있습니다. 리스트의 높이를 수정하십시오.");
  };
  // Bound for every tab although only group 8 uses it, so PlayerClasses must hold at least one
  // record whichever tab is composed.
  const PlayerRecord& hero = s.PlayerClasses[0];
  switch (tab) {
    case 1: {
      State.PreviewOriginX = State.PreviewOriginY = 0;
      State.PreviewAreaWidth = kScreenWidth;
      State.PreviewAreaHeight = kScreenHeight;
      // The map goes down before the skin, whose transparent pixels then let it show through.
      ComposeMapView(ctx_, PreviewBaseSurface, c[2]);
      blit_skin(true);
      gfx::FontSpec font;
      ApplyFontStyle(font, c[1]);
      // Measures with the font of entry 1, the same one the title is drawn in; another font would
      // cut the title at the wrong length.
      const auto measure = [&](std::string_view t) {
        return static_cast<int32_t>(ctx_.DirectDraw.Fonts().MeasureText(font, t).cx);
      };
      // Cut and placed as the game cuts and places it.
      const std::string text =
          FitLocationTitle(c[1], s.CurrentMapName.empty() ? "(맵이 없음)" : s.CurrentMapTitle, measure);
      const auto size = ctx_.DirectDraw.Fonts().MeasureText(font, text);
      DrawComponentText(1, text, static_cast<int16_t>(LocationLabelX(c[1], size.cx)), c[1].Y);
      // Stored regardless of AutoHeight, so the selection rectangle of the title always has the
      // height of its text.
      c[1].Height = static_cast<int16_t>(size.cy);
      break;
    }
    case 2:
      PlaceCentredSkin(WindowSkin, State);
      blit_skin(true);
      DrawComponentText(3, "(참고 : 높이는 프로그램에서 자동 설정합니다)");
      break;
    case 3:
      PlaceCentredSkin(WindowSkin, State);
      blit_skin(true);
      DrawComponentText(6, "(이름)");
      DrawComponentText(5, "(참고 : 높이는 프로그램에서 자동 설정합니다)");
      if (c[4].Visible == 1)
        at(4, [&](int32_t x, int32_t y) { DrawPreviewFace(PreviewBaseSurface, s.FaceLayer(), PreviewFaceIndex, x, y, false); });
      break;
    case 4:
      // A fixed area centred on the screen: (640 - 400) / 2 = 120 and (480 - 150) / 2 = 165.
      State.PreviewOriginX = 120;
      State.PreviewOriginY = 165;
      State.PreviewAreaWidth = 400;
      State.PreviewAreaHeight = 150;
      DrawComponentText(7, "(참고 : 높이와 너비는 프로그램에서 자동 설정합니다)");
      break;
    case 5: {
      PlaceGroupWindow(c[21], WindowSkin, State);
      blit_skin(false);
      DrawComponentText(8, settings_.Captions()[92] + " " + settings_.Captions()[4] + " 99999");
      // The bar is drawn before the row texts so that they lie on top of it.
      list_bar(10);
      // With no items the group ends here: list texts, description, icons and item names are all
      // left out, and only the window, the heading and the bar remain.
      if (s.ItemCount == 0) break;
      const std::string right = settings_.Captions()[35];
      list_texts(10, {SampleNames(s.Items, s.ItemCount, "아이템"), {right, right}});
      DrawComponentText(9, "(참고 : 높이는 프로그램이...)");
      for (size_t e = 11; e <= 15; ++e)
        if (c[e].Visible == 1)
          at(e, [&](int32_t x, int32_t y) {
            // Each entry takes the next 16-pixel step in the icon sheet: entry 11 gives 0, entry
            // 13 gives 32, entry 15 gives 64.
            DrawPreviewIcon(PreviewBaseSurface, s.ItemIconLayer(), 16 * static_cast<int32_t>(e - 11), x, y);
          });
      for (int16_t e = 16; e <= 20; ++e) {
        const size_t item = static_cast<size_t>(e - 16);
        // Both the count and the vector's size are checked before indexing. With three items,
        // entries 16 to 18 show their names and 19 and 20 the sample word.
        const bool known = static_cast<int32_t>(item) < s.ItemCount && item < s.Items.size();
        DrawComponentText(e, known ? s.Items[item].Name : std::string("아이템"));
      }
      break;
    }
    case 6:
      PlaceItemInfoWindow(c[27], WindowSkin, State);
      blit_skin(false);
      DrawComponentText(23, "(아이템 이름)");
      // The image is offset by the window entry's own X, Y instead of the preview origin used for
      // the texts.
      DrawPreviewItemImage(PreviewBaseSurface, s.ItemImageLayer(), c[22].X + c[27].X, c[22].Y + c[27].Y);
      DrawComponentText(24, "(아이템 기본 수치)");
      if (c[24].Visible == 1) {
        // Entry 25 follows three pixels below entry 24, so 24 must be drawn first: that call may
        // have just renewed its Height. With Y 40 and Height 12, entry 25 moves to 55, and the new
        // Y is kept in the settings.
        c[25].Y = static_cast<int16_t>(c[24].Y + c[24].Height + 3);
        DrawComponentText(25, "(아이템 확장 수치)");
      } else {
        // With entry 24 hidden, 25 is drawn in its place through the Y argument, leaving its
        // stored Y unchanged.
        DrawComponentText(25, "(아이템 확장 수치)", -1, c[24].Y);
      }
      DrawComponentText(26, "(아이템 설명)");
      break;
    case 7:
      PlaceGroupWindow(c[29], WindowSkin, State);
      blit_skin(false);
      list_bar(28);
      // The second list holds the key names currently set for the two shortcuts, so the sample
      // follows the settings being edited.
      list_texts(28, {SampleNames(s.Skills, s.SkillCount, "스킬"),
                      {DikKeyName(settings_.Key(kSkillShortcut1)), DikKeyName(settings_.Key(kSkillShortcut2))}});
      break;
    case 8: {
      PlaceGroupWindow(c[50], WindowSkin, State);
      blit_skin(false);
      DrawComponentText(30, "주인공 이름");
      DrawComponentText(31, hero.Name, -1, -1, true);
      if (c[32].Visible == 1)
        at(32, [&](int32_t x, int32_t y) { DrawPreviewFace(PreviewBaseSurface, s.FaceLayer(), hero.FaceIndex, x, y, true); });
      // A local surface, loaded anew on each compose of this group and released at the end of the
      // case. If the picture fails, only the gauges are missing.
      clsDirectDraw status;
      if (LoadPreviewPicture(ctx_, "status.bmp", status))
        DrawPreviewGauges(PreviewBaseSurface, status, c, State.PreviewOriginX, State.PreviewOriginY);
      DrawComponentText(35, "0", -1, -1, true);
      DrawComponentText(36, "1", -1, -1, true);
      DrawComponentText(37, std::to_string(hero.ExpTable[1]), -1, -1, true);
      DrawComponentText(38, "0", -1, -1, true);
      for (int16_t e : {39, 40}) DrawComponentText(e, "0/0", -1, -1, true);
      for (int16_t e = 41; e <= 46; ++e) DrawComponentText(e, "0", -1, -1, true);
      for (int16_t e = 47; e <= 49; ++e) DrawComponentText(e, "1", -1, -1, true);
      break;
    }
    default:
      break;
  }
}

// Draws an entry's sample text on the base surface and stores its measured size where the entry
// asks for automatic width or height. X and Y replace the stored position for this drawing only;
// -1 is reserved for "use the entry's own" and cannot serve as a coordinate.
void ScreenLayoutPage::DrawComponentText(int16_t Entry, std::string_view Text, int16_t X, int16_t Y, bool NoShadow) {
  ScreenComponentRecord& c = Components()[static_cast<size_t>(Entry)];
  gfx::FontSpec font;
  ApplyFontStyle(font, c);
  const int32_t x = X == -1 ? c.X : X;
  const int32_t y = Y == -1 ? c.Y : Y;
  if (c.Visible == 1 || c.Visible == -1) {
    PreviewBaseSurface.SettingFont(font);
    PreviewBaseSurface.SettingFontTransparent(true);
    // The shadow, one pixel right and down in ForeColor, has to come first so that the text in
    // BackColor covers it.
    if (!NoShadow) {
      PreviewBaseSurface.SettingForeColor(static_cast<uint32_t>(c.ForeColor));
      PreviewBaseSurface.DrawText(PreviewPixel(State.PreviewOriginX, x + 1), PreviewPixel(State.PreviewOriginY, y + 1),
                                  Text);
    }
    PreviewBaseSurface.SettingForeColor(static_cast<uint32_t>(c.BackColor));
    PreviewBaseSurface.DrawText(PreviewPixel(State.PreviewOriginX, x), PreviewPixel(State.PreviewOriginY, y), Text);
  }
  // Outside the visibility test, so hidden entries get their size too and positions derived from
  // it stay current. Only a flag of exactly -1 overwrites the stored width or height.
  const auto size = ctx_.DirectDraw.Fonts().MeasureText(font, Text);
  if (c.AutoWidth == -1) c.Width = static_cast<int16_t>(size.cx);
  if (c.AutoHeight == -1) c.Height = static_cast<int16_t>(size.cy);
}

void ScreenLayoutPage::PresentScreenPreview() {
  if (!MakeSurfaces()) return;
  // Copying the whole base again wipes the previous selection mark. The mark is drawn on the work
  // surface alone, so moving it needs no recomposing.
  PreviewWorkSurface.BLTFast(PreviewBaseSurface, 0, 0, kScreenWidth, kScreenHeight, 0, 0, false);
  DrawSelectionMark();
  // With no picture box or window handle the work surface is still up to date; just the copy to
  // the screen is skipped.
  if (!picPreview || picPreview->hWnd() == 0) return;
  clsDirectDraw& screen = ctx_.State.PrimarySurface();
  // The clip window is set before the blit to tie the output to the picture box, as the primary
  // surface covers the display.
  screen.ClippingHwnd(picPreview->hWnd());
  screen.BLT(PreviewWorkSurface, 0, 0, kScreenWidth, kScreenHeight, 0, 0, false);
}

void ScreenLayoutPage::DrawSelectionMark() {
  const int16_t i = State.SelectedComponent;
  if (i <= 0 || static_cast<size_t>(i) >= kScreenComponentCount) return;
  const ScreenComponentRecord& c = Components()[static_cast<size_t>(i)];
  // Sizes may be negative, so their magnitude is used. Widening to 32 bits first keeps abs(-32768)
  // at 32768 and lets the sum exceed the 16-bit range.
  DrawSelectionBox(c.X, c.Y, c.X + std::abs(static_cast<int32_t>(c.Width)), c.Y + std::abs(static_cast<int32_t>(c.Height)),
                   c.IsWindow != 0);
}

void ScreenLayoutPage::DrawSelectionBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool IsWindow) {
  // Window entries already hold screen coordinates; the others are relative to their group's
  // window and need the origin applied.
  if (!IsWindow) {
    X1 = PreviewPixel(State.PreviewOriginX, X1);
    X2 = PreviewPixel(State.PreviewOriginX, X2);
    Y1 = PreviewPixel(State.PreviewOriginY, Y1);
    Y2 = PreviewPixel(State.PreviewOriginY, Y2);
  }
  PreviewWorkSurface.SettingForeColor(0xFFFFFF);
  PreviewWorkSurface.DrawBox(X1, Y1, X2, Y2);
  // The black box, shifted by one pixel, keeps the mark visible on light pictures where the white
  // one would vanish.
  PreviewWorkSurface.SettingForeColor(0);
  PreviewWorkSurface.DrawBox(X1 + 1, Y1 + 1, X2 + 1, Y2 + 1);
}

}  // namespace velna::editor
