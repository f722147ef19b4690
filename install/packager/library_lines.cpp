/*
 * Turns the numbered library keys of Packager.ini into the lines of the install information.
 * ReadLibraryLine cuts one value at its commas into a LibraryLine; LibraryInfoLine writes it back
 * with the folder resolved by LibraryDestination. Callers count `n` up from 1 until
 * ReadLibraryLine returns false, so a gap in the numbers ends the list.
 */
#include "install/packager/library_lines.h"

#include <cstdlib>

#include "install/common/ini_file.h"
#include "install/common/library_exports.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/packager/builder_paths.h"

namespace velna::install {
namespace {

constexpr uint32_t kLibraryLineSize = 780;

// Text without a leading number gives 0 and anything after the digits is ignored: "2x" gives 2.
int32_t LeadingInt(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

bool ReadLibraryLine(const PackagerContext& ctx, int n, LibraryLine& line) {
  // Callers pass the same object for each number, so nothing of the line before may stay in it.
  line = LibraryLine{};
  line.Key = "DLL" + std::to_string(n);
  char value[kLibraryLineSize];
  if (IniReadString("DLL files", line.Key.c_str(), nullptr, value, sizeof value,
                    ctx.IniPath.c_str()) == nullptr)
    return false;
  CommaFields fields;
  // The first call hands over the text; the later ones pass null and go on from `fields`. The
  // order of the calls is therefore the order of the fields.
  line.File = NextCommaField(&fields, nullptr, value);
  if (IsBlank(line.File.c_str())) return false;
  line.DestFolder = NextCommaField(&fields, nullptr, nullptr);
  line.Replace = LeadingInt(NextCommaField(&fields, nullptr, nullptr));
  line.Removal = LeadingInt(NextCommaField(&fields, nullptr, nullptr));
  // Only exactly "1" sets a flag; a field read as "yes" or "01" leaves it false.
  line.Shared = std::string(NextCommaField(&fields, nullptr, nullptr)) == "1";
  line.Register = std::string(NextCommaField(&fields, nullptr, nullptr)) == "1";
  line.TypeLibrary = std::string(NextCommaField(&fields, nullptr, nullptr)) == "1";
  char path[kPathSize];
  line.Path = JoinPath(ctx.PackagerFolder.c_str(), line.File.c_str(), path);
  return true;
}

std::string LibraryDestination(const LibraryLine& line) {
  char folder[kPathSize];
  const char* dest = line.DestFolder.c_str();
  if (IsFullPath(dest) || StartsWithFolderVariable(dest)) {
    CopyBounded(kPathSize, folder, dest);
  } else {
    JoinPath("{InstallDir}", dest, folder);
  }
  char name[kPathSize];
  char path[kPathSize];
  // Folders in File say where the packager finds it and are dropped here: "Redist\x.dll" with the
  // destination "Lib" goes to "{InstallDir}\Lib\x.dll".
  GetPathFileName(line.File.c_str(), name);
  return JoinPath(folder, name, path);
}

std::string LibraryInfoLine(const LibraryLine& line) {
  // Indexed by the flags: false picks "0", true "1".
  const char* yes_no[] = {"0", "1"};
  return LibraryDestination(line) + "," + std::to_string(line.Replace) + "," +
         std::to_string(line.Removal) + "," + yes_no[line.Shared] + "," + yes_no[line.Register] +
         "," + yes_no[line.TypeLibrary];
}

int HasDllRegisterServer(const std::string& path) {
  return LibraryExportsFunction(path.c_str(), "DllRegisterServer");
}

}  // namespace velna::install
