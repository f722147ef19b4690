/*
 * Shows one tip at a time from State.Tips, with two page pictures that light up under the pointer
 * and an optional shortcut. State.LastTipCount is the index, from 0, of the tip on show. A click
 * on a page picture changes that index and calls Page, which redraws the tip, saves the position
 * and plays a sound. The mouse handlers change only flags and label colours; Restyle then carries
 * that state over to the Qt widgets.
 */
#include "editor/shell/pickers/frm_tip.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/qt_binders.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/input/vk_codes.h"

namespace velna::editor {

// Each handler is optional: the shortcut sets only Click, while the page pictures set all four and
// Lit.
class TipImage final : public QWidget {
 public:
  TipImage(QWidget* parent, FormKit& kit, const char* name) : QWidget(parent), kit_(kit) {
    setObjectName(name);
    // Without tracking, Qt reports moves only while a button is held, and hovering would not light
    // the picture.
    setMouseTracking(true);
  }
  std::function<void()> MouseMove, MouseDown, MouseUp, Click;
  // What the picture shows: lit or unlit, or the shortcut's arrow.
  std::function<bool()> Lit;
  bool Arrow = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lit = Lit && Lit();
    // The one-pixel margin leaves room for the outer half of the two-pixel pen, which would
    // otherwise be clipped at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (Arrow) {
      p.setBrush(QColor(255, 210, 90));
      p.setPen(Qt::NoPen);
      const QPointF tri[] = {{r.left(), r.top()}, {r.right(), r.center().y()}, {r.left(), r.bottom()}};
      p.drawPolygon(tri, 3);
      return;
    }
    p.setPen(QPen(lit ? QColor(255, 230, 140) : QColor(120, 120, 150), 2));
    p.setBrush(lit ? QColor(90, 90, 170) : QColor(45, 45, 70));
    p.drawEllipse(r);
  }
  // The base handler is not called, so the event stays accepted and does not travel on to the
  // window, where Form_MouseMove would put the light out again.
  void mouseMoveEvent(QMouseEvent*) override { Raise(MouseMove); }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Raise(MouseDown);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    Raise(MouseUp);
    // The click follows the release and needs the pointer to be still over the picture, so
    // dragging off before letting go calls it off.
    if (rect().contains(e->position().toPoint())) Raise(Click);
  }

 private:
  void Raise(const std::function<void()>& f) {
    if (f) kit_.Run(f);
    // Repaints after the handler, so that Lit is asked again with the flags the handler has just
    // set.
    update();
  }
  FormKit& kit_;
};

namespace {

// Colours hold red in the lowest byte: 0x0000FF becomes rgb(255,0,0). kButtonFaceColor is a marker
// and not such a value, and unpacking it would give rgb(15,0,0), so it is tested first.
QString LabelStyle(uint32_t color, bool underline) {
  // The button face is a system colour: the palette's.
  const QString c = color == kButtonFaceColor ? QStringLiteral("palette(button)")
                                              : QString("rgb(%1,%2,%3)").arg(color & 0xFF).arg((color >> 8) & 0xFF).arg((color >> 16) & 0xFF);
  return QString("color: %1; %2").arg(c, underline ? QStringLiteral("text-decoration: underline;") : QString());
}

}  // namespace

