/*
 * Creates, activates, looks up and removes the skills bound to a layer. Skills_ is kept from being
 * empty by a marker whose Index is -1, which the first real skill replaces. AddSkill starts the
 * caster's motion and binds an invisible sprite with its own image surface; ActivateSkill later
 * makes it visible, and from then on ProcessSkillLoop moves it. A skill is addressed by its slot,
 * its position in Skills_, so a removal renumbers those behind it.
 */
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {
namespace {

constexpr int32_t kSkillSurfaceWidth = 1024;  // 16 frames of 64 pixels
constexpr int32_t kSkillSurfaceHeight = 128;

// A direction the caller gave no value for counts as 0.
uint8_t At(std::span<const uint8_t> values, size_t i) { return i < values.size() ? values[i] : uint8_t{0}; }

}  // namespace

void clsLayer5::EnsureSkillMarker() {
  if (!Skills_.empty()) return;
  auto marker = std::make_shared<clsCharacters>(host_);
  marker->Index(-1);
  Skills_.push_back(std::move(marker));
}

// Hands out a surface that belongs to user for as long as that sprite lives. The pool does not
// keep the sprite alive, and it grows only when no surface is free.
clsDirectDraw& clsLayer5::TakeSkillSurface(const std::shared_ptr<clsCharacters>& user) {
  // A surface is free again once the skill that used it is gone (a caller may still hold
  // a removed skill's sprite, which keeps showing its own frames).
  for (SkillSurface& s : SkillSurfaces_) {
    if (s.User.expired()) {
      s.User = user;
      s.Surface->BltColorFill(0, 0, 0, 0, 0);  // as blank as a new one
      return *s.Surface;
    }
  }
  auto surface = std::make_shared<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "a skill's frames";
  args.Width = kSkillSurfaceWidth;
  args.Height = kSkillSurfaceHeight;
  args.TransparentColor = host_.ColorKey;
  surface->InitializeSurface(host_.DirectDraw, args);
  SkillSurfaces_.push_back({surface, user});
  return *surface;
}

void clsLayer5::AddSkill(int16_t vIndex, int16_t vID, bool /*vUseMotion*/, uint8_t vMotionLine, uint8_t vCastDelay,
                         bool vMotionRepeat, bool vUseFloat, std::span<const uint8_t> vCrashX,
                         std::span<const uint8_t> vCrashY, std::span<const uint8_t> vWidthArea,
                         std::span<const uint8_t> vHeightArea, uint8_t vFloatImageLine, uint8_t vSkipRate,
                         bool vTransparentWall, bool vUseHit, std::span<const int16_t> vHit, bool vHitRepeat,
                         bool vPiercing, bool vIgnoreAlly, int16_t vMissileRange, bool vNoHitGo, int16_t vSelfSkill,
                         int16_t vSplashRange, int16_t vSameTimeHit, uint8_t vRadius, bool AlreadyDie) {
  clsCharacters* caster = BoundChar(vIndex);
  VELNA_EXPECTS(caster != nullptr);
  if (!caster) return;

  EnsureSkillMarker();
  auto sprite = std::make_shared<clsCharacters>(host_);
  size_t slot;
  if (Skills_.front()->Index() == -1) {
    slot = 0;
    // Replacing the marker lets go of the sprite that served as one, so its surface can be taken
    // again below.
    Skills_.front() = sprite;
  } else {
    slot = Skills_.size();
    Skills_.push_back(sprite);
  }
  // The casting motion gets the slot as -(s + 1): slot 0 becomes -1 and slot 2 becomes -3, so that
  // slot 0 is negative too.
  const auto s = static_cast<int16_t>(slot);

  // The casting motion always plays; its second frame activates the skill.
  caster->SpecificImageByLine(vMotionLine, 0, vCastDelay, static_cast<int16_t>(-(s + 1)), vMotionRepeat, 255, 255);

  clsDirectDraw& image = TakeSkillSurface(sprite);
  if (clsLayer5* sheet_view = host_.SkillImageLayer) {
    const clsDirectDraw& sheet = sheet_view->GetTileImageSurface();
    for (int32_t i = 0; i < 16; ++i) image.BLTFast(sheet, i * 64, 0, 64, 64, i * 64, vFloatImageLine * 64, false);
  }

  const int32_t cx = caster->X(), cy = caster->Y();
  const int32_t cw = caster->WidthArea(), ch = caster->HeightArea();
  // A skill that does not float takes over the caster's place and box.
  if (!vUseFloat) {
    sprite->Initialize("스킬", "", this, cx, cy, &image, true, caster->WidthArea(), caster->HeightArea(),
                       caster->CrashX(), caster->CrashY(), s);
  } else {
    // A caster facing no main direction launches as if facing south.
    const uint8_t d = caster->Direction() >= 1 && caster->Direction() <= 4 ? caster->Direction() : 1;
    // The per-direction arrays run south, north, west, east from index 0.
    const size_t e = d - 1u;
    int32_t x = cx, y = cy;
    // South and north centre the skill on the caster and overlap it by two cells: for a caster at
    // X 40 of width 8, a skill of width 4 starts at 42. West and east raise it by half the
    // caster's height, rounded up: a height of 5 gives 3.
    switch (d) {
      case 1:
        x = cx + cw / 2 - At(vWidthArea, 0) / 2;
        y = cy + ch - 2;
        break;
      case 2:
        x = cx + cw / 2 - At(vWidthArea, 1) / 2;
        y = cy - At(vHeightArea, 1) + 2;
        break;
      case 3:
        x = cx;
        y = cy - ch + ch / 2;
        break;
      default:
        x = cx + cw - 2;
        y = cy - ch + ch / 2;
        break;
    }
    sprite->Initialize("스킬", "", this, x, y, &image, true, At(vWidthArea, e), At(vHeightArea, e), At(vCrashX, e),
                       At(vCrashY, e), s);
  }

  sprite->Direction(caster->Direction());
  // ProcessSkillLoop ends a skill whose flag is not set, so a new one starts with it.
  sprite->BltedInThisLoop(true);
  sprite->SkipRate(vSkipRate);
  sprite->IamNobody(vTransparentWall);
  sprite->StandAreaColor(vPiercing ? 1 : 0);
  sprite->Field1(vUseFloat);
  sprite->SetFieldArray(std::vector<int16_t>(vHit.begin(), vHit.end()));
  sprite->Field2(vHitRepeat);
  sprite->Field3(vUseHit);
  // Stays hidden until ActivateSkill; meanwhile ProcessSkillLoop does not move it.
  sprite->Visible(false);
  // 1 makes ProcessSkillLoop run the whole range in one call.
  sprite->Field7(vUseFloat ? 0 : 1);
  sprite->Field4(vIndex);
  sprite->Field6(vIgnoreAlly ? 1 : 0);
  sprite->Field9(vMissileRange);
  sprite->Field10(vNoHitGo ? 1 : 0);
  sprite->Field8(vSelfSkill);
  sprite->Field5(vSplashRange);
  sprite->Field11(vSameTimeHit);
  sprite->Radius(vRadius);
  sprite->Died(AlreadyDie);
  // vID must not be -1, since a front skill with that Index reads as the marker.
  sprite->Index(vID);
  sprite->IamSkill(true);
}

void clsLayer5::ActivateSkill(int16_t vIndex) {
  EnsureSkillMarker();
  if (vIndex < 0) return;
  // A slot past the end means the last skill: 5 among three skills activates slot 2.
  const size_t slot = std::min(static_cast<size_t>(vIndex), Skills_.size() - 1);
  Skills_[slot]->Visible(true);
  Skills_[slot]->BltedInThisLoop(true);
}

int16_t clsLayer5::GetBindingSkillsNumber() {
  EnsureSkillMarker();
  // This is the highest slot, not a count: it is 0 both for one skill and for the marker alone.
  // SkillsInFlight tells the two apart.
  return static_cast<int16_t>(Skills_.size() - 1);
}

std::shared_ptr<clsCharacters> clsLayer5::GetBindingSkill(int16_t vIndex) {
  EnsureSkillMarker();
  if (vIndex == -1) return Skills_.back();
  if (vIndex < 0 || static_cast<size_t>(vIndex) >= Skills_.size()) return nullptr;
  return Skills_[static_cast<size_t>(vIndex)];
}

void clsLayer5::RemoveSkills(const std::vector<int16_t>& vIndexs) {
  EnsureSkillMarker();
  // A lone entry is turned into the marker whatever vIndexs holds. Its sprite, and so its surface,
  // stays in use until the next AddSkill.
  if (Skills_.size() == 1) {
    Skills_.front()->Index(-1);
    return;
  }
  std::vector<std::shared_ptr<clsCharacters>> kept;
  kept.reserve(Skills_.size());
  // Slots close up: removing 0 of three turns 1 and 2 into 0 and 1.
  for (size_t slot = 0; slot < Skills_.size(); ++slot)
    if (!CheckList(vIndexs, static_cast<int16_t>(slot))) kept.push_back(std::move(Skills_[slot]));
  Skills_ = std::move(kept);
  EnsureSkillMarker();
}

bool clsLayer5::SkillsInFlight() const {
  // Being const, this cannot add the marker and so has to accept an empty list as well.
  return !Skills_.empty() && Skills_.front() && Skills_.front()->Index() != -1;
}

}  // namespace velna
