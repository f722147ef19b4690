// The skills page: closing it, readying the selected skill, its information box and the
// five skill shortcuts.
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_rate_by_level.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/gameplay/skills.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/core/runtime_context.h"
#include "runtime/world/world_lookups.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/gameplay/basic_sound.h"
#include "runtime/widgets/picture_sides.h"

namespace velna::runtime {
namespace {


// Runs the skills page's keys and composes the information box of a skill. SkillsPageKeyDown tries
// the closing keys first, then confirm, the information key and last the five shortcuts; closing
// and confirm both end in CloseSkillsWindow. The selected row of SkillList is the shared input:
// the box looks its name up, and SetSkillShortcut binds or unbinds it. A row's tip and the
// record's SkillShortcuts describe the same binding, so the two have to change together.
std::string N(int64_t v) { return std::to_string(v); }

// The weapon's cast speed less the class's mastery of its type, never below 0.
int16_t WeaponCastSpeed(RuntimeContext& ctx, const ItemRecord& weapon) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  int32_t mastery = 0;
  // A class or weapon type outside its table leaves the mastery at 0, so the weapon's own speed
  // counts in full.
  if (p.ClassIndex < ctx.Game.PlayerClasses.size()) {
    const auto& m = ctx.Game.PlayerClasses[p.ClassIndex].WeaponMastery;
    if (weapon.WeaponType < m.size()) mastery = m[weapon.WeaponType];
  }
  // A cast speed of 30 with a mastery of 10 gives 20; with a mastery of 40 it gives 0, not -10.
  return Saturate16(std::max(weapon.CastSpeed - mastery, 0));
}

void DrawSkillPicture(RuntimeContext& ctx, const SkillRecord& s) {
  clsDirectDraw* surface = ctx.Layers.MenuWindowSurface.get();
  if (!surface) return;
  const int32_t x = surface->Width() / 2 - kPictureSide / 2;
  // A skill with FloatImage set is drawn from the skill images alone: without that layer the box
  // has no picture, and the character's image does not stand in.
  if (s.FloatImage) {
    if (clsLayer5* images = ctx.Resources.SkillImageLayer.get())
      surface->BLTFast(images->GetTileImageSurface(), x, 60, kPictureSide, kPictureSide, 0, s.ImageLine * kPictureSide,
                       true);
  } else if (clsCharacters* c = CharacterInSlot(ctx, 0); c && c->GetCharImage()) {
    surface->BLTFast(*c->GetCharImage(), x, 60, kPictureSide, kPictureSide, 128, s.MotionLine * kPictureSide, true);
  }
}

}  // namespace

std::string SkillInfoText(RuntimeContext& ctx, int16_t Index) {
  const GameState& g = ctx.Game;
  if (!SkillExists(ctx, Index)) return "";
  const SkillRecord& s = g.Skills[static_cast<size_t>(Index)];
  const PlayerRecord& p = g.PlayerRecords[0];
  const int16_t L = Saturate16(p.Level);
  const int16_t D = ApplyRateByLevel(s.Damage, s.DamagePerLevel, L);
  // The record keeps the rate as a positive reduction, so it is negated for the calculation, while
  // the text writes its own minus sign: a rate of 5 is passed as -5 and shown as -5%.
  const auto cast = [&](int16_t base) {
    return "////캐스트 속도 : " + N(ApplyRateByLevel(base, static_cast<int16_t>(-s.CastTimePerLevel), L)) +
           " (레벨당 속도 -" + N(s.CastTimePerLevel) + "%)";
  };
  std::string t = "마나 소모 : " + N(s.ManaCost);
  t += "////기본 데미지 : " + N(D) + " (레벨당 데미지 +" + N(s.DamagePerLevel) + "%)";
  if (s.WeaponType == 0) {
    t += cast(s.CastTime);
    t += " //// 사정 거리 : " + N(s.Range);
  } else {
    // Skills number weapon types one higher than items do, since 0 means that no weapon is needed:
    // a skill with WeaponType 3 wants an item of type 2. A missing or unsuitable weapon puts a
    // notice in place of the total damage, range and cast speed.
    const int16_t w = FindItemIndex(ctx, p.Equipment[0]);
    if (w < 0) {
      t += "//(무기가 없으면 사용할 수 없습니다)";
    } else if (g.Items[static_cast<size_t>(w)].WeaponType != s.WeaponType - 1) {
      t += "//(이 무기로 이 스킬을 사용할 수 없습니다)";
    } else {
      // The weapon in use; the equipped one when the record names none.
      const ItemRecord& weapon = g.Items[static_cast<size_t>(ItemExists(ctx, p.WeaponItem) ? p.WeaponItem : w)];
      // Summed in 64 bits, so large stats cannot overflow. With Offense 200, skill damage 50 and
      // OffenseBonus 30 the text shows 280.
      t += "//전체 데미지 : " + N(int64_t{p.Offense} + D + p.OffenseBonus) + " (+" + p.Equipment[0] + ")";
      if (s.Range != 0) t += " //// 사정 거리 : " + N(weapon.SkillRange + s.Range);
      t += cast(WeaponCastSpeed(ctx, weapon));
    }
  }
  if (s.Range != 0)
    t += " //빠르기 : " + N(ApplyRateByLevel(s.MoveInterval, s.MoveIntervalPerLevel, L)) + " (레벨당 빠르기 +" +
         N(s.MoveIntervalPerLevel) + "%)";
  if (s.SplashRange != 0)
    t += " //// 스플래쉬 데미지 : " + N(s.SplashRange) + " (레벨당 범위 +" + N(s.SplashRangePerLevel) + ")";
  return t;
}

