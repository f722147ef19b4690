// Learnt skills: looking skills up, learning them and building SkillList from the record.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/skills.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {

// Finds skills by name and keeps the player's learnt names, SkillListCount and the rows of
// SkillList together. LearnSkill stores a name at the count, raises the count and adds the row
// with the skill's icon. FillSkillList sets the list up afresh and, unless told to skip it, feeds
// the stored names through LearnSkill again. FindSkill never reports failure to its caller: an
// unknown name shows a message and yields 0.
int16_t FindSkill(RuntimeContext& ctx, std::string_view SkillName) {
  const GameState& g = ctx.Game;
  for (int32_t i = 0; i < g.SkillCount && static_cast<size_t>(i) < g.Skills.size(); ++i)
    if (g.Skills[static_cast<size_t>(i)].Name == SkillName) return static_cast<int16_t>(i);
  ShowRuntimeMessage(ctx, "스킬이 없습니다 : \r\n\r\n[" + std::string(SkillName) +
                              "]\r\n\r\n임시적으로 기본 스킬인 [칼로 공격] 으로 대체하겠습니다");
  return 0;
}

bool HasSkill(RuntimeContext& ctx, std::string_view SkillName) {
  // Unused places hold empty names, so an empty SkillName counts as known while one is free.
  for (const std::string& s : ctx.Game.PlayerRecords[0].Skills)
    if (s == SkillName) return true;
  return false;
}

bool LearnSkill(RuntimeContext& ctx, const std::string& SkillName, bool Force) {
  GameState& g = ctx.Game;
  // FillSkillList needs Force: the names it learns again are still in the record and would all be
  // turned down as duplicates.
  if (!Force && HasSkill(ctx, SkillName)) return false;
  auto& names = g.PlayerRecords[0].Skills;
  if (g.SkillListCount < 0 || static_cast<size_t>(g.SkillListCount) >= names.size()) return false;
  const int16_t k = FindSkill(ctx, SkillName);
  names[static_cast<size_t>(g.SkillListCount)] = SkillName;
  ++g.SkillListCount;
  int16_t x = 0, y = 0;
  // An unknown name has become index 0 here, so its row gets the icon of skill 0; icon 0 is used
  // when that skill does not exist either.
  IconCellXY(SkillExists(ctx, k) ? g.Skills[static_cast<size_t>(k)].IconIndex : int16_t{0}, x, y);
  ctx.Widgets.SkillList.AddItem(SkillName, "", -1, 0, x, y);
  ctx.Widgets.SkillList.Refresh();
  return true;
}

void FillSkillList(RuntimeContext& ctx, bool SkipLearn) {
  const ScreenComponentRecord& c = Component(ctx, 28);
  const auto colour = [](int32_t v) { return static_cast<uint32_t>(v); };
  clsLists& list = ctx.Widgets.SkillList;
  list.InitializeList(ctx, {}, {}, ctx.Resources.SkillsSkin.get(), 0, 0, c.Width, c.Height, Caption(ctx, 5) + " ",
                      true, ctx.Resources.ItemIcons.get(), colour(c.BackColor), colour(c.ForeColor),
                      colour(c.Color3), colour(c.Color4), colour(c.Color5), c.FontName);
  if (!SkipLearn) {
    // Learning writes the names back in place: read them from a copy.
    const auto names = ctx.Game.PlayerRecords[0].Skills;
    for (const std::string& name : names) {
      // Names are stored without gaps, so the first empty one ends them.
      if (name.empty()) break;
      LearnSkill(ctx, name, true);
    }
  }
  if (list.GetListsNumber() != -1) ctx.Game.SkillListCount = list.GetListsNumber();
}

}  // namespace velna::runtime
