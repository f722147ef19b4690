#pragma once
#include <string_view>

#include "platform/sys/kit_programs.h"

namespace velna::editor {

// The editor's own title: its boxes and its caption carry it.
inline constexpr std::string_view kEditorTitle = "Kestrovane Games Velna";
// The per-user settings application name, shared with the runtime.
inline constexpr std::string_view kSettingsApplication = "Kestrovane Games Velna";
// The name the single-instance lock is keyed by, with the editor's folder.
inline constexpr std::string_view kEditorProgramName = sys::kEditorProgram;
// The runtime's program file in the editor's folder.
inline constexpr std::string_view kRuntimeProgram = sys::kRuntimeProgram;

}  // namespace velna::editor
