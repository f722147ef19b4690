#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/layer5/grid_occupant.h"

namespace velna {

struct Host;
class clsDirectDraw;
class clsLayer5;
class RandomSource;

// One moving figure on a tile map view: a player, an NPC, a skill in flight, the editor's
// test figures. It stands on its bound view's fine grid, where its body box is marked with
// Index + 1, and is driven once per frame by ProcessMovement.
//
// The class is declared here whole; its members are defined by concern:
//   model.cpp     creation, properties with side effects, host arrays
//   walking.cpp   edge and cell tests, WalkStep with sliding, occupancy marks, contacts,
//                 knock-back
//   movement.cpp  ProcessMovement, scripted walks, movement types
//   pattern.cpp   movement pattern lines
//   go_there.cpp  walks towards a target, path following, directions
//   images.cpp    specific images, animations, light-radius pulse, body box, view focus
//
// Properties are pairs of overloads: `X()` reads, `X(value)` lets.
class clsCharacters : public GridOccupant {
 public:
  explicit clsCharacters(Host& host);
  ~clsCharacters() override;
  clsCharacters(const clsCharacters&) = delete;
  clsCharacters& operator=(const clsCharacters&) = delete;

  // ------------------------------------------------------------------- plain fields
  int16_t CurSpecImg() const { return CurSpecImg_; }
  void CurSpecImg(int16_t v) { CurSpecImg_ = v; }
  bool CurrentWithFocus() const { return CurrentWithFocus_; }
  void CurrentWithFocus(bool v) { CurrentWithFocus_ = v; }
  bool CurrentWalkFlipping() const { return CurrentWalkFlipping_; }
  void CurrentWalkFlipping(bool v) { CurrentWalkFlipping_ = v; }
  bool ReadyToAttack() const { return ReadyToAttack_; }
  void ReadyToAttack(bool v) { ReadyToAttack_ = v; }
  int16_t LeftWalkCount() const { return LeftWalkCount_; }
  void LeftWalkCount(int16_t v) { LeftWalkCount_ = v; }
  uint8_t CurrentWalkDirection() const { return static_cast<uint8_t>(CurrentWalkDirection_); }
  void CurrentWalkDirection(int16_t v) { CurrentWalkDirection_ = v; }

  // The status-mark surface (an empty wrapper until Initialize makes the real one).
  clsDirectDraw& CharMarkSurface();
  bool VisibleCharMark() const { return VisibleCharMark_; }
  void VisibleCharMark(bool v) { VisibleCharMark_ = v; }
  uint8_t Radius() const { return Radius_; }
  void Radius(uint8_t v) { Radius_ = v; }
  int16_t Controler() const { return Controler_; }
  void Controler(int16_t v) { Controler_ = v; }
  bool ReadyToShot() const { return ReadyToShot_; }
  void ReadyToShot(bool v) { ReadyToShot_ = v; }
  bool Died() const { return Died_; }
  void Died(bool v) { Died_ = v; }

