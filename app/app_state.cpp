/*
 * Keeps one pointer to the current App: app() hands it out, falling back to a static instance when
 * none is installed, and AppScope swaps it for a while.
 */
#include "app/app_state.h"

#include "app/file_helpers.h"

namespace qv {

namespace {
App* g_current = nullptr;
}

App& app() {
  if (!g_current) {
    static App fallback;
    g_current = &fallback;
  }
  return *g_current;
}

// Nested scopes must end in reverse order, since each destructor puts back the pointer its own
// constructor found.
AppScope::AppScope(App& a) : previous_(g_current) { g_current = &a; }
AppScope::~AppScope() { g_current = previous_; }

void App::setProgramFolder(const QString& folder) {
  // A blank folder leaves AppPath empty, which makes every name below relative.
  AppPath = AddBackslash(folder);
  DatFile = AppPath + QStringLiteral("Zolmira.dat");
  Temp1File = AppPath + QStringLiteral("TEMP1.TXT");
  Temp2File = AppPath + QStringLiteral("TEMP2.TXT");
  Temp3File = AppPath + QStringLiteral("TEMP3.TXT");
  GrafxFile = AppPath + QStringLiteral("Grafx.TXT");
  PrintRtfFile = AppPath + QStringLiteral("PrintRTF.RTF");
  // The help is an HTML manual opened with the desktop's opener.
  HelpCommand = AppPath + QStringLiteral("help/index.html");
  UndoFile = AppPath + QStringLiteral("UNDO.RTF");
}

}  // namespace qv
