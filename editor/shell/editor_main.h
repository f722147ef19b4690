#pragma once

namespace velna::editor {

class EditorContext;

// The editor's start: refuses a second instance in the same folder, shows the splash, makes
// the surfaces and the views, loads the game's data and the editor's files, loads the main
// window with the event list and the navigator, restores their places, counts the start,
// shows the main window, and reads the recent view positions. Ends with sys::ProgramEnd
// when the editor cannot start.
void EditorMain(EditorContext& ctx);
// Every map view the editor uses, on its window's controls.
void CreateEditorLayers(EditorContext& ctx);

}  // namespace velna::editor
