/*
 * Builds the messages that carry a path, a name or a number. Most go through Quoted, which puts
 * the value between single quotes. The values are inserted as they come, so callers convert CP949
 * paths with ShownPath first. Texts meant for ErrorBox leave out the closing abort line, which
 * ErrorBox adds itself.
 */
#include "install/packager/packager_texts.h"

namespace velna::install::texts {

// A quote inside `value` is not escaped. The caller supplies the spaces around the quotes within
// `before` and `after`.
std::string Quoted(std::string_view before, std::string_view value, std::string_view after) {
  std::string s(before);
  s += "'";
  s += value;
  s += "'";
  s += after;
  return s;
}

// Shown directly as a yes/no box and not through ErrorBox, so it brings its own second paragraph
// with the question.
std::string CreateFolderQuestion(std::string_view folder) {
  return Quoted("설치화일이 만들어질 ", folder, " 폴더를 찾을 수 없습니다.") +
         "\n\n이 폴더를 지금 만드시겠습니까?";
}

std::string LibraryMissing(std::string_view path) {
  return Quoted("DLL 화일 중 ", path, " 화일을 찾을 수 없습니다.");
}

// Two paragraphs: the library at fault, then the rule it breaks. ErrorBox puts the abort line
// below as a third.
std::string NoDllRegisterServer(std::string_view path) {
  return Quoted("설치시 타겟 시스템에 Server로 등록하도록 지정하신 DLL 화일 중 ", path,
                " 화일은 'DllRegisterServer' 함수를 Export 하지 않습니다..") +
         "\n\n'DllRegisterServer' 함수를 Export 하지 않는 화일은 설치시 타겟 시스템에 Server로 "
         "등록할 수 없습니다.";
}

std::string OutputNotRenewable(std::string_view path) {
  return Quoted("", path, " 화일을 갱신할 수 없습니다.");
}
std::string OutputPathTooLong(std::string_view path) {
  return Quoted("", path, " 설치화일의 경로가 너무 깁니다. 더 짧은 경로를 지정하세요.");
}

// `needed` is printed as plain bytes without grouping: 65536 appears as "65536".
std::string VolumeTooSmall(uint32_t needed) {
  return "설치화일의 볼륨 크기를 " + std::to_string(needed) + " 바이트 이상으로 지정하세요.";
}

std::string FileNotOpened(std::string_view path) {
  return Quoted("", path, " 화일을 열수 없습니다.");
}
std::string FileNotRead(std::string_view path) {
  return Quoted("", path, " 화일을 읽는 중 오류가 발생했습니다.");
}
std::string FileNotCompressed(std::string_view path) {
  return Quoted("", path, " 화일을 압축하는 중 오류가 발생했습니다.");
}
std::string FileChanged(std::string_view path) {
  return Quoted("", path, " 화일이 읽는 중에 바뀌었습니다. 그 화일을 쓰는 프로그램을 마친 뒤 다시 만드세요.");
}
std::string PackingDrive(std::string_view root) {
  return Quoted("", root, " 드라이브의 내용을 압축하는 중입니다...");
}
std::string PackingFolder(std::string_view name) {
  return Quoted("", name, " 폴더의 내용을 압축하는 중입니다...");
}
std::string NameTooLong(std::string_view path) {
  return Quoted("", path, " 화일의 이름이 너무 길어서 설치화일에 담을 수 없습니다.");
}
std::string FileTooLarge(std::string_view path) {
  return Quoted("", path, " 화일이 너무 커서(4GB 이상) 설치화일에 담을 수 없습니다.");
}
std::string NotARegularFile(std::string_view path) {
  return Quoted("", path, " 화일은 일반 화일이 아니어서 설치화일에 담을 수 없습니다.");
}
std::string FolderNotListed(std::string_view path) {
  return Quoted("", path, " 폴더의 내용을 읽을 수 없습니다.");
}
// The joining space is added only along with a reason, so without one the text ends at its full
// stop.
std::string NameNotStorable(std::string_view path, std::string_view reason) {
  return Quoted("", path, " 화일의 이름은 설치화일에 담을 수 없습니다.") + (reason.empty() ? "" : " ") +
         std::string(reason);
}
// Two quoted pieces make one sentence; the first ends in a space, which parts it from the second
// path.
std::string SameGameFile(std::string_view path, std::string_view other) {
  return Quoted("", path, " 화일과 ") + Quoted("", other, " 화일은 게임에서 같은 화일입니다. 하나만 남기세요.");
}

}  // namespace velna::install::texts
