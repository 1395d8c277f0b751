/*
 * Shows a frameless start-up window that does not block its caller. showSplash creates the one
 * instance, kept in g_splash, or takes the existing one, and Form_Load centres, shows and paints
 * it. closeSplash destroys it and does nothing when there is none.
 */
#include "info/splash.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "app/vb_error.h"
#include "info/program_icon.h"

namespace qv {

namespace {

QPointer<splash> g_splash;

// The designer's "MS Serif", or the closest serif face the system has.
QFont serifFont(int pointSize, bool bold) {
  QFont f(QStringLiteral("MS Serif"));
  f.setStyleHint(QFont::Serif);
  f.setPointSize(pointSize);
  f.setBold(bold);
  return f;
}

}  // namespace

splash::splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("splash"));
  setWindowTitle(QStringLiteral("Quenvar"));
  setAttribute(Qt::WA_DeleteOnClose);

  // A framed panel: a frameless window needs its own edge.
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);

  ImgIcon = new QLabel(panel);
  ImgIcon->setObjectName(QStringLiteral("ImgIcon"));
  ImgIcon->setPixmap(programIcon().pixmap(64, 64));
  ImgIcon->setFixedSize(72, 72);
  ImgIcon->setAlignment(Qt::AlignCenter);

  Label1 = new QLabel(QStringLiteral("Quenvar"), panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(serifFont(28, true));
  Label2 = new QLabel(QStringLiteral("For a clear view of the code."), panel);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFont(serifFont(12, false));

  auto* texts = new QVBoxLayout;
  texts->addStretch(1);
  texts->addWidget(Label1);
  texts->addWidget(Label2);
  texts->addStretch(1);

  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(24, 20, 32, 20);
  row->setSpacing(18);
  row->addWidget(ImgIcon, 0, Qt::AlignVCenter);
  row->addLayout(texts, 1);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(panel);
  // At least 380 by 150, more if the fonts need it. The size must be settled here because
  // Form_Load centres the window by it.
  resize(sizeHint().expandedTo(QSize(380, 150)));
}

splash::~splash() = default;

void splash::Form_Load() {
  // Nothing here is worth stopping the start for: each step runs on its own.
  StepRunner steps;
  steps.step([&] {
    // This return leaves only the current step; the window is still shown by the next one.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect g = s->geometry();
    // On a 1920 by 1080 screen at 0, 0 a window of 380 by 150 goes to 770, 465. The screen's own
    // left and top are added because a second screen does not start at 0.
    move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
  });
  steps.step([&] { show(); });
  // repaint() draws at once, while update() would wait for an event loop that may not be running
  // yet.
  steps.step([&] {
    Label1->repaint();
    Label2->repaint();
  });
}

void showSplash() {
  // Widgets need a QApplication; with a plain QCoreApplication, or no application object, there is
  // no splash.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!g_splash) g_splash = new splash();
  g_splash->Form_Load();
}

void closeSplash() {
  if (!g_splash) return;
  // Closed and released at once, so a later start builds a new one.
  g_splash->close();
  // With WA_DeleteOnClose, close() only queues the deletion. Deleting here makes g_splash null
  // before the function returns, and Qt discards the queued event.
  delete g_splash.data();
}

splash* currentSplash() { return g_splash; }

}  // namespace qv
