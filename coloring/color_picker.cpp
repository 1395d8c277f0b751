/*
 * Builds and runs a frameless modal dialog of sixteen color swatches laid out in twips and
 * converted to pixels. RetColor stores the caller's color, places the dialog inside the screen
 * under the given point and blocks in exec. A click reaches lblColor_Click through the event
 * filter, which overwrites the stored color and accepts; cancelling leaves it alone, so RetColor
 * can return the same field either way.
 */
#include "coloring/color_picker.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "app/app_state.h"

namespace qv {

namespace {

// Grid of the swatches: the palette index in each cell, row by row.
constexpr int kGrid[4][4] = {
    {0, 14, 9, 8},
    {13, 7, 6, 5},
    {3, 4, 10, 2},
    {12, 1, 11, 15},
};
// Columns are 480 twips apart and rows 300, which leaves gaps of 105 and 45 between swatches of
// 375 by 255.
constexpr int kColumnLeft[4] = {120, 600, 1080, 1560};
constexpr int kRowTop[4] = {120, 420, 720, 1020};
constexpr int kSwatchWidth = 375;
constexpr int kSwatchHeight = 255;
constexpr int kScreenMargin = 50;

// Red sits in the low byte: 0x808000 gives red 0x00, green 0x80, blue 0x80. fromQColor is the
// exact inverse, so a color survives the trip through a label's palette.
QColor toQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
uint32_t fromQColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// A point on no screen falls back to the primary one, which can still be null, so callers check
// the result.
QScreen* screenAt(QPoint globalPixel) {
  QScreen* s = QGuiApplication::screenAt(globalPixel);
  return s ? s : QGuiApplication::primaryScreen();
}

int toPixels(double twips, double tpp) { return int(std::lround(twips / tpp)); }

}  // namespace

double twipsPerPixel(QPoint globalPixel) {
  QScreen* s = screenAt(globalPixel);
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  // An inch is 1440 twips, so 120 dpi gives 12. The fallback keeps a zero dpi from reaching the
  // divisions by this value.
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

const std::array<uint32_t, 16>& ColorFrm::Palette() {
  static const std::array<uint32_t, 16> colors = {
      0x000000,  // 0 black
      0x008080,  // 1 olive
      0xFFFF00,  // 2 cyan
      0xC0C0C0,  // 3 silver
      0x808000,  // 4 teal
      0xFF0000,  // 5 blue
      0x00FFFF,  // 6 yellow
      0x008000,  // 7 green
      0x800000,  // 8 navy
      0xFF00FF,  // 9 magenta
      0x00FF00,  // 10 lime
      0x0000FF,  // 11 red
      0x000080,  // 12 maroon
      0x808080,  // 13 gray
      0x800080,  // 14 purple
      0xFFFFFF,  // 15 white
  };
  return colors;
}

// Looks the index up in the grid: 5 is in row 1, column 3, so its corner is (1560, 420). An index
// outside 0 to 15 gives an empty rectangle.
QRect ColorFrm::swatchTwips(int index) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (kGrid[row][col] == index) return QRect(kColumnLeft[col], kRowTop[row], kSwatchWidth, kSwatchHeight);
  return {};
}

QPoint ColorFrm::placeOnScreen(const QRect& screenTwips, QSize sizeTwips, QPoint center) {
  // Relative to the screen's own corner, so a second monitor behaves alike.
  int left = center.x() - screenTwips.left() - sizeTwips.width() / 2;
  int top = center.y() - screenTwips.top() - sizeTwips.height() / 2;
  // With a screen 16200 twips high and a centre at 16000, top is 15196 and the bottom 16804, so
  // top becomes 16200 - 1608 - 50 = 14542. The negative check must come second: a palette taller
  // than the screen then starts at the screen's top.
  if (top + sizeTwips.height() >= screenTwips.height()) top = screenTwips.height() - sizeTwips.height() - kScreenMargin;
  if (top < 0) top = 0;
  if (left + sizeTwips.width() >= screenTwips.width()) left = screenTwips.width() - sizeTwips.width() - kScreenMargin;
  if (left < 0) left = 0;
  return {screenTwips.left() + left, screenTwips.top() + top};
}

ColorFrm::ColorFrm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ColorFrm"));
  setWindowTitle(QString());
  const double tpp = twipsPerPixel();
  auto px = [tpp](int twips) { return toPixels(twips, tpp); };
  setFixedSize(px(ClientTwips.width()), px(ClientTwips.height()));

