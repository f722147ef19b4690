#pragma once
#include <string>
#include <string_view>

namespace velna::demo {

// The portraits of faces.bmp by the number CONVMSG takes (the sheet's first tile is 1). Every
// speaker of the demo has one of its own; each looks like the sheet its speaker wears.
namespace face {
inline constexpr int kHero = 1;
inline constexpr int kTraveller = 2;   // villager.bmp
inline constexpr int kMerchant = 3;    // merchant.bmp
inline constexpr int kGuard = 4;       // guard.bmp
inline constexpr int kElder = 5;       // elder.bmp
inline constexpr int kGirl = 6;
inline constexpr int kSlime = 7;
inline constexpr int kBat = 8;
inline constexpr int kInstructor = 9;  // instructor.bmp
inline constexpr int kSentry = 10;     // guard.bmp under a helmet
inline constexpr int kShopkeeper = 11; // merchant.bmp with a moustache
inline constexpr int kJunkDealer = 12; // villager.bmp in a cap
inline constexpr int kInnkeeper = 13;  // elder.bmp in a headscarf
inline constexpr int kCount = 13;
inline constexpr int kPerRow = 8;
}  // namespace face

// A CONVMSG line: the speaker's face and name over the words ("//" breaks a line).
inline std::string Say(int face, std::string_view speaker, std::string_view words) {
  return "CONVMSG " + std::to_string(face) + ", \"[" + std::string(speaker) + "] // " + std::string(words) + "\"";
}

}  // namespace velna::demo
