/*
 * Lets one table of cases run on the fake and on the Qt script box. MakeBox picks the box by name,
 * and the test then edits it through Box() and reads colour and weight back by character offset.
 * PressPaste is for a Qt widget alone and returns once the key press has been handled.
 */
#pragma once
#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <string>

#include "editor/scripteditor/fake_script_box.h"
#include "editor/scripteditor/qt_script_box.h"

namespace velna::editor::testing {

// Both script boxes under one face, so every table of cases runs on each.
struct BoxUnderTest {
  virtual ~BoxUnderTest() = default;
  virtual ScriptBox& Box() = 0;
  virtual uint32_t ColourAt(int32_t offset) = 0;
  virtual bool BoldAt(int32_t offset) = 0;
};

struct FakeBox final : BoxUnderTest {
  ScriptBox& Box() override { return box; }
  uint32_t ColourAt(int32_t offset) override { return box.ColourAt(offset); }
  bool BoldAt(int32_t offset) override { return box.BoldAt(offset); }
  FakeScriptBox box;
};

struct QtBox final : BoxUnderTest {
  QtBox() : box(new QtScriptBox(nullptr, nullptr)) {}
  // The wrapper owns the box, so a reference taken from Box() ends with it.
  ~QtBox() override { delete box; }
  ScriptBox& Box() override { return *box; }
  uint32_t ColourAt(int32_t offset) override { return box->ColourAt(offset); }
  bool BoldAt(int32_t offset) override { return box->BoldAt(offset); }
  QtScriptBox* box;
};

// Any name other than "qt" gives the fake.
inline std::unique_ptr<BoxUnderTest> MakeBox(const std::string& kind) {
  if (kind == "qt") return std::make_unique<QtBox>();
  return std::make_unique<FakeBox>();
}

// Ctrl+V pressed in `box`, as the author presses it.
inline void PressPaste(QWidget& box) {
  QKeyEvent down(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QCoreApplication::sendEvent(&box, &down);
}

}  // namespace velna::editor::testing
