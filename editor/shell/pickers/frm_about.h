#pragma once
#include <array>
#include <cstdint>

#include "editor/shell/forms/control_model.h"
#include "editor/shell/forms/form.h"

namespace velna::editor {

class EditorContext;
class AboutImage;

// The about box: the product page, and a page about the other product that only a hidden
// click reaches (Ctrl + Shift + left click near Image1's top left corner; Ctrl + right click
// on Image2 goes back). The window draws its own pictures.
class frmAbout : public Form {
 public:
  explicit frmAbout(EditorContext& ctx);

  // Which background the window shows: Picture2's (the product) or Picture1's.
  enum class Background { Picture1, Picture2 };
  Background Picture = Background::Picture2;
  std::array<Label, 7> Label1;
  Label Label2{"Label2"};
  Label Label3{"Label3"};
  ControlModel Image1{"Image1"};
  ControlModel Image2{"Image2"};
  CommandButton cmdAccept{"cmdAccept"};
  bool OtherProductPage = false;

  void Form_Activate() override;
  void LayoutPage();
  // Button 1 left, 2 right; Shift 1 Shift, 2 Ctrl; X, Y in twips from the image's corner.
  void Image1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void Image2_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void cmdAccept_Click();
  // Gives Image1 Image2's size, as the opener does.
  void MatchImageSizes();
  QWidget* Image1Widget() const;
  QWidget* Image2Widget() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  AboutImage* image1_ = nullptr;
  AboutImage* image2_ = nullptr;
};

// The help menu's about command: a fresh about box (the product page), modal over the main
// window.
void ShowAboutBox(EditorContext& ctx);

}  // namespace velna::editor
