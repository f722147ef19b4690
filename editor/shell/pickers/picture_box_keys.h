#pragma once
#include <cstdint>
#include <functional>

#include "platform/ui/picture_box.h"

namespace velna::editor {

// Hands a picture box's key presses to a window's handler, after the listeners added
// before it (the view bound to the box takes the arrows first). Leaves the box when it ends.
class PictureBoxKeys final : public ui::PictureBoxEvents {
 public:
  using Handler = std::function<void(int16_t KeyCode, int16_t Shift)>;
  PictureBoxKeys(ui::PictureBox& box, Handler handler) : box_(box), handler_(std::move(handler)) {
    box_.AddSink(this);
  }
  ~PictureBoxKeys() override { box_.RemoveSink(this); }
  PictureBoxKeys(const PictureBoxKeys&) = delete;
  PictureBoxKeys& operator=(const PictureBoxKeys&) = delete;
  void KeyDown(int16_t KeyCode, int16_t Shift) override { handler_(KeyCode, Shift); }

 private:
  ui::PictureBox& box_;
  Handler handler_;
};

}  // namespace velna::editor
