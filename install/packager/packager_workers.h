#pragma once
#include <string>

#include "install/packager/folder_listing.h"
#include "install/packager/packager_context.h"

// The three workers of a build and the dialog's reactions to their ends. Workers run one at a
// time beside the dialog; the reactions run on the dialog's thread.
namespace velna::install {

// Checks, the install information file, Packager.ini, the stub, removal of an earlier build.
// 1 ready, 0 failed.
int PrepareThread(PackagerContext& ctx);
// Sizes of the source folder's files and of the listed libraries; refuses what the setup
// format cannot hold before anything is written. 1 ready, 0 failed.
int CountThread(PackagerContext& ctx, const std::string& source);
// The archive's entries. 1 ready (or cancelled), 0 failed, 999 for a volume size too small for
// the first volume's needs.
int CompressThread(PackagerContext& ctx);

int CreateInfoFile(PackagerContext& ctx);
int CountFolderTree(PackagerContext& ctx, const std::string& folder);
int CountDllFiles(PackagerContext& ctx);
// Adds one file. Files of the source folder must not be links (`follow_links` false); the
// listed libraries and the install information may be. A file that changed while it was read
// (its size, its last write or its change time not those it was opened with, or fewer or more
// bytes read than it held) or since it was `counted` is refused, naming it, as tar says a file
// shrank: the setup would install a cut or mixed file.
int AddFileEntry(PackagerContext& ctx, const std::string& path, const std::string& name,
                 bool follow_links = false, const ListedEntry* counted = nullptr);
int AddFolderTree(PackagerContext& ctx, const std::string& folder);
int AddDllEntries(PackagerContext& ctx);

// The dialog on PrepareThread's end: true when CountThread is to start (its counters and the
// cancel flag are cleared); otherwise the build ends with 0.
bool AfterPrepare(PackagerContext& ctx, int result);
// On CountThread's end: writes the stub and creates the archive; true when CompressThread is
// to start (its counter and the cancel flag cleared).
bool AfterCount(PackagerContext& ctx, int result);
// On CompressThread's end: finishes the archive, keeps or removes the output; the dialog's end
// code, 1 built, 0 not.
int AfterCompress(PackagerContext& ctx, int result);

// Removes the install information file, if any.
void DeleteInfoFile(PackagerContext& ctx);
// Removes what the build has not finished: the install information file and what of the setup
// is written under the kit's mark; no worker makes another information file from then on.
void RemoveUnfinished(PackagerContext& ctx);
// Ends the program on a termination signal, on the dialog's thread: RemoveUnfinished, then the
// signal ends it as it ends any program (SIGQUIT without a core).
[[noreturn]] void EndBySignal(PackagerContext& ctx, int number);
// Removes the setup file and every volume of it. 1 when all are gone.
int DeleteOutputAndVolumes(const std::string& output);

}  // namespace velna::install
