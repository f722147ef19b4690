// zenity's environment, built by the installer under this build's sanitizers (the stub that
// runs it is built without them, where a write past the block goes unseen).
#include "install/installer/zenity_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velna::install {
namespace {

// The array is malloc'd to the session's length plus the entries added and the null: a block one
// slot short has its null written past its end, which the heap's rounding hides for one parity
// of the length. Sessions of odd and even length, with the locale entry (the most added) and
// without, each give the session's entries, the added ones and the null, within the block.
TEST(ZenityEnvironment, HoldsTheSessionTheAddedEntriesAndTheNullForEveryLength) {
  for (const bool utf8 : {true, false}) {
    for (size_t length = 0; length <= 5; ++length) {
      SCOPED_TRACE(std::to_string(length) + " entries" + (utf8 ? ", LC_ALL added" : ""));
      std::vector<std::string> entries;
      for (size_t i = 0; i < length; ++i) entries.push_back("NAME" + std::to_string(i) + "=value");
      std::vector<char*> session;
      for (std::string& entry : entries) session.push_back(entry.data());
      session.push_back(nullptr);
      char** env = ZenityEnvironment(session.data(), utf8);
      ASSERT_NE(env, nullptr);
      std::vector<std::string> given;
      for (size_t i = 0; env[i] != nullptr; ++i) given.emplace_back(env[i]);
      std::free(env);
      std::vector<std::string> expected = entries;
      expected.insert(expected.end(), {"ZENITY_OK=0", "ZENITY_CANCEL=51", "ZENITY_ESC=50", "ZENITY_EXTRA=50"});
      if (utf8) expected.emplace_back("LC_ALL=C.UTF-8");
      EXPECT_EQ(given, expected);
    }
  }
}

}  // namespace
}  // namespace velna::install
