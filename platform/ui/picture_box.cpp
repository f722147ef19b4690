/*
 * Keeps a picture box's sinks and passes key and mouse events to them. Each public Raise function
 * wraps one handler call in a lambda and leaves the walk over the list to the shared template.
 */
#include "platform/ui/picture_box.h"

#include <algorithm>

namespace velna::ui {

void PictureBox::AddSink(PictureBoxEvents* sink) {
  // Null is kept out here, so Raise can dereference its entries unchecked.
  if (sink && !HasSink(sink)) sinks_.push_back(sink);
}

void PictureBox::RemoveSink(PictureBoxEvents* sink) { std::erase(sinks_, sink); }

bool PictureBox::HasSink(const PictureBoxEvents* sink) const {
  return std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end();
}

template <class Fn>
void PictureBox::Raise(Fn&& fn) {
  // A handler may unbind itself or another sink: each sink is asked only while it is
  // still in the list.
  const std::vector<PictureBoxEvents*> order = sinks_;
  // The walk uses the copy, so a sink added by a handler first hears the next event.
  for (PictureBoxEvents* s : order)
    if (HasSink(s)) fn(*s);
}

void PictureBox::RaiseKeyDown(int16_t KeyCode, int16_t Shift) {
  Raise([&](PictureBoxEvents& s) { s.KeyDown(KeyCode, Shift); });
}

void PictureBox::RaiseMouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([&](PictureBoxEvents& s) { s.MouseDown(Button, Shift, X, Y); });
}

void PictureBox::RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([&](PictureBoxEvents& s) { s.MouseMove(Button, Shift, X, Y); });
}

void PictureBox::RaiseMouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([&](PictureBoxEvents& s) { s.MouseUp(Button, Shift, X, Y); });
}

}  // namespace velna::ui
