/*
 * Judges one file or folder name against two nested rules and gives the first fault found. The
 * game's rule runs the setup's rule first and adds its own checks only when that finds nothing, so
 * a name passing the game's rule passes the setup's too. No state is kept between calls.
 */
#include "install/common/shipped_names.h"

#include "platform/fs/same_name.h"

namespace velna::install {
namespace {

// "/" and ":" are missing here because SetupNameFault has already refused them as Separator.
bool IsNotHeld(char c) {
  for (const char* held = "\\<>\"|?*"; *held != '\0'; ++held) {
    if (c == *held) return true;
  }
  return false;
}

// The system games are made for takes a device's name before the first dot, blanks at its end
// dropped: "nul.txt", "Con .ini" and "LPT1" are its devices, never files.
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (fs::SameGameName(stem, device)) return true;
  }
  // Only the digits 1 to 9 count: "COM1.txt" has the stem "COM1" and is refused, while "COM0" and
  // the five-character "COM10" pass.
  if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9') return false;
  return fs::SameGameName(stem.substr(0, 3), "COM") || fs::SameGameName(stem.substr(0, 3), "LPT");
}

}  // namespace

NameFault SetupNameFault(std::string_view name) {
  if (name.empty()) return NameFault::Empty;
  if (name == "." || name == "..") return NameFault::Dots;
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up would be negative without this cast and be taken
    // for control bytes.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return NameFault::ControlByte;
    if (c == '/' || c == ':') return NameFault::Separator;
  }
  return fs::KeepableName(name) ? NameFault::None : NameFault::OnlyBlanksAndDots;
}

NameFault GameNameFault(std::string_view name) {
  const NameFault fault = SetupNameFault(name);
  if (fault != NameFault::None) return fault;
  for (const char c : name) {
    if (IsNotHeld(c)) return NameFault::NotHeld;
  }
  return IsDeviceName(name) ? NameFault::DeviceName : NameFault::None;
}

const char* NameFaultReason(NameFault fault) {
  switch (fault) {
    case NameFault::None:
      return "";
    case NameFault::Empty:
      return "이름이 비어 있습니다.";
    case NameFault::Dots:
      return "'.'과 '..'은 이름이 될 수 없습니다.";
    case NameFault::OnlyBlanksAndDots:
      return "빈칸과 점만으로 된 이름입니다.";
    case NameFault::ControlByte:
      return "이름에 제어 문자가 있습니다.";
    case NameFault::Separator:
      return "이름에 '/' 또는 ':' 문자가 있습니다.";
    case NameFault::NotHeld:
      return "이름에 \\ < > \" | ? * 문자는 쓸 수 없습니다.";
    case NameFault::DeviceName:
      return "장치의 이름입니다. (CON, PRN, AUX, NUL, COM1~COM9, LPT1~LPT9, 확장자가 붙어도)";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

}  // namespace velna::install
