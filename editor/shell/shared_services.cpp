/*
 * Carries out steps the editor's windows share: caption and position labels, layer list rows,
 * event links, item icons and two map dialogues. The functions keep nothing between calls; they
 * work on the state and the forms reached through the context. Both dialogue functions fill a
 * form, set its Tag to "2", show it modally and read the Tag again: only "1" counts as accepted,
 * so a window closed in another way is a cancel.
 */
#include "editor/shell/shared_services.h"

#include <algorithm>
#include <filesystem>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_resisted_maps.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_format.h"
#include "gamedata/map/map_files.h"
#include "gamedata/script/command_params.h"
#include "platform/fs/same_name.h"
#include "platform/gfx/blit.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

std::string Num(int32_t v) { return std::to_string(v); }

// The text without its last `n` characters.
std::string DropLastChars(const std::string& s, size_t n) {
  size_t end = s.size();
  for (size_t i = 0; i < n && end > 0; ++i) {
    // One pass takes off a whole UTF-8 character, stepping back over its continuation bytes
    // (10xxxxxx). Dropping 1 from "A가", 4 bytes, moves end from 4 to 3, 2 and then 1, where the
    // lead byte stops it, and leaves "A". A count beyond the text gives an empty string.
    --end;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  }
  return s.substr(0, end);
}

std::string UpperAscii(std::string s) {
  // Bytes of UTF-8 sequences lie outside a to z and pass unchanged; the locale plays no part.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void SetMainCaption(EditorContext& ctx, std::string_view Mode, std::string_view Tag) {
  // Waiting events may change the map's state, so they run before any of it is read for the
  // caption.
  ctx.DoEvents();
  const EditorState& s = ctx.State;
  const std::string title(kEditorTitle);
  std::string caption;
  if (!s.MapOpenAtActivate)
    caption = title;
  else if (s.CurrentMapTitle.empty())
    caption = title + " [" + std::string(Mode) + "] - (" + std::string(Tag) + ")";
  else
    caption = s.CurrentMapTitle + " - " + title + " [" + std::string(Mode) + "] - [" + s.CurrentMapName + " (" +
              std::string(Tag) + ")]";
  ctx.Forms.Get<frmMain>().Caption(caption);
}

// The two lists place the same code on different rows: code 1 is row 4 in the primary list and row
// 2 in the other. Some rows, such as 1 and 7, belong to no code in either list, so a change to a
// list's rows must be followed here.
int32_t LayerComboRow(uint8_t Code, bool PrimaryMode) {
  if (PrimaryMode) {
    switch (Code) {
      case 255: return 0;
      case 0: return 2;
      case 1: return 4;
      case 2: return 5;
      case 3: return 6;
      case 4: return 8;
      default: return -1;
    }
  }
  switch (Code) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return 8;
    case 6: return 9;
    default: return -1;
  }
}

void SelectLayerInCombo(EditorContext& ctx, uint8_t Code, ComboBox* Combo, bool PrimaryMode) {
  ComboBox& combo = Combo ? *Combo : ctx.Forms.Get<frmMain>().cmbCurrentLayer;
  const int32_t row = LayerComboRow(Code, PrimaryMode);
  if (row >= 0) combo.ListIndex(row);
}

void ShowCursorPosition(EditorContext& ctx, uint8_t Mode) {
  frmMain& f = ctx.Forms.Get<frmMain>();
  EditorState& s = ctx.State;
  if (Mode != 1 && Mode != 255) {
    clsLayer5& v = s.MapLayer();
    // Layer 5 is asked first: with the character layer visible too, its cursor is still the one
    // shown.
    if (v.VisibleLayer5())
      f.lblCursor.Caption(Num(v.L5CursorOnX()) + ", " + Num(v.L5CursorOnY()) + " α");
    else if (v.VisibleCharLayer())
      f.lblCursor.Caption(Num(v.CharCursorX()) + ", " + Num(v.CharCursorY()) + " ‡");
    else
      f.lblCursor.Caption(Num(v.CursorOnX()) + ", " + Num(v.CursorOnY()));
  }
  // The dummy's slot can be missing or empty; the label then keeps its last text.
  if (Mode != 2 && Mode != 255 && !s.Engine.Characters.empty() && s.Engine.Characters[0]) {
    const clsCharacters& dummy = *s.Engine.Characters[0];
    f.lblDummyChar.Caption(Num(dummy.X()) + ", " + Num(dummy.Y()));
  }
}

