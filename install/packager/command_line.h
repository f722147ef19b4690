#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::install {

// The builder's command line: "source|title|default install folder|output[|owner]", CP949. The
// paths are in Windows form ("C:\…", as the editor passes them); one typed in the system's form
// ("/home/…") is taken in its Windows form.
struct PackagerCommandLine {
  std::string Source;
  std::string Title;
  std::string DefInstallFolder;
  std::string Output;
  uint64_t Owner = 0;  // hexadecimal window handle; 0 = none
};

// A field longer than this is malformed.
inline constexpr size_t kMaxCommandField = 259;

// What ParsePackagerCommandLine gives for an output path in the system's form whose names hold
// ":" or "\" (a setup file takes no such name); its Output then holds that path (UTF-8).
inline constexpr int kOutputNameRefused = 2;

// 1 when well formed, filling the fields; 0 when malformed: a missing separator, a field blank
// after normalising or longer than 259 bytes, a control character in a field, or a path in the
// system's form that has no Windows form (kOutputNameRefused for the output's, see there).
int ParsePackagerCommandLine(std::string_view text, PackagerCommandLine& out);

// Bytes of one volume from a text such as "1.44M", "700K" or "-1" (one file: 0xFFFFFFFF);
// 0 when invalid: no number, a negative one, NaN or infinity, under 51200 bytes, or 4 GiB
// and more.
uint32_t ParseVolumeSize(const char* text);

}  // namespace velna::install
