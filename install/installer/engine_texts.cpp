#include "install/installer/engine_texts.h"

#include <stdio.h>

#include "install/common/cp949_text.h"
#include "install/common/string_utils.h"

namespace velna::install {
namespace {

struct TextPair {
  const char* korean;
  const char* english;
};

const TextPair kTexts[] = {
    {"설치화일의 문제로 인해 화일의 압축을 해제하는 중 오류가 발생했습니다.\n\n설치를 종료합니다.",
     "This install file was corrupted or truncated, There were some errors while extracting "
     "files from archive.\n\nAborting Installation."},
    {"'%s' 화일을 설치하는 중 오류가 발생했습니다.\n\n설치를 종료합니다.",
     "Can't install file '%s'.\n\nAborting installation."},
    {"현재 사용자는 관리자 권한이 없으므로 '%s' 화일을 설치할 수 없습니다.\n\n사용 중 문제가 "
     "발생하면 관리자로 로그온 하신 후 설치를 재시작하세요.",
     "As current user does not have admin privileges, can't install file '%s'.\n\nIf you have "
     "trouble using this application, log-on as admin and restart installation."},
    {"'%s' 드라이브에 '%s' 볼륨 디스크를 넣어주세요.", "Insert volume '%s' disk for drive '%s'."},
    {"'%s' 드라이브에서 '%s' 볼륨을 찾을 수 없습니다.", "Can't find volume '%s' on drive '%s'."},
    {"'%s' 폴더에서 '%s' 볼륨을 찾을 수 없습니다.", "Can't find volume '%s' in the folder '%s'."},
    {"아직 설치가 완료되지 않았습니다.\n\n설치를 중단하시겠습니까?",
     "Installation is not yet completed.\n\nAbort installation?"},
};

void ShowError(const InstallerState* state, const char* text) {
  if (state->reports.error != nullptr) state->reports.error(state->reports.user, text);
}

}  // namespace

const char* EngineTextOf(const InstallerState* state, EngineText which) {
  const TextPair& pair = kTexts[static_cast<int>(which)];
  return state->language == 0 ? pair.korean : pair.english;
}

void ShowArchiveError(const InstallerState* state) {
  if (state->abort_requested) return;
  ShowError(state, EngineTextOf(state, EngineText::ArchiveError));
}

void ShowInstallFileError(const InstallerState* state, const char* path) {
  if (state->abort_requested) return;
  // Paths are CP949; the texts shown are UTF-8.
  char shown[kSystemPathSize];
  if (!Cp949ToUtf8(path, shown, sizeof shown)) CopyBounded(sizeof shown, shown, "?");
  char text[2048];
  snprintf(text, sizeof text, EngineTextOf(state, EngineText::FileError), shown);
  ShowError(state, text);
}

}  // namespace velna::install