frmTip::frmTip(EditorContext& ctx) : Form(ctx.Kit, "frmTip", Qt::Dialog), ctx_(ctx) {
  Caption("ESC키를 누르시면 벨르나로 돌아갑니다");
  resize(460, 330);
  KeyPreview = true;
  // Form_MouseMove must also hear moves without a pressed button, or the highlight would stay
  // after the pointer leaves a picture.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(30, 34, 58));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  for (size_t i = 0; i < lblTip.size(); ++i) lblTip[i].Name = "lblTip(" + std::to_string(i) + ")";
  AddLabel(this, lblTitle, {240, 180, 6360, 330});
  AddLabel(this, lblAuthor, {240, 540, 2400, 255});
  AddLabel(this, lblCategory, {2700, 540, 2100, 255});
  AddLabel(this, lblRating, {4860, 540, 1740, 255});
  for (size_t i = 0; i < lblTip.size(); ++i)
    AddLabel(this, lblTip[i], {240, 960 + static_cast<int32_t>(i) * 300, 6360, 285});
  AddLabel(this, lblWholeTips, {5700, 3180, 900, 255});

  // Created before the label and the arrow that lie within its area, since Qt stacks later
  // siblings on top.
  shape_ = new QWidget(this);
  shape_->setObjectName("Shape");
  Place(*shape_, {180, 3480, 1860, 420});
  lblDirect.Caption("바로 가기 ▶");
  AddLabel(this, lblDirect, {300, 3555, 1200, 255});
  img_direct_ = new TipImage(this, ctx.Kit, "imgDirect");
  img_direct_->Arrow = true;
  Place(*img_direct_, {1560, 3555, 300, 270});
  img_direct_->Click = [this] { imgDirect_Click(); };
  BindWidget(imgDirect, *img_direct_);

  img_previous_ = new TipImage(this, ctx.Kit, "imgPreviousCapture");
  Place(*img_previous_, {2520, 3480, 420, 420});
  // The picture asks for the flag at each paint, so a change of PreviousLit needs only the repaint
  // that Restyle requests.
  img_previous_->Lit = [this] { return PreviousLit; };
  img_previous_->MouseMove = [this] { imgPreviousCapture_MouseMove(); };
  img_previous_->MouseDown = [this] { imgPreviousCapture_MouseDown(); };
  img_previous_->MouseUp = [this] { imgPreviousCapture_MouseUp(); };
  img_previous_->Click = [this] { imgPreviousCapture_Click(); };
  lblPrevious.Caption("이전으로");
  lblPrevious.ForeColor(kTipLabelWhite);
  previous_label_ = new QLabel(this);
  previous_label_->setObjectName("lblPrevious");
  Place(*previous_label_, {3000, 3570, 960, 255});

  img_next_ = new TipImage(this, ctx.Kit, "imgNextCapture");
  Place(*img_next_, {4080, 3480, 420, 420});
  img_next_->Lit = [this] { return NextLit; };
  img_next_->MouseMove = [this] { imgNextCapture_MouseMove(); };
  img_next_->MouseDown = [this] { imgNextCapture_MouseDown(); };
  img_next_->MouseUp = [this] { imgNextCapture_MouseUp(); };
  img_next_->Click = [this] { imgNextCapture_Click(); };
  lblNext.Caption("다음으로");
  lblNext.ForeColor(kTipLabelWhite);
  next_label_ = new QLabel(this);
  next_label_->setObjectName("lblNext");
  Place(*next_label_, {4560, 3570, 960, 255});

  const Twips digit{240, 4200, 240, 300};
  int32_t left = 240;
  // Runs from the highest place to the lowest. The step equals the digit width, so the five labels
  // stand side by side from 240 to 1440.
  for (Label* l : {&lblCount10000, &lbl1000, &lbl100, &lbl10, &lbl1}) {
    // The count's digits; a place the count has no digit for keeps its "0".
    l->Caption("0");
    AddLabel(this, *l, {left, digit.top, digit.width, digit.height});
    left += 240;
  }
  Check1.Caption("시작시 항상 함께 띄움(&A)");
  AddCheckBox(ctx.Kit, this, Check1, {1740, 4200, 3600, 300});
  // Must come last: Restyle uses the frame, both page pictures and both labels without checking
  // for null.
  Restyle();
}

// The raw widget pointers need no delete, since those widgets are children of the window and Qt
// destroys them with it.
frmTip::~frmTip() = default;

void frmTip::Restyle() {
  previous_label_->setText(QString::fromStdString(lblPrevious.Caption()));
  next_label_->setText(QString::fromStdString(lblNext.Caption()));
  previous_label_->setStyleSheet(LabelStyle(lblPrevious.ForeColor(), PreviousUnderline));
  next_label_->setStyleSheet(LabelStyle(lblNext.ForeColor(), NextUnderline));
  const uint32_t c = ShapeColor;
  // The selector names the frame's object name, so the two must stay the same for the border to
  // appear.
  shape_->setStyleSheet(QString("QWidget#Shape { border: 1px solid rgb(%1,%2,%3); }")
                            .arg(c & 0xFF)
                            .arg((c >> 8) & 0xFF)
                            .arg((c >> 16) & 0xFF));
  img_previous_->update();
  img_next_->update();
}

void frmTip::ShowCurrentTip() {
  std::vector<TipRecord>& tips = ctx_.State.Tips;
  // An empty list gets one blank record, so that index 0 below is valid and the counter reads
  // "1/1".
  if (tips.empty()) tips.emplace_back();
  // Writes the corrected index back, so an index outside the list is replaced by 0 in the shared
  // state too.
  ctx_.State.LastTipCount = static_cast<int16_t>(ShownTip());
  const TipRecord& t = tips[static_cast<size_t>(ctx_.State.LastTipCount)];
  lblCategory.Caption(t.Category);
  lblRating.Caption(t.Rating);
  lblWholeTips.Caption(std::to_string(ctx_.State.LastTipCount + 1) + "/" + std::to_string(tips.size()));
  lblAuthor.Caption(t.Author);
  lblTitle.Caption(t.Title);
  for (size_t i = 0; i < lblTip.size(); ++i) lblTip[i].Caption(t.Lines[i]);
  // Only commands 1 to 18 count as a shortcut; for 0 or 19 the label and arrow are hidden and the
  // frame turns grey.
  const bool linked = t.LinkCommand >= 1 && t.LinkCommand <= 18;
  lblDirect.Visible(linked);
  imgDirect.Visible(linked);
  ShapeColor = linked ? kShapeLinked : kShapeUnlinked;
  Restyle();
}