void ShowSkillInfoBox(RuntimeContext& ctx) {
  clsLists& list = ctx.Widgets.SkillList;
  if (list.GetListsNumber() < 1) return;
  // A name that is not found comes back as 0 after its message, so the box then describes skill 0.
  const int16_t k = FindSkill(ctx, list.SelectedList());
  if (!SkillExists(ctx, k)) return;
  const SkillRecord& s = ctx.Game.Skills[static_cast<size_t>(k)];
  const std::string title = "Lv. " + N(ctx.Game.PlayerRecords[0].Level) + " " + s.Name + "//" + s.Description +
                            "// // // // // //";
  ctx.Interface.GameMessageBox(ctx, title, SkillInfoText(ctx, k), true);
  // The picture lies over the box, so it comes after GameMessageBox and before the wait for the
  // key.
  DrawSkillPicture(ctx, s);
  WaitMessageKey(ctx);
  list.Refresh();
}

void SetSkillShortcut(RuntimeContext& ctx, int16_t Slot, const std::string& KeyName) {
  if (Slot < 0 || Slot >= static_cast<int16_t>(binding::kShortcutCount)) return;
  clsLists& list = ctx.Widgets.SkillList;
  auto& shortcuts = ctx.Game.PlayerRecords[0].SkillShortcuts;
  const int16_t selected = list.SelectedIndex();
  // The row's tip tells whether the skill is bound: an empty tip means bind to Slot, any other
  // means unbind, and then Slot is not used.
  if (list.GetListTip(selected).empty()) {
    std::string& bound = shortcuts[static_cast<size_t>(Slot)];
    if (!bound.empty()) {
      // The old skill's row loses the key's name; a skill no row shows clears no tip.
      const int16_t row = list.CheckList(bound);
      if (row >= 0) list.SetListTip(row, "");
      bound.clear();
    }
    bound = list.GetList(selected);
    list.SetListTip(selected, KeyName);
  } else {
    const std::string tip = list.GetListTip(selected);
    // The slot to free is the one whose key name equals the tip, not the one pressed: for a skill
    // on slot 1, pressing the key of slot 3 clears slot 1 and leaves slot 3 as it was.
    for (size_t s = 0; s < binding::kShortcutCount; ++s) {
      if (DikKeyName(ctx.Resources.KeyCodes[binding::kFirstShortcut + s]) == tip) {
        shortcuts[s].clear();
        break;
      }
    }
    list.SetListTip(selected, "");
  }
  PlayBasicSound(ctx);
}

void SkillsPageKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  bool closed = false;
  if (IsBoundKey(ctx, KeyCode, binding::kSkillsWindow) || IsBoundKey(ctx, KeyCode, binding::kCancel) || IsBoundKey(ctx, KeyCode, binding::kInventoryWindow)) {
    ctx.Ui.MenuPage = 0;
    closed = true;
  } else if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    ctx.Widgets.SkillList.ListKeyStroke(2);
    closed = true;
    // The empty name makes ReadySkill take the page's selected row.
    ctx.Systems.ReadySkill(ctx, false, "");
  } else if (IsBoundKey(ctx, KeyCode, binding::kSkillInfo)) {
    ShowSkillInfoBox(ctx);
  } else {
    // Shortcuts are read from the keys held down, not from KeyCode; with two held, the lower slot
    // wins.
    for (size_t s = 0; s < binding::kShortcutCount; ++s) {
      const size_t b = binding::kFirstShortcut + s;
      if (BindingHeld(ctx, b)) {
        SetSkillShortcut(ctx, static_cast<int16_t>(s), DikKeyName(ctx.Resources.KeyCodes[b]));
        break;
      }
    }
  }
  if (closed) CloseSkillsWindow(ctx);
}

}  // namespace velna::runtime
