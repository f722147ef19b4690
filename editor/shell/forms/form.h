#pragma once
#include <QWidget>

#include <cstdint>
#include <string>

namespace velna::editor {

class FormKit;

// Unload modes, as the query-unload handler is told why the form closes.
inline constexpr int16_t vbFormControlMenu = 0;  // the close box
inline constexpr int16_t vbFormCode = 1;         // the program's own Unload

// A window of the editor. Forms are made once, hidden, the first time the program uses them
// (Load runs Form_Load then) and live until the program ends; Show and Hide only show and
// hide them. The handlers carry the names the forms' code gives them.
class Form : public QWidget {
 public:
  Form(FormKit& kit, std::string name, Qt::WindowFlags flags = Qt::Window);
  ~Form() override;

  FormKit& Kit() const { return *kit_; }
  const std::string& Name() const { return name_; }
  std::string Tag;

  std::string Caption() const;
  void Caption(const std::string& text);

  // Runs Form_Load once.
  void Load();
  bool Loaded() const { return loaded_; }
  // Shows the form modeless (loading it first), over `owner` when one is given.
  void Show(Form* owner = nullptr);
  void Hide();
  bool Visible() const { return visible_; }

  // Position and size of the window's inside (without the desktop's frame) in twips; the
  // state 0 normal, 1 minimised, 2 maximised.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void Left(int32_t twips);
  void Top(int32_t twips);
  void Width(int32_t twips);
  void Height(int32_t twips);
  int16_t WindowState() const;
  void WindowState(int16_t state);
  // Puts the window over the middle of `owner`, within the owner's screen, as a box is put:
  // without a window manager nobody else would, and it would open over the menus at (0,0).
  void CentreOn(const QWidget& owner);
  // The rectangle the window has when it is neither minimised nor maximised, in twips.
  void NormalRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const;

  // The form sees keys before its controls do; a KeyDown handler that sets KeyCode to 0
  // keeps the key from them.
  bool KeyPreview = false;

  // Runs Form_QueryUnload, then Form_Unload; either may cancel. True when the form is now
  // unloaded (hidden).
  bool Unload(int16_t UnloadMode = vbFormCode);

  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_KeyDown(int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
  virtual void Form_KeyUp(int16_t& /*KeyCode*/, int16_t /*Shift*/) {}
  virtual void Form_QueryUnload(bool& /*Cancel*/, int16_t /*UnloadMode*/) {}
  virtual void Form_Unload(bool& /*Cancel*/) {}
  virtual void Form_Resize() {}

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Form_Resize runs once per new size, at once also while the form is hidden.
  void RaiseResize();

  FormKit* kit_;
  std::string name_;
  QSize reported_size_;
  bool loaded_ = false;
  bool visible_ = false;
};

}  // namespace velna::editor