  // Host fields: Field1 makes a walk into character 0 a contact (code 1), Field3 lets an
  // undrawn character walk its legs, Field16 re-plans a blocked straight walk.
  bool Field1() const { return Field1_; }
  void Field1(bool v) { Field1_ = v; }
  bool Field2() const { return Field2_; }
  void Field2(bool v) { Field2_ = v; }
  bool Field16() const { return Field16_; }
  void Field16(bool v) { Field16_ = v; }
  bool Field3() const { return Field3_; }
  void Field3(bool v) { Field3_ = v; }
  int16_t Field4() const { return Fields_[0]; }
  void Field4(int16_t v) { Fields_[0] = v; }
  int16_t Field5() const { return Fields_[1]; }
  void Field5(int16_t v) { Fields_[1] = v; }
  int16_t Field6() const { return Fields_[2]; }
  void Field6(int16_t v) { Fields_[2] = v; }
  int16_t Field7() const { return Fields_[3]; }
  void Field7(int16_t v) { Fields_[3] = v; }
  int16_t Field8() const { return Fields_[4]; }
  void Field8(int16_t v) { Fields_[4] = v; }
  int16_t Field9() const { return Fields_[5]; }
  void Field9(int16_t v) { Fields_[5] = v; }
  int16_t Field10() const { return Fields_[6]; }
  void Field10(int16_t v) { Fields_[6] = v; }
  int16_t Field11() const { return Fields_[7]; }
  void Field11(int16_t v) { Fields_[7] = v; }
  int16_t Field12() const { return Fields_[8]; }
  void Field12(int16_t v) { Fields_[8] = v; }
  int16_t Field13() const { return Fields_[9]; }
  void Field13(int16_t v) { Fields_[9] = v; }
  int16_t Field14() const { return Fields_[10]; }
  void Field14(int16_t v) { Fields_[10] = v; }
  int16_t Field15() const { return Fields_[11]; }
  void Field15(int16_t v) { Fields_[11] = v; }

  // Contact code: 0 none, 1 the player, 2 a location, 3 a character with HaveCrash. The
  // host reads and clears it.
  uint8_t Crashed() const { return Crashed_; }
  void Crashed(uint8_t v) { Crashed_ = v; }
  bool SelfCrash() const { return SelfCrash_; }
  void SelfCrash(bool v) { SelfCrash_ = v; }
  bool HaveCrash() const { return HaveCrash_; }
  void HaveCrash(bool v) { HaveCrash_ = v; }
  int16_t CrashedTileTag() const { return CrashedTileTag_; }
  int16_t CrashedChar() const { return CurrentCrashChar_[0]; }

  void SetBindedLayer5(clsLayer5* vLayer) { Layer_ = vLayer; }
  void SetLeftSkipCount(int16_t v) { LeftSkipCount_ = static_cast<uint8_t>(v); }
  uint8_t GetLeftSkipCount() const { return LeftSkipCount_; }
  clsLayer5* GetBindedLayer5() const { return Layer_; }

  int32_t StandAreaColor() const { return StandAreaColor_; }
  void StandAreaColor(int32_t v) { StandAreaColor_ = v; }
  bool Transparent() const { return Transparent_; }
  // Becoming transparent first takes the character off the grid.
  void Transparent(bool v);
  bool IgnoreChar() const { return IgnoreChar_; }
  void IgnoreChar(bool v) { IgnoreChar_ = v; }
  bool DiagonalDirection() const { return DiagonalDirection_; }
  int32_t CurrentAnimationIndex() const { return CurrentAnimationIndex_; }
  void CurrentAnimationIndex(int32_t v) { CurrentAnimationIndex_ = v; }

  void GoThereDirection(uint8_t v) { GoThereDirection_ = v; }
  uint8_t GoThereDirection() const { return GoThereDirection_; }
  int32_t GoThereLastX() const { return GoThereLastX_; }
  int32_t GoThereLastY() const { return GoThereLastY_; }

  // Assigning SkipRate or MoveType makes the character act on the next frame.
  uint8_t SkipRate() const { return SkipRate_; }
  void SkipRate(uint8_t v);
  uint8_t MoveType() const { return MoveType_; }
  void MoveType(uint8_t v);
  int16_t LeftPausePhase() const { return LeftPausePhase_; }
  void LeftPausePhase(int16_t v) { LeftPausePhase_ = v; }

  // The facing, 1-4: 5 and 8 face south, 6 and 7 north. Shows the standing frame.
  uint8_t Direction() const { return Direction_; }
  void Direction(uint8_t v);