void frmTip::Form_Activate() { ShowCurrentTip(); }

void frmTip::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimized
  // window, and do not reload the tip.
  if (!event->spontaneous()) Kit().Run([this] { ShowCurrentTip(); });
}

void frmTip::PlaySound(const char* name) {
  const auto path = ctx_.Game().Find(std::string("sounds\\") + name);
  if (!path || !ctx_.Sounds.PlayWave(*path)) ctx_.Log(std::string("interface sound not played: sounds\\") + name);
}

void frmTip::Page() {
  // Goes before the save because it may correct LastTipCount.
  ShowCurrentTip();
  SaveLastTipCount(ctx_);
  PlaySound("menusel.wav");
}

// The tip on show: a count from outside the list stands for the first tip.
int32_t frmTip::ShownTip() const {
  const int32_t n = ctx_.State.LastTipCount;
  // With an empty list no index passes and 0 comes back, so a caller must make sure a record
  // exists before using it, as ShowCurrentTip does.
  return n >= 0 && static_cast<size_t>(n) < ctx_.State.Tips.size() ? n : 0;
}

void frmTip::imgNextCapture_Click() {
  const auto count = static_cast<int32_t>(ctx_.State.Tips.size());
  int32_t n = ShownTip() + 1;
  // Wraps round at the end: with 20 tips, going on from index 19 gives 20, which becomes 0.
  if (n >= count) n = 0;
  ctx_.State.LastTipCount = static_cast<int16_t>(n);
  Page();
}

void frmTip::imgPreviousCapture_Click() {
  const auto count = static_cast<int32_t>(ctx_.State.Tips.size());
  int32_t n = ShownTip() - 1;
  if (n < 0) n = count - 1;
  // With 20 tips, going back from index 0 gives -1 and then 19. With an empty list count - 1 is
  // again -1, which max turns into 0.
  ctx_.State.LastTipCount = static_cast<int16_t>(std::max(n, 0));
  Page();
}

void frmTip::imgNextCapture_MouseMove() {
  // Moves arrive in a stream, and only the first one over the picture has work to do. The check
  // also keeps a move during a press from relighting the picture that MouseDown has darkened.
  if (NextUnderline) return;
  NextLit = true;
  NextUnderline = true;
  lblNext.ForeColor(kButtonFaceColor);
  Restyle();
}

void frmTip::imgPreviousCapture_MouseMove() {
  if (PreviousUnderline) return;
  PreviousLit = true;
  PreviousUnderline = true;
  lblPrevious.ForeColor(kButtonFaceColor);
  Restyle();
}

void frmTip::imgNextCapture_MouseDown() {
  NextLit = false;
  Restyle();
}

void frmTip::imgPreviousCapture_MouseDown() {
  PreviousLit = false;
  Restyle();
}

void frmTip::imgNextCapture_MouseUp() {
  NextLit = true;
  Restyle();
}

void frmTip::imgPreviousCapture_MouseUp() {
  PreviousLit = true;
  Restyle();
}

void frmTip::Form_MouseMove() {
  // Two white labels mean nothing is highlighted, which spares setting the style sheets again on
  // each move across the window.
  if (lblPrevious.ForeColor() == kTipLabelWhite && lblNext.ForeColor() == kTipLabelWhite) return;
  PreviousLit = NextLit = false;
  PreviousUnderline = NextUnderline = false;
  lblPrevious.ForeColor(kTipLabelWhite);
  lblNext.ForeColor(kTipLabelWhite);
  Restyle();
}

void frmTip::mouseMoveEvent(QMouseEvent* event) {
  Form::mouseMoveEvent(event);
  Kit().Run([this] { Form_MouseMove(); });
}

void frmTip::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  // Other keys pass through unchanged. Esc hides the window instead of unloading it, with the
  // answer already in Tag.
  if (KeyCode != input::vk::Escape) return;
  KeyCode = 0;
  PlaySound("menuhit.wav");
  Tag = "NORMAL";
  Hide();
}

void frmTip::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  // The close box leaves the window as Esc does, without the sound.
  if (UnloadMode == vbFormControlMenu) Tag = "NORMAL";
}

void frmTip::imgDirect_Click() {
  Tag = "Direct";
  Hide();
  PlaySound("menuhit.wav");
}

}  // namespace velna::editor
