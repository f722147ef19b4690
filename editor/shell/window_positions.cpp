#include "editor/shell/window_positions.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "editor/shell/editor_context.h"
#include "editor/shell/files/text_lines.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "platform/sys/settings_store.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_window_place.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

constexpr const char* kSettings = "Settings";
constexpr int32_t kMaxCount = 32767;

int32_t ReadCount(sys::SettingsStore& store, const char* key) {
  const auto v = StoredNumber(store.GetOr(kSettings, key, "0"));
  if (!v) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(*v), -1.0e6, 1.0e6));
}

TwipsRect ScreenOf(const Form& form) {
  const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  if (!screen) return {0, 0, INT32_MAX / 2, INT32_MAX / 2};
  const QRect r = screen->availableGeometry();
  constexpr int32_t k = ui::kTwipsPerPixel;
  return {r.x() * k, r.y() * k, r.width() * k, r.height() * k};
}

void Restore(Form& form, const TwipsRect& stored) {
  const TwipsRect r = KeepOnScreen(stored, ScreenOf(form));
  form.Left(r.Left);
  form.Top(r.Top);
  form.Width(r.Width);
  form.Height(r.Height);
}

}  // namespace

int32_t StoredTwips(sys::SettingsStore& store, const char* key, int32_t fallback) {
  const auto text = store.Get(kPositionsSection, key);
  if (!text) return fallback;
  const auto v = StoredNumber(*text);
  if (!v) return fallback;
  return static_cast<int32_t>(std::clamp(std::nearbyint(*v), -2.0e9, 2.0e9));
}

void StoreSetting(EditorContext& ctx, const char* section, const char* key, const std::string& value) {
  // A settings file that cannot be read was named once at start; each value it refuses is not.
  if (!ctx.Settings().Set(section, key, value) && !ctx.Settings().Refused())
    ctx.Log(std::string("settings: ") + key + " not stored");
}

std::optional<double> StoredNumber(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

TwipsRect KeepOnScreen(TwipsRect rect, const TwipsRect& screen) {
  rect.Width = std::clamp(rect.Width, 1, std::max(1, screen.Width));
  rect.Height = std::clamp(rect.Height, 1, std::max(1, screen.Height));
  rect.Left = std::clamp(rect.Left, screen.Left, screen.Left + screen.Width - rect.Width);
  rect.Top = std::clamp(rect.Top, screen.Top, screen.Top + screen.Height - rect.Height);
  return rect;
}

void RestoreWindowPositions(EditorContext& ctx) {
  sys::SettingsStore& store = ctx.Settings();
  frmMain& main = ctx.Forms.Get<frmMain>();
  const auto state = StoredNumber(store.GetOr(kPositionsSection, "Main_WindowState", "0"));
  // Only a maximised window is restored as such: a start never opens minimised.
  const int16_t main_state = state && *state == 2 ? 2 : 0;
  main.WindowState(main_state);
  if (main_state != 2) {
    Restore(main, {StoredTwips(store, "Main_Left", main.Left()), StoredTwips(store, "Main_Top", main.Top()),
                   StoredTwips(store, "Main_Width", main.Width()), StoredTwips(store, "Main_Height", main.Height())});
  }
  frmNav& nav = ctx.Forms.Get<frmNav>();
  // With no place stored it takes its first place as it first shows, once the desktop has
  // placed the main window (PlaceNavigatorInMainCorner).
  const bool placed = StoredNumber(store.GetOr(kPositionsSection, "Navigator_Left", "")) &&
                      StoredNumber(store.GetOr(kPositionsSection, "Navigator_Top", ""));
  nav.FirstPlacePending = !placed;
  const TwipsRect stored{StoredTwips(store, "Navigator_Left", nav.Left()), StoredTwips(store, "Navigator_Top", nav.Top()),
                         StoredTwips(store, "Navigator_Width", nav.Width()),
                         StoredTwips(store, "Navigator_Height", nav.Height())};
  const TwipsRect r = KeepOnScreen(stored, ScreenOf(nav));
  nav.Left(r.Left);
  nav.Top(r.Top);
  // Each of the two resizes only clears the mark in the navigator's own resize handling.
  nav.Tag = "D";
  nav.Width(r.Width);
  nav.Tag = "D";
  nav.Height(r.Height);
}

void PlaceNavigatorInMainCorner(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  frmNav& nav = ctx.Forms.Get<frmNav>();
  if (!main.picTiles) return;
  // The frame the desktop draws round a window: the navigator's own once it has one, else
  // the main window's as the nearest guess.
  const QMargins frame = nav.frameGeometry() != nav.geometry() ? qt::FrameOf(nav) : qt::FrameOf(main);
  // Inside the map canvas, in its lower right corner: the canvas's scroll bars and their
  // buttons lie beyond its right and bottom edges, the menus and toolbars above its top.
  constexpr int kGap = 8;
  const QWidget& canvas = *main.picTiles;
  const QRect area(canvas.mapToGlobal(QPoint(0, 0)), canvas.size());
  int left = area.right() - kGap - frame.right() - nav.width() + 1;
  int top = area.bottom() - kGap - frame.bottom() - nav.height() + 1;
  left = std::max(left, area.left() + frame.left());
  top = std::max(top, area.top() + frame.top());
  nav.move(left, top);
}

void SaveWindowPositions(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  const int16_t state = main.WindowState();
  if (state == 2) {
    StoreSetting(ctx, kPositionsSection, "Main_WindowState", "2");
  } else {
    TwipsRect r;
    main.NormalRect(r.Left, r.Top, r.Width, r.Height);
    StoreSetting(ctx, kPositionsSection, "Main_WindowState", "0");
    StoreSetting(ctx, kPositionsSection, "Main_Left", std::to_string(r.Left));
    StoreSetting(ctx, kPositionsSection, "Main_Top", std::to_string(r.Top));
    StoreSetting(ctx, kPositionsSection, "Main_Width", std::to_string(r.Width));
    StoreSetting(ctx, kPositionsSection, "Main_Height", std::to_string(r.Height));
  }
  frmNav& nav = ctx.Forms.Get<frmNav>();
  // A navigator never shown has no place of its own yet: the next start places it anew.
  if (!nav.FirstPlacePending) {
    StoreSetting(ctx, kPositionsSection, "Navigator_Left", std::to_string(nav.Left()));
    StoreSetting(ctx, kPositionsSection, "Navigator_Top", std::to_string(nav.Top()));
  }
  StoreSetting(ctx, kPositionsSection, "Navigator_Width", std::to_string(nav.Width()));
  StoreSetting(ctx, kPositionsSection, "Navigator_Height", std::to_string(nav.Height()));
}

void CountStartAndPickTip(EditorContext& ctx) {
  EditorState& s = ctx.State;
  const int32_t total = std::clamp(ReadCount(ctx.Settings(), "Total_Count"), 0, kMaxCount);
  s.TotalCount = static_cast<int16_t>(std::min(total + 1, kMaxCount));
  StoreSetting(ctx, kSettings, "Total_Count", std::to_string(s.TotalCount));
  const int32_t tip = ReadCount(ctx.Settings(), "Last_Tip_Count") + 1;
  const int32_t last = static_cast<int32_t>(s.Tips.size()) - 1;
  s.LastTipCount = static_cast<int16_t>(tip < 0 || tip > last ? 0 : tip);
  SaveLastTipCount(ctx);
}

void SaveLastTipCount(EditorContext& ctx) {
  StoreSetting(ctx, kSettings, "Last_Tip_Count", std::to_string(ctx.State.LastTipCount));
}

}  // namespace velna::editor
