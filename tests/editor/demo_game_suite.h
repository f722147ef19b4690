#pragma once
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {

// A suite whose tests share one demo game, written once before its first test.
struct DemoGameSuite : ::testing::Test {
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    const demo::DemoGameResult made = demo::MakeDemoGame(dir->Path());
    ASSERT_TRUE(made) << made.Errors.front();
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static inline testsupport::TempDir* dir = nullptr;
};

}  // namespace velna::editor
