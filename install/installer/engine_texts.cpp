/*
 * Turns text numbers and CP949 paths into UTF-8 messages and hands them to the state's report
 * callbacks. EngineTextOf picks the language, FormatWithPaths fills in paths converted by
 * ShownText, and the box functions pass the result on unless an abort was requested. Output
 * buffers come from the caller without a length, so each must have the size its function assumes.
 */
#include "install/installer/engine_texts.h"

#include <stdio.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/installer_texts.h"

namespace velna::install {
namespace {

void ShowError(const InstallerState* state, const char* text) {
  if (state->reports.error != nullptr) state->reports.error(state->reports.user, text);
}

}  // namespace

// In "A\0BC\0D", n = 2 skips two bytes, then three, and lands on "D". Nothing here marks the end
// of the pack, so n must stay below the number of texts.
const char* NthText(const char* texts, int n) {
  while (n-- > 0) texts += strlen(texts) + 1;
  return texts;
}

const char* EngineTextOf(const InstallerState* state, EngineText which) {
  // The enumerator's value is the text's index, so reordering EngineText changes which text is
  // shown.
  return InstallerText(state, false, static_cast<int>(which));
}

void ShowArchiveError(InstallerState* state) {
  if (state->abort_requested) return;
  state->setup_damaged = true;
  ShowError(state, EngineTextOf(state, EngineText::ArchiveError));
}

const char* ShownText(const char* cp949, char* out) {
  // A full path is shown as the system names it.
  if (IsFullPath(cp949) && ToSystemPath(cp949, out, kSystemPathSize)) return out;
  // A full path that has no system form also ends up here.
  if (!Cp949ToUtf8(cp949, out, kSystemPathSize)) CopyBounded(kSystemPathSize, out, "?");
  return out;
}

const char* FormatWithPath(const char* format, const char* path, char* out) {
  // A format with one "%s" ignores the extra empty argument.
  return FormatWithPaths(format, path, "", out);
}

const char* FormatWithPaths(const char* format, const char* first, const char* second, char* out) {
  // Paths are CP949; the texts shown are UTF-8. Two paths of the longest kind are cut.
  char shown_first[kSystemPathSize], shown_second[kSystemPathSize];
  // Both converted paths must be alive at once, hence two buffers.
  snprintf(out, 2 * kSystemPathSize, format, ShownText(first, shown_first),
           ShownText(second, shown_second));
  return out;
}

const char* WithDetail(const char* text, const char* detail, char* out) {
  // `out` must not overlap `text` or `detail`, since snprintf reads them while writing.
  snprintf(out, 3 * kSystemPathSize, detail[0] != '\0' ? "%s\n\n%s" : "%s", text, detail);
  return out;
}

int WarnWithPath(const InstallerState* state, EngineText which, const char* path) {
  if (state->abort_requested || state->reports.ask == nullptr) return 0;
  char text[2 * kSystemPathSize];
  state->reports.ask(state->reports.user, FormatWithPath(EngineTextOf(state, which), path, text),
                     false);
  return 0;
}

void ShowInstallFileError(const InstallerState* state, const char* path, const char* blocker) {
  if (state->abort_requested) return;
  char text[2 * kSystemPathSize];
  // `blocker` may be empty but not null, as its first byte picks the text.
  const EngineText which = blocker[0] != '\0' ? EngineText::BlockedPath : EngineText::FileError;
  ShowError(state, FormatWithPaths(EngineTextOf(state, which), path, blocker, text));
}

}  // namespace velna::install
