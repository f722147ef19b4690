#pragma once
#include <cstdint>

#include "tools/demo/canvas.h"

namespace velna::demo {

// One number a look: an item's icon in itemicon.bmp (16 x 16, 6 a row) and its picture in
// itemimgs.bmp (64 x 64, 8 a row) share it, so no two items look alike in the list or the
// item box.
namespace item_look {
inline constexpr int16_t kRedPotion = 1, kOldSword = 2, kSpear = 3, kLeatherArmour = 4, kCopperRing = 5,
                         kNecklace = 6, kAmulet = 7, kCaveKey = 8;
// 9 to 11 are the skills' icons (no pictures).
inline constexpr int16_t kFirstSkillIcon = 9, kLastSkillIcon = 11;
inline constexpr int16_t kBluePotion = 12, kPracticeBow = 13, kSightRing = 14, kArrows = 15, kTownMap = 16,
                         kPebble = 17, kIronSword = 18, kIronArmour = 19, kBigPotion = 20;
inline constexpr int16_t kLast = 20;
}  // namespace item_look

Canvas MakeItemImages();  // itemimgs.bmp
Canvas MakeItemIcons();   // itemicon.bmp

}  // namespace velna::demo
