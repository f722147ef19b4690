/*
 * Builds the context the editor's parts share, wires the engine's hooks to it and takes it down.
 * The hooks and the log callback hold a bare pointer to it, so it must stay at one address.
 * Teardown begins in the destructor's body, which stops handlers and form loading, and goes on
 * through the members, State before Forms.
 */
#include "editor/shell/editor_context.h"

#include <iostream>

#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/editor_forms.h"
#include "platform/ui/desktop.h"

namespace velna::editor {

EditorForms::~EditorForms() {
  // Last made, first gone: a form may hold controls another one's code still names.
  while (!order_.empty()) {
    Form* f = order_.back();
    // Off the list before it is destroyed, so Loaded() does not name a form whose destructor is
    // running.
    order_.pop_back();
    for (auto it = forms_.begin(); it != forms_.end(); ++it)
      if (it->second.get() == f) {
        forms_.erase(it);
        break;
      }
  }
}

// Members are made in the header's order: EditorFolder_ has to precede KitFolder_ and Game_, which
// read it, and own_fonts_ DirectDraw, which is handed a reference to it.
EditorContext::EditorContext(const EditorServices& services, fs::Path editor_folder, fs::Path kit_folder)
    : Services(services),
      LogStream(&std::cerr),
      EditorFolder_(std::move(editor_folder)),
      KitFolder_(kit_folder.empty() ? EditorFolder_ : std::move(kit_folder)),
      Game_(EditorFolder_),
      own_fonts_(services.Fonts ? nullptr : std::make_unique<gfx::FontSystem>()),
      DirectDraw(*services.MessageBoxes, services.Fonts ? *services.Fonts : *own_fonts_),
      Kit(DirectDraw),
      Forms(*this),
      State(DirectDraw, EditorFolder_),
      Calls(EditorPartCalls()),
      Sounds(services.SoundPreview) {
  State.Engine.Clock = services.Clock;
  State.Engine.Random = &random_;
  // Calls is looked up at each change, so an entry set later takes effect and an empty one is
  // skipped.
  State.Engine.OnLayerCellChanged = [this](uint8_t layer, int16_t x, int16_t y, bool skip, int32_t spare) {
    if (Calls.OnLayerCellChanged) Calls.OnLayerCellChanged(*this, layer, x, y, skip, spare);
  };
  State.Engine.RefreshDebugHook = [this] { RefreshDebugHook(*this); };
  DirectDraw.SetLog([this](std::string_view line) { Log(line); });
}

EditorContext::~EditorContext() {
  // The state goes before the forms: no handler their teardown sets off may run on it, nor
  // load a form again.
  Kit.StopHandlers();
  Forms.StopLoading();
}

fs::Path EditorContext::FilePath(std::string_view name) const {
  auto p = Game_.Resolve(name);
  return p ? *p : fs::Path();
}

void EditorContext::Log(std::string_view line) {
  if (LogStream) *LogStream << "velnamk: " << line << '\n';
}

void EditorContext::DoEvents() const {
  if (Services.Pump) Services.Pump->DoEvents();
}

void EditorContext::WaitEvents(int max_wait_ms) const {
  // Without a pump this returns at once, whatever max_wait_ms says.
  if (Services.Pump) Services.Pump->WaitEvents(max_wait_ms);
}

void EditorContext::Hourglass(bool busy) const {
  if (Services.Hourglass) Services.Hourglass->SetBusy(busy);
}

void EditorContext::Beep() const {
  if (Services.Beep) Services.Beep->Beep();
}

}  // namespace velna::editor
