#pragma once
// frmEasyText, the Easy-Text window: stock text (tool changes, program
// headers, canned cycles) kept by category in "*.qvt" files of the program
// folder, inserted at the caret of the active document with one click. The
// window floats above the main window and stays above the others; it is not
// modal. Entries are created, edited, saved and deleted here; a category file
// is always rewritten whole, in the list's alphabetical order.
//
// The window carries the objectName "frmEasyText": the commands that must not
// have it inserting into a document they work on close it by that name.

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class frmEasyText : public QWidget {
  Q_OBJECT
 public:
  explicit frmEasyText(QWidget* parent = nullptr);
  ~frmEasyText() override;

  // The open Easy-Text window, or nullptr.
  static frmEasyText* current();

  // ---- Controls ------------------------------------------------------------------
  QLabel* Label1 = nullptr;
  QComboBox* cboFileName = nullptr;    // the categories, sorted
  QListWidget* lstSections = nullptr;  // the entries, sorted; item data = table index
  QPushButton *cmdInsert = nullptr, *cmdCopy = nullptr, *cmdExit = nullptr;
  QPlainTextEdit* txtEdit = nullptr;
  QListWidget* fileList = nullptr;     // never shown: the "*.qvt" files of DatLocation
  QMenuBar* menuBar = nullptr;
  QAction *mnuExit = nullptr, *mnuSave = nullptr, *mnuNew = nullptr, *mnuDelete = nullptr;

  // ---- State ---------------------------------------------------------------------
  // The folder of the category files; always ends in "/".
  QString DatLocation() const { return datLocation_; }
  void setDatLocation(const QString& folder);
  // The open category: n entries; names and texts (double quotes stored as
  // character 127) indexed from 0.
  int n = 0;
  QStringList EntryNames;
  QStringList EntryTexts;

  // The entry's text as the editor takes it: txtEdit with CR LF line ends.
  QString editText() const;

  // ---- Events and routines -------------------------------------------------------
 public slots:
  void Form_Load();
  void cboFileName_Click();
  void LoadCategory(const QString& fileName);
  void lstSections_MouseDown();
  void lstSections_Click();
  void cmdInsert_Click();
  void cmdCopy_Click();
  void cmdExit_Click();
  void mnuExit_Click();
  void mnuSave_Click();
  void mnuNew_Click();
  void mnuDelete_Click();
  void SaveCategory(const QString& fileName);

 private:
  QString categoryPath(const QString& fileName) const;
  void setEntryCommands(bool on);
  QListWidgetItem* addEntryLine(const QString& name, int index);

  QString datLocation_;
  // The open category could not be read whole: it is never rewritten, so
  // what could not be read is not lost.
  QString damaged_;
};

// Easy-Text of the editor window's Options menu: closes an open Easy-Text
// window, opens a new one on the program folder at the lower right of the
// main window and shows it without making it modal.
frmEasyText* ShowEasyText();
// Closes the Easy-Text window if one is open.
void CloseEasyText();

}  // namespace qv
