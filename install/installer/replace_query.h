#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// Everything the replace query (dialog 1065) shows, in the package's language, as UTF-8.
struct ReplaceQueryTexts {
  char title[kSystemPathSize];
  char existing_folder[2 * kSystemPathSize];  // 1014
  char existing_file[kSystemPathSize];        // 1015
  char question[128];                         // 1016
  char new_file[kSystemPathSize];             // 1017
  const char* no_more_query;                  // 1013
  const char* yes;
  const char* no;
  const char* abort;
  bool no_is_default;  // the new file is older: Enter keeps the existing one
};

// The window and box title: "Velna installer" until the package's title is known.
void InstallerCaption(const InstallerState* state, char* out, size_t size);
// "name(1.2.3.4; 2024-3-5/9:07; 1,234Bytes)", the version left out when there is none.
void FormatFileLine(const ArchiveEntryInfo* info, char* out, size_t size);
void MakeReplaceQueryTexts(const InstallerState* state, const ReplaceQueryRequest* request,
                           ReplaceQueryTexts* texts);
// Remembers a "No more query." answer for the request's kind: 1 replace, -1 keep.
void RememberReplaceAnswer(InstallerState* state, const ReplaceQueryRequest* request, int answer);

}  // namespace velna::install
