#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace velna {

// One element of the runtime's screen (label, gauge text, list, face, icon or window).
// -1 (or an empty text) marks a field that does not apply to the component.
struct ScreenComponentRecord {
  int16_t InUse = 0;  // 0: take the program defaults on load; -1: edited by the author
  std::string Name;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Width = 0;   // negative: fixed size of the absolute value
  int16_t Height = 0;
  std::string FontName;
  int16_t FontSize = 0;
  int16_t FontStyle = 0;  // 1 to 13, see ApplyFontStyle
  int32_t BackColor = 0;
  int32_t ForeColor = 0;
  int32_t Color3 = 0;
  int32_t Color4 = 0;
  int32_t Color5 = 0;
  int16_t Visible = 0;
  int16_t Align = 0;      // 0 centre, 1 left, 2 right
  int16_t Container = 0;  // docking side of a window
  int16_t PauseWhileOpen = 0;
  int16_t AutoWidth = 0;   // -1: the width is the measured text width
  int16_t AutoHeight = 0;  // -1: the height is the measured text height
  int16_t ShowAtStart = 0;
  int16_t IsWindow = 0;    // -1 for the window components

  // 15 16-bit fields and 5 colours, plus the two string counts.
  static constexpr size_t kMinBytes = 54;
  void Write(records::RecordWriter& w) const {
    w.Int16(InUse);
    w.String(Name);
    w.Int16(X);
    w.Int16(Y);
    w.Int16(Width);
    w.Int16(Height);
    w.String(FontName);
    w.Int16(FontSize);
    w.Int16(FontStyle);
    w.Int32(BackColor);
    w.Int32(ForeColor);
    w.Int32(Color3);
    w.Int32(Color4);
    w.Int32(Color5);
    w.Int16(Visible);
    w.Int16(Align);
    w.Int16(Container);
    w.Int16(PauseWhileOpen);
    w.Int16(AutoWidth);
    w.Int16(AutoHeight);
    w.Int16(ShowAtStart);
    w.Int16(IsWindow);
  }
  void Read(records::RecordReader& r) {
    InUse = r.Int16();
    Name = r.String();
    X = r.Int16();
    Y = r.Int16();
    Width = r.Int16();
    Height = r.Int16();
    FontName = r.String();
    FontSize = r.Int16();
    FontStyle = r.Int16();
    BackColor = r.Int32();
    ForeColor = r.Int32();
    Color3 = r.Int32();
    Color4 = r.Int32();
    Color5 = r.Int32();
    Visible = r.Int16();
    Align = r.Int16();
    Container = r.Int16();
    PauseWhileOpen = r.Int16();
    AutoWidth = r.Int16();
    AutoHeight = r.Int16();
    ShowAtStart = r.Int16();
    IsWindow = r.Int16();
  }
  bool operator==(const ScreenComponentRecord&) const = default;
};

}  // namespace velna