  void Index(int16_t v) { Index_ = v; }
  int16_t Index() const { return Index_; }
  int16_t ClipX() const { return ClipX_; }
  int16_t ClipY() const { return ClipY_; }
  void ClipX(int16_t v) { ClipX_ = v; }
  void ClipY(int16_t v) { ClipY_ = v; }
  uint8_t WidthArea() const override { return WidthArea_; }
  uint8_t HeightArea() const override { return HeightArea_; }
  uint8_t CrashX() const { return CrashX_; }
  uint8_t CrashY() const { return CrashY_; }
  void IamNobody(bool v) { IamNobody_ = v; }
  bool IamNobody() const { return IamNobody_; }
  void IamSkill(bool v) { IamSkill_ = v; }
  bool IamSkill() const { return IamSkill_; }
  void Visible(bool v) { Visible_ = v; }
  bool Visible() const override { return Visible_; }
  void Name(std::string v) { Name_ = std::move(v); }
  const std::string& Name() const { return Name_; }
  void ImageName(std::string v) { ImageName_ = std::move(v); }
  const std::string& ImageName() const { return ImageName_; }

  // The lets keep the old value in PrevX / PrevY, the position whose cells are marked.
  void X(int32_t v) {
    PrevX_ = X_;
    X_ = v;
  }
  int32_t X() const override { return X_; }
  void Y(int32_t v) {
    PrevY_ = Y_;
    Y_ = v;
  }
  int32_t SuggestX() const { return SuggestX_; }
  int32_t SuggestY() const { return SuggestY_; }
  int32_t Y() const override { return Y_; }

  clsDirectDraw* GetCharImage() const { return CharImage_; }
  // Replaces the sheet (shared, not owned) and shows the facing's standing frame again.
  void SetCharImage(clsDirectDraw* vSurface);
  void BltedInThisLoop(bool v) { BltedInThisLoop_ = v; }
  bool BltedInThisLoop() const { return BltedInThisLoop_; }
  uint8_t SlidingDirection() const { return SlidingDirection_; }
  bool CurrentCrashBlock() const { return CurrentCrashBlock_; }

  void GetCurrentCrashChar(std::vector<int16_t>& out) const { out = CurrentCrashChar_; }
  void SetCurrentCrashChar(const std::vector<int16_t>& v);

  // ------------------------------------------------------------------ set-up (model.cpp)
  void KillMe();
  // Without SurfaceObject the sheet is loaded from vFileName (owned). Does not mark the
  // grid: the host calls ResetMyPos or the view's SetBindingCharacters afterwards.
  void Initialize(const std::string& vName, const std::string& vFileName, clsLayer5* vLayer,
                  int32_t vX, int32_t vY, clsDirectDraw* SurfaceObject = nullptr,
                  bool vVisible = false, uint8_t vWidthArea = 0, uint8_t vHeightArea = 0,
                  uint8_t vCrashX = 0, uint8_t vCrashY = 0, int16_t vIndex = 0);

  // -------------------------------------------------------------- walking (walking.cpp)
  // Moves the marks from the box at (PrevX, PrevY) to the box at (X, Y); nothing for a
  // nobody or a transparent character.
  void ResetMyPos(bool ClearOnly = false, bool PreserveAlready = false);
  // One step. 0: moved, or stopped with a contact; -2: busy, at the map edge, or blocked
  // where nothing may slide; -1: blocked by a wall; k + 1: blocked by character k. After
  // -1 or k + 1 a slide may have moved the character.
  int16_t WalkStep(uint8_t vDirection, bool SkipSliding = false, bool CharSliding = false,
                   bool SkipFlipping = false, bool SkipWritingCrashInfo = false,
                   bool WithOutView = false, bool SkipCheckTileTag = false);
  // Shows the standing frame of the stored facing (the argument is not used).
  void SetClipXY(uint8_t vDirection = 0);
  // True when the body box fits at (X, Y); rebuilds the contact record unless skipped.
  bool CheckThere(int32_t X, int32_t Y, bool SkipWritingCrashInfo = false);
  // True when the body box at (X, Y), with its image, lies inside the map's margins.
  bool CheckEdge(int32_t X, int32_t Y) const;
  // True when one step in vDirection from (CustomX, CustomY) is possible (-1 in either:
  // from the own position); tests the leading edge of the box only.
  bool CheckThereByDirection(int32_t vDirection, int32_t CustomX = -1, int32_t CustomY = -1,
                             bool FindBlockExitFunc = false, bool SkipCheckEdge = false,
                             bool SkipWritingCrashInfo = false, bool CharAsTarget = false,
                             bool DirectMode = false);
  // Clears the current box, also for a nobody or a transparent character.
  void ClearMyPos();

