#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace velna::input {

// One byte per DirectInput scan code; non-zero means the key is down.
using KeyStateBuffer = std::array<uint8_t, 256>;
inline constexpr uint8_t kKeyDownByte = 0x80;

// Where a keyboard reader takes the key-down state from, like a keyboard device: it must be
// acquired before it can be read.
class KeyStateSource {
 public:
  virtual ~KeyStateSource() = default;
  virtual bool Acquire() = 0;
  virtual void Unacquire() = 0;
  // Copies the state of all 256 keys into out. False when the state cannot be read now
  // (not acquired, device lost); out is then left as it was.
  virtual bool Poll(KeyStateBuffer& out) = 0;
};

// The key-state table that a window backend keeps up to date from its key events (after
// converting them with the SDL or Qt tables). Tests drive it directly.
class KeyStateTable final : public KeyStateSource {
 public:
  // Codes outside 1-255 are ignored (0 is what the tables give for keys they do not know).
  void SetKey(int dik, bool down);
  void ReleaseAll() { keys_.fill(0); }
  bool IsDown(int dik) const { return dik > 0 && dik < 256 && keys_[static_cast<size_t>(dik)] != 0; }

  // A lost table cannot be polled or acquired until it is found again.
  void SetLost(bool lost) { lost_ = lost; }
  bool Acquired() const { return acquired_; }
  int PollCount() const { return polls_; }

  bool Acquire() override;
  void Unacquire() override { acquired_ = false; }
  bool Poll(KeyStateBuffer& out) override;

 private:
  KeyStateBuffer keys_{};
  bool acquired_ = false;
  bool lost_ = false;
  int polls_ = 0;
};

}  // namespace velna::input
