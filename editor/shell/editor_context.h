#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "editor/shell/editor_calls.h"
#include "editor/shell/editor_forms.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/pickers/sound_preview.h"
#include "editor/shell/services/editor_services.h"
#include "editor/shell/state/editor_state.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/random/seeded_random.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

class ModalHost;

// Everything one editor holds while it runs: the injected services, the one DirectDraw
// object, the forms and their kit, the editor-wide state and the table of calls into the
// editor's later parts. Nothing of it is global. Large: make it on the heap.
//
// Members end in the reverse order: the state's views go before the forms whose picture
// boxes they are bound to.
class EditorContext {
 public:
  // `kit_folder`: where the running editor's program lies, beside the kit's other programs;
  // empty for the editor's folder.
  EditorContext(const EditorServices& services, fs::Path editor_folder, fs::Path kit_folder = {});
  ~EditorContext();
  EditorContext(const EditorContext&) = delete;
  EditorContext& operator=(const EditorContext&) = delete;

  ui::MessageBoxService& Boxes() const { return *Services.MessageBoxes; }
  ModalHost& Modal() const { return *Services.Modal; }
  sys::SettingsStore& Settings() const { return *Services.Settings; }

  // The editor's folder, which is the game's.
  const fs::Path& EditorFolder() const { return EditorFolder_; }
  const fs::GameFolder& Game() const { return Game_; }
  // The folder of the editor's own program file, whose neighbour is the kit's runtime.
  const fs::Path& KitFolder() const { return KitFolder_; }
  // A file of the editor's folder by name: found without regard to case, else the name as
  // written (so a file made there keeps one spelling). Empty for a name that leaves it.
  fs::Path FilePath(std::string_view name) const;
  // The game's "datas" folder, where patterns and areas are kept.
  std::string DatasFolder() const { return (Game().Root() / "datas").string(); }

  // One line of the editor's log (standard error unless a test redirects LogStream).
  void Log(std::string_view line);

  // Lets waiting window events run; the hourglass on and off; the beep.
  void DoEvents() const;
  // Lets waiting window events run, waiting at most max_wait_ms for one (a loop that waits
  // for the author).
  void WaitEvents(int max_wait_ms) const;
  void Hourglass(bool busy) const;
  void Beep() const;

  const EditorServices Services;
  std::ostream* LogStream;

 private:
  fs::Path EditorFolder_;
  fs::Path KitFolder_;
  fs::GameFolder Game_;
  // The editor's fonts when no service gives them; made before DirectDraw, which draws with them.
  std::unique_ptr<gfx::FontSystem> own_fonts_;
  // What the characters walking in the editor's views draw from; outlives the state.
  SeededRandom random_{RunSeed()};

 public:
  DirectDrawObject DirectDraw;
  FormKit Kit;
  EditorForms Forms;
  EditorState State;
  EditorCalls Calls;
  // The sound previews and the interface sounds, on the injected sound device.
  SoundPreview Sounds;
};

}  // namespace velna::editor
