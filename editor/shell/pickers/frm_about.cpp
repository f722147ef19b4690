/*
 * Shows a modal about box that holds two pages in one window. OtherProductPage is the shared
 * state: presses on the drawn emblems set or clear it, and LayoutPage turns it into captions, a
 * background choice and the one visible emblem. The emblem widget converts a Qt press into button,
 * shift mask and twips and hands it to the form's handlers, which lay the page out again.
 * ShowAboutBox resets the flag before it shows the form, so a page reached earlier is not kept.
 */
#include "editor/shell/pickers/frm_about.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_input_codes.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

// How close to Image1's corner the hidden click must land.
constexpr float kCornerTwips = 20.0f * ui::kTwipsPerPixel;

}  // namespace

// An emblem the window draws itself; its mouse presses go to the window.
class AboutImage final : public QWidget {
 public:
  AboutImage(QWidget* parent, FormKit& kit, const char* name, QColor color)
      : QWidget(parent), kit_(kit), color_(color) {
    setObjectName(name);
  }
  std::function<void(int16_t, int16_t, float, float)> MouseDown;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by two pixels so that the outline, two pixels wide and straddling the rectangle's
    // edge, is not cut off by the widget.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(color_.darker(160), 2));
    p.setBrush(color_);
    p.drawRoundedRect(r, r.width() / 5, r.height() / 5);
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(8, height() / 2));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("V"));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!MouseDown) return;
    const int16_t button = qt::MouseButton(e->button());
    const int16_t shift = qt::ShiftState(e->modifiers());
    // Qt reports pixels from the widget's corner; the form's handlers compare in twips, the unit
    // of kCornerTwips.
    const float x = static_cast<float>(e->position().x() * ui::kTwipsPerPixel);
    const float y = static_cast<float>(e->position().y() * ui::kTwipsPerPixel);
    kit_.Run([&] { MouseDown(button, shift, x, y); });
  }

 private:
  FormKit& kit_;
  QColor color_;
};

frmAbout::frmAbout(EditorContext& ctx) : Form(ctx.Kit, "frmAbout", Qt::Dialog) {
  resize(440, 300);
  for (size_t i = 0; i < Label1.size(); ++i) Label1[i].Name = "Label1(" + std::to_string(i) + ")";
  // The design texts: contact and credit lines.
  Label1[1].Caption("만든 곳 : Velna 개발 팀");
  Label1[4].Caption("Velna 는 2차원 타일 롤플레잉 게임 제작 도구입니다.");
  Label1[5].Caption("의견과 버그 알림은 Velna 프로젝트 게시판으로 보내 주십시오.");
  Label1[6].Caption("Copyright (C) Velna 개발 팀");
  Label2.Caption("SET 스크립트 언어 버전 1.0");
  Label3.Caption("Kestrovane Games Velna 버전 1.0 (2026년 12월)");

  image1_ = new AboutImage(this, ctx.Kit, "Image1", QColor(60, 110, 190));
  Place(*image1_, {240, 240, 960, 960});
  image2_ = new AboutImage(this, ctx.Kit, "Image2", QColor(170, 80, 60));
  // Both emblems share one corner, which works because LayoutPage shows one at a time. Their
  // design sizes differ, 960 against 1200 twips, until MatchImageSizes evens them out.
  Place(*image2_, {240, 240, 1200, 1200});
  BindWidget(Image1, *image1_);
  BindWidget(Image2, *image2_);
  image1_->MouseDown = [this](int16_t b, int16_t s, float x, float y) { Image1_MouseDown(b, s, x, y); };
  image2_->MouseDown = [this](int16_t b, int16_t s, float x, float y) { Image2_MouseDown(b, s, x, y); };

  const int32_t left = 1560;
  AddLabel(this, Label1[0], {left, 240, 4800, 300});
  AddLabel(this, Label3, {left, 570, 4800, 255});
  AddLabel(this, Label1[2], {left, 900, 4800, 255});
  AddLabel(this, Label2, {left, 1170, 4800, 255});
  AddLabel(this, Label1[3], {left, 1500, 4800, 510});
  // The credit lines sit in the frame, placed from its corner.
  auto* frame = new QFrame(this);
  frame->setObjectName("Frame1");
  frame->setFrameShape(QFrame::Box);
  frame->setStyleSheet("QFrame#Frame1 { border: 1px solid gray; }");
  Place(*frame, {240, 2160, 6120, 1500});
  AddLabel(frame, Label1[1], {120, 90, 5880, 255});
  AddLabel(frame, Label1[4], {120, 420, 5880, 255});
  AddLabel(frame, Label1[5], {120, 750, 5880, 255});
  AddLabel(frame, Label1[6], {120, 1080, 5880, 255});
  cmdAccept.Caption("확인");
  AddButton(ctx.Kit, this, cmdAccept, {5100, 3840, 1260, 420});
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  LayoutPage();
}

