// The install folder page: the default folder shown, the folder chosen checked and created.
#include <stdio.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/plain_paths.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/drives.h"
#include "install/installer/entry_checks.h"
#include "install/installer/engine_texts.h"
#include "install/installer/install_log.h"
#include "install/installer/install_variables.h"
#include "install/installer/install_worker.h"
#include "install/installer/interrupted_runs.h"
#include "install/installer/wizard.h"
#include "install/installer/wizard_texts.h"

namespace velna::install {
namespace {

const char* Text(const Wizard* w, WizardText which) { return WizardTextOf(w->state, which); }

// A box whose text takes one Windows-form path; 1 for Yes.
int PathBox(Wizard* w, const char* icon, WizardText which, const char* path, bool yes_no,
            bool no_default) {
  char text[2 * kSystemPathSize];
  return WizardBox(w, icon, FormatWithPath(Text(w, which), path, text), yes_no, no_default);
}

// What the user gave, in Windows form: a Windows path ("C:…", or "\" between its parts and no
// "/"), else a system path ("/…" or relative), whose names may hold ":" and "\".
bool FromShown(const char* shown, char* out) {
  if ((shown[0] != '\0' && shown[1] == ':') ||
      (strchr(shown, '\\') != nullptr && strchr(shown, '/') == nullptr))
    return Utf8ToCp949(shown, out, kPathSize) == 1;
  return FromSystemPath(shown, out) == 1;
}

// The text as typed, each byte that is no part of a UTF-8 character shown as "?".
const char* ReadableText(const char* text, char* out) {
  size_t at = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
       *p != 0 && at + 1 < kSystemPathSize;) {
    const size_t length = *p < 0x80                 ? 1
                          : *p >= 0xC2 && *p <= 0xDF ? 2
                          : *p >= 0xE0 && *p <= 0xEF ? 3
                          : *p >= 0xF0 && *p <= 0xF4 ? 4
                                                     : 0;
    size_t whole = length;
    for (size_t i = 1; i < length && whole != 0; ++i) whole = (p[i] & 0xC0) == 0x80 ? whole : 0;
    if (whole == 0 || at + whole >= kSystemPathSize) {
      out[at++] = '?';
      ++p;
      continue;
    }
    memcpy(out + at, p, whole);
    at += whole;
    p += whole;
  }
  out[at] = '\0';
  return out;
}

// The default folder: a full path as it is; otherwise expanded, and without a variable taken
// from the setup file's folder (or the Windows drive's root for a setup on removable media).
// `suffix` gets the part the browser keeps.
void DefaultFolder(InstallerState* state, char* folder, char* suffix) {
  char def[kPathSize];
  IniReadString("General", "DefInstallFolder", "", def, kPathSize, state->info_file);
  suffix[0] = '\0';
  CopyBounded(kPathSize, folder, def);
  if (IsFullPath(def)) return;
  const char* brace = strchr(def, '}');
  const char* rest = brace != nullptr ? brace + 1 : def;
  while (*rest == '\\') ++rest;
  CopyBounded(kPathSize, suffix, rest);
  if (ExpandVariables(state, folder)) return;
  if (IsRemovableDrive(state->variables[kInstallFileDir])) {
    JoinPath("{WinDrive}", def, folder);
    ExpandVariables(state, folder);
  } else {
    JoinPath(state->variables[kInstallFileDir], def, folder);
  }
}

// The checks of Install, in their order; 1 when the folder exists and is taken.
int AcceptFolder(Wizard* w, char* folder, bool typed, size_t reach) {
  InstallerState* state = w->state;
  TrimBlanks(folder);
  AddRootBackslash(folder);
  AddBackslash(folder);
  RemoveBackslash(folder);
  if (!IsFullPath(folder)) {
    char joined[kPathSize];
    JoinPath(state->variables[kInstallFileDir], folder, joined);
    CopyBounded(kPathSize, folder, joined);
  }
  // Judged and recorded as the system finds it: a ".." taken lexically could name another
  // folder than the one written to, and a rollback would refuse what it holds.
  char sys[kSystemPathSize], plain[kPathSize];
  if (ToSystemPath(folder, sys, sizeof sys)) {
    if (!PlainSystemPath(sys, sys, sizeof sys) || !FromSystemPath(sys, plain))
      return PathBox(w, "warning", WizardText::FolderUnusable, folder, false, false) * 0;
    CopyBounded(kPathSize, folder, plain);
  }
  if (HoldsUnkeptName(folder))
    return PathBox(w, "warning", WizardText::NameUnkept, folder, false, false) * 0;
  char root[kPathSize];
  GetPathRoot(folder, root);
  if (folder[0] == '\\' && folder[1] == '\\') {
    WizardBox(w, "warning", Text(w, WizardText::RemoteFolder), false, false);
    return 0;
  }
  if (!FolderExists(root))
    return PathBox(w, "warning", WizardText::BadDrive, root, false, false) * 0;
  if (IsRemovableDrive(folder) &&
      !PathBox(w, "question", WizardText::RemovableDrive, root, true, true))
    return 0;
  if (typed && !FolderExists(folder) &&
      !PathBox(w, "question", WizardText::MissingFolder, folder, true, false))
    return 0;
  // The box names the mount that lacks the space; the folder when that is not known.
  if (GetFreeBytes(folder) <= state->space_needed) {
    char mount[kPathSize];
    return PathBox(w, "warning", WizardText::NoSpace, GetMountFolder(folder, mount) ? mount : folder,
                   false, false) *
           0;
  }
  // No name the installer writes may be cut: the folder leaves room for its files. The log
  // knows, before anything is made, the outermost folder this run makes for it (the folder
  // itself when it is there): a rollback undoes nothing outside that.
  char* scope = state->undo_scope;
  char parent[kPathSize];
  CopyBounded(kPathSize, scope, folder);
  // The root is there (checked above): the walk ends there at the latest.
  while (!FolderExists(GetPathFolder(scope, parent))) CopyBounded(kPathSize, scope, parent);
  const bool fits = strlen(folder) + reach <= kMaxListName;
  // The log's first write to the disk: when that fails, the log is what the box names.
  if (fits && !IniWriteString(kLogFolder, kLogInstallDir, scope, state->log_file))
    return PathBox(w, "warning", WizardText::LogNotWritten, state->log_file, false, false) * 0;
  if (!fits) return PathBox(w, "warning", WizardText::FolderTooDeep, folder, false, false) * 0;
  // The run's entry names it too, for a later start to name the game should this run be killed
  // and its folder or log be lost; the log is what a rollback goes by.
  NameGameInRunIndex(state, scope);
  if (!CreateLoggedFolders(state, folder))
    return PathBox(w, "warning", WizardText::FolderNotCreated, folder, false, false) * 0;
  CopyBounded(kPathSize, state->variables[kInstallDir], folder);
  GetPathRoot(folder, state->variables[kInstallDrive]);
  return 1;
}

}  // namespace

