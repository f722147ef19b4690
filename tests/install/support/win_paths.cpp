/*
 * Converts paths and text between the system's forms and CP949 for tests, reporting a failed
 * conversion as a test failure.
 */
#include "tests/install/support/win_paths.h"

#include <gtest/gtest.h>

#include "install/common/install_limits.h"
#include "install/common/system_paths.h"
#include "platform/text/cp949.h"

namespace velna::install::testing {

// ADD_FAILURE does not stop the test, so the caller goes on with an empty string.
std::string Win(const std::filesystem::path& path) {
  char out[kPathSize];
  if (!FromSystemPath(path.string().c_str(), out)) {
    ADD_FAILURE() << "no Windows form: " << path;
    return {};
  }
  return out;
}

std::string Cp(const std::string& utf8) {
  const auto cp = text::ToCp949(utf8);
  if (!cp) ADD_FAILURE() << "no CP949 form: " << utf8;
  return cp.value_or("");
}

// Reports no failure of its own, unlike Cp.
std::string Utf(const std::string& cp949) { return text::FromCp949(cp949); }

}  // namespace velna::install::testing