QWidget* frmAbout::Image1Widget() const { return image1_; }
QWidget* frmAbout::Image2Widget() const { return image2_; }

// Derives the page from OtherProductPage, so the flag must be set before the call. Repeating it
// changes nothing, which lets the constructor, activation, showing and the mouse handlers call it
// freely. Texts that are the same on both pages are set once in the constructor.
void frmAbout::LayoutPage() {
  if (!OtherProductPage) {
    Caption("벨르나를 말한다");
    Picture = Background::Picture2;
    Label1[0].Caption("Kestrovane Games Velna");
    Label1[2].Caption("SET");
    Label1[3].Caption("공개 필드 게임 제작 툴\n실시간 전투");
  } else {
    Caption("타르벡스를 말한다");
    Picture = Background::Picture1;
    Label1[0].Caption("Kestrovane Games Tarvex 버전 0.00");
    Label1[2].Caption("SET 타르벡스 에디션");
    Label1[3].Caption("SET 스크립트로 움직이는 또 하나의 엔진\n아직 준비 중입니다");
  }
  Image1.Visible(!OtherProductPage);
  Image2.Visible(OtherProductPage);
  // paintEvent picks its gradient from Picture, so a changed page needs a repaint.
  update();
}

void frmAbout::Form_Activate() { LayoutPage(); }

void frmAbout::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // A spontaneous show comes from the window system, such as a restore after minimizing, and needs
  // no new layout.
  if (!event->spontaneous()) Kit().Run([this] { LayoutPage(); });
}

void frmAbout::paintEvent(QPaintEvent* /*event*/) {
  // The two backgrounds: Picture2's behind the product, Picture1's behind the other page.
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  if (Picture == Background::Picture2) {
    g.setColorAt(0, QColor(235, 240, 250));
    g.setColorAt(1, QColor(190, 205, 235));
  } else {
    g.setColorAt(0, QColor(250, 238, 228));
    g.setColorAt(1, QColor(230, 200, 180));
  }
  p.fillRect(rect(), g);
}

void frmAbout::Image1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  // The mask must equal Shift plus Ctrl exactly (1 | 2 = 3); a further key bit makes it fail. X
  // and Y must both lie less than 20 pixels, counted in twips, from the corner. Other presses just
  // lay out the unchanged page.
  if (Button == ui::kLeftButton && Shift == (ui::kShiftKey | ui::kCtrlKey) && X < kCornerTwips && Y < kCornerTwips)
    OtherProductPage = true;
  LayoutPage();
}

void frmAbout::Image2_MouseDown(int16_t Button, int16_t Shift, float /*X*/, float /*Y*/) {
  // Ctrl must be the whole mask here: with Shift held too it is 3 and the page stays. The position
  // does not matter.
  if (Button == ui::kRightButton && Shift == ui::kCtrlKey) OtherProductPage = false;
  LayoutPage();
}

void frmAbout::cmdAccept_Click() { Hide(); }

void frmAbout::MatchImageSizes() { image1_->resize(image2_->size()); }

void ShowAboutBox(EditorContext& ctx) {
  frmAbout& f = ctx.Forms.Get<frmAbout>();
  // A request while the box is already up leaves it alone, including the page it shows.
  if (f.Visible()) return;
  // The box is unloaded after each showing: every opening starts on the product page.
  f.OtherProductPage = false;
  f.MatchImageSizes();
  f.LayoutPage();
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
