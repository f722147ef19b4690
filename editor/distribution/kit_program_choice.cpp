#include "editor/distribution/kit_program_choice.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/fs/checked_open.h"
#include "platform/fs/files.h"
#include "platform/fs/game_folder.h"
#include "platform/sys/build_mark.h"
#include "platform/sys/kit_programs.h"

namespace velna::editor {

namespace sfs = std::filesystem;

namespace {

// The words of one program's boxes.
struct ProgramWords {
  std::vector<std::string_view> Place;  // below the kit folder and the game folder
  std::string Named;                    // "벨르나의 게임 실행 파일"
  std::string Missing;                  // first line when the kit has no folder for it
  std::string MissingProgram;           // first line when the kit's folder has none
  std::string NoProgram;                // first line when the kit's is no program
  std::string NotTheKits;               // after "게임 폴더의 <place>"
  std::string NotDone;                  // the last line of a refusal: what did not happen
  // The mark of this build it must carry, and the first line when it does not; empty when
  // the program carries none.
  std::string Mark;
  std::string NotOfThisBuild;
};

// The runtime, for the game disk (`for_run` false) or for a run of the game.
ProgramWords RuntimeWords(bool for_run) {
  return ProgramWords{{sys::kRuntimeProgram},
                      "벨르나의 게임 실행 파일",
                      "게임 실행 파일을 찾을 수 없습니다.",
                      "게임 실행 파일을 찾을 수 없습니다.",
                      "게임 실행 파일이 실행할 수 있는 프로그램이 아닙니다.",
                      for_run ? "은(는) 벨르나의 게임 실행 파일이 아닙니다. 게임은 벨르나의 게임 실행 파일로만 "
                                "실행합니다."
                              : "은(는) 벨르나의 게임 실행 파일이 아닙니다. 게임 디스크에는 벨르나의 게임 실행 "
                                "파일만 넣습니다.",
                      for_run ? "게임을 실행하지 않았습니다." : "게임 디스크를 만들지 않았습니다.",
                      {},
                      {}};
}

const ProgramWords& BuilderWords() {
  static const ProgramWords words{{sys::kPackagerProgram, sys::kPackagerProgram},
                                  "벨르나 게임디스크 제작기",
                                  "벨르나 게임디스크 제작기를 찾을 수 없습니다.",
                                  "벨르나 게임디스크 제작기를 실행할 수 없습니다.",
                                  "벨르나 게임디스크 제작기를 실행할 수 없습니다.",
                                  "은(는) 벨르나 게임디스크 제작기가 아닙니다. 게임 디스크는 벨르나 게임디스크 "
                                  "제작기로만 만듭니다.",
                                  "게임 디스크를 만들지 않았습니다.",
                                  sys::ProgramBuildMark(sys::kPackagerProgram),
                                  "벨르나 게임디스크 제작기가 이 편집기와 같은 빌드의 것이 아닙니다."};
  return words;
}

// The place's entry below `folder`, each step found without regard to case.
std::optional<sfs::path> FindPlace(const sfs::path& folder, const std::vector<std::string_view>& place) {
  sfs::path at = folder;
  for (std::string_view step : place) {
    const auto next = fs::FindEntryNoCase(at, step);
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

// "packager\packager": a place as the author names it.
std::string Shown(const std::vector<std::string_view>& place) {
  std::string s;
  for (std::string_view step : place) s += (s.empty() ? "" : "\\") + std::string(step);
  return s;
}

// The place of `path` below `root` ("maps\\a.map"), or nullopt when it lies outside.
std::optional<std::string> PlaceInside(const sfs::path& root, const sfs::path& path) {
  const sfs::path inside = path.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  std::string s;
  for (const auto& part : inside) s += (s.empty() ? "" : "\\") + part.string();
  return s;
}

// Whether `path` leads, through its links, to a file of the game folder.
bool StaysInside(const sfs::path& game_folder, const sfs::path& path) {
  std::error_code ec;
  const sfs::path root = sfs::canonical(game_folder, ec);
  const sfs::path target = ec ? sfs::path() : sfs::canonical(path, ec);
  return !ec && PlaceInside(root, target).has_value();
}

// The game's entry by its place, and where a link leads, by its place too: never a path of
// the author's machine.
std::string NamedByPlace(const sfs::path& game_folder, const sfs::path& path, const std::string& shown) {
  std::error_code ec;
  if (!sfs::is_symlink(sfs::symlink_status(path, ec))) return shown;
  const sfs::path root = sfs::canonical(game_folder, ec);
  const sfs::path target = ec ? sfs::path() : sfs::canonical(path, ec);
  if (ec) return shown + " → 없는 파일을 가리킵니다.";
  const auto place = PlaceInside(root, target);
  return shown + " → " + (place ? "게임 폴더의 " + *place : std::string("게임 폴더 밖의 파일을 가리킵니다."));
}

// What the author does about a program of the kit that is not the kit's own. Where the editor's
// folder is the game folder the program beside the editor is the game's entry itself, so the
// box says how to put the kit's there instead of naming that same entry again.
std::string WhatToDo(const ProgramWords& w, bool kit_is_game) {
  const std::string place = Shown(w.Place);
  if (!kit_is_game) return w.Named + ": 편집기 프로그램 옆의 " + place;
  return "편집기가 게임 폴더에 있어 게임 폴더의 " + place + "을(를) 씁니다. 편집기와 함께 받은 " + place +
         "을(를) 그 자리에 복사하거나, 게임 폴더의 편집기 대신 키트 폴더의 편집기를 쓰십시오.";
}

std::string NotTheKits(const ProgramWords& w, const sfs::path& game_folder, const sfs::path& path,
                       const std::string& shown, bool kit_is_game) {
  return "게임 폴더의 " + shown + w.NotTheKits + "\r\n\r\n" + NamedByPlace(game_folder, path, shown) + "\r\n\r\n" +
         WhatToDo(w, kit_is_game) + "\r\n\r\n" + w.NotDone;
}

enum class ProgramCheck { Whole, NoProgram, NotOfThisBuild };

// Whether the chosen file is a whole program its owner may run, and carries this build's mark
// where the program has one: read through the checked open, so a FIFO in its place holds
// nothing up and the file read is the one chosen. The file stays open in `opened`.
ProgramCheck CheckProgram(const ProgramWords& w, const StagedSource& chosen, fs::FileHandle& opened) {
  fs::ListedFile listed = fs::OpenListedFile(chosen.Path, chosen.Identity);
  if (!listed.Ok() || !sys::IsWholeProgram(listed.File.Fd())) return ProgramCheck::NoProgram;
  if (!w.Mark.empty() && !sys::HoldsBuildMark(listed.File.Fd(), w.Mark)) return ProgramCheck::NotOfThisBuild;
  opened = std::move(listed.File);
  return ProgramCheck::Whole;
}

KitProgramChoice Choose(const ProgramWords& w, const sfs::path& kit_folder, const sfs::path& game_folder) {
  KitProgramChoice choice;
  const auto kit_path = FindPlace(kit_folder, w.Place);
  const bool kit_is_game = fs::SameFile(kit_folder, game_folder);
  const std::string shown = kit_path ? *PlaceInside(kit_folder, *kit_path) : Shown(w.Place);
  // The editor in the game folder: its program there is the game's file, and must stay one.
  if (kit_path && kit_is_game && !StaysInside(game_folder, *kit_path)) {
    choice.Refusal = NotTheKits(w, game_folder, *kit_path, shown, true);
    return choice;
  }
  const auto kit = kit_path ? ChooseStagedThroughLinks(*kit_path) : std::nullopt;
  if (!kit) {
    const std::vector<std::string_view> folder(w.Place.begin(), w.Place.end() - 1);
    const auto has_folder = FindPlace(kit_folder, folder);
    std::error_code ec;
    const bool folder_there = has_folder && sfs::is_directory(*has_folder, ec);
    const sfs::path looked = folder_there ? kit_path.value_or(*has_folder / w.Place.back())
                                          : kit_folder / (folder.empty() ? Shown(w.Place) : Shown(folder));
    choice.Refusal = (folder_there ? w.MissingProgram : w.Missing) + "\r\n\r\n" + looked.string();
    return choice;
  }
  fs::FileHandle opened;
  const ProgramCheck check = CheckProgram(w, *kit, opened);
  if (check == ProgramCheck::NoProgram) {
    choice.Refusal = w.NoProgram + "\r\n\r\n" + (kit_is_game ? NamedByPlace(game_folder, *kit_path, shown)
                                                             : kit_path->string()) +
                     "\r\n\r\n" + w.NotDone;
    return choice;
  }
  // A program that a game someone sent holds in the editor's place, or one of another build.
  if (check == ProgramCheck::NotOfThisBuild) {
    choice.Refusal = kit_is_game ? NotTheKits(w, game_folder, *kit_path, shown, true)
                                 : w.NotOfThisBuild + "\r\n\r\n" + kit_path->string() + "\r\n\r\n" +
                                       WhatToDo(w, false) + "\r\n\r\n" + w.NotDone;
    return choice;
  }
  // The game folder's own: only the kit's program itself may stand there.
  if (const auto game_path = kit_is_game ? std::nullopt : FindPlace(game_folder, w.Place)) {
    const auto game = ChooseStagedThroughLinks(*game_path);
    if (!game || game->Identity != kit->Identity) {
      choice.Refusal = NotTheKits(w, game_folder, *game_path, *PlaceInside(game_folder, *game_path), false);
      return choice;
    }
  }
  choice.Chosen = kit;
  choice.Found = *kit_path;
  choice.Checked = std::move(opened);
  return choice;
}

}  // namespace

KitProgramChoice ChooseShippedRuntime(const sfs::path& kit_folder, const sfs::path& game_folder) {
  return Choose(RuntimeWords(false), kit_folder, game_folder);
}

KitProgramChoice ChooseRuntimeToRun(const sfs::path& kit_folder, const sfs::path& game_folder) {
  return Choose(RuntimeWords(true), kit_folder, game_folder);
}

KitProgramChoice ChooseInstallBuilder(const sfs::path& kit_folder, const sfs::path& game_folder) {
  return Choose(BuilderWords(), kit_folder, game_folder);
}

}  // namespace velna::editor
