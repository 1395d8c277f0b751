#include "info/splash.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "app/app_state.h"

namespace qv {

namespace {
QPointer<QLabel> g_splash;
}

void showSplash() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (!g_splash) {
    g_splash = new QLabel(QStringLiteral("Quenvar"));
    g_splash->setObjectName(QStringLiteral("splash"));
    g_splash->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    g_splash->setAlignment(Qt::AlignCenter);
    g_splash->resize(360, 200);
  }
  g_splash->show();
}

void closeSplash() {
  // Deleted at once: the start may run again in the same process (tests).
  delete g_splash.data();
}

}  // namespace qv
