// The menu tree of the editor window and the handlers that only manage
// windows, settings and the program's help. The commands themselves live with
// their own code; these handlers reach them.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"
#include "platform/launcher.h"

namespace qv {

// Ties menu entries to handler slots once, in buildMenus, and afterwards lets the handlers act on
// the shared App state, the MDIForm1 instance or the document functions. Fixed entries pass
// through item(), which restores a check mark Qt has just flipped before it calls the handler;
// numbered groups use MenuArray, which hands the handler an index. Top menus gather in menus_ in
// the order they are created. Every window owns its own tree, so the Settings marks and the window
// list can go stale and are refreshed on aboutToShow. The main window may be absent, and handlers
// test for that before using it.
QMenu* frmEditor::topMenu(const char* name, const QString& caption) {
  auto* m = new QMenu(caption, this);
  m->setObjectName(QString::fromLatin1(name));
  // The menu and the action that stands for it carry the same name, so code holding either one can
  // identify the menu.
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  menus_.append(m);
  return m;
}

// Creates an action owned by this window, wires it and appends it to the menu, so the order of
// calls is the order on screen. The handler takes no argument; groups whose handler needs an index
// are connected through MenuArray instead.
QAction* frmEditor::item(QMenu* menu, const char* name, const QString& caption, void (frmEditor::*handler)(),
                         const QKeySequence& shortcut) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  // Qt flips a checkable action before it emits triggered, so the argument is the new state and
  // its opposite is the state before the click. Handlers therefore see the old mark in
  // isChecked(). setChecked does not emit triggered, so this cannot call itself again.
  connect(a, &QAction::triggered, this, [this, a, handler](bool checked) {
    // A check mark changes only through its handler, which knows the switch.
    if (a->isCheckable()) a->setChecked(!checked);
    (this->*handler)();
  });
  menu->addAction(a);
  return a;
}

