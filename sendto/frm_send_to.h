#pragma once
// frmSendTo, the editor of the Send-To list: the outside programs (a DNC
// program, a simulator, a backplotter) a part program can be handed to. The
// list lives in "SendTo.dat" in the program folder; its titles are the items
// of every editor window's Send To menu (mnuShell).
//
// Each line of lstSendTo shows a title and carries, as item data, the index of
// its entry in the three lists. Up and Dn move lines in the list box only; the
// file takes the list box's order when Add, Remove or Save writes it.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class frmSendTo : public QDialog {
  Q_OBJECT
 public:
  // Creates the dialog; its load step runs here.
  explicit frmSendTo(QWidget* parent = nullptr);
  ~frmSendTo() override;

  // ---- Controls ------------------------------------------------------------------
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  QLineEdit *txtTitle = nullptr, *txtExePath = nullptr, *txtParameters = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QListWidget* lstSendTo = nullptr;
  QPushButton* cmd1[3] = {};     // 0 Add, 1 Remove, 2 Save (objectName "cmd1", property "Index")
  QPushButton* cmdupDn[2] = {};  // 0 Up, 1 Dn (objectName "cmdupDn")

  // ---- State ---------------------------------------------------------------------
  // Indexes 0 to EntryCount: one spare element beyond the last entry.
  QStringList Titles{QString()};
  QStringList Programs{QString()};
  QStringList Parameters{QString()};
  int16_t CurrentEntry = 0;  // the entry Save updates
  int16_t EntryCount = 0;
  QString DatPath;

  // ---- Public members --------------------------------------------------------------
  // Stores the path of "SendTo.dat", reads the list and rebuilds the Send To
  // menus of the editor windows.
  void setDatName(const QString& path);
  // The program path and the parameters of an entry ("" beyond the list).
  QString ShellProgram(int index) const;
  QString ShellParameters(int index) const;

 public slots:
  void Form_Load();
  void Form_Unload();
  void lstSendTo_Click();
  void txtTitle_Change();
  void txtExePath_Change();
  void txtParameters_Change();
  void cmdBrowse_Click();
  void cmdupDn_Click(int index);
  void cmd1_Click(int index);

 protected:
  void done(int result) override;

 private:
  void LoadSendToList();
  void SaveSendToList();
  void BuildSendToMenus();
  // Checks for Add and Save; false when a message was shown.
  bool checkEntry();
  void setChosen(bool chosen);
  void add();
  void remove();
  void save();

  // An entry was picked in the list or added since the list was last read:
  // only then has Save an entry of the user's choosing to update.
  bool chosen_ = false;
  // The last read failed: the menus keep what they show.
  bool readFailed_ = false;
  bool unloaded_ = false;
};

// What an editor window does when it loads: reads AppPath + "SendTo.dat"
// through a frmSendTo that is never shown, which gives every editor window
// its Send To items, and releases the dialog again.
void LoadSendToMenus();

// Edit Send-To List of an editor window or the main window: the dialog for
// AppPath + "SendTo.dat", shown modally.
void ShowSendToList(QWidget* parent);

}  // namespace qv
