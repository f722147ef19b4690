#pragma once
#include <string_view>

#include "gamedata/database/data_file_result.h"

namespace velna::editor {

class EditorContext;
class EditorState;

// Database files the editor refused when it read them at start-up (damaged or unreadable):
// their tables hold what they held before, and the file stays as it is until the author
// saves the list it holds.

// Keeps the file's name when the read refused it (a missing file is no refusal), and when it
// read the file as far as it goes (cut before its last value, what is missing read as empty,
// as the runtime reads it).
void NoteUnreadFile(EditorContext& ctx, std::string_view file, const DataFileResult& result);
// One box for each file kept, naming it: before the author can save a list over it.
void ShowUnreadFiles(EditorContext& ctx);
bool FileUnread(const EditorState& s, std::string_view file);
// The file was written (or removed) by a save: it holds the author's list now.
void FileWritten(EditorState& s, std::string_view file);

}  // namespace velna::editor
