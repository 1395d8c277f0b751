#pragma once
// The program-wide state: the program folder, the working files, the current
// scheme, the switches of the Settings menu, the stop flag of long passes and
// the document slot table. One instance lives as long as the process; Main
// creates it, and each test creates its own pointed at a temporary folder.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "coloring/scheme_record.h"
#include "platform/dialogs.h"

namespace qv {

// One entry of the document slot table. Slot 0 belongs to the main window.
struct DocSlot {
  bool Free = true;
  bool Modified = false;
  int16_t SchemeNumber = 0;
  QString FileName;
};

struct App {
  QString AppPath;      // the program folder, ends in "/"
  QString DatFile;      // AppPath + "Zolmira.dat"
  QString CommandFile;  // the command line without double quotes
  QString AppTitle;     // "Quenvar  Version 1.54"
  QString Temp1File, Temp2File, Temp3File, GrafxFile, PrintRtfFile, UndoFile;
  QString HelpCommand;
  int16_t CurrentRecord = 0;
  bool ToolbarOn = false;
  bool StatusBarOn = false;
  bool AutoFormat = false;
  bool CancelRequested = false;

  // The scheme state shared by every window: the one in-memory scheme record
  // (the scheme buffer), the record count as last computed, and the scheme
  // editor's unsaved-changes flag, the name it will save under and its
  // selected set and category.
  SchemeRecord SchemeBuffer = defaultSchemeRecord();
  int16_t RecordCount = 0;
  bool SchemeDirty = false;
  QString SchemeNameToSave;
  int16_t SelectedSet = 0;
  int16_t SelectedCategory = 0;

  // Document slot table, indexed by slot number.
  std::vector<QPointer<QWidget>> DocWindows;
  std::vector<DocSlot> DocSlots;

  // The main window's common file dialog; it keeps its title, filter and
  // flags between uses.
  FileDialogState CMDialog1;

  // The Easy-Text window's category and the entry last pressed in it, kept
  // while the program runs so that the window opens where it was left.
  int EasyTextCategory = 0;
  int EasyTextEntry = 0;

  // Sets AppPath and derives every working-file path from it.
  void setProgramFolder(const QString& folder);
};

// The state of the running program (or of the running test).
App& app();

// Installs an App as the current one for its lifetime (tests, tools).
class AppScope {
 public:
  explicit AppScope(App& a);
  ~AppScope();
  AppScope(const AppScope&) = delete;
  AppScope& operator=(const AppScope&) = delete;

 private:
  App* previous_;
};

}  // namespace qv
