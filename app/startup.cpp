/*
 * Carries out the program's start as a fixed series of steps, each relying on what earlier ones
 * left in the shared App state. The data folder is settled first, then the data file is looked
 * for, and after that come the scheme number, the title, the main window and the scheme list. A
 * step that throws is skipped and the rest still run; the last error is shown at the end.
 */
#include "app/startup.h"

#include <QDir>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "coloring/scheme_startup.h"
#include "info/splash.h"
#include "platform/dialogs.h"
#include "quenvar_version.h"

namespace qv {

QString buildAppTitle(int major, int minor) {
  return QStringLiteral(QUENVAR_PRODUCT_NAME) + QStringLiteral("  Version ") + QString::number(major) +
         QLatin1Char('.') + QString::number(minor);
}

QString commandLineFile(const QStringList& arguments) {
  QString text = arguments.join(QLatin1Char(' '));
  text.remove(QLatin1Char('"'));
  return text;
}

bool Main(const QString& ownFolderIn, const QStringList& arguments) {
  App& a = app();
  StepRunner steps;
  QString ownFolder = ownFolderIn;

  steps.step([&] {  // 1
    // setCurrent reports failure by its result, so it is turned into an exception that the runner
    // can record.
    if (!QDir::setCurrent(ownFolder)) throw VbError(76, vbErrorDescription(76));
  });
  steps.step([&] { a.CommandFile = commandLineFile(arguments); });  // 2
  steps.step([&] { ownFolder = AddBackslash(ownFolder); });         // 3
  steps.step([&] { a.AppPath = AddBackslash(ReadSetting(QStringLiteral("Startup"), QStringLiteral("app_path"), QString())); });  // 4
  steps.step([&] {  // 5
    if (a.AppPath.isEmpty()) a.AppPath = ownFolder;
  });
  steps.step([&] {  // 6
    // The executable's folder takes precedence over the remembered one when it holds the data
    // file; otherwise the remembered path stands.
    if (a.AppPath != ownFolder && FileExists(ownFolder + QStringLiteral("Zolmira.dat"))) a.AppPath = ownFolder;
  });
  steps.step([&] { a.DatFile = a.AppPath + QStringLiteral("Zolmira.dat"); });  // 7
  steps.step([&] { WriteSetting(QStringLiteral("Startup"), QStringLiteral("app_path"), a.AppPath); });  // 8
  steps.step([&] { showSplash(); });  // 9
  // This test stands outside the runner because it has to leave Main. The settings are deleted
  // whole, including the app_path just written, so the next start does not take up the same folder
  // again.
  if (!FileExists(a.DatFile)) {       // 10
    dialogs().messageBox(QStringLiteral("Unable to find dat file. Please re-install."));
    DeleteSettings();
    closeSplash();
    return false;
  }
  steps.step([&] { a.setProgramFolder(a.AppPath); });  // 11
  steps.step([&] {                                     // 12
    int16_t record = a.CurrentRecord;
    // With no stored record the default "1" is converted. A text that does not convert throws
    // before the assignment, so CurrentRecord keeps its earlier value.
    if (!settingToInt16(ReadSetting(QStringLiteral("Startup"), QStringLiteral("record"), QStringLiteral("1")), record))
      throw VbError(13, vbErrorDescription(13));
    a.CurrentRecord = record;
  });
  steps.step([&] { a.AppTitle = buildAppTitle(QUENVAR_VERSION_MAJOR, QUENVAR_VERSION_MINOR); });  // 13
  steps.step([&] {  // 14
    setDefaultDialogTitle(a.AppTitle);
    MDIForm1::create();
  });
  steps.step([&] { prepareSchemeList(); });  // 15
  // An error here does not stop the program: it is reported and the start still counts as
  // successful.
  if (const auto& e = steps.lastError()) {   // 16
    dialogs().messageBox(QStringLiteral("Error in Sub Main\r\n") + e->description, MsgButtons::OK,
                         MsgIcon::None, QStringLiteral("Load Error"));
  }
  return true;
}

}  // namespace qv
