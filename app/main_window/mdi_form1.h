#pragma once
// MDIForm1, the program's frame: the one top-level window. Its work area holds
// every editor window; it owns the toolbar, the status bar and the common file
// dialog. Its own menu bar is seen only while no editor window is active; an
// active editor window's menus take its place.

#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

#include "app/main_window/menu_array.h"
#include "app/main_window/status_bar.h"
#include "app/main_window/toolbar.h"

class QMdiArea;
class QMdiSubWindow;

namespace qv {

class frmEditor;
class ScriptHost;

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Creates the one main window and runs its load step.
  static MDIForm1* create();
  static MDIForm1* instance();

  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;

  QMdiArea* mdiArea() const { return mdi_; }

  // ---- Controls and state -----------------------------------------------------
  MainToolbar* Toolbar1 = nullptr;
  StatusBar* SBar = nullptr;
  // The key ("Folder1" to "Folder6") of the quick-folder entry that started the
  // open dialog; empty when the dialog was started any other way.
  QString QuickKey;
  // The main window owns document slot 0.
  QString Tag = QStringLiteral("0");
  // The help file the program registers (not used on this platform).
  QString HelpFile;
  // The script engine that runs macros, with "Application" and the main macro
  // file (scripting/script_host.h). Owned by this window.
  ScriptHost* Script = nullptr;

  // ---- Menus ----------------------------------------------------------------------
  QMenu* mnuFile = nullptr;
  QAction *mnuNew = nullptr, *mnuOpen = nullptr, *bar5 = nullptr;
  MenuArray* mnuRecentFile = nullptr;  // 0 separator, 1 to 8 recent files
  QAction *mnuSeparator = nullptr, *mnuExit = nullptr;
  QMenu* mnuSettings = nullptr;
  QAction *mnuEditSchemes = nullptr, *bar6 = nullptr, *mnuToolbar = nullptr, *mnuStatus = nullptr,
          *mnuAuto = nullptr, *bar1 = nullptr, *mnuSendto = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction *mnuContents = nullptr, *mnuAbout = nullptr, *mnuReadMe = nullptr;
  // The main window's own top menus, in menu-bar order.
  const QList<QMenu*>& ownMenus() const { return ownMenus_; }

  // ---- Public members ----------------------------------------------------------
  // Shows the open dialog and opens the chosen file.
  void DlgOpen();
  // Shows (or hides) every toolbar entry; New, Open and Help are always shown,
  // and the toolbar itself follows ToolbarOn.
  void ToolButtonsVisible(bool show);
  // The Toolbar item of any window's Settings menu: window is this main
  // window or an editor window.
  void ToggleToolbar(QWidget* window);
  // Rebuilds the window's Scheme menu and loads the current scheme.
  void LoadMenuArray(frmEditor* window);
  // Operate for macros: checks the four texts, then runs the operate dialog's
  // OK on the active editor window (defined with the dialog, in transforms/).
  void Operate(const QString& address, const QString& op, const QString& value, const QString& format);
  // Runs a macro file of the program's Script folder (defined with the
  // script host, in scripting/).
  void LoadScriptFile(const QString& name);

  // The active editor window (the current child of the work area), or nullptr.
  frmEditor* ActiveEditor() const;
  // Puts a new editor window into the work area and shows it.
  void addDocumentWindow(frmEditor* window);
  // Arrangements of the Window menu.
  void Cascade();
  void TileVertically();
  void TileHorizontally();

  // The size of one pixel in twips (1440 per inch).
  double twipsPerPixel() const;

  // What "the program ends" does once the main window has unloaded. Tests may
  // replace it; the default stops the event loop.
  static void setEndProgram(std::function<void()> end);

 public slots:
  void MDIForm_Load();
  void MDIForm_Activate();
  void MDIForm_Unload();

  void mnuNew_Click();
  void mnuOpen_Click();
  void mnuRecentFile_Click(int index);
  void mnuExit_Click();
  void mnuEditSchemes_Click();
  void mnuToolbar_Click();
  void mnuStatus_Click();
  void mnuAuto_Click();
  void mnuSendto_Click();
  void mnuContents_Click();
  void mnuAbout_Click();
  void mnuReadMe_Click();

  void Toolbar1_ButtonClick(const QString& key);
  void Toolbar1_ButtonMenuClick(const QString& key);
  void SBar_MouseDown(int button);
  void SBar_PanelClick(qv::StatusPanel* panel);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildMenus();
  void showMenus(const QList<QMenu*>& menus);
  void subWindowActivated(QMdiSubWindow* sub);
  void setQuickFolder(QAction* entry, const QString& tag);

  QMdiArea* mdi_ = nullptr;
  QList<QMenu*> ownMenus_;
  int loadedState_ = 0;
  // The geometry as the settings gave it, to write back unchanged when the
  // window was not moved (pixels round twips).
  int loadedTwips_[4] = {0, 0, 0, 0};
  QRect appliedGeometry_;
  bool unloaded_ = false;
};

}  // namespace qv