void LinkEventToButton(EditorContext& ctx, std::string_view Prompt, CommandButton& Button, bool AllowLocal) {
  // Only a refused local event goes round again; a cancel or an accepted pick returns.
  for (;;) {
    bool cancelled = false, is_public = false;
    const int32_t index = SelectEvent(ctx, Prompt, true, cancelled, is_public, Button.Tag);
    if (cancelled) {
      // A cancel removes the link; a refusal (the event window is open) keeps it.
      if (!EventWindowOpen(ctx)) Button.Tag.clear();
      return;
    }
    if (!is_public && !AllowLocal) {
      ctx.Boxes().Show("전역 이벤트만 선택 가능합니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
      continue;
    }
    const auto& list = is_public ? ctx.State.PublicEvents : ctx.State.LocalEvents;
    // A negative index becomes a huge size_t, so this one comparison covers both ends of the list.
    // An index outside it leaves the button without a link.
    Button.Tag = static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Name : std::string();
    return;
  }
}

void FillTileImageList(EditorContext& ctx, ImageList& Images) {
  EditorState& s = ctx.State;
  clsLayer5& icons = s.ItemIconLayer();
  clsDirectDraw& sheet = icons.GetTileImageSurface();
  // An expired reference counts as another sheet even when the present surface is null: lock()
  // would give null as well, compare equal and keep the icons of a sheet that is gone.
  if (s.ItemIconsFrom.expired() || s.ItemIconsFrom.lock() != sheet.Surface()) {
    s.ItemIcons.clear();
    s.ItemIconsFrom = sheet.Surface();
    const gfx::Surface* dc = sheet.GetDC();
    for (int32_t t = 1; dc && t <= icons.TilesNumber(); ++t) {
      // Each icon is a surface of its own, charged as any: a sheet of many icons may fill the
      // budget (the log then names them, and the lists show the icons that were made).
      auto picture = ctx.DirectDraw.CreateSurface(16, 16, dc->Format(), "the icons of itemicon.bmp");
      // Stopping, rather than skipping one icon, keeps the pictures made in step with the tile
      // numbers; a gap would shift each later one.
      if (!picture) break;
      const int32_t x = icons.GetTileImageX(static_cast<int16_t>(t));
      const int32_t y = icons.GetTileImageY(static_cast<int16_t>(t));
      gfx::BltFast(*picture, 0, 0, *dc, {x, y, x + 16, y + 16}, false);
      s.ItemIcons.push_back(std::move(picture));
    }
    sheet.ReleaseDC();
  }
  // The shared surfaces are added behind what the list already holds, so a second call on the same
  // list adds them twice.
  Images.insert(Images.end(), s.ItemIcons.begin(), s.ItemIcons.end());
}

bool IsPlainMapFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative, fall below
  // 0x20 and refuse Korean names.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view(":*?\"<>|\\/").find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  // Escaped stray bytes are no typed name; the rest must be CP949.
  if (name.find("\xED\xB2") != std::string_view::npos || name.find("\xED\xB3") != std::string_view::npos) return false;
  return text::ToCp949(name).has_value();
}

