#include <vector>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/shipped_names.h"
#include "install/common/string_utils.h"
#include "install/packager/builder_paths.h"
#include "install/packager/folder_listing.h"
#include "install/packager/library_lines.h"
#include "install/packager/output_parts.h"
#include "install/packager/packager_texts.h"
#include "install/packager/packager_workers.h"

namespace velna::install {
namespace {

constexpr const char* kIniName = "Packager.ini";

// Packager.ini in the packager's folder, its name matched without regard to case (an exact
// match first).
std::string FindPackagerIni(const std::string& folder) {
  std::vector<ListedEntry> entries;
  std::string found;
  if (ListFolder(folder, entries)) {
    for (const ListedEntry& e : entries) {
      if (e.Name == kIniName) return folder + "\\" + e.Name;
      if (found.empty() && !e.Name.empty() && Cp949EqualsNoCase(e.Name.c_str(), kIniName))
        found = e.Name;
    }
  }
  char path[kPathSize];
  return JoinPath(folder.c_str(), found.empty() ? kIniName : found.c_str(), path);
}

// A box with only its sentence, captioned with the install title.
void TitledBox(PackagerContext& ctx, std::string_view sentence) {
  ctx.Services.Boxes->Show(sentence, ui::MsgIcon::Critical, ui::MsgButtons::Ok,
                           ShownPath(ctx.Args.Title));
}

// Step 3: the source, the output's place, its folder (made on request).
bool CheckPlaces(PackagerContext& ctx) {
  if (!FolderExists(ctx.Args.Source.c_str())) {
    ErrorBox(ctx, texts::kSourceMissing);
    return false;
  }
  if (!IsFullPath(ctx.Args.Output.c_str())) {
    ErrorBox(ctx, texts::kOutputNotAbsolute);
    return false;
  }
  char folder[kPathSize];
  GetPathFolder(ctx.Args.Output.c_str(), folder);
  if (IsInsideSourceFolder(ctx.Args.Source, folder)) {
    ErrorBox(ctx, texts::kOutputInsideSource);
    return false;
  }
  if (FolderExists(folder)) return true;
  const ui::MsgAnswer answer =
      ctx.Services.Boxes->Show(texts::CreateFolderQuestion(ShownPath(folder)),
                               ui::MsgIcon::Question, ui::MsgButtons::YesNo, texts::kCaption);
  if (answer != ui::MsgAnswer::Yes) {
    ErrorBox(ctx, texts::kOutputNotMade);
    return false;
  }
  FolderWalk walk;
  for (const char* made = CreateNextFolder(&walk, folder); made != nullptr;
       made = CreateNextFolder(&walk, nullptr)) {
  }
  if (!FolderExists(folder)) {
    ErrorBox(ctx, texts::kOutputFolderNotMade);
    return false;
  }
  return true;
}

// Steps 5 and 6: the general values and the volume size.
bool WriteGeneral(PackagerContext& ctx) {
  const char* info = ctx.InfoFile.c_str();
  const int32_t language = IniReadInt("Install file language", "Language", 0, ctx.IniPath.c_str());
  if (!IniWriteString("General", "Title", ctx.Args.Title.c_str(), info, IniSync::Scratch) ||
      !IniWriteString("General", "DefInstallFolder", ctx.Args.DefInstallFolder.c_str(), info,
                      IniSync::Scratch) ||
      !IniWriteInt("General", "Language", language, info, IniSync::Scratch)) {
    ErrorBox(ctx, texts::kTempFileNotMade);
    return false;
  }
  char volume[kPathSize];
  IniReadString("Install file volume size", "VolumeSize", "-1", volume, sizeof volume,
                ctx.IniPath.c_str());
  StripBackslashes(volume);
  if (IsBlank(volume)) {
    TitledBox(ctx, texts::kVolumeSizeBlank);
    return false;
  }
  ctx.VolumeSize = ParseVolumeSize(volume);
  if (ctx.VolumeSize == 0) {
    TitledBox(ctx, texts::kVolumeSizeBad);
    return false;
  }
  return true;
}

// What of a library's destination ("{WinSysDir}\x.dll", "Lib\x.dll") the game's name rule
// refuses: its names below the folder it begins with (a folder variable or a drive).
NameFault DestinationFault(const std::string& destination) {
  size_t start = 0;
  for (size_t end; start <= destination.size(); start = end + 1) {
    end = destination.find('\\', start);
    if (end == std::string::npos) end = destination.size();
    const std::string_view part(destination.data() + start, end - start);
    const bool base = start == 0 && (part.starts_with('{') || (part.size() == 2 && part[1] == ':'));
    const NameFault fault = base ? NameFault::None : GameNameFault(part);
    if (fault != NameFault::None) return fault;
  }
  return NameFault::None;
}

// Step 7: every listed library must be there, under a name the setup can install, and export
// DllRegisterServer when it is to be registered.
bool WriteLibraries(PackagerContext& ctx) {
  LibraryLine line;
  for (int n = 1; ReadLibraryLine(ctx, n, line); ++n) {
    if (!FileExists(line.Path.c_str())) {
      ErrorBox(ctx, texts::LibraryMissing(ShownPath(line.Path)));
      return false;
    }
    const std::string destination = LibraryDestination(line);
    if (const NameFault fault = DestinationFault(destination); fault != NameFault::None) {
      ErrorBox(ctx, texts::NameNotStorable(ShownPath(destination), NameFaultReason(fault)));
      return false;
    }
    if (line.Register && !HasDllRegisterServer(line.Path)) {
      ErrorBox(ctx, texts::NoDllRegisterServer(ShownPath(line.Path)));
      return false;
    }
    if (!IniWriteString("DLLFiles", line.Key.c_str(), LibraryInfoLine(line).c_str(),
                        ctx.InfoFile.c_str(), IniSync::Scratch)) {
      ErrorBox(ctx, texts::kTempFileNotMade);
      return false;
    }
  }
  return true;
}

// Step 9: the output gets ".exe"; an earlier setup of that name and its volumes go.
bool ClearEarlierOutput(PackagerContext& ctx) {
  if (!Cp949EqualsNoCase(GetPathExtension(ctx.Args.Output.c_str()).c_str(), ".exe")) {
    if (ctx.Args.Output.size() + 4 >= kPathSize) {
      ErrorBox(ctx, texts::NameTooLong(ShownPath(ctx.Args.Output)));
      return false;
    }
    ctx.Args.Output += ".exe";
  }
  // Written under its part's longer name until it is whole: that name must fit as well.
  std::string part;
  if (!PartPathOf(ctx.Args.Output, part)) {
    ErrorBox(ctx, texts::OutputPathTooLong(ShownPath(ctx.Args.Output)));
    return false;
  }
  if (!DeleteOutputAndVolumes(ctx.Args.Output)) {
    ErrorBox(ctx, texts::kOldOutputStays);
    return false;
  }
  // What a build that was killed left under the kit's mark goes too.
  DeleteOutputAndVolumes(part);
  return true;
}

}  // namespace

int PrepareThread(PackagerContext& ctx) {
  ctx.Reports->Status(texts::kStatusPreparing);
  Pause(ctx, 500);
  ctx.IniPath = FindPackagerIni(ctx.PackagerFolder);
  bool ok = CheckPlaces(ctx);
  if (ok && !CreateInfoFile(ctx)) {
    ErrorBox(ctx, texts::kTempFileNotMade);
    ok = false;
  }
  ok = ok && WriteGeneral(ctx) && WriteLibraries(ctx);
  if (ok && ctx.Services.Stub.empty()) {
    ErrorBox(ctx, texts::kStubMissing);
    ok = false;
  }
  if (ok && ctx.Services.Stub.size() != StubSize) {
    ErrorBox(ctx, texts::kStubNotLoaded);
    ok = false;
  }
  ok = ok && ClearEarlierOutput(ctx);
  if (!ok) {
    DeleteInfoFile(ctx);
    return 0;
  }
  IniFlush(ctx.InfoFile.c_str());
  return 1;
}

}  // namespace velna::install
