/*
 * Holds the Dialogs in use and the default title; with none installed, dialogs() creates a
 * QtDialogs on first use and keeps it.
 */
#include "platform/dialogs.h"

#include "platform/qt_dialogs.h"

namespace qv {

namespace {
Dialogs* g_dialogs = nullptr;
QString g_title = QStringLiteral("Quenvar");
}  // namespace

Dialogs& dialogs() {
  if (!g_dialogs) {
    static QtDialogs fallback;
    g_dialogs = &fallback;
  }
  return *g_dialogs;
}

void setDialogs(Dialogs* d) { g_dialogs = d; }

QString defaultDialogTitle() { return g_title; }
void setDefaultDialogTitle(const QString& title) { g_title = title; }

}  // namespace qv