  // ------------------------------------------------------------------ images (images.cpp)
  void ResetSuggestPos();
  // Where ResetSuggestPos would put the sprite's upper-left corner on its view now (x, y).
  std::pair<int32_t, int32_t> SuggestedPos() const;

  // ----------------------------------------------------------- movement (movement.cpp)
  // A scripted walk of Count acting frames with Rate steps each. WithTransparent: 0 plain,
  // 1 through characters, 2 as a skill, 3 through everything, 4 without sliding.
  void StartWalkTo(uint8_t vDirection, int16_t Count, bool SkipFlipping, uint8_t WithTransparent,
                   int16_t Rate);

  // ------------------------------------------------------------------ images (images.cpp)
  // Pulses the light radius up by Plus and back; with WithFade it ends at 0.
  void StartRadiusAni(uint8_t Plus, bool WithFade = false);
  // Whether the light radius pulses (it moves on each processed frame).
  bool RadiusAniActive() const { return RadiusAniActive_; }

  // ----------------------------------------------------------- movement (movement.cpp)
  // One frame: 1 when a pause ended, the animation's return value on its second frame,
  // otherwise 0.
  int16_t ProcessMovement();
  void FlipWalkImage();
  void SetMovementPattern(const std::vector<std::string>& Lines);
  void GetMovementPattern(std::vector<std::string>& Lines) const { Lines = MovementPattern_; }
  // One step away from character 0.
  void RunAwayFromUser();

  // ------------------------------------------------------------------ images (images.cpp)
  void ShowSpecificImage(int16_t vImage);
  // Scrolls the bound view to the character.
  void SetFocus();

  // ----------------------------------------------------------- going to (go_there.cpp)
  void StopGoThere();

  // ------------------------------------------------------------------ images (images.cpp)
  // Ends the animation where it stands (no end pause).
  void StopSpecAni() { CurrentAnimationIndex_ = -1; }

  // ----------------------------------------------------------- going to (go_there.cpp)
  // Plans a walk to (X, Y) by straight legs; gtChar other than -1 chases character 0.
  void GoThere(int32_t X, int32_t Y, bool DoNotUseAStar = false, bool UseAStarOnly = false,
               int16_t gtChar = -1);
  // One step of the current leg.
  void GoThereLoop();

  // -------------------------------------------------------------- walking (walking.cpp)
  bool CheckCrashedChars(int16_t SpecIndex, bool InTargets = false) const;

  // ----------------------------------------------------------- going to (go_there.cpp)
  // Direction from (SpecX, SpecY) (-1 in either: the own position) towards (vX, vY);
  // Simplization keeps to the four facings.
  uint8_t DirectionByThere(int32_t vX, int32_t vY, int32_t SpecX = -1, int32_t SpecY = -1,
                           bool Simplization = false) const;

  // ------------------------------------------------------------------ images (images.cpp)
  // Body box bounds; -1 takes the own position, an omitted coordinate is 0.
  int32_t PosStartX(int32_t CustomX = 0) const { return CustomX == -1 ? X_ : CustomX; }
  int32_t PosStartY(int32_t CustomY = 0) const { return CustomY == -1 ? Y_ : CustomY; }
  int32_t PosEndX(int32_t CustomX = 0) const { return PosStartX(CustomX) + WidthArea_ - 1; }
  int32_t PosEndY(int32_t CustomY = 0) const { return PosStartY(CustomY) + HeightArea_ - 1; }
  // Animates images vStart .. vEnd, counted from 1.
  void CharImageAni(int16_t vStart, int16_t vEnd, uint8_t vDelay);
  // Animates frames of one image line: StartPos = EndPos = 255 plays the facing's four
  // frames (and back with Reverse).
  void SpecificImageByLine(uint8_t vLine, uint8_t vDelay = 0, int32_t vEndPauseCount = 0,
                           int16_t ReturnID = 0, bool Reverse = false, uint8_t StartPos = 0,
                           uint8_t EndPos = 0);
  // The characters one step ahead of the facing; {-1} when none.
  void GetTargets(std::vector<int16_t>& out);

