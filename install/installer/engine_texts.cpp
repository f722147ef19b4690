#include "install/installer/engine_texts.h"

#include <stdio.h>
#include <string.h>

#include "install/common/cp949_text.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"

namespace velna::install {
namespace {

// Korean and English of each text in turn, one string.
constexpr char kTexts[] =
    "설치화일의 문제로 인해 화일의 압축을 해제하는 중 오류가 발생했습니다.\n\n설치를 종료합니다."
    "\0"
    "This install file was corrupted or truncated, There were some errors while extracting "
    "files from archive.\n\nAborting Installation."
    "\0"
    "'%s' 화일을 설치하는 중 오류가 발생했습니다.\n\n설치를 종료합니다."
    "\0"
    "Can't install file '%s'.\n\nAborting installation."
    "\0"
    "현재 사용자는 관리자 권한이 없으므로 '%s' 화일을 설치할 수 없습니다.\n\n사용 중 문제가 "
    "발생하면 관리자로 로그온 하신 후 설치를 재시작하세요."
    "\0"
    "As current user does not have admin privileges, can't install file '%s'.\n\nIf you have "
    "trouble using this application, log-on as admin and restart installation."
    "\0"
    "'%s' 드라이브에 '%s' 볼륨 디스크를 넣어주세요."
    "\0"
    "Insert volume '%s' disk for drive '%s'."
    "\0"
    "'%s' 드라이브에서 '%s' 볼륨을 찾을 수 없습니다."
    "\0"
    "Can't find volume '%s' on drive '%s'."
    "\0"
    "'%s' 폴더에서 '%s' 볼륨을 찾을 수 없습니다."
    "\0"
    "Can't find volume '%s' in the folder '%s'."
    "\0"
    "아직 설치가 완료되지 않았습니다.\n\n설치를 중단하시겠습니까?"
    "\0"
    "Installation is not yet completed.\n\nAbort installation?"
    "\0"
    "'%s' 화일을 등록하는 중 오류가 발생했습니다."
    "\0"
    "Error registering file '%s'."
    "\0"
    "마무리 설치 정보화일을 만드는 중 오류가 발생했습니다."
    "\0"
    "Error creating End-install information."
    "\0"
    "설치를 마무리합니다..."
    "\0"
    "Finishing installation..."
    "\0"
    "'%s' 화일을 설치할 수 없습니다: 그 경로의 '%s'은(는) 폴더가 아닌 링크나 화일입니다.\n\n"
    "설치를 종료합니다."
    "\0"
    "Can't install file '%s': '%s' on its way is a link or a file, not a folder.\n\n"
    "Aborting installation."
    "\0";

void ShowError(const InstallerState* state, const char* text) {
  if (state->reports.error != nullptr) state->reports.error(state->reports.user, text);
}

}  // namespace

const char* NthText(const char* texts, int n) {
  while (n-- > 0) texts += strlen(texts) + 1;
  return texts;
}

const char* EngineTextOf(const InstallerState* state, EngineText which) {
  return NthText(kTexts, 2 * static_cast<int>(which) + (state->language == 0 ? 0 : 1));
}

void ShowArchiveError(const InstallerState* state) {
  if (state->abort_requested) return;
  ShowError(state, EngineTextOf(state, EngineText::ArchiveError));
}

const char* ShownText(const char* cp949, char* out) {
  // A full path is shown as the system names it.
  if (IsFullPath(cp949) && ToSystemPath(cp949, out, kSystemPathSize)) return out;
  if (!Cp949ToUtf8(cp949, out, kSystemPathSize)) CopyBounded(kSystemPathSize, out, "?");
  return out;
}

const char* FormatWithPath(const char* format, const char* path, char* out) {
  return FormatWithPaths(format, path, "", out);
}

const char* FormatWithPaths(const char* format, const char* first, const char* second, char* out) {
  // Paths are CP949; the texts shown are UTF-8. Two paths of the longest kind are cut.
  char shown_first[kSystemPathSize], shown_second[kSystemPathSize];
  snprintf(out, 2 * kSystemPathSize, format, ShownText(first, shown_first),
           ShownText(second, shown_second));
  return out;
}

void ShowInstallFileError(const InstallerState* state, const char* path, const char* blocker) {
  if (state->abort_requested) return;
  char text[2 * kSystemPathSize];
  const EngineText which = blocker[0] != '\0' ? EngineText::BlockedPath : EngineText::FileError;
  ShowError(state, FormatWithPaths(EngineTextOf(state, which), path, blocker, text));
}

}  // namespace velna::install
