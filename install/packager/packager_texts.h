/*
 * The wording a build shows: fixed sentences as constants, and functions for those that carry a
 * value. The constants are views of string literals, so they stay valid for the whole run. The
 * functions return strings of their own, so an argument may be a temporary such as ShownPath's
 * result.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The install builder's Korean texts.
namespace velna::install::texts {

inline constexpr std::string_view kCaption = "설치화일 만들기";
// ErrorBox puts this below every sentence it shows, after an empty line, so the sentences
// themselves do not repeat it.
inline constexpr std::string_view kAbortLine = "설치화일 만들기를 중단합니다.";

inline constexpr std::string_view kMalformedCommandLine = "명령행인수의 형식이 올바르지 않습니다.";
inline constexpr std::string_view kOutputNameRefused =
    "설치화일의 이름에는 ':' 또는 '\\' 문자를 쓸 수 없습니다:";
inline constexpr std::string_view kSourceMissing = "소스폴더를 찾을 수 없습니다.";
inline constexpr std::string_view kOutputNotAbsolute =
    "설치화일의 경로는 절대경로로 지정되어야 합니다.";
// Decided by the folder the output lies in, before that folder is looked for or made.
inline constexpr std::string_view kOutputInsideSource =
    "설치화일은 소스폴더 또는 그 서브폴더에 만들 수 없습니다.";
// Shown when the user declines to have the missing output folder made; kOutputFolderNotMade is for
// a folder still missing after the attempt.
inline constexpr std::string_view kOutputNotMade = "설치화일을 만들 수 없습니다.";
inline constexpr std::string_view kOutputFolderNotMade =
    "설치화일이 만들어질 폴더를 만들 수 없습니다.";
// Covers both a failure to create the install information file and a failed write to it while
// preparing.
inline constexpr std::string_view kTempFileNotMade = "임시화일을 만들 수 없습니다.";
// For a VolumeSize that is present but blank once StripBackslashes has run. A missing key is read
// as "-1" and so does not count as blank. This text and the next are shown under the install's
// title, without the abort line.
inline constexpr std::string_view kVolumeSizeBlank = "설치화일의 볼륨 크기를 지정하지 않았습니다.";
// Shown when ParseVolumeSize returns 0.
inline constexpr std::string_view kVolumeSizeBad =
    "설치화일의 볼륨 크기를 잘못 지정했거나, 너무 작은 값을 지정했습니다.";
// For a stub of no bytes; kStubNotLoaded is for one whose length is not StubSize.
inline constexpr std::string_view kStubMissing = "설치모듈 리소스를 찾을 수 없습니다.";
inline constexpr std::string_view kStubNotLoaded = "설치모듈 리소스를 적재할 수 없습니다.";
// Shown while preparing, when the earlier setup or one of its volumes could not be deleted.
inline constexpr std::string_view kOldOutputStays = "이미 있는 설치화일을 갱신할 수 없습니다.";
inline constexpr std::string_view kBuildError = "설치화일을 만드는 중 오류가 발생했습니다.";
inline constexpr std::string_view kNoMemory = "메모리가 모자랍니다.";
inline constexpr std::string_view kFinishError =
    "설치화일 만들기를 마무리하는 중 오류가 발생했습니다.";
inline constexpr std::string_view kDone = "설치화일 만들기를 완료했습니다.";
inline constexpr std::string_view kCancelQuestion = "설치화일 만들기를 중단하시겠습니까?";
// Limits of the setup format and of the file system, checked before anything is written.
inline constexpr std::string_view kTooManyVolumes =
    "설치화일의 볼륨이 255개를 넘습니다. 볼륨 크기를 더 크게 지정하세요.";
inline constexpr std::string_view kSetupTooLarge = "설치화일의 크기가 4GB를 넘습니다.";
inline constexpr std::string_view kProgramFolderUnusable =
    "프로그램 폴더의 경로를 사용할 수 없습니다.";

inline constexpr std::string_view kStatusPreparing = "준비 중입니다...";
inline constexpr std::string_view kStatusInfoFile = "설치 정보화일을 압축하는 중입니다...";
inline constexpr std::string_view kStatusLibraries = "DLL 화일을 압축하는 중입니다...";
inline constexpr std::string_view kStatusFinishing = "설치화일 만들기를 마무리 합니다...";

// Joins `before`, the value in single quotes, and `after`.
std::string Quoted(std::string_view before, std::string_view value, std::string_view after);
std::string CreateFolderQuestion(std::string_view folder);
std::string LibraryMissing(std::string_view path);
std::string NoDllRegisterServer(std::string_view path);
std::string OutputNotRenewable(std::string_view path);
std::string OutputPathTooLong(std::string_view path);
// `needed` is the smallest size in bytes that the message asks for.
std::string VolumeTooSmall(uint32_t needed);
std::string FileNotOpened(std::string_view path);
std::string FileNotRead(std::string_view path);
std::string FileNotCompressed(std::string_view path);
std::string FileChanged(std::string_view path);
std::string PackingDrive(std::string_view root);
std::string PackingFolder(std::string_view name);
std::string NameTooLong(std::string_view path);
std::string FileTooLarge(std::string_view path);
std::string NotARegularFile(std::string_view path);
std::string FolderNotListed(std::string_view path);
// With the reason the game's name rule gives, when it gives one.
std::string NameNotStorable(std::string_view path, std::string_view reason = {});
std::string SameGameFile(std::string_view path, std::string_view other);

}  // namespace velna::install::texts
