#pragma once
#include <string_view>

#include "gamedata/database/data_file_result.h"

namespace velna::editor {

class EditorContext;

// The boxes of the settings and database windows for a file they could not read or write;
// each names the file and logs the reason. A save refused for a text code page 949 cannot
// hold quotes the text too.
void ShowSaveFailed(EditorContext& ctx, std::string_view file, const DataFileResult& result);
void ShowReadFailed(EditorContext& ctx, std::string_view file, const DataFileResult& result);
// A damaged file of which the values before the damage were taken, or a file cut before its
// last value (cut_short) read as far as it goes.
void ShowReadInPart(EditorContext& ctx, std::string_view file, const DataFileResult& result);

}  // namespace velna::editor