  void a() {}

  // -------------------------------------------------------------- walking (walking.cpp)
  void ClearCrashInfos();
  // ----------------------------------------------------------------- pattern.cpp
  // A line beyond the 16-bit range is past the end (the pattern restarts at line 0).
  void SetCurrentPatternLine(int32_t v) {
    CurrentPatternLine_ = v < INT16_MIN || v > INT16_MAX ? int16_t{-1} : static_cast<int16_t>(v);
  }
  // -------------------------------------------------------------- walking (walking.cpp)
  // The current position becomes the marked one; the grid is not touched.
  void RemarkMyPos() {
    PrevX_ = X_;
    PrevY_ = Y_;
  }
  // ------------------------------------------------------------------- model.cpp
  void SetFieldArray(const std::vector<int16_t>& v) { FieldArray_ = v; }
  void GetFieldArray(std::vector<int16_t>& out) const { out = FieldArray_; }
  // -------------------------------------------------------------- walking (walking.cpp)
  // Pushes the character 5 cells back from its facing when its whole body fits there.
  void KnockBack();

  // --------------------------------------------------- state reads for hosts and tests
  int32_t PrevX() const { return PrevX_; }
  int32_t PrevY() const { return PrevY_; }
  uint8_t WalkFrame() const { return WalkFrame_; }
  bool LastEast() const { return LastEast_; }
  bool LastNorth() const { return LastNorth_; }
  const std::vector<int16_t>& TargetChars() const { return TargetChars_; }
  int16_t CurrentPatternLine() const { return CurrentPatternLine_; }
  uint8_t WalkMode() const { return WalkMode_; }
  int16_t GoThereCount() const { return GoThereCount_; }
  int32_t GoThereTargetX() const { return GoThereTargetX_; }
  int32_t GoThereTargetY() const { return GoThereTargetY_; }
  int16_t GoThereTargetChar() const { return GoThereTargetChar_; }
  int16_t GoThereWait() const { return GoThereWait_; }
  const std::vector<uint8_t>& GoTherePath() const { return GoTherePath_; }
  int16_t GoTherePathIndex() const { return GoTherePathIndex_; }
  const std::vector<int32_t>& SpecAniFrames() const { return SpecAniFrames_; }
  int16_t SpecAniEndPause() const { return SpecAniEndPause_; }

 private:
  // walking.cpp
  bool CheckCell(int32_t x, int32_t y, bool SkipWritingCrashInfo, bool CharAsTarget);
  // go_there.cpp
  static void OffsetByDirection(int32_t& x, int32_t& y, int32_t d, int32_t n);
  void WalkLineTo(int32_t& x, int32_t& y, int32_t tx, int32_t ty, bool Simplization);
  void FollowPath();
  // movement.cpp
  void RunScriptedWalk();
  void EndScriptedWalk();
  int16_t StepAnimation();
  void StepRadiusPulse();
  // pattern.cpp
  void RunMovementPattern();

  // Character 0 of the host (the player), or null.
  clsCharacters* Player() const;
  clsCharacters* HostCharacter(int32_t index) const;
  // The host's random source, or one of this character's own, seeded on its first draw.
  RandomSource& Random() const;