// Meant to run once per window: each call would append another full set of menus to menus_ and
// overwrite the member pointers. The top menus must be created in menu-bar order, because menus()
// hands them out in that order.
void frmEditor::buildMenus() {
  // Does the same as topMenu for a nested menu, but hangs it in its parent and leaves it out of
  // menus_, so it does not turn up as a top menu.
  const auto sub = [this](QMenu* parent, const char* name, const QString& caption) {
    auto* m = new QMenu(caption, this);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    parent->addMenu(m);
    return m;
  };
  // Lets a lone key such as F5 and a combination such as Ctrl+P be passed in the same way.
  const auto key = [](QKeyCombination k) { return QKeySequence(k); };

  // File
  mnuFile = topMenu("mnuFile", QStringLiteral("&File"));
  mnuNew = item(mnuFile, "mnuNew", QStringLiteral("&New"), &frmEditor::mnuNew_Click);
  mnuOpen = item(mnuFile, "mnuOpen", QStringLiteral("&Open"), &frmEditor::mnuOpen_Click);
  mnuClose = item(mnuFile, "mnuClose", QStringLiteral("&Close"), &frmEditor::mnuClose_Click);
  mnuSave = item(mnuFile, "mnuSave", QStringLiteral("&Save"), &frmEditor::mnuSave_Click);
  mnuSaveAs = sub(mnuFile, "mnuSaveAs", QStringLiteral("Save &As"));
  mnuSaveAsTXT = item(mnuSaveAs, "mnuSaveAsTXT", QStringLiteral("Save &As *.*"), &frmEditor::mnuSaveAsTXT_Click);
  mnuSaveRTF = item(mnuSaveAs, "mnuSaveRTF", QStringLiteral("Save As &RTF"), &frmEditor::mnuSaveRTF_Click);
  mnuPrint = sub(mnuFile, "mnuPrint", QStringLiteral("&Print"));
  mnuPrintPlain = item(mnuPrint, "mnuPrintPlain", QStringLiteral("Print Plain Text"), &frmEditor::mnuPrintPlain_Click,
                       key(Qt::CTRL | Qt::Key_P));
  mnuPrintAsRtf = item(mnuPrint, "mnuPrintAsRtf", QStringLiteral("Print &Rich Text"), &frmEditor::mnuPrintAsRtf_Click,
                       key(Qt::CTRL | Qt::Key_R));
  mnuSend = sub(mnuFile, "mnuSend", QStringLiteral("Send &To"));
  mnuShell = new MenuArray(QStringLiteral("mnuShell"), mnuSend, nullptr, this);
  mnuShell->load(0, QStringLiteral("Empty"));
  connect(mnuShell, &MenuArray::triggered, this, &frmEditor::mnuShell_Click);
  // Added before mnuExit, so the marker stays directly above Exit however many recent files are
  // visible.
  QAction* recentEnd = new QAction(this);  // marks where the recent files end
  recentEnd->setSeparator(true);
  recentEnd->setObjectName(QStringLiteral("mnuRecentEnd"));
  mnuFile->addAction(recentEnd);
  mnuRecentFile = new MenuArray(QStringLiteral("mnuRecentFile"), mnuFile, recentEnd, this);
  mnuRecentFile->load(0)->setSeparator(true);
  for (int i = 1; i <= RecentFileCapacity; ++i) mnuRecentFile->load(i, QStringLiteral("RecentFile") + QString::number(i));
  // Starts at 0 so that the leading separator is hidden along with the file entries. With a
  // capacity of 8 that makes nine hidden items, and an empty list leaves no stray line in the
  // menu.
  for (int i = 0; i <= RecentFileCapacity; ++i) mnuRecentFile->item(i)->setVisible(false);
  connect(mnuRecentFile, &MenuArray::triggered, this, &frmEditor::mnuRecentFile_Click);
  mnuExit = item(mnuFile, "mnuExit", QStringLiteral("E&xit"), &frmEditor::mnuExit_Click);

  // Edit. Undo, Cut, Copy and Paste show their keys as text only: the
  // document control handles those keys itself.
  mnuEdit = topMenu("mnuEdit", QStringLiteral("&Edit"));
  mnuUndo = item(mnuEdit, "mnuUndo", QStringLiteral("&Undo "), &frmEditor::mnuUndo_Click);
  mnuCut = item(mnuEdit, "mnuCut", QStringLiteral("Cu&t "), &frmEditor::mnuCut_Click);
  mnuCutLine = item(mnuEdit, "mnuCutLine", QStringLiteral("Cut &Line"), &frmEditor::mnuCutLine_Click, key(Qt::Key_F5));
  mnuCutToEnd = item(mnuEdit, "mnuCutToEnd", QStringLiteral("Cut To &End"), &frmEditor::mnuCutToEnd_Click,
                     key(Qt::SHIFT | Qt::Key_F5));
  mnuCopy = item(mnuEdit, "mnuCopy", QStringLiteral("&Copy "), &frmEditor::mnuCopy_Click);
  mnuPaste = item(mnuEdit, "mnuPaste", QStringLiteral("&Paste "), &frmEditor::mnuPaste_Click);
  mnuPasteLine = item(mnuEdit, "mnuPasteLine", QStringLiteral("Paste L&ine"), &frmEditor::mnuPasteLine_Click,
                      key(Qt::Key_F9));
  mnuAppend = item(mnuEdit, "mnuAppend", QStringLiteral("A&ppend Clipboard"), &frmEditor::mnuAppend_Click,
                   key(Qt::CTRL | Qt::Key_D));
  mnuCleaeClip = item(mnuEdit, "mnuCleaeClip", QStringLiteral("&Empty Clipboard"), &frmEditor::mnuCleaeClip_Click,
                      key(Qt::CTRL | Qt::Key_E));
  mnuSelectAll = item(mnuEdit, "mnuSelectAll", QStringLiteral("Select &All"), &frmEditor::mnuSelectAll_Click,
                      key(Qt::CTRL | Qt::Key_A));
  mnuGetLast = item(mnuEdit, "mnuGetLast", QStringLiteral("&Get Last Selection"), &frmEditor::mnuGetLast_Click,
                    key(Qt::CTRL | Qt::Key_S));
  mnuFind = item(mnuEdit, "mnuFind", QStringLiteral("&Find"), &frmEditor::mnuFind_Click, key(Qt::Key_F3));
  mnuReplace = item(mnuEdit, "mnuReplace", QStringLiteral("&Replace"), &frmEditor::mnuReplace_Click, key(Qt::Key_F4));
  mnuSetReplace = item(mnuEdit, "mnuSetReplace", QStringLiteral("&Set Search/Replace"), &frmEditor::mnuSetReplace_Click,
                       key(Qt::CTRL | Qt::Key_F));
  mnuUcase = item(mnuEdit, "mnuUcase", QStringLiteral("&Upper Case"), &frmEditor::mnuUcase_Click);
  mnuLcase = item(mnuEdit, "mnuLcase", QStringLiteral("&Lower Case"), &frmEditor::mnuLcase_Click);
  mnuTitlecase = item(mnuEdit, "mnuTitlecase", QStringLiteral("&Title Case"), &frmEditor::mnuTitlecase_Click);

  // View
  mnuView = topMenu("mnuView", QStringLiteral("&View"));
  // An invisible marker that fixes the place of the numbered View items. It is added before the
  // Graphics submenu, which therefore comes after it.
  QAction* viewEnd = mnuView->addSeparator();
  viewEnd->setVisible(false);
  mnuModal = new MenuArray(QStringLiteral("mnuModal"), mnuView, viewEnd, this);
  // The first argument is the index that mnuModal_Click receives, so these numbers must stay in
  // step with the cases that handler tells apart.
  mnuModal->load(0, QStringLiteral("View &Modes"))->setShortcut(key(Qt::Key_F6));
  mnuModal->load(1, QStringLiteral("View &Codes"))->setShortcut(key(Qt::Key_F7));
  mnuModal->load(2, QStringLiteral("&Reload"))->setShortcut(key(Qt::Key_F8));
  connect(mnuModal, &MenuArray::triggered, this, &frmEditor::mnuModal_Click);
  mnuGraphics = sub(mnuView, "mnuGraphics", QStringLiteral("&Graphics"));
  mnuGraphicsSetup = item(mnuGraphics, "mnuGraphicsSetup", QStringLiteral("S&etup"), &frmEditor::mnuGraphicsSetup_Click);
  mnuShow = item(mnuGraphics, "mnuShow", QStringLiteral("&Show"), &frmEditor::mnuShow_Click, key(Qt::Key_F11));

  // Scheme
  mnuColorSchemes = topMenu("mnuColorSchemes", QStringLiteral("S&cheme"));
  mnuScheme = new MenuArray(QStringLiteral("mnuScheme"), mnuColorSchemes, nullptr, this);
  // Numbering starts at 1 here, not at 0 as in the View and Macro groups.
  mnuScheme->load(1, QStringLiteral("Scheme"));
  connect(mnuScheme, &MenuArray::triggered, this, &frmEditor::mnuScheme_Click);

  // Options
  mnuOptions = topMenu("mnuOptions", QStringLiteral("&Options"));
  mnuResequence = item(mnuOptions, "mnuResequence", QStringLiteral("Re&number"), &frmEditor::mnuResequence_Click);
  mnuAddSpaces = item(mnuOptions, "mnuAddSpaces", QStringLiteral("Add &Spaces"), &frmEditor::mnuAddSpaces_Click);
  mnuRemove = item(mnuOptions, "mnuRemove", QStringLiteral("&Remove Spaces"), &frmEditor::mnuRemove_Click);
  mnuOperate = item(mnuOptions, "mnuOperate", QStringLiteral("&Operate"), &frmEditor::mnuOperate_Click);
  mnuJunkFilter = item(mnuOptions, "mnuJunkFilter", QStringLiteral("&Junk Filter"), &frmEditor::mnuJunkFilter_Click);
  mnueasytext = item(mnuOptions, "mnueasytext", QStringLiteral("&Easy-Text"), &frmEditor::mnueasytext_Click);

  // Settings
  mnuSettings = topMenu("mnuSettings", QStringLiteral("&Settings"));
  // The toolbar, status bar and Auto Format switches are shared by all editor windows, while the
  // check marks belong to this one. Reading them afresh as the menu opens picks up changes made
  // from another window.
  connect(mnuSettings, &QMenu::aboutToShow, this, &frmEditor::mnuSettings_Click);
  mnuEditSchemes = item(mnuSettings, "mnuEditSchemes", QStringLiteral("&Edit Schemes"), &frmEditor::mnuEditSchemes_Click);
  // The action becomes checkable only after item() has connected it. That works because the
  // connected lambda tests isCheckable() at each click, not when it is connected.
  const auto check = [this](const char* name, const QString& caption, void (frmEditor::*handler)()) {
    QAction* a = item(mnuSettings, name, caption, handler);
    a->setCheckable(true);
    return a;
  };
  mnuToolbar = check("mnuToolbar", QStringLiteral("&Toolbar"), &frmEditor::mnuToolbar_Click);
  mnuStatus = check("mnuStatus", QStringLiteral("&Status Bar"), &frmEditor::mnuStatus_Click);
  mnuAuto = check("mnuAuto", QStringLiteral("&Auto Format"), &frmEditor::mnuAuto_Click);
  mnuSendto = item(mnuSettings, "mnuSendto", QStringLiteral("Edit &Send-To List"), &frmEditor::mnuSendto_Click);

  // Window, with the open windows listed below its items.
  mnuWindow = topMenu("mnuWindow", QStringLiteral("&Window"));
  // The list of windows is rebuilt each time the menu is about to open, so nothing has to update
  // it when windows open, close or change their titles.
  connect(mnuWindow, &QMenu::aboutToShow, this, &frmEditor::mnuWindow_Click);
  mnuCascade = item(mnuWindow, "mnuCascade", QStringLiteral("&Cascade"), &frmEditor::mnuCascade_Click);
  mnuTileVert = item(mnuWindow, "mnuTileVert", QStringLiteral("Tile &Vertically        { II }"),
                     &frmEditor::mnuTileVert_Click);
  mnuTilrHoriz = item(mnuWindow, "mnuTilrHoriz", QStringLiteral("Tile &Horizontally   { = }"),
                      &frmEditor::mnuTilrHoriz_Click);
  // Must stay the last fixed entry: mnuWindow_Click appends the window items to the end of the
  // menu, which puts them below this line. It stays hidden until there is a window to list.
  windowListSeparator_ = mnuWindow->addSeparator();
  windowListSeparator_->setVisible(false);

  // Macro
  mnuMacro = topMenu("mnuMacro", QStringLiteral("&Macro"));
  // Plays the same part as the hidden marker in the View menu: the Execute items belong in front
  // of it and Reset Code follows.
  QAction* macroEnd = mnuMacro->addSeparator();
  macroEnd->setVisible(false);
  mnuExecuteMacro = new MenuArray(QStringLiteral("mnuExecuteMacro"), mnuMacro, macroEnd, this);
  mnuExecuteMacro->load(0, QStringLiteral("Execute &File"));
  mnuExecuteMacro->load(1, QStringLiteral("&Execute"))->setShortcut(key(Qt::CTRL | Qt::Key_L));
  connect(mnuExecuteMacro, &MenuArray::triggered, this, &frmEditor::mnuExecuteMacro_Click);
  mnuReset = item(mnuMacro, "mnuReset", QStringLiteral("&Reset Code"), &frmEditor::mnuReset_Click);

  // Help
  mnuHelp = topMenu("mnuHelp", QStringLiteral("&Help"));
  mnuContents = item(mnuHelp, "mnuContents", QStringLiteral("&Contents"), &frmEditor::mnuContents_Click);
  mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("&About"), &frmEditor::mnuAbout_Click);
  mnuRead = item(mnuHelp, "mnuRead", QStringLiteral("&Read Me"), &frmEditor::mnuRead_Click);

  // Procedures: reached only as a pop-up (Execute); hidden in the menu bar.
  mnuProcedures = topMenu("mnuProcedures", QStringLiteral("Procedures"));
  // Hiding the menu's action only removes its entry from a menu bar; the menu itself can still be
  // popped up. It remains in menus_ as the last element.
  mnuProcedures->menuAction()->setVisible(false);
  mnuProcc = new MenuArray(QStringLiteral("mnuProcc"), mnuProcedures, nullptr, this);
  mnuProcc->load(1, QStringLiteral("List"));
  connect(mnuProcc, &MenuArray::triggered, this, &frmEditor::mnuProcc_Click);
}

