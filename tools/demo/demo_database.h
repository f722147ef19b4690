#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The names the demo's data refer to one another by.
namespace names {
inline constexpr const char* kBasicSkill = "칼로 공격";
inline constexpr const char* kFireSkill = "화염구";
inline constexpr const char* kNewGameEvent = "새 게임";
inline constexpr const char* kDeathEvent = "쓰러짐";
inline constexpr const char* kLevelUpEvent = "레벨 업";
inline constexpr const char* kKillEvent = "처치";
inline constexpr const char* kFireEvent = "화염 효과";
inline constexpr const char* kKeyEvent1 = "도움말";
inline constexpr const char* kPlayerSheet = "hero.bmp";
}  // namespace names

// items.dat, Skills.dat, initchar.dat, counters.dat, public.evt and delegate.dat, written
// with the project's own table writers.
void WriteDemoDatabase(FolderWriter& out);

}  // namespace velna::demo
