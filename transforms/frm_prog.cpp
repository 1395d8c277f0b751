/*
 * Draws a growing bar in a small tool window and turns Esc into a cancel request for the running
 * pass. The constructor sizes the window from twips and places it; MaxVal then sets the scale and
 * ProgVal turns a value into a fraction that the bar paints. Call MaxVal first, because ProgVal
 * draws nothing while the scale is 0.
 */
#include "transforms/frm_prog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/main_window/status_bar.h"

namespace qv {

namespace {

// 1440 twips make an inch, so 96 dpi gives 15 twips per pixel, and the client area of 2184 by 252
// twips becomes 146 by 17 pixels.
double twipsPerPixelOf(const QWidget* w) {
  if (const auto* main = qobject_cast<const MDIForm1*>(w)) return main->twipsPerPixel();
  const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

int toPixels(int twips, double tpp) { return int(std::lround(twips / tpp)); }

}  // namespace

ProgPicture::ProgPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picProg"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void ProgPicture::setFilled(double f) {
  f = std::clamp(f, 0.0, 1.0);
  if (f <= filled_) return;
  filled_ = f;
  // repaint() paints at once; update() would wait for the event loop, which a busy pass may not
  // reach.
  repaint();
}

void ProgPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The widget is marked opaque, so Qt erases nothing and the whole area has to be filled here.
  p.fillRect(rect(), palette().color(QPalette::Window));
  const int w = int(std::lround(filled_ * width()));
  if (w > 0) p.fillRect(QRect(0, 0, w, height()), palette().color(QPalette::Highlight));
}

frmProg::frmProg(QWidget* owner) : QWidget(owner ? owner : MDIForm1::instance(), Qt::Tool) {
  owner_ = parentWidget();
  setObjectName(QStringLiteral("frmProg"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(app().AppTitle);
  picProg = new ProgPicture(this);
  const double tpp = twipsPerPixelOf(owner_);
  const QSize client(toPixels(kClientWidthTwips, tpp), toPixels(kClientHeightTwips, tpp));
  setFixedSize(client);
  picProg->setGeometry(QRect(QPoint(0, 0), client));
  Form_Load();
}

void frmProg::Form_Load() {
  // Over the main window's lower left corner, just above its status bar.
  const auto* main = qobject_cast<const MDIForm1*>(owner_);
  if (!main) return;
  const double tpp = twipsPerPixelOf(main);
  const QRect outer = main->frameGeometry();
  const int statusHeight = main->SBar && main->SBar->isVisibleTo(main) ? main->SBar->height() : 0;
  const int margin = toPixels(kMarginTwips, tpp);
  move(outer.left() + margin, outer.top() + outer.height() - statusHeight - frameGeometry().height() - margin);
}

void frmProg::MaxVal(double maximum) { max_ = maximum; }

void frmProg::ProgVal(int32_t value) {
  // Without a usable scale nothing can be drawn.
  if (!(max_ > 0) || value <= 0) return;
  // With a maximum of 200, a value of 50 fills 0.25 of the width; setFilled cuts values beyond the
  // maximum to 1.
  picProg->setFilled(double(value) / max_);
}

void frmProg::Form_KeyPress(int keyAscii) {
  if (keyAscii != 27) return;
  // The flag is set before close(), which also schedules this window's deletion.
  app().CancelRequested = true;
  close();
}

void frmProg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Form_KeyPress(27);
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace qv