// ---- File ---------------------------------------------------------------------------

void frmEditor::mnuNew_Click() { NewDocument(); }

void frmEditor::mnuOpen_Click() {
  if (MDIForm1* main = MDIForm1::instance()) {
    // Cleared before DlgOpen runs, so the dialog starts without a key left over from an earlier
    // command.
    main->QuickKey.clear();
    main->DlgOpen();
  }
}

void frmEditor::mnuClose_Click() {
  // Closes the surrounding child window when there is one, so that frame and content go together;
  // a window outside the work area closes itself.
  if (QMdiSubWindow* s = subWindow()) s->close();
  else close();
}

void frmEditor::mnuRecentFile_Click(int index) {
  // The file name comes from the item's tag, not from its caption, so the caption can be worded
  // freely. An index without an item is ignored.
  if (QAction* it = mnuRecentFile->item(index)) OpenDocument(MenuArray::tag(it));
}

void frmEditor::mnuExit_Click() {
  if (MDIForm1* main = MDIForm1::instance()) main->close();
}

// ---- Settings -------------------------------------------------------------------------

void frmEditor::mnuSettings_Click() {
  // The two bar marks follow what is really visible on the main window, whereas Auto Format
  // follows its flag in App. Without a main window the bar marks keep their last state.
  const App& a = app();
  if (MDIForm1* main = MDIForm1::instance()) {
    mnuToolbar->setChecked(main->Toolbar1->isVisible());
    mnuStatus->setChecked(main->SBar->isVisible());
  }
  mnuAuto->setChecked(a.AutoFormat);
}

