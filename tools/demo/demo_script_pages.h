#pragma once
#include <string>
#include <vector>

#include "tools/demo/folder_writer.h"

namespace velna::demo {

// One script reference page of the demo's helps folder.
struct ScriptPage {
  const char* file;
  const char* word;      // the command or function it describes
  const char* category;  // the browser's parent key, a blank and the shown text
  bool function;
};
const std::vector<ScriptPage>& DemoScriptPages();
// A page's lines: empty, the syntax (a function as "#NAME(...)"), the description, the
// category line.
std::vector<std::string> ScriptPageLines(const ScriptPage& page);

// The script editor's files: a reference page for every command and function of the
// script language (helps\*.txt) and the F1-F12 texts (shortcut.dat).
void WriteDemoScriptPages(FolderWriter& out);

}  // namespace velna::demo
