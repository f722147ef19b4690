#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/local_time.h"

namespace velna::runtime {

class RuntimeContext;

// The screenshot key: the application key, by DirectInput code.
inline constexpr int16_t kScreenshotKey = 221;

// "yyMMddHHmmss.bmp" of the time; the n-th shot of one second (n from 2) adds "_n".
std::string ScreenshotName(const sys::LocalDateTime& At, int32_t N);
// Whether `Name` is such a name: twelve digits, then "_" and a count from 2 or nothing, then
// ".bmp".
bool IsScreenshotName(std::string_view Name);

// Takes one shot of the back buffer into the game folder when the screenshot key went down
// since the last frame (holding it takes no more). An 8-bit back buffer is written with the
// screen palette, a 32-bit one as a 24-bit picture. A shot that cannot be written is only
// logged.
void CheckScreenshotKey(RuntimeContext& ctx);

}  // namespace velna::runtime
