/*
 * Draws the toolbar icons in code instead of loading image files. ToolbarPicture clears a pixmap,
 * asks ForKey for the drawing that suits the button's key and tooltip, and runs it on an
 * antialiased painter. The drawings are put together from small shape helpers laid out in a 16 by
 * 16 square; later shapes cover earlier ones, so the order of calls matters. The helpers leave the
 * pen, brush or font they set on the painter, so each shape has to set what it needs.
 */
#include "editor/shell/forms/toolbar_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace velna::editor {

namespace {

const QColor kInk(40, 40, 48);
const QColor kPaper(250, 250, 245);
const QColor kBlue(52, 101, 164);
const QColor kIconGreen(60, 150, 60);
const QColor kIconRed(200, 40, 40);
const QColor kYellow(232, 185, 50);
const QColor kBrown(140, 90, 40);
const QColor kSkin(240, 200, 150);

using Draw = std::function<void(QPainter&)>;

// The outline cuts the top right corner by 3 units. With the defaults it runs (3,1), (10,1),
// (13,4), (13,15), (3,15), so w and h must stay above 3 for the shape to hold.
void Page(QPainter& p, int x = 3, int y = 1, int w = 10, int h = 14) {
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 3, y);
  path.lineTo(x + w, y + 3);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPath(path);
}

// Rows lie 2 units apart: y 5 with n 4 gives lines at 5, 7, 9 and 11.
void TextLines(QPainter& p, int x, int y, int w, int n) {
  p.setPen(QColor(120, 120, 130));
  for (int i = 0; i < n; ++i) p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

void Folder(QPainter& p, const QColor& c = kYellow) {
  p.setPen(kInk);
  p.setBrush(c);
  p.drawRect(1, 4, 14, 10);
  p.drawRect(1, 2, 6, 2);
}

void Disk(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kBlue);
  p.drawRect(1, 1, 14, 14);
  p.setBrush(kPaper);
  p.drawRect(4, 1, 8, 5);
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(4, 9, 8, 6);
}

void Cross(QPainter& p, const QColor& c = kIconRed) {
  p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(3, 3, 13, 13);
  p.drawLine(13, 3, 3, 13);
}

void Plus(QPainter& p, int x, int y) {
  p.setPen(QPen(kIconGreen, 2));
  p.drawLine(x - 3, y, x + 3, y);
  p.drawLine(x, y - 3, x, y + 3);
}

// The shift dx moves head and body together to make room beside them. At -2 the head spans x 3 to
// 9, just where a Plus centred on x 12 begins.
void Person(QPainter& p, const QColor& body, int dx = 0) {
  p.setPen(kInk);
  p.setBrush(kSkin);
  p.drawEllipse(QRectF(5 + dx, 1, 6, 6));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3.5 + dx, 7.5, 9, 7), 2, 2);
}

// A triangle pointing in one of the four directions (0 south, 1 north, 2 west, 3 east).
void Arrow(QPainter& p, int dir, const QColor& c, QRectF box = {3, 3, 10, 10}) {
  // QRectF's right and bottom are the true edges, left + width and top + height, unlike QRect's,
  // which are one less. Box (3,2,11,12) with dir 3 therefore gives (3,2), (3,14) and the tip
  // (14,8).
  const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  const double cx = box.center().x(), cy = box.center().y();
  QPolygonF tri;
  if (dir == 0) tri << QPointF(l, t) << QPointF(r, t) << QPointF(cx, b);
  if (dir == 1) tri << QPointF(l, b) << QPointF(r, b) << QPointF(cx, t);
  if (dir == 2) tri << QPointF(r, t) << QPointF(r, b) << QPointF(l, cy);
  if (dir == 3) tri << QPointF(l, t) << QPointF(l, b) << QPointF(r, cy);
  p.setPen(kInk);
  p.setBrush(c);
  p.drawPolygon(tri);
}

