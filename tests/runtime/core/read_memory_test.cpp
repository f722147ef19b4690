// A read that runs out of memory ends the program with a box that names the file.
#include "runtime/core/read_memory.h"

#include <gtest/gtest.h>

#include "platform/sys/program_end.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

// The reading function is passed in, so throwing bad_alloc from it stands for a failed allocation
// without using up any memory.
TEST(ReadMemory, AnAllocationThatFailsWhileReadingNamesTheFile) {
  RuntimeHarness h;
  const std::string file = (h.game / "items.dat").string();
  EXPECT_EQ(ReadingFile(*h.ctx, file, [] { return 7; }), 7) << "a read that succeeds passes its result on";
  EXPECT_TRUE(h.boxes.Shown().empty());
  // The answer is queued before the failing read, which shows its box before the program ends.
  h.boxes.Expect(ui::MsgAnswer::Ok);
  try {
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    ReadingFile(*h.ctx, file, []() -> int { throw std::bad_alloc(); });
    ADD_FAILURE() << "the program went on";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 1);
  }
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "메모리가 부족하여 파일을 읽을 수 없습니다 : " + file);
  EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_NE(h.log.str().find("out of memory reading " + file), std::string::npos);
}

}  // namespace
}  // namespace velna::runtime
