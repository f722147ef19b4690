#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp949.h"

namespace velna::editor::testing {

// Writes a help page into the folder's "helps", CP949 with CR LF as the editor reads it.
inline void WriteHelpPage(const std::filesystem::path& folder, const std::string& name,
                          const std::vector<std::string>& lines) {
  std::filesystem::create_directories(folder / "helps");
  std::ofstream out(folder / "helps" / name, std::ios::binary);
  for (const auto& l : lines) out << *text::ToCp949(l) << "\r\n";
}

}  // namespace velna::editor::testing