void FolderPageProc(Wizard* w) {
  InstallerState* state = w->state;
  state->space_needed =
      static_cast<uint32_t>(IniReadInt("General", "SpaceNeeded", 0, state->info_file));
  char kilobytes[16], title[2 * kSystemPathSize], text[4 * kSystemPathSize], name[kSystemPathSize];
  FormatThousands((state->space_needed + 512) / 1024, kilobytes);
  snprintf(title, sizeof title, "%s - %s", w->caption, Text(w, WizardText::FolderTitle));
  const int n =
      snprintf(text, sizeof text, Text(w, WizardText::FolderText), ShownText(state->title, name));
  snprintf(text + n, sizeof text - static_cast<size_t>(n),
           "\n%s %sKB\n%s:", Text(w, WizardText::SpaceNeeded), kilobytes,
           Text(w, WizardText::InstallFolder));
  char folder[kPathSize], suffix[kPathSize], shown[kSystemPathSize];
  DefaultFolder(state, folder, suffix);
  if (!ToSystemPath(folder, shown, sizeof shown)) Cp949ToUtf8(folder, shown, sizeof shown);
  const UiChoice choices[] = {{"install", Text(w, WizardText::Install)},
                              {"browse", Text(w, WizardText::Browse)},
                              {"cancel", Text(w, WizardText::Cancel)}};
  bool modified = false;
  // The longest name the run records below the folder: a folder that leaves no room for it is
  // refused here, before anything is made.
  const size_t reach = SourceReach(state->setup_path, state->setup_held);
  for (;;) {
    bool typed = false;
    const int choice = UiFolder(w->ui, title, text, choices, Text(w, WizardText::BrowseTitle),
                                shown, sizeof shown, &typed);
    modified = modified || typed;
    if (choice == 2) {
      if (!ConfirmAbort(w)) continue;
      state->abort_requested = false;  // nothing was installed: the page just closes
      w->posted = kFolderDone;
      w->posted_value = 0;
      return;
    }
    char chosen[kPathSize];
    if (!FromShown(shown, chosen)) {
      // No Windows form: bytes that are no text, or longer than a path may be.
      char box[2 * kSystemPathSize], readable[kSystemPathSize];
      snprintf(box, sizeof box, Text(w, WizardText::FolderUnusable), ReadableText(shown, readable));
      WizardBox(w, "warning", box, false, false);
      continue;
    }
    if (IsBlank(chosen)) continue;
    if (choice == 1) {
      // The browser's folder with the default's own part behind it.
      char joined[kPathSize];
      JoinPath(chosen, suffix, joined);
      AddBackslash(joined);
      RemoveBackslash(joined);
      if (!ToSystemPath(joined, shown, sizeof shown)) Cp949ToUtf8(joined, shown, sizeof shown);
      modified = false;
      continue;
    }
    if (choice != 0) continue;
    if (AcceptFolder(w, chosen, modified, reach)) {
      w->posted = kFolderDone;
      w->posted_value = 1;
      return;
    }
  }
}

}  // namespace velna::install
