#pragma once
#include <cstdint>

namespace velna::demo {

class FolderWriter;

// What the author set in the demo's game information window beyond the settings maker: one
// caption and one key of their own, and both saved as sets in the datas folder
// ("datas\demo.cap", "datas\demo.key"). Runs after game.inf is written.
void WriteDemoSettingSets(FolderWriter& out);

inline constexpr uint8_t kDemoChangedCaption = 73;  // no equipment: the demo's own wording
inline constexpr const char* kDemoCaptionText = "장비가 하나도 없습니다.";
inline constexpr uint8_t kDemoChangedKeyAction = 16;  // clear the chat log: Delete, not Caps Lock
inline constexpr int16_t kDemoChangedKeyCode = 211;

}  // namespace velna::demo
