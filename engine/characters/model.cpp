/*
 * Builds a character, binds it to its layer and picture, and holds the setters that must keep
 * other state in step. Initialize has to supply a layer before the character can move, since
 * WalkStep refuses while Layer_ is null. The picture is either borrowed from the caller or owned
 * here, and CharImage_ points at it in both cases. HostCharacter and Random go through the shared
 * host to reach other characters and random numbers.
 */
#include <memory>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/seeded_random.h"

namespace velna {

clsCharacters::clsCharacters(Host& host) : host_(host) {}

clsCharacters::~clsCharacters() = default;

clsDirectDraw& clsCharacters::CharMarkSurface() {
  if (!CharMarkSurface_) CharMarkSurface_ = std::make_unique<clsDirectDraw>();
  return *CharMarkSurface_;
}

// The marks are cleared before the flag goes up, because ResetMyPos returns at once for a
// transparent character. When the flag comes down, the caller has to mark the cells again.
void clsCharacters::Transparent(bool v) {
  RemarkMyPos();
  ResetMyPos(true, true);
  Transparent_ = v;
}

void clsCharacters::SkipRate(uint8_t v) {
  SkipRate_ = v;
  LeftSkipCount_ = 0;
}

void clsCharacters::MoveType(uint8_t v) {
  MoveType_ = v;
  LeftSkipCount_ = 0;
}

void clsCharacters::Direction(uint8_t v) {
  if (v == 5 || v == 8) v = 1;
  if (v == 6 || v == 7) v = 2;
  Direction_ = v;
  SetClipXY(v);
  WalkFrame_ = 1;
}

void clsCharacters::SetCharImage(clsDirectDraw* vSurface) {
  // An owned surface is freed unless it is the one passed in, which would otherwise leave
  // CharImage_ dangling.
  if (vSurface != OwnCharImage_.get()) OwnCharImage_.reset();
  CharImage_ = vSurface;
  Direction(Direction_);
}

void clsCharacters::SetCurrentCrashChar(const std::vector<int16_t>& v) {
  // The record is never empty: {-1} is the empty list.
  CurrentCrashChar_ = v.empty() ? std::vector<int16_t>{-1} : v;
}

// Clearing the pause lets a running animation play to its end, after which ProcessMovement does
// nothing more for the dead character.
void clsCharacters::KillMe() {
  LeftPausePhase_ = 0;
  SkipRate_ = 0;
  MoveType_ = 0;
  StopGoThere();
  Died_ = true;
}

void clsCharacters::Initialize(const std::string& vName, const std::string& vFileName,
                               clsLayer5* vLayer, int32_t vX, int32_t vY,
                               clsDirectDraw* SurfaceObject, bool vVisible, uint8_t vWidthArea,
                               uint8_t vHeightArea, uint8_t vCrashX, uint8_t vCrashY,
                               int16_t vIndex) {
  if (SurfaceObject) {
    OwnCharImage_.reset();
    CharImage_ = SurfaceObject;
  } else if (host_.DirectDraw) {
    OwnCharImage_ = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.FilePath = vFileName;
    args.TransparentColor = host_.ColorKey;
    OwnCharImage_->InitializeSurface(host_.DirectDraw, args);
    CharImage_ = OwnCharImage_.get();
  }
  Layer_ = vLayer;
  CharMarkSurface_ = std::make_unique<clsDirectDraw>();
  if (host_.DirectDraw) {
    InitializeSurfaceArgs args;
    args.What = "a character's mark";
    args.Width = 100;
    args.Height = 32;
    args.TransparentColor = host_.ColorKey;
    CharMarkSurface_->InitializeSurface(host_.DirectDraw, args);
  }
  Visible_ = vVisible;
  WidthArea_ = vWidthArea;
  HeightArea_ = vHeightArea;
  CrashX_ = vCrashX;
  CrashY_ = vCrashY;
  Index_ = vIndex;
  ClipX_ = ClipY_ = 0;
  Name_ = vName;
  WalkFrame_ = 1;
  MovementPattern_.assign(1, "XXX");
  CurrentAnimationIndex_ = -1;
  X(vX);
  Y(vY);
  PrevX_ = vX;
  PrevY_ = vY;
  ResetSuggestPos();
}

clsCharacters* clsCharacters::HostCharacter(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= host_.Characters.size()) return nullptr;
  return host_.Characters[static_cast<size_t>(index)].get();
}

clsCharacters* clsCharacters::Player() const { return HostCharacter(0); }

// Without a host source, one is created on first use and kept, so later calls continue the same
// sequence.
RandomSource& clsCharacters::Random() const {
  if (host_.Random) return *host_.Random;
  if (!own_random_) own_random_ = std::make_unique<SeededRandom>(RunSeed());
  return *own_random_;
}

}  // namespace velna