void Turn(QPainter& p, bool back) {
  p.setPen(QPen(kBlue, 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. With back
  // set, the arc runs from 0 to 180 degrees over the top and ends at x 3, the middle of the
  // arrow's box, which spans 0 to 6.
  p.drawArc(QRectF(3, 4, 10, 9), back ? 0 : 180 * 16, 180 * 16);
  Arrow(p, 0, kBlue, back ? QRectF(0, 6, 6, 5) : QRectF(10, 6, 6, 5));
}

void Framed(QPainter& p, const Draw& inner) {
  p.setPen(kInk);
  p.setBrush(QColor(210, 225, 240));
  p.drawRect(0, 0, 15, 15);
  // The save and restore pair keeps the shift and the scale to the inner drawing; without it,
  // whatever is drawn afterwards would be shrunk too.
  p.save();
  p.translate(2, 2);
  // The inner drawing keeps its 16-unit coordinates: 0 lands on 2 and 16 on 2 + 16 * 0.75 = 14,
  // which leaves a margin of 2 inside the frame.
  p.scale(0.75, 0.75);
  inner(p);
  p.restore();
}

void Star(QPainter& p, const QColor& c) {
  QPolygonF s;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between radius 7 for the points and 3 for the
    // notches. The first angle is -90 degrees, which is up because y grows downwards, so corner 0
    // is (8, 1.5) and corner 5 is the notch (8, 11.5).
    const double r = i % 2 ? 3 : 7;
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    s << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
  }
  p.setPen(kInk);
  p.setBrush(c);
  p.drawPolygon(s);
}

void Sword(QPainter& p) {
  p.setPen(QPen(QColor(150, 160, 175), 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(4, 12, 13, 3);
  p.setPen(QPen(kBrown, 2));
  p.drawLine(2, 9, 7, 14);
  p.drawLine(2, 14, 4, 12);
}

void Book(QPainter& p, const QColor& c, const char* mark) {
  p.setPen(kInk);
  p.setBrush(c);
  p.drawRect(2, 1, 12, 14);
  p.setPen(kPaper);
  QFont f = p.font();
  // A size in pixels, not points, keeps the mark fitted to the cover whatever the screen's
  // resolution.
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(2, 1, 12, 14), Qt::AlignCenter, mark);
}

void Letter(QPainter& p, const char* text, const QColor& c, int size = 10) {
  QFont f = p.font();
  f.setPixelSize(size);
  f.setBold(true);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

void Grid(QPainter& p, int x, int y, int s, const QColor& c) {
  p.setPen(kInk);
  p.setBrush(c);
  p.drawRect(x, y, s, s);
  // The halves are whole numbers, so an odd size puts the middle lines slightly off centre: s 9
  // places them 4 units from the left and top edges.
  p.drawLine(x + s / 2, y, x + s / 2, y + s);
  p.drawLine(x, y + s / 2, x + s, y + s / 2);
}

void Ribbon(QPainter& p, const char* letter) {
  QPolygonF r;
  // The fourth point, (8,11), lies above the two lower corners at y 15 and cuts the notch. The
  // letter's box ends at y 10, clear of it.
  r << QPointF(3, 1) << QPointF(13, 1) << QPointF(13, 15) << QPointF(8, 11) << QPointF(3, 15);
  p.setPen(kInk);
  p.setBrush(kIconRed);
  p.drawPolygon(r);
  QFont f = p.font();
  f.setPixelSize(8);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kPaper);
  p.drawText(QRect(3, 1, 10, 9), Qt::AlignCenter, letter);
}

// Fills just the upper left, x 1 to 10 and y 1 to 7, so that the view buttons can add an arrow at
// the lower right.
void Eye(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawEllipse(QRectF(1, 1, 9, 6));
  p.setBrush(kInk);
  p.drawEllipse(QRectF(4, 2.5, 3, 3));
}

void Info(QPainter& p, int x, int y) {
  p.setPen(kInk);
  p.setBrush(kBlue);
  p.drawEllipse(QRectF(x, y, 7, 7));
  p.setPen(QPen(kPaper, 1.5));
  // The stem and the dot are placed from the circle's corner: at x 8, y 8 the stem runs from
  // (11.5, 11) to (11.5, 14) and the dot sits at (11.5, 9.5).
  p.drawLine(QPointF(x + 3.5, y + 3), QPointF(x + 3.5, y + 6));
  p.drawPoint(QPointF(x + 3.5, y + 1.5));
}

void Refresh(QPainter& p) {
  p.setPen(QPen(kIconGreen, 2));
  p.setBrush(Qt::NoBrush);
  // Starts at 60 degrees and sweeps 300, which leaves the gap from 0 to 60 degrees at the upper
  // right. The arrow goes at the end where the sweep starts.
  p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 300 * 16);
  Arrow(p, 3, kIconGreen, QRectF(8, 0, 5, 6));
}

// Returns the drawing for a key without running it. The first match wins, so a test that also
// looks at the tooltip has to stand before the plain test for the same key. The result is always
// callable, because an unknown key falls through to the grey shape at the end.
Draw ForKey(std::string_view key, std::string_view tip) {
  // Keys that two toolbars share for different commands are told apart by their tooltips.
  const bool images = tip.find("이미지") != std::string_view::npos;
  if (key == "tbrNewMap") return [](QPainter& p) { Page(p); Grid(p, 5, 5, 6, kIconGreen); };
  if (key == "tbrOpenMap" || key == "tbrLoad") return [](QPainter& p) { Folder(p); };
  if (key == "tbrSave") return [](QPainter& p) { Disk(p); };
  if (key == "tbrUnDo") return [](QPainter& p) { Turn(p, true); };
  if (key == "tbrReDo") return [](QPainter& p) { Turn(p, false); };
  if (key == "tbrSelectMode")
    return [](QPainter& p) {
      p.setPen(QPen(kInk, 1, Qt::DashLine));
      p.drawRect(2, 2, 12, 12);
    };
  if (key == "tbrCut")
    return [](QPainter& p) {
      p.setPen(QPen(kInk, 1.5));
      p.drawLine(4, 1, 10, 10);
      p.drawLine(12, 1, 6, 10);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2, 10, 4, 4));
      p.drawEllipse(QRectF(10, 10, 4, 4));
    };
  // The second page is drawn last and hides the part of the first that it overlaps.
  if (key == "tbrCopy") return [](QPainter& p) { Page(p, 1, 1, 9, 11); Page(p, 6, 4, 9, 11); };
  if (key == "tbrPaste")
    return [](QPainter& p) {
      p.setPen(kInk);
      p.setBrush(kBrown);
      p.drawRect(2, 2, 10, 13);
      Page(p, 6, 5, 9, 10);
    };
  if (key == "tbrDelete") return [](QPainter& p) { Cross(p); };
  if (key == "tbrDummyChar") return [](QPainter& p) { Person(p, QColor(150, 150, 150)); };
  if (key == "tbrSET") return [](QPainter& p) { Page(p); TextLines(p, 5, 5, 5, 4); Letter(p, "S", kIconRed, 8); };
  if (key == "tbrRun") return [](QPainter& p) { Arrow(p, 3, kIconGreen, QRectF(3, 2, 11, 12)); };
  if (key == "tbrSingleRun")
    return [](QPainter& p) {
      Arrow(p, 3, kIconGreen, QRectF(2, 2, 9, 12));
      p.fillRect(12, 2, 2, 12, kInk);
    };
  if (key == "tbrMapProp") return [](QPainter& p) { Grid(p, 1, 1, 12, kIconGreen); Info(p, 8, 8); };
  if (key == "tbrRegMaps") return [](QPainter& p) { Grid(p, 1, 1, 9, kIconGreen); Grid(p, 6, 6, 9, kIconGreen); };
  if (key == "tbrPlayerCharacter") return [](QPainter& p) { Person(p, kBlue); };
  if (key == "tbrItem") return [](QPainter& p) { Sword(p); };
  // Must come before the next test, which takes the same key with any tooltip. The framed version
  // is chosen when the tooltip contains the word searched for above.
  if (key == "tbrSkills" && images) return [](QPainter& p) { Framed(p, [](QPainter& q) { Star(q, kYellow); }); };
  if (key == "tbrSkills") return [](QPainter& p) { Star(p, kYellow); };
  if (key == "tbrTemp")
    return [](QPainter& p) {
      p.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
      p.drawRect(3, 3, 10, 10);
    };
  if (key == "tbrInstantCasting")
    return [](QPainter& p) {
      QPolygonF bolt;
      bolt << QPointF(9, 0) << QPointF(3, 9) << QPointF(8, 9) << QPointF(6, 16) << QPointF(13, 6) << QPointF(8, 6);
      p.setPen(kInk);
      p.setBrush(kYellow);
      p.drawPolygon(bolt);
    };
  if (key == "tbrLocation")
    return [](QPainter& p) {
      p.setPen(QPen(kInk, 1.5));
      p.drawLine(4, 1, 4, 15);
      // Setting the pen from a plain colour also brings it back to a solid line of width 1, so the
      // flag's outline is thinner than its pole.
      p.setPen(kInk);
      p.setBrush(kIconRed);
      p.drawPolygon(QPolygonF() << QPointF(4, 1) << QPointF(14, 4) << QPointF(4, 8));
    };
  if (key == "tbrFaces")
    return [](QPainter& p) {
      Framed(p, [](QPainter& q) {
        q.setPen(kInk);
        q.setBrush(kSkin);
        q.drawEllipse(QRectF(2, 2, 12, 12));
        q.drawPoint(6, 7);
        q.drawPoint(10, 7);
        // From 200 degrees over 140 to 340, the arc passes through the bottom of its ellipse and
        // so makes a smile.
        q.drawArc(QRectF(5, 7, 6, 4), 200 * 16, 140 * 16);
      });
    };
  if (key == "tbrItems") return [](QPainter& p) { Framed(p, Sword); };
  if (key == "tbrCharimages") return [](QPainter& p) { Framed(p, [](QPainter& q) { Person(q, kIconRed); }); };
  if (key == "tbrReleaseHelp") return [](QPainter& p) { Book(p, kBlue, "?"); };
  if (key == "tbrUpdateHelp") return [](QPainter& p) { Book(p, kIconGreen, "!"); };
  if (key == "tbrTriggerHelp") return [](QPainter& p) { Book(p, kIconRed, "T"); };
  if (key == "tbrBrush")
    return [](QPainter& p) {
      p.setPen(QPen(kBrown, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(13, 2, 7, 9);
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(2, 8, 6, 7));
    };
  if (key == "tbrRanger")
    return [](QPainter& p) {
      p.setPen(kInk);
      p.setBrush(kIconGreen);
      p.drawRect(2, 2, 12, 12);
      p.setPen(QPen(kPaper, 1, Qt::DashLine));
      p.drawRect(4, 4, 8, 8);
    };
  if (key == "tbrBucket")
    return [](QPainter& p) {
      p.setPen(kInk);
      p.setBrush(QColor(170, 170, 180));
      p.drawPolygon(QPolygonF() << QPointF(2, 5) << QPointF(11, 5) << QPointF(10, 15) << QPointF(3, 15));
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(9, 1, 6, 8));
    };
  if (key == "tbrMapChip") return [](QPainter& p) { Grid(p, 1, 1, 12, kBrown); Info(p, 8, 8); };
  if (key == "tbrPrevBookMark") return [](QPainter& p) { Ribbon(p, ""); Arrow(p, 2, kYellow, QRectF(0, 4, 7, 8)); };
  if (key == "tbrNextBookMark") return [](QPainter& p) { Ribbon(p, ""); Arrow(p, 3, kYellow, QRectF(9, 4, 7, 8)); };
  // The prefix is 11 characters long, so this takes keys with exactly one more, such as
  // "tbrBookMark1", and shows that last character. A shorter key is no problem, since substr from
  // 0 returns what there is.
  if (key.substr(0, 11) == "tbrBookMark" && key.size() == 12) {
    const std::string letter(1, key.back());
    // The string is captured by value because the drawing runs after ForKey has returned; the
    // pointer from c_str() then comes from the lambda's own copy.
    return [letter](QPainter& p) { Ribbon(p, letter.c_str()); };
  }
  // Has to precede the plain "tbrNew" test below, which would otherwise take this button as well.
  if (key == "tbrNew" && tip.find("NPC") != std::string_view::npos) return [](QPainter& p) { Person(p, kIconGreen, -2); Plus(p, 12, 4); };
  if (key == "tbrNewNPC") return [](QPainter& p) { Person(p, kYellow); };
  if (key == "tbrNew") return [](QPainter& p) { Page(p); Plus(p, 8, 9); };
  if (key == "tbrRefresh") return [](QPainter& p) { Refresh(p); };
  if (key == "tbrNewFolder") return [](QPainter& p) { Folder(p); Plus(p, 11, 10); };
  if (key == "tbrCurrent") return [](QPainter& p) { Page(p); Info(p, 5, 6); };
  if (key == "tbrAttr") return [](QPainter& p) { Page(p); TextLines(p, 5, 4, 5, 2); Info(p, 8, 8); };
  // The movement pattern's buttons: look, step, go to a place, rest, next image.
  static constexpr std::string_view kDirs[] = {"South", "North", "West", "East"};
  // The position in kDirs is also the direction number Arrow expects, so the names must keep that
  // order: "tbrGoWest" matches at d 2, which points west. The lambdas copy d, as they outlive the
  // loop.
  for (int d = 0; d < 4; ++d) {
    if (key == std::string("tbrView") + std::string(kDirs[d]))
      return [d](QPainter& p) { Eye(p); Arrow(p, d, kYellow, QRectF(6, 6, 9, 9)); };
    if (key == std::string("tbrGo") + std::string(kDirs[d]))
      return [d](QPainter& p) { Arrow(p, d, kIconGreen, QRectF(2, 2, 12, 12)); };
  }
  if (key == "tbrGoThere")
    return [](QPainter& p) {
      p.setPen(QPen(kIconRed, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2, 2, 12, 12));
      p.drawEllipse(QRectF(6, 6, 4, 4));
      p.drawLine(8, 0, 8, 4);
      p.drawLine(8, 12, 8, 16);
    };
  if (key == "tbrPause")
    return [](QPainter& p) {
      p.fillRect(4, 3, 3, 10, kBlue);
      p.fillRect(9, 3, 3, 10, kBlue);
    };
  if (key == "tbrFlip")
    return [](QPainter& p) {
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(1, 3, 7, 10);
      p.setBrush(kSkin);
      p.drawRect(8, 3, 7, 10);
    };
  return [](QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
  };
}

}  // namespace

QIcon ToolbarPicture(std::string_view key, std::string_view tooltip) {
  QPixmap pixmap(kToolbarPictureSize, kToolbarPictureSize);
  // A new pixmap's contents are undefined until it is filled, and the drawings leave parts of the
  // square untouched.
  pixmap.fill(Qt::transparent);
  {
    // The inner block destroys the painter, and so ends the painting, before the icon takes the
    // pixmap. No scale is set, so the drawings' units are the pixmap's pixels and do not follow a
    // change of kToolbarPictureSize.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    ForKey(key, tooltip)(p);
  }
  return QIcon(pixmap);
}

}  // namespace velna::editor