// The reference parameters are overwritten by an accepted entry before it is checked, so a refused
// one comes up again for correction and can remain in them after a cancel. The outcome is in the
// form's Tag, which the caller must read before using the values.
void EditMapProperties(EditorContext& ctx, std::string_view Caption, std::string& FileName, int32_t& Width,
                       int32_t& Height, std::string& Description, uint8_t& MapOption, std::string& MapChipFile,
                       std::string_view KeepName) {
  frmMapAttribute& f = ctx.Forms.Get<frmMapAttribute>();
  const std::string sheet_before = MapChipFile;
  auto critical = [&ctx](const std::string& text) {
    ctx.Boxes().Show(text, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
  };
  for (;;) {
    f.Caption(std::string(Caption));
    // The four characters are the ".Map" put back on acceptance: "Town.Map" is shown as "Town",
    // and an empty name stays empty.
    f.txtMapName.Text(DropLastChars(FileName, 4));
    f.txtWidth.Text(Num(Width));
    f.txtHeight.Text(Num(Height));
    f.txtDescript.Text(Description);
    f.txtMapChip.Text(MapChipFile);
    // Bit 0 is chkStillDie and bit 1 chkAutoMapLoc, so 2 ticks only the second. A value above 3
    // leaves both boxes as they were.
    if (MapOption <= 3) {
      f.chkStillDie.Value(MapOption & 1 ? 1 : 0);
      f.chkAutoMapLoc.Value(MapOption & 2 ? 1 : 0);
    }
    // Set on every pass, or the "1" of a refused entry would make a later cancel look accepted.
    f.Tag = "2";
    if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) return;
    const bool accepted = f.Tag == "1";
    if (accepted) {
      FileName = f.txtMapName.Text() + ".Map";
      const auto w = script::IntegerTextValue(f.txtWidth.Text());
      const auto h = script::IntegerTextValue(f.txtHeight.Text());
      Description = f.txtDescript.Text();
      MapChipFile = f.txtMapChip.Text();
      MapOption = static_cast<uint8_t>((f.chkStillDie.Value() == 1 ? 1 : 0) + (f.chkAutoMapLoc.Value() == 1 ? 2 : 0));
      std::string problem;
      // Width and Height are not touched when either text gives no number, so the next pass shows
      // their former values.
      if (!w || !h) {
        problem = "맵 크기가 잘못되었습니다";
      } else {
        Width = *w;
        Height = *h;
        // The first check that fails gives the message. An empty name box has become ".Map" by
        // now, which IsPlainMapFileName would accept, so it has a test of its own before that one.
        if (Width < 20 || Height < 15)
          problem = "맵 크기가 너무 작습니다. 맵의 크기는 가로 20, 세로 15 이상은 되어야 합니다.";
        else if (Width > kMaxMapSide || Height > kMaxMapSide)
          problem = "맵 크기가 너무 큽니다. 가로, 세로 1023 이하로 하십시오.";
        else if (UpperAscii(FileName) == ".MAP")
          problem = "파일 이름이 없습니다.";
        else if (!IsPlainMapFileName(FileName))
          problem = "파일 이름에 쓸 수 없는 글자가 있습니다 : " + FileName;
        else if (Description.empty())
          problem = "파일 설명이 없습니다.";
        else if (!text::ToCp949(Description))
          problem = "맵 설명에 쓸 수 없는 글자가 있습니다.";
      }
      if (!problem.empty()) {
        critical(problem);
        continue;
      }
      // Another map's file is not taken over without asking.
      const auto existing = ctx.Game().Find("maps\\" + FileName);
      std::error_code ec;
      // The map's own file is no clash. With KeepName empty, any existing file of that name asks.
      if (existing && std::filesystem::is_regular_file(*existing, ec) && !fs::SameGameName(FileName, KeepName)) {
        const ui::MsgAnswer a =
            ctx.Boxes().Show("같은 이름의 맵이 이미 있습니다 : " + FileName + "\r\n\r\n저장하면 그 맵을 바꿉니다. 이 이름을 쓰시겠습니까?",
                             ui::MsgIcon::Question, ui::MsgButtons::YesNo, kEditorTitle);
        if (a != ui::MsgAnswer::Yes) continue;
      }
    }
    // An accepted entry is at least 20 by 15 here. A cancel comes this way too when a size was
    // already set, and still prepares the sheet; with a zero size it returns below.
    if (Width != 0 && Height != 0) {
      // Only an accepted end writes the start position and events: a refused entry
      // cancelled afterwards leaves the open map's.
      if (accepted) f.ApplyStartAndEvents();
      // A sheet that does not load is not taken: the map keeps naming the one it had.
      if (!PrepareMapChipBitmap(ctx, MapChipFile, false)) MapChipFile = sheet_before;
      return;
    }
    if (!accepted) return;
    critical("맵 크기가 잘못되었습니다");
  }
}

std::string ChooseRegisteredMap(EditorContext& ctx, std::string_view AcceptCaption, std::string_view FormCaption) {
  frmResistedMaps& f = ctx.Forms.Get<frmResistedMaps>();
  f.cmdAccept.Caption(std::string(AcceptCaption));
  f.cmdAccept.Visible(!AcceptCaption.empty());
  f.Caption(std::string(FormCaption));
  f.Tag = "2";
  f.FillMapsList();
  frmMain& main = ctx.Forms.Get<frmMain>();
  // A window already on screen is not moved.
  if (!f.Visible()) f.CentreOn(main);
  if (ctx.Modal().ShowModal(f, &main) == ModalResult::AlreadyVisible) return {};
  if (f.Tag != "1") return {};
  // Accepting with no row selected gives "", the same answer as a cancel.
  const ListView::Item* row = f.lvMapsList.SelectedItem();
  return row ? row->SubItem(1) : std::string();
}

}  // namespace velna::editor
