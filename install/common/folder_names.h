#pragma once

namespace velna::install {

// Calls `visit` with each name of the folder open as `folder` ("." and ".." too), and whether
// the folder lists it as a folder; the visits' results or'ed together. Read from the descriptor:
// a link put in the folder's place meanwhile is never entered.
int ForEachName(int folder, int (*visit)(void* user, int folder, const char* name, bool is_folder),
                void* user);

}  // namespace velna::install