  // Without a title bar the palette draws its own raised edge.
  auto* edge = new QFrame(this);
  // Created before the swatches and the button, so these siblings stack above it.
  edge->setFrameShape(QFrame::Panel);
  edge->setFrameShadow(QFrame::Raised);
  edge->setGeometry(rect());

  for (int i = 0; i < 16; ++i) {
    auto* l = new QLabel(this);
    // A control array: one name, the element's number in "Index".
    l->setObjectName(QStringLiteral("lblColor"));
    l->setProperty("Index", i);
    const QRect r = swatchTwips(i);
    l->setGeometry(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, toQColor(Palette()[size_t(i)]));
    pal.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    l->setPalette(pal);
    l->setToolTip(QStringLiteral("Click to choose a color."));
    l->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches its mouse events in eventFilter.
    l->installEventFilter(this);
    lblColor[size_t(i)] = l;
  }

  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // The button keeps the designer's size; a smaller face keeps the caption
  // inside it.
  QFont small = cmdCancel->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  cmdCancel->setFont(small);
  cmdCancel->setGeometry(px(CancelTwips.left()), px(CancelTwips.top()), px(CancelTwips.width()),
                         px(CancelTwips.height()));
  // Keeps Enter from pressing Cancel, since push buttons in a QDialog are auto-default otherwise.
  cmdCancel->setAutoDefault(false);
  connect(cmdCancel, &QPushButton::clicked, this, &ColorFrm::cmdCancel_Click);
}

ColorFrm::~ColorFrm() = default;

bool ColorFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* label = qobject_cast<QLabel*>(watched);
    auto* me = static_cast<QMouseEvent*>(event);
    // A click is a left press released over the same swatch.
    if (label && me->button() == Qt::LeftButton && label->rect().contains(me->position().toPoint())) {
      lblColor_Click(label->property("Index").toInt());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

uint32_t ColorFrm::RetColor(uint32_t color, int x, int y) {
  // Set before exec, so a dismissed palette returns the caller's color.
  chosen_ = color;
  // The point is in twips; the screen under it decides the twips per pixel.
  double tpp = twipsPerPixel();
  // Finding the screen needs pixels, and pixels need a scale, so the default scale locates the
  // screen and that screen's own dpi then replaces it.
  QScreen* s = screenAt(QPoint(toPixels(x, tpp), toPixels(y, tpp)));
  if (s && s->logicalDotsPerInchX() > 0) tpp = 1440.0 / s->logicalDotsPerInchX();
  const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
  const QRect screenTwips(int(std::lround(g.left() * tpp)), int(std::lround(g.top() * tpp)),
                          int(std::lround(g.width() * tpp)), int(std::lround(g.height() * tpp)));
  const QPoint topLeft = placeOnScreen(screenTwips, ClientTwips, QPoint(x, y));
  move(toPixels(topLeft.x(), tpp), toPixels(topLeft.y(), tpp));
  exec();
  return chosen_;
}

void ColorFrm::lblColor_Click(int index) {
  if (index < 0 || index >= 16) return;
  // Set on each accepted swatch, even when its color equals the old one; cancelling doesn't touch
  // it.
  app().SchemeDirty = true;
  chosen_ = fromQColor(lblColor[size_t(index)]->palette().color(QPalette::Window));
  accept();
}

void ColorFrm::cmdCancel_Click() { reject(); }

}  // namespace qv
