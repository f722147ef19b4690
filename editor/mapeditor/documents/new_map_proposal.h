#pragma once
#include <string>

#include "platform/sys/local_time.h"

namespace velna::editor {

// A new map's proposed file name, "yymmdd.map".
std::string ProposedMapFileName(const sys::LocalDateTime& now);
// Its proposed description: "2006년 03월 12일 오후 03시 05분 09초에 만든 맵" (hours on the
// 12-hour clock, "오전" before noon and "오후" from noon).
std::string ProposedMapDescription(const sys::LocalDateTime& now);

}  // namespace velna::editor
