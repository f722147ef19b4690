#pragma once
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The editor's own files of the demo: the script editor's macros (macros.dat), the tips of
// the day (helps\release\tips.txt), the help pages (helps\release, helps\updates and the
// script reference pages in helps), the palette's tile information (mapchips.inf) and the
// empty backup folders _MAPBAK and _EVTBAK.
void WriteDemoEditorFiles(FolderWriter& out);

}  // namespace velna::demo
