// The one name check of the builders and the installer stub: what the stub refuses, the game's
// rule refuses too, and the game's rule adds what the game's own system cannot hold.
#include "install/common/shipped_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "install/installer/entry_checks.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using N = NameFault;

struct NameRow {
  std::string name;
  NameFault setup, game;
};

const NameRow kNameRows[] = {
    {"town.map", N::None, N::None},
    {"notes.txt. ", N::None, N::None},  // kept as "notes.txt"
    {"...", N::None, N::None},
    {"", N::Empty, N::Empty},
    {".", N::Dots, N::Dots},
    {"..", N::Dots, N::Dots},
    {" ", N::OnlyBlanksAndDots, N::OnlyBlanksAndDots},
    {". .", N::OnlyBlanksAndDots, N::OnlyBlanksAndDots},
    {std::string("a\x01") + "b.txt", N::ControlByte, N::ControlByte},
    {"tab\there", N::ControlByte, N::ControlByte},
    {"del\x7F", N::ControlByte, N::ControlByte},
    {"a:b", N::Separator, N::Separator},
    {"a/b", N::Separator, N::Separator},
    {"a\\b", N::None, N::NotHeld},  // the stub splits its names there
    {"what?", N::None, N::NotHeld},
    {"<a>", N::None, N::NotHeld},
    {"\"q\"", N::None, N::NotHeld},
    {"a|b", N::None, N::NotHeld},
    {"*.map", N::None, N::NotHeld},
    {"CON", N::None, N::DeviceName},
    {"con", N::None, N::DeviceName},
    {"nul.txt", N::None, N::DeviceName},
    {"Aux.tar.gz", N::None, N::DeviceName},
    {"PRN .txt", N::None, N::DeviceName},
    {"nul.", N::None, N::DeviceName},
    {"COM1", N::None, N::DeviceName},
    {"com9.log", N::None, N::DeviceName},
    {"LPT1", N::None, N::DeviceName},
    {"lpt5.x", N::None, N::DeviceName},
    {"COM0", N::None, N::None},
    {"COM10", N::None, N::None},
    {"LPT", N::None, N::None},
    {"CONSOLE", N::None, N::None},
    {"con1.txt", N::None, N::None},
    {"x.nul", N::None, N::None},
    {"\xB0\xA1.txt", N::None, N::None},  // CP949 bytes
};

TEST(ShippedNames, TheGamesRuleHoldsTheSetupsAndWhatTheGamesSystemCannotHold) {
  for (const NameRow& r : kNameRows) {
    SCOPED_TRACE(::testing::PrintToString(r.name));
    EXPECT_EQ(SetupNameFault(r.name), r.setup);
    EXPECT_EQ(GameNameFault(r.name), r.game);
    EXPECT_EQ(*NameFaultReason(r.game) == '\0', r.game == N::None);
  }
}

// The stub takes a program file exactly when every part of its name passes the setup's rule.
TEST(ShippedNames, TheStubRefusesWhatTheSetupsRuleRefuses) {
  testsupport::TempDir dir;
  InstallerState state{};
  std::strcpy(state.variables[kInstallDir], testing::Win(dir.Path()).c_str());
  char target[kPathSize];
  for (const NameRow& r : kNameRows) {
    if (r.name.find('\\') != std::string::npos) continue;
    for (const std::string& entry : {"Src\\" + r.name, "Src\\sub\\" + r.name + "\\x.txt"}) {
      SCOPED_TRACE(::testing::PrintToString(entry));
      EXPECT_EQ(CheckSourceEntry(&state, entry.c_str(), target),
                r.setup == N::None ? EntryKind::Source : EntryKind::Refused);
    }
  }
}

}  // namespace
}  // namespace velna::install
