/*
 * Prepares what the replace query shows and keeps an answer meant for later files as well.
 * MakeReplaceQueryTexts sends both files through FormatFileLine, so that their lines can be
 * compared part by part, and picks the default button from versions and times.
 * RememberReplaceAnswer puts the answer into the installer state, apart for each of two groups of
 * requests.
 */
#include "install/installer/replace_query.h"

#include <stdio.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/file_version.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/installer/engine_texts.h"
#include "install/installer/file_versions.h"
#include "install/installer/wizard_texts.h"

namespace velna::install {
void InstallerCaption(const InstallerState* state, char* out, size_t size) {
  if (state->title[0] == '\0') {
    CopyBounded(size, out, "Velna installer");
    return;
  }
  // The caption is put together at full length here, as `out` may be smaller.
  char text[2 * kSystemPathSize];
  CopyBounded(size, out,
              FormatWithPath(WizardTextOf(state, WizardText::Caption), state->title, text));
}

void FormatFileLine(const ArchiveEntryInfo* info, char* out, size_t size) {
  char name[kPathSize], shown[kSystemPathSize], bytes[16];
  GetPathFileName(info->name, name);
  ShownText(name, shown);
  FormatThousands(info->size, bytes);
  struct tm local;
  const time_t moment = info->time;
  // localtime_r fails for a time whose year it cannot hold; the zeroed fields then read
  // "1900-1-0/0:00".
  if (localtime_r(&moment, &local) == nullptr) memset(&local, 0, sizeof local);
  // The version's part only when there is a version.
  char version[48] = "";
  if (info->version_ms != kNoVersion || info->version_ls != kNoVersion)
    snprintf(version, sizeof version, "%u.%u.%u.%u; ", info->version_ms >> 16,
             info->version_ms & 0xFFFF, info->version_ls >> 16, info->version_ls & 0xFFFF);
  snprintf(out, size, "%s(%s%d-%d-%d/%d:%02d; %sBytes)", shown, version, local.tm_year + 1900,
           local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, bytes);
}

void MakeReplaceQueryTexts(const InstallerState* state, const ReplaceQueryRequest* request,
                           ReplaceQueryTexts* texts) {
  InstallerCaption(state, texts->title, sizeof texts->title);
  char folder[kPathSize];
  // The existing file's name has to carry its folder, which gets a line of its own; FormatFileLine
  // shows the last part alone.
  GetPathFolder(request->existing.name, folder);
  FormatWithPath(WizardTextOf(state, WizardText::ExistingFolder), folder,
                 texts->existing_folder);
  FormatFileLine(&request->existing, texts->existing_file, sizeof texts->existing_file);
  CopyBounded(sizeof texts->question, texts->question,
              WizardTextOf(state, WizardText::ReplaceQuestion));
  FormatFileLine(&request->entry, texts->new_file, sizeof texts->new_file);
  // This text and the button texts are kept as pointers, not copied, so they must outlive `texts`.
  texts->no_more_query = WizardTextOf(state, WizardText::NoMoreQuery);
  // The buttons read as the wizard's.
  texts->yes = WizardTextOf(state, WizardText::Yes);
  texts->no = WizardTextOf(state, WizardText::No);
  texts->abort = WizardTextOf(state, WizardText::Abort);
  const int order = CompareVersions(request->entry.version_ms, request->entry.version_ls,
                                    request->existing.version_ms, request->existing.version_ls);
  // The time decides only between equal versions, and only a strictly earlier new file makes No
  // the default; with the same version and time it stays Yes.
  texts->no_is_default = order < 0 || (order == 0 && request->entry.time < request->existing.time);
}

// Kind 1 has an answer of its own and every other kind shares the second, so an answer given for
// one group does not settle the other.
void RememberReplaceAnswer(InstallerState* state, const ReplaceQueryRequest* request, int answer) {
  if (request->kind == 1) {
    state->library_replace_answer = answer;
  } else {
    state->source_replace_answer = answer;
  }
}

}  // namespace velna::install
