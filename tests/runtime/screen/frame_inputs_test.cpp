// What a frame is composed from: a change to any input gives another key, so the frame is
// composed again; a frame that moves by itself is composed every time.
#include "runtime/screen/frame_inputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/session/session_link.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

// A menu window's item changes alone (a SELECTION asked again with other items, a shop's
// row): the old picture must not stay on screen.
TEST(FrameInputs, EveryMenuItemLabelIsPartOfTheKey) {
  RuntimeHarness h(false);
  RuntimeContext& ctx = *h.ctx;
  for (size_t i = 0; i < kMenuLabelCount; ++i) {
    SCOPED_TRACE("label " + std::to_string(i));
    clsTarvexLabel& label = ctx.Widgets.MenuLabels[i];
    uint64_t before = FrameInputsKey(ctx);
    label.Caption("항목 " + std::to_string(i));
    EXPECT_NE(FrameInputsKey(ctx), before) << "its caption";
    before = FrameInputsKey(ctx);
    label.ForeColor(label.ForeColor() ^ 0xFF);
    EXPECT_NE(FrameInputsKey(ctx), before) << "its colour (the chosen item)";
    before = FrameInputsKey(ctx);
    label.Visible(!label.Visible());
    EXPECT_NE(FrameInputsKey(ctx), before) << "whether it shows";
  }
}

// A peer may change the picture at any time: with a role or a link of a session, each
// alone, every frame is composed.
TEST(FrameInputs, ASessionWithItsRoleOrItsLinkAloneAnimates) {
  const struct {
    const char* what;
    const char* role;
    bool link;
    bool animates;
  } cases[] = {
      {"no session", "", false, false},
      {"a role alone (a master before its link opens)", "1", false, true},
      {"a link alone (a join being made)", "", true, true},
      {"both", "2", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RuntimeHarness h(false);
    h.ctx->Session.NetRole = c.role;
    if (c.link) h.ctx->Session.Link = std::make_shared<SessionLink>();
    EXPECT_EQ(FrameAnimates(*h.ctx), c.animates);
  }
}

}  // namespace
}  // namespace velna::runtime
