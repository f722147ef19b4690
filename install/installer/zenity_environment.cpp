/*
 * Builds the list of entries zenity starts with: the session's that are not replaced, then the
 * installer's own. Only the array is allocated; its strings stay the session's and the constants',
 * so the session's must outlive it.
 */
#include "install/installer/zenity_environment.h"

#include <stdlib.h>
#include <string.h>

namespace velna::install {
namespace {

// In place of the session's locale where that does not read UTF-8.
constexpr char kUtf8Locale[] = "LC_ALL=C.UTF-8";

}  // namespace

char** ZenityEnvironment(char* const* session, bool in_utf8) {
  constexpr size_t kStatuses = sizeof kZenityStatusEntries / sizeof *kZenityStatusEntries;
  size_t n = 0;
  while (session[n] != nullptr) ++n;
  // Room for LC_ALL and the closing null besides the statuses.
  char** env = static_cast<char**>(malloc((n + kStatuses + 2) * sizeof *env));
  if (env == nullptr) return nullptr;
  const char* added[kStatuses + 1];
  size_t count = 0;
  for (const char* entry : kZenityStatusEntries) added[count++] = entry;
  if (in_utf8) added[count++] = kUtf8Locale;
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    bool replaced = false;
    // Compared up to and including the "=": "ZENITY_OK=1" matches on 10 characters,
    // "ZENITY_OKAY=1" does not and is kept.
    for (size_t a = 0; a < count && !replaced; ++a)
      replaced = strncmp(session[i], added[a], strcspn(added[a], "=") + 1) == 0;
    if (!replaced) env[kept++] = session[i];
  }
  for (size_t a = 0; a < count; ++a) env[kept++] = const_cast<char*>(added[a]);
  env[kept] = nullptr;
  return env;
}

}  // namespace velna::install
