// The layout check itself: a label too narrow for its text is reported, on one line or
// wrapped; one with room is not.
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/editor/forms/form_layout_check.h"

namespace velna::editor {
namespace {

TEST(LayoutCheck, ALabelNarrowerThanItsTextIsCut) {
  QWidget window;
  window.setObjectName("frmTest");
  window.resize(400, 100);
  auto* label = new QLabel(QString::fromUtf8("영역을 채웠습니다"), &window);
  label->setObjectName("lblNotice");
  const struct {
    int width;
    bool wrap;
    std::vector<std::string> faults;
  } rows[] = {
      {1, false, {"frmTest/lblNotice: caption cut (width)"}},
      {40, false, {"frmTest/lblNotice: caption cut (width)"}},
      {1, true, {"frmTest/lblNotice: caption cut (lines)"}},
      {40, true, {"frmTest/lblNotice: caption cut (lines)"}},
      {300, false, {}},
      {300, true, {}},
  };
  for (const auto& r : rows) {
    label->setWordWrap(r.wrap);
    label->setGeometry(10, 10, r.width, label->fontMetrics().height() + 2);
    EXPECT_EQ(testing::LayoutFaults(window), r.faults) << r.width << (r.wrap ? " wrapped" : " one line");
  }
}

}  // namespace
}  // namespace velna::editor
