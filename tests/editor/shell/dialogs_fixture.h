#pragma once
// The editor's dialogs, each opened the way the program opens it, over a folder every one of
// them can work in (a map open, the game settings' folders, named map chips).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/shell/forms/form.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor::testing {

struct Dialogs : CanvasFixture {
  Dialogs();
  // What the author does while the dialog is shown.
  using Step = std::function<void(Form&)>;
  // A dialog of the editor: `open` runs its opener with `step` as the author.
  struct Opener {
    const char* form;
    std::function<void(Dialogs&, Step)> open;
  };
  static const std::vector<Opener>& Openers();
  static const Opener& OpenerOf(const std::string& form);
  // A game file's bytes, or "(none)" when there is no such file.
  std::string FileBytes(std::string_view name);
  // The description the map attributes dialog last gave the map, the name the NPC dialog
  // last gave its record.
  std::string map_description, npc_name;
};

}  // namespace velna::editor::testing