  Host& host_;
  mutable std::unique_ptr<RandomSource> own_random_;
  clsLayer5* Layer_ = nullptr;
  std::unique_ptr<clsDirectDraw> OwnCharImage_;
  clsDirectDraw* CharImage_ = nullptr;
  std::unique_ptr<clsDirectDraw> CharMarkSurface_;

  std::string Name_;
  std::string ImageName_;
  int16_t Index_ = 0;
  int32_t X_ = 0;
  int32_t Y_ = 0;
  int32_t PrevX_ = 0;
  int32_t PrevY_ = 0;
  uint8_t WidthArea_ = 0;
  uint8_t HeightArea_ = 0;
  uint8_t CrashX_ = 0;
  uint8_t CrashY_ = 0;
  int32_t SuggestX_ = 0;
  int32_t SuggestY_ = 0;
  int16_t ClipX_ = 0;
  int16_t ClipY_ = 0;
  uint8_t Direction_ = 1;
  uint8_t WalkFrame_ = 0;
  bool DiagonalDirection_ = false;
  bool LastEast_ = false;
  bool LastNorth_ = false;
  uint8_t SlidingDirection_ = 0;
  bool Visible_ = false;
  bool BltedInThisLoop_ = false;
  bool IamNobody_ = false;
  bool IamSkill_ = false;
  bool Transparent_ = false;
  bool IgnoreChar_ = false;

  uint8_t MoveType_ = 0;
  uint8_t SkipRate_ = 0;
  uint8_t LeftSkipCount_ = 0;
  int16_t LeftPausePhase_ = 0;
  std::vector<std::string> MovementPattern_{"XXX"};
  int16_t CurrentPatternLine_ = 0;
  int16_t CurrentWalkDirection_ = 0;
  int16_t LeftWalkCount_ = 0;
  bool CurrentWalkFlipping_ = false;
  uint8_t WalkMode_ = 0;
  int16_t WalkRate_ = 0;
  bool CurrentWithFocus_ = false;

  uint8_t GoThereDirection_ = 0;
  int16_t GoThereCount_ = 0;
  int32_t GoThereTargetX_ = 0;
  int32_t GoThereTargetY_ = 0;
  int16_t GoThereTargetChar_ = -1;
  bool GoThereNoPathSearch_ = false;
  int16_t GoThereWait_ = 0;
  int32_t GoThereLastX_ = 0;
  int32_t GoThereLastY_ = 0;
  std::vector<uint8_t> GoTherePath_;
  int16_t GoTherePathIndex_ = 0;

  int32_t CurrentAnimationIndex_ = -1;
  std::vector<int32_t> SpecAniFrames_;
  int32_t SpecAniDelay_ = 0;
  int32_t SpecAniDelayLeft_ = 0;
  int16_t SpecAniEndPause_ = 0;
  int16_t SpecAniReturnID_ = 0;
  int16_t CurSpecImg_ = 0;

  uint8_t Radius_ = 0;
  bool RadiusAniActive_ = false;
  uint8_t RadiusAniShrinking_ = 0;
  bool RadiusAniWithFade_ = false;
  uint8_t RadiusAniTarget_ = 0;
  uint8_t RadiusAniBase_ = 0;

  std::vector<int16_t> CurrentCrashChar_{-1};
  std::vector<int16_t> TargetChars_{-1};
  bool CurrentCrashBlock_ = false;
  int16_t CrashedTileTag_ = -1;
  uint8_t Crashed_ = 0;
  bool SelfCrash_ = false;
  bool HaveCrash_ = false;
  bool Died_ = false;
  bool ReadyToShot_ = false;
  bool ReadyToAttack_ = false;
  int16_t Controler_ = 0;
  int32_t StandAreaColor_ = 0xFF00FF;
  bool VisibleCharMark_ = false;
  bool Field1_ = false;
  bool Field2_ = false;
  bool Field3_ = false;
  bool Field16_ = false;
  int16_t Fields_[12] = {};  // Field4 .. Field15
  std::vector<int16_t> FieldArray_;
};

}  // namespace velna
