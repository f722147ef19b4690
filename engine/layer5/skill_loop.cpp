/*
 * Advances the layer's skills by one pass, tests what they touch and starts their hit effects.
 * ProcessSkillLoop removes nothing itself: it reports slots of Skills_ in CrashedSkills and
 * KillLists, and a slot may be entered more than once. SkillHitTest gathers the characters around
 * a point for explosions and splashes, and ShowSkillHitAt turns a contact into a hit effect.
 */
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsLayer5::ShowSkillHitAt(clsCharacters& Place, const clsCharacters& Skill) {
  Place.ResetSuggestPos();
  std::vector<int16_t> images;
  Skill.GetFieldArray(images);
  AddSkillHit(Place.SuggestX(), Place.SuggestY(), images, Skill.Field2());
}

void clsLayer5::ProcessSkillLoop(std::vector<int16_t>& CrashedSkills, std::vector<int16_t>& KillLists) {
  CrashedSkills.assign(1, -1);
  KillLists.assign(1, -1);
  EnsureSkillMarker();
  // The marker in front means there are no skills, and both lists stay at their single -1.
  if (Skills_.front()->Index() == -1) return;

  std::vector<int16_t>& met = SkillMet_;
  for (size_t slot = 0; slot < Skills_.size(); ++slot) {
    clsCharacters& S = *Skills_[slot];
    const auto i = static_cast<int16_t>(slot);
    // Every skill starts with its own contacts and its own hit image: one skill's hit
    // neither stops nor keeps alive another processed after it.
    met.assign(1, -1);
    bool hit_shown = false;

    if (!S.BltedInThisLoop()) {
      AppendInteger(KillLists, i);
      continue;
    }
    if (!S.Visible()) {
      // Still being cast; an explosion goes off around its caster at once.
      if (S.Field11() == 1) {
        AppendInteger(CrashedSkills, i);
        AppendInteger(KillLists, i);
        // The blast is centred on the caster's box, X 40 and width 8 giving 44, and reaches Field9
        // cells. The caster itself is left out.
        if (clsCharacters* caster = BoundChar(S.Field4())) {
          SkillHitTest(met, static_cast<int16_t>(caster->X() + caster->WidthArea() / 2),
                       static_cast<int16_t>(caster->Y() + caster->HeightArea() / 2), S.Field9(), S.Field4());
        }
        S.SetCurrentCrashChar(met);
        if (met.front() != -1) {
          for (int16_t o : met)
            if (clsCharacters* c = BoundChar(o)) ShowSkillHitAt(*c, S);
        }
      }
      continue;
    }

    // A skill with Field7 at 1 runs its whole range in this one call. The loop includes n, so a
    // SkipRate of 2 makes up to three steps. n is fixed here because Field9 falls inside the loop.
    const int32_t n = S.Field7() == 1 ? S.Field9() : S.SkipRate();
    for (int32_t k = 0; k <= n; ++k) {
      const bool piercing = S.StandAreaColor() != 0;
      // met still holds the contacts of an earlier step, so a piercing skill goes at most one step
      // past a contact in each call.
      if (piercing && k != 0 && met.front() != -1) {
        S.Field9(static_cast<int16_t>(S.Field9() - 1));
        break;
      }
      const bool free = S.CheckThereByDirection(S.Direction(), -1, -1, false, true, false, false, false);
      if (!free) {
        // Reads the contacts left by the step test just above, so it must follow that call. When a
        // block is met and IamNobody holds, neither branch below runs and the skill moves on.
        S.GetCurrentCrashChar(met);
        if (S.CurrentCrashBlock() && !S.IamNobody()) {
          AppendInteger(CrashedSkills, i);
          AppendInteger(KillLists, i);
          if (S.Field3()) {
            ShowSkillHitAt(S, S);
            hit_shown = true;
          }
          break;
        }
        if (!S.CurrentCrashBlock()) {
          // A skill of character 0 passes character 0; one of another caster that ignores
          // allies passes everybody but character 0.
          const bool c0 = S.CheckCrashedChars(0);
          const int16_t caster = S.Field4();
          // With Field6 at 1, caster 3 passes character 5 but hits character 0. Caster 0 passes
          // whenever character 0 is among the contacts.
          const bool hit = (c0 || caster == 0 || S.Field6() != 1) && (!c0 || caster != 0);
          if (hit) {
            AppendInteger(CrashedSkills, i);
            if (S.Field5() != 0) {
              // The splash adds to the direct contacts, and the joined list is stored back in the
              // skill.
              SkillHitTest(met, static_cast<int16_t>(S.X()), static_cast<int16_t>(S.Y()), S.Field5(), caster);
              S.SetCurrentCrashChar(met);
            }
            if (!piercing) AppendInteger(KillLists, i);
            if (S.Field3()) {
              ShowSkillHitAt(S, S);
              hit_shown = true;
            }
            if (!piercing) break;
          }
        }
      }
      switch (S.Direction()) {
        case 1: S.Y(S.Y() + 1); break;
        case 2: S.Y(S.Y() - 1); break;
        case 3: S.X(S.X() - 1); break;
        case 4: S.X(S.X() + 1); break;
        default: break;
      }
      if (k == n) S.FlipWalkImage();
      // The test comes before the countdown: a range of 2 is seen as 2, 1 and 0, so the third step
      // ends the skill.
      if (S.Field9() <= 0 && !hit_shown) {
        AppendInteger(KillLists, i);
        if (S.Field10() == 1 && S.Field3()) {
          ShowSkillHitAt(S, S);
          hit_shown = true;
        }
      }
      S.Field9(static_cast<int16_t>(S.Field9() - 1));
    }
    if (S.Field10() == 1 && S.Field7() == 1 && !hit_shown && S.Field3()) ShowSkillHitAt(S, S);
    // A negative n skips the loop altogether, so the skill has to be ended here.
    if (n < 0) AppendInteger(KillLists, i);
  }
}

void clsLayer5::SkillHitTest(std::vector<int16_t>& List, int16_t X, int16_t Y, int32_t Range, int16_t Exclude) const {
  const int32_t min_x = std::max(X - Range, 0);
  const int32_t min_y = std::max(Y - Range, 0);
  const int32_t max_x = std::min({X + Range, 4 * WidthNumber_ - 1, FineWidth_ - 1});
  const int32_t max_y = std::min({Y + Range, 4 * HeightNumber_ - 1, FineHeight_ - 1});
  for (int32_t y = min_y; y <= max_y; ++y) {
    for (int32_t x = min_x; x <= max_x; ++x) {
      const int16_t occupant = Fine(x, y).Occupant;
      if (occupant == 0) continue;
      // Occupants are stored as index plus one, 0 being a free cell. A character covers many
      // cells, hence the check against double entries.
      const auto o = static_cast<int16_t>(occupant - 1);
      if (o != Exclude && !CheckList(List, o)) AppendInteger(List, o);
    }
  }
}

}  // namespace velna
