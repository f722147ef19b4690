// Versions and exports read from program images without loading them.
#include <gtest/gtest.h>

#include <functional>

#include "install/common/file_version.h"
#include "install/common/library_exports.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/pe_builder.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::PeBuilder;
using testing::Win;
using testsupport::TempDir;

// Holds a function rather than finished bytes, so that a row can build a good image and then
// damage it.
struct Image {
  const char* what;
  std::function<std::vector<uint8_t>()> bytes;
  bool has_version;
};

// The four 16-bit parts all differ, so swapped halves or words would show in the result.
std::vector<uint8_t> WithVersion() {
  PeBuilder pe;
  pe.AddVersion(0x00010002, 0x00030004);
  return pe.Image();
}

TEST(FileVersion, ReadFromTheVersionResourceOfAProgramImage) {
  const Image rows[] = {
      {"version resource", WithVersion, true},
      {"no resources", [] { return PeBuilder().Image(); }, false},
      {"cut inside the fixed information",
       [] {
         auto b = WithVersion();
         // Shortens the file from its end, so the version block begins inside the file but runs
         // past its last byte.
         b.resize(b.size() - 30);
         return b;
       },
       false},
      {"resource directory pointing outside the file",
       [] {
         PeBuilder pe;
         pe.AddVersion(1, 2);
         // Entry 2 of a PE data directory is the resource table. Its address now lies far past the
         // end of this small file, so the reader has to check the range before following it.
         pe.SetDirectory(2, 0x7FFFFFF0, 0x100);
         return pe.Image();
       },
       false},
      {"bad signature",
       [] {
         auto b = WithVersion();
         // The fixed information's signature is the section's first bytes after the key.
         for (size_t i = PeBuilder::kSectionFileAt; i + 4 <= b.size(); ++i) {
           // These are the bytes of 0xFEEF04BD in little-endian order. Clearing the first breaks
           // the signature and leaves the rest of the version block as it was.
           if (b[i] == 0xBD && b[i + 1] == 0x04 && b[i + 2] == 0xEF && b[i + 3] == 0xFE) b[i] = 0;
         }
         return b;
       },
       false},
      {"text",
       [] {
         // Starts like a program but ends before any header field could be read.
         return std::vector<uint8_t>{'M', 'Z', 'x'};
       },
       false},
  };
  for (const Image& row : rows) {
    TempDir dir;
    dir.Write("f.dll", row.bytes());
    // Starts from values that are neither the expected version nor kNoVersion, so a failed read
    // that leaves the result untouched is noticed.
    FileVersion v{1, 1};
    EXPECT_EQ(ReadFileVersion(Win(dir / "f.dll").c_str(), &v), row.has_version ? 1 : 0) << row.what;
    if (row.has_version) {
      EXPECT_EQ(v.ms, 0x00010002u);
      EXPECT_EQ(v.ls, 0x00030004u);
    } else {
      EXPECT_EQ(v.ms, kNoVersion) << row.what;
      EXPECT_EQ(v.ls, kNoVersion) << row.what;
    }
  }
}

TEST(FileVersion, ElfFilesFoldersAndMissingFilesHaveNone) {
  TempDir dir;
  FileVersion v;
  EXPECT_EQ(ReadFileVersion(Win(VELNA_PLAIN_LIBRARY).c_str(), &v), 0);
  EXPECT_EQ(v.ms, kNoVersion);
  // A folder exists but has no bytes to read as an image; it must fail the same way as a missing
  // file.
  EXPECT_EQ(ReadFileVersion(Win(dir.Path()).c_str(), &v), 0);
  EXPECT_EQ(ReadFileVersion(Win(dir / "none").c_str(), &v), 0);
  EXPECT_EQ(v.ls, kNoVersion);
}

TEST(LibraryExports, ElfLibrariesAreReadNeverLoaded) {
  // Loading this library would abort the test program: its constructor does.
  EXPECT_EQ(LibraryExportsFunction(Win(VELNA_REGISTER_LIBRARY).c_str(), "DllRegisterServer"), 1);
  // The same library lacks this name, so the answer depends on the name asked for and not just on
  // the file being a library.
  EXPECT_EQ(LibraryExportsFunction(Win(VELNA_REGISTER_LIBRARY).c_str(), "DllUnregisterServer"), 0);
  // Hidden functions and data of that name do not count.
  EXPECT_EQ(LibraryExportsFunction(Win(VELNA_PLAIN_LIBRARY).c_str(), "DllRegisterServer"), 0);
  // Shows that this library can be read, so the 0 above comes from the name and not from a failure
  // to open the file.
  EXPECT_EQ(LibraryExportsFunction(Win(VELNA_PLAIN_LIBRARY).c_str(), "Plain"), 1);
}

// Names must match whole: "DllRegisterServerEx" begins with the wanted name and "DllRegister" is
// the beginning of it, yet neither counts.
TEST(LibraryExports, PeExportNames) {
  struct Row {
    const char* what;
    std::vector<std::string> names;
    int want;
  } rows[] = {
      {"among others", {"Alpha", "DllRegisterServer", "Omega"}, 1},
      {"a longer name", {"DllRegisterServerEx"}, 0},
      {"a shorter name", {"DllRegister"}, 0},
      {"none", {}, 0},
  };
  for (const Row& r : rows) {
    PeBuilder pe;
    pe.AddExports(r.names);
    TempDir dir;
    dir.Write("f.dll", pe.Image());
    EXPECT_EQ(LibraryExportsFunction(Win(dir / "f.dll").c_str(), "DllRegisterServer"), r.want)
        << r.what;
  }
  // A name table that claims more names than the file holds is refused, not overrun.
  PeBuilder pe;
  pe.AddExports({"DllRegisterServer"});
  auto bytes = pe.Image();
  TempDir dir;
  // An export directory takes 40 bytes and holds its number of names at offset 24. This relies on
  // the builder leaving the directory at the very end of the image; with anything behind it, the
  // write below would change other bytes.
  const size_t dir_at = bytes.size() - 40;  // the export directory was added last
  // Claims 16,777,216 names. The wanted name really is in the table, so an answer of 1 would mean
  // the count had not been checked against the file.
  testing::PutLe32(bytes, dir_at + 24, 0x01000000);
  dir.Write("f.dll", bytes);
  EXPECT_EQ(LibraryExportsFunction(Win(dir / "f.dll").c_str(), "DllRegisterServer"), 0);
  dir.Write("text.dll", "not a library");
  EXPECT_EQ(LibraryExportsFunction(Win(dir / "text.dll").c_str(), "DllRegisterServer"), 0);
}

}  // namespace
}  // namespace velna::install