void frmEditor::mnuToolbar_Click() {
  // Sets no mark itself. At the latest, mnuSettings_Click brings it in line with the toolbar when
  // the menu next opens.
  if (MDIForm1* main = MDIForm1::instance()) main->ToggleToolbar(this);
}

void frmEditor::mnuStatus_Click() {
  App& a = app();
  MDIForm1* main = MDIForm1::instance();
  // isChecked() is the state before the click, because item() has put it back. With the bar shown
  // and the mark on, Qt clears the mark, item() sets it again, and this branch then clears it and
  // hides the bar. StatusBarOn is updated even when there is no main window.
  if (mnuStatus->isChecked()) {
    mnuStatus->setChecked(false);
    a.StatusBarOn = false;
    if (main) main->SBar->setVisible(false);
  } else {
    mnuStatus->setChecked(true);
    a.StatusBarOn = true;
    if (main) main->SBar->setVisible(true);
  }
}

void frmEditor::mnuAuto_Click() {
  // This is the one lasting flip: from on, Qt turns the mark off, item() turns it on again and
  // this line turns it off, so AutoFormat becomes false. Removing either reversal would leave the
  // flag unchanged by a click.
  mnuAuto->setChecked(!mnuAuto->isChecked());
  app().AutoFormat = mnuAuto->isChecked();
}

// ---- Window ---------------------------------------------------------------------------

void frmEditor::mnuWindow_Click() {
  // Only the items made by the previous run are deleted; the three fixed items are not in
  // windowList_.
  for (QAction* a : windowList_) {
    mnuWindow->removeAction(a);
    delete a;
  }
  // The entries now point to deleted actions, so the list is emptied before the early return below
  // can leave them for windowListItems() or the next run.
  windowList_.clear();
  MDIForm1* main = MDIForm1::instance();
  if (!main) return;
  // The default order is that of creation, so a window keeps its number when another one is
  // activated; numbers shift only when an earlier window goes away.
  const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList();
  QMdiSubWindow* current = main->mdiArea()->currentSubWindow();
  windowListSeparator_->setVisible(!subs.isEmpty());
  int n = 0;
  for (QMdiSubWindow* s : subs) {
    ++n;
    QString title = s->windowTitle();
    // A single & in a title would be taken as a shortcut mark and vanish, so "A&B" becomes "A&&B"
    // and shows as "A&B". This must happen before the item's own & is put in front.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Only one-digit numbers get a shortcut key: the third window reads "&3 title", the twelfth
    // "12 title".
    auto* a = new QAction((n < 10 ? QStringLiteral("&") : QString()) + QString::number(n) + QLatin1Char(' ') + title,
                          this);
    a->setObjectName(QStringLiteral("mnuWindowList"));
    a->setCheckable(true);
    a->setChecked(s == current);
    // The action outlives this call and its window may be destroyed before the next rebuild. The
    // guarded pointer then turns null and the click does nothing; the mdiArea() test covers a
    // window that has left the work area.
    QPointer<QMdiSubWindow> target(s);
    connect(a, &QAction::triggered, this, [target] {
      if (target && target->mdiArea()) target->mdiArea()->setActiveSubWindow(target);
    });
    mnuWindow->addAction(a);
    // Remembered so that the next run can find and delete the item.
    windowList_.append(a);
  }
}

void frmEditor::mnuCascade_Click() {
  if (MDIForm1* main = MDIForm1::instance()) main->Cascade();
}

void frmEditor::mnuTileVert_Click() {
  if (MDIForm1* main = MDIForm1::instance()) main->TileVertically();
}

void frmEditor::mnuTilrHoriz_Click() {
  if (MDIForm1* main = MDIForm1::instance()) main->TileHorizontally();
}

// ---- Help -----------------------------------------------------------------------------

void frmEditor::mnuContents_Click() {
  // A help viewer that cannot be started is ignored.
  launcher().openDocument(app().HelpCommand);
}

// Opens the text as a document in an editor window, unlike Contents, which goes to the launcher.
// The name is joined on directly, so AppPath has to end with a path separator.
void frmEditor::mnuRead_Click() { OpenDocument(app().AppPath + QStringLiteral("Readme.txt")); }

}  // namespace qv
