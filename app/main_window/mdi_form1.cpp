/*
 * Builds the program's main frame and runs it from load to shutdown. Loading restores the saved
 * settings and window place, shows the window and opens a file named at the start; unloading
 * writes the settings back, removes the working files and ends the program. In between, menu,
 * toolbar and status bar signals arrive at small handlers that act on the program-wide state from
 * app() or on the current editor window. Check marks, toolbar visibility and quick folders live
 * both in widgets and in shared state, so the handlers must change the two together. QuickKey
 * links a toolbar folder choice to the open dialog that follows it.
 */
#include "app/main_window/mdi_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <optional>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/file_drop.h"
#include "app/file_helpers.h"
#include "app/script_hooks.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "coloring/frm_setup.h"
#include "coloring/scheme_selection.h"
#include "editor/frm_editor.h"
#include "info/about_box.h"
#include "info/program_icon.h"
#include "info/splash.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "sendto/frm_send_to.h"
#include "scripting/script_host.h"

namespace qv {

namespace {

// A guarded pointer, so it turns null by itself once the window is deleted.
QPointer<MDIForm1> g_main;
// Empty unless setEndProgram was called; the unload then stops the event loop itself.
std::function<void()> g_endProgram;

const QString kStartup = QStringLiteral("Startup");

// Makes the key of a quick-folder entry, such as "Folder3" for 3. The load also uses this text as
// the entry's folder when the settings hold none.
QString quickKey(int i) { return QStringLiteral("Folder") + QString::number(i); }

// Reads a Boolean setting; a value that does not convert leaves the target
// unchanged and counts as an error of the load.
void readBool(const QString& key, bool defaultValue, bool& target) {
  // The throw ends the load step that called this, so the load gives every Boolean a step of its
  // own.
  if (!settingToBool(ReadSetting(kStartup, key, defaultValue), target)) throw VbError(13, vbErrorDescription(13));
}

// Throws on a value that does not convert instead of returning the default. A caller that wants to
// carry on with the default has to set it first and catch the error, as the geometry step of the
// load does.
int readInt(const QString& key, int defaultValue) {
  int v = defaultValue;
  if (!settingToInt(ReadSetting(kStartup, key, defaultValue), v)) throw VbError(13, vbErrorDescription(13));
  return v;
}

}  // namespace

// The window is registered before its load step runs, so code called during the load can already
// reach it through instance(). It deletes itself on close; a caller must not delete it or keep a
// plain pointer past that.
MDIForm1* MDIForm1::create() {
  auto* w = new MDIForm1();
  w->setAttribute(Qt::WA_DeleteOnClose);
  g_main = w;
  w->MDIForm_Load();
  return w;
}

// Null before the window is created and again after it is gone, so callers have to check.
MDIForm1* MDIForm1::instance() { return g_main; }

// Has to be called before the window unloads, as the function is looked up at the end of the
// unload. An empty function brings the default back.
void MDIForm1::setEndProgram(std::function<void()> end) { g_endProgram = std::move(end); }

// Builds the controls and connects them but reads no settings; a window made directly, without
// create(), stays in this state until MDIForm_Load is called.
MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MDIForm1"));
  setWindowIcon(programIcon());
  // A second window does not take over the place of the first one here; create() does replace it.
  if (!g_main) g_main = this;
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &MDIForm1::subWindowActivated);

  Toolbar1 = new MainToolbar(this);
  addToolBar(Qt::TopToolBarArea, Toolbar1);
  connect(Toolbar1, &MainToolbar::ButtonClick, this, &MDIForm1::Toolbar1_ButtonClick);
  connect(Toolbar1, &MainToolbar::ButtonMenuClick, this, &MDIForm1::Toolbar1_ButtonMenuClick);

  SBar = new StatusBar(this);
  setStatusBar(SBar);
  connect(SBar, &StatusBar::MouseDown, this, &MDIForm1::SBar_MouseDown);
  connect(SBar, &StatusBar::PanelClick, this, &MDIForm1::SBar_PanelClick);
  // The status bar gets a function rather than a pointer, so the active document is looked up at
  // each call and a closed one is never kept. It yields null while no editor window is current.
  SBar->setActiveDocument([this]() -> QWidget* {
    frmEditor* w = ActiveEditor();
    return w && w->rtfTextBox ? w->rtfTextBox->editorWidget() : nullptr;
  });

  buildMenus();
  acceptFileDrops(this);  // files dropped from a file manager open as documents
  // The macro host serves the document hooks from here on; the load step
  // fills it.
  Script = new ScriptHost(this);
}

// Clears the registration before the base classes take down the child widgets, so instance() no
// longer hands out a half-destroyed window. Another registered window is left alone.
MDIForm1::~MDIForm1() {
  if (g_main == this) g_main = nullptr;
}

// Menus and actions are children of the window, not of the menu bar, so they survive when
// showMenus empties the bar. The order of the menu() calls fills ownMenus_ and so sets the order
// in the bar.
void MDIForm1::buildMenus() {
  const auto menu = [this](const char* name, const QString& caption) {
    auto* m = new QMenu(caption, this);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    ownMenus_.append(m);
    return m;
  };
  const auto item = [this](QMenu* m, const char* name, const QString& caption, void (MDIForm1::*handler)(),
                           bool checkable = false) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    // A check mark is set by the handler alone, as the switch it shows.
    connect(a, &QAction::triggered, this, [this, a, handler, checkable](bool checked) {
      // Qt has already flipped the mark when triggered arrives, so it is flipped back and the
      // handler sees the state from before the click. With the status bar on, a click unchecks the
      // item, this line checks it again, and mnuStatus_Click then finds it checked and turns the
      // bar off.
      if (checkable) a->setChecked(!checked);
      (this->*handler)();
    });
    m->addAction(a);
    return a;
  };
  const auto separator = [this](QMenu* m, const char* name) {
    QAction* s = m->addSeparator();
    // addSeparator makes the action a child of the menu; this puts it under the window like the
    // other actions.
    s->setParent(this);
    s->setObjectName(QString::fromLatin1(name));
    return s;
  };

  mnuFile = menu("mnuFile", QStringLiteral("&File"));
  mnuNew = item(mnuFile, "mnuNew", QStringLiteral("&New"), &MDIForm1::mnuNew_Click);
  mnuOpen = item(mnuFile, "mnuOpen", QStringLiteral("&Open"), &MDIForm1::mnuOpen_Click);
  bar5 = separator(mnuFile, "bar5");
  mnuSeparator = separator(mnuFile, "mnuSeparator");
  mnuExit = item(mnuFile, "mnuExit", QStringLiteral("E&xit"), &MDIForm1::mnuExit_Click);
  // mnuSeparator has to exist by now, as it is handed to the array.
  mnuRecentFile = new MenuArray(QStringLiteral("mnuRecentFile"), mnuFile, mnuSeparator, this);
  mnuRecentFile->load(0)->setSeparator(true);
  // Index 0 is the separator, so file entries start at 1 and the last index equals
  // RecentFileCapacity.
  for (int i = 1; i <= RecentFileCapacity; ++i)
    mnuRecentFile->load(i, QStringLiteral("RecentFile") + QString::number(i));
  // Hidden from the start, separator included, since no file names have been filled in yet.
  for (int i = 0; i <= RecentFileCapacity; ++i) mnuRecentFile->item(i)->setVisible(false);
  connect(mnuRecentFile, &MenuArray::triggered, this, &MDIForm1::mnuRecentFile_Click);

  mnuSettings = menu("mnuSettings", QStringLiteral("&Settings"));
  mnuEditSchemes = item(mnuSettings, "mnuEditSchemes", QStringLiteral("&Edit Schemes"), &MDIForm1::mnuEditSchemes_Click);
  bar6 = separator(mnuSettings, "bar6");
  mnuToolbar = item(mnuSettings, "mnuToolbar", QStringLiteral("&Toolbar"), &MDIForm1::mnuToolbar_Click, true);
  mnuStatus = item(mnuSettings, "mnuStatus", QStringLiteral("&Status Bar"), &MDIForm1::mnuStatus_Click, true);
  mnuAuto = item(mnuSettings, "mnuAuto", QStringLiteral("&Auto Format"), &MDIForm1::mnuAuto_Click, true);
  bar1 = separator(mnuSettings, "bar1");
  mnuSendto = item(mnuSettings, "mnuSendto", QStringLiteral("Edit &Send-To List"), &MDIForm1::mnuSendto_Click);

  mnuHelp = menu("mnuHelp", QStringLiteral("&Help"));
  mnuContents = item(mnuHelp, "mnuContents", QStringLiteral("&Contents"), &MDIForm1::mnuContents_Click);
  mnuContents->setShortcut(QKeySequence(Qt::Key_F1));
  mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("&About"), &MDIForm1::mnuAbout_Click);
  mnuReadMe = item(mnuHelp, "mnuReadMe", QStringLiteral("&Read Me"), &MDIForm1::mnuReadMe_Click);

  showMenus(ownMenus_);
}

// Swaps the whole content of the bar. It serves both the window's own menus and those of an editor
// window, so the bar shows one set at a time.
void MDIForm1::showMenus(const QList<QMenu*>& menus) {
  QMenuBar* bar = menuBar();
  // Only the actions of the menus leave the bar; the menus stay with their
  // windows, which is also what keeps an inactive window's shortcuts quiet.
  bar->clear();
  for (QMenu* m : menus) bar->addAction(m->menuAction());
}

// At 96 dots per inch this gives 15, at 120 it gives 12. With no screen or a dpi of zero or less
// it falls back to 96, so callers can divide by the result.
double MDIForm1::twipsPerPixel() const {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// ---- Load, activation, unload ---------------------------------------------------

void MDIForm1::MDIForm_Load() {
  // Runs the load as numbered steps. A step that fails is noted and the later ones still run, so
  // one bad setting does not keep the window from appearing; the last error is shown at the end.
  App& a = app();
  StepRunner steps;
  steps.step([&] { HelpFile = a.AppPath + QStringLiteral("Rtf1.HLP"); });  // 1
  steps.step([&] { scriptHooks().ReloadMainScript(); });                   // 2
  // Drops errors of the first two steps, so they do not reach the message at the end of the load.
  steps.clear();
  steps.step([&] { setWindowTitle(a.AppTitle); });  // 3
  // The document slots must exist before the window is shown and a file is opened;
  // MDIForm_Activate writes to slot 0.
  steps.step([&] {                                  // 4
    CreateDocumentSlots();
    RefreshRecentMenus();
  });
  steps.step([&] {  // 5
    QString own = a.AppPath;
    // "/opt/app/" becomes "/opt/app", while the root folder "/" keeps its only character.
    if (own.endsWith(QLatin1Char('/')) && own.size() > 1) own.chop(1);
    a.CMDialog1.initDir = ReadSetting(kStartup, QStringLiteral("LastPath"), own);
  });
  // Separate steps, so a bad value for one switch does not stop the others from being read.
  steps.step([&] { readBool(QStringLiteral("Toolbar"), true, a.ToolbarOn); });  // 6
  steps.step([&] { readBool(QStringLiteral("Status"), true, a.StatusBarOn); });
  steps.step([&] { readBool(QStringLiteral("Auto"), false, a.AutoFormat); });
  steps.step([&] {  // 7
    const int state = readInt(QStringLiteral("WindowState"), 0);
    // Valid states are 0 normal, 1 minimized and 2 maximized. Any other value leaves loadedState_
    // at 0, and the window opens as a normal one.
    if (state < 0 || state > 2) throw VbError(380, vbErrorDescription(380));
    loadedState_ = state;
  });
  for (int i = 1; i <= MainToolbar::QuickFolderCount; ++i) {  // 8
    steps.step([&, i] {
      QAction* entry = Toolbar1->buttonMenu(i);
      // DlgOpen finds the entry again by this property, so it has to equal the key that the
      // toolbar sends.
      entry->setProperty("Key", quickKey(i));
      setQuickFolder(entry, ReadSetting(kStartup, QStringLiteral("QuickFolder") + QString::number(i), quickKey(i)));
    });
  }
  steps.step([&] {  // 9
    // A minimized or maximized start skips the stored geometry. appliedGeometry_ then stays
    // invalid, which tells the unload to measure the window afresh.
    if (loadedState_ != 0) return;
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect screenPx = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    const double tpp = twipsPerPixel();
    // Left, top, width and height in twips. On a screen 1024 pixels wide at 15 twips per pixel the
    // default width is 1024 * 15 - 50 = 15310.
    const int defaults[4] = {50, 50, int(screenPx.width() * tpp) - 50, int(screenPx.height() * tpp) - 50};
    const char* keys[4] = {"left", "top", "width", "height"};
    int twips[4];
    // Holds an error back until the window has been placed, as throwing inside the loop would lose
    // the values that were read well.
    std::optional<VbError> bad;
    for (int k = 0; k < 4; ++k) {
      twips[k] = defaults[k];
      try {
        twips[k] = readInt(QString::fromLatin1(keys[k]), defaults[k]);
      } catch (const VbError& e) {
        bad = e;  // this value keeps its default; the load reports it
      }
    }
    QRect px(qRound(twips[0] / tpp), qRound(twips[1] / tpp), qRound(twips[2] / tpp), qRound(twips[3] / tpp));
    // The minimum size applies to the pixels alone; the twips keep the value read from the
    // settings.
    px.setWidth(qMax(px.width(), 200));
    px.setHeight(qMax(px.height(), 150));
    // A place on a screen that is no longer there would leave the window out
    // of reach: such a window comes back on the main screen.
    bool onScreen = false;
    // Any overlap with a screen is enough, so a window that is partly outside stays where it was.
    for (const QScreen* sc : QGuiApplication::screens())
      if (sc->availableGeometry().intersects(px)) onScreen = true;
    if (!onScreen) {
      // The twips are reset along with the pixels; otherwise the unload would write the
      // unreachable place back.
      for (int k = 0; k < 4; ++k) twips[k] = defaults[k];
      px = QRect(qRound(twips[0] / tpp), qRound(twips[1] / tpp), qRound(twips[2] / tpp), qRound(twips[3] / tpp));
    }
    std::copy(twips, twips + 4, loadedTwips_);
    move(px.topLeft());
    resize(px.size());
    // Takes what the window reports after the move instead of px, because the unload compares
    // against the same two calls.
    appliedGeometry_ = QRect(pos(), size());
    if (bad) throw *bad;
  });
  steps.step([&] {  // 10
    // setChecked does not emit triggered, so the click handlers do not run and the switches are
    // not flipped.
    mnuToolbar->setChecked(a.ToolbarOn);
    mnuStatus->setChecked(a.StatusBarOn);
    mnuAuto->setChecked(a.AutoFormat);
    SBar->setVisible(a.StatusBarOn);
  });
  // No document is open yet, so the toolbar starts with New, Open and Help alone.
  steps.step([&] { ToolButtonsVisible(false); });  // 11
  steps.step([&] { closeSplash(); });              // 12
  steps.step([&] {                                 // 13
    if (loadedState_ == 2) showMaximized();
    else if (loadedState_ == 1) showMinimized();
    else show();
  });
  steps.step([&] {  // 14
    QString file = a.CommandFile.trimmed();
    // A name relative to the folder the program was started from (the start
    // has already moved into the program's own folder).
    const QString startedIn = qEnvironmentVariable("PWD");
    // With PWD "/home/docs" and the name "a.txt", "/home/docs/a.txt" is tried first. If it does
    // not exist the name stays as given and is looked for from the current folder.
    if (!file.isEmpty() && !file.startsWith(QLatin1Char('/')) && !startedIn.isEmpty() &&
        FileExists(AddBackslash(startedIn) + file))
      file = AddBackslash(startedIn) + file;
    // Runs after the window is shown, so a new document can be sized from the real work area. A
    // file that does not exist is passed over without a message.
    if (FileExists(file)) OpenDocument(file);
  });
  if (const auto& e = steps.lastError())  // 15
    dialogs().messageBox(e->description, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("MDIForm load"));
}

// Activation can come before the load has made the slots, hence the check for an empty list.
void MDIForm1::MDIForm_Activate() {
  App& a = app();
  Tag = QStringLiteral("0");
  if (!a.DocSlots.empty()) a.DocSlots[0].SchemeNumber = a.CurrentRecord;
}

void MDIForm1::changeEvent(QEvent* event) {
  // Qt sends this event on losing the activation as well; the second test keeps the gain alone.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) MDIForm_Activate();
  QMainWindow::changeEvent(event);
}

// After the unload has run, a further close is accepted at once, so settings are not written and
// the program is not ended twice.
void MDIForm1::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  // Every editor window closes first through its own close request; one that
  // refuses (busy, or Cancel at the save prompt) keeps the program running.
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    // Windows closed before the refusing one stay closed; the loop does not bring them back.
    if (!sub->close()) {
      event->ignore();
      return;
    }
  }
  MDIForm_Unload();
  event->accept();
}

// Expects the editor windows to be closed already, because it deletes the working files. Ending
// the program comes last, after the settings are written.
void MDIForm1::MDIForm_Unload() {
  App& a = app();
  StepRunner steps;
  unloaded_ = true;
  steps.step([&] {  // 1
    WriteSetting(kStartup, QStringLiteral("Toolbar"), a.ToolbarOn);
    WriteSetting(kStartup, QStringLiteral("Status"), a.StatusBarOn);
    WriteSetting(kStartup, QStringLiteral("Auto"), a.AutoFormat);
    WriteSetting(kStartup, QStringLiteral("record"), QString::number(a.CurrentRecord));
  });
  int state = 0;
  // Minimized is tested first, so a window that is both minimized and maximized is stored as 1.
  if (windowState() & Qt::WindowMinimized) state = 1;
  else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) state = 2;
  steps.step([&] { WriteSetting(kStartup, QStringLiteral("WindowState"), QString::number(state)); });
  steps.step([&] {  // 2
    // Keeps the last normal place in the settings instead of overwriting it with that of a
    // maximized or minimized window.
    if (state != 0) return;
    const QRect now(pos(), size());
    int twips[4];
    // An unmoved window writes back the very twips it loaded. At 15 twips per pixel, 100 twips
    // become 7 pixels and would return as 105, so the stored place would change without the user
    // touching it.
    if (now == appliedGeometry_ && appliedGeometry_.isValid()) {
      std::copy(loadedTwips_, loadedTwips_ + 4, twips);
    } else {
      const double tpp = twipsPerPixel();
      twips[0] = qRound(now.x() * tpp);
      twips[1] = qRound(now.y() * tpp);
      twips[2] = qRound(now.width() * tpp);
      twips[3] = qRound(now.height() * tpp);
    }
    const char* keys[4] = {"left", "top", "width", "height"};
    for (int k = 0; k < 4; ++k) WriteSetting(kStartup, QString::fromLatin1(keys[k]), QString::number(twips[k]));
  });
  for (int i = 1; i <= MainToolbar::QuickFolderCount; ++i)  // 3
    steps.step([&, i] {
      // Stores the tag, which holds the full folder, and not the shortened text on the entry.
      WriteSetting(kStartup, QStringLiteral("QuickFolder") + QString::number(i),
                   MenuArray::tag(Toolbar1->buttonMenu(i)));
    });
  // 4: the working files, and nothing else.
  for (const QString& f : {a.Temp1File, a.Temp2File, a.Temp3File, a.GrafxFile, a.PrintRtfFile, a.UndoFile,
                           a.AppPath + QStringLiteral("sampletext.rtf")})
    steps.step([&] {
      if (!f.isEmpty() && FileExists(f)) QFile::remove(f);
    });
  // 5
  if (g_endProgram) g_endProgram();
  else QCoreApplication::exit(0);
}

// ---- Documents and the work area ---------------------------------------------------

frmEditor* MDIForm1::ActiveEditor() const {
  // The current window remains set when the whole program loses the focus, unlike the active one,
  // so commands still find their document then.
  QMdiSubWindow* sub = mdi_->currentSubWindow();
  return sub ? qobject_cast<frmEditor*>(sub->widget()) : nullptr;
}

void MDIForm1::addDocumentWindow(frmEditor* window) {
  // Read before the new window is added, since adding one can change which window is current.
  QMdiSubWindow* previous = mdi_->currentSubWindow();
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(windowIcon());
  const QSize area = mdi_->viewport()->size();
  // A work area of 1200 by 800 gives a window of 900 by 600, never below 300 by 200. While the
  // area is still tiny, as before the first layout, Qt's own size is kept.
  if (area.width() > 100 && area.height() > 100)
    sub->resize(qMax(300, area.width() * 3 / 4), qMax(200, area.height() * 3 / 4));
  window->show();
  sub->show();
  // The work area's own placement puts a new window in free space, which is
  // mostly beside the others and out of sight. A new document goes one title
  // bar below and right of the current one instead, back to the corner when
  // that would leave the work area.
  if (previous && previous != sub && !previous->isMaximized() && !previous->isMinimized()) {
    const int step = qMax(16, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    QPoint at = previous->pos() + QPoint(step, step);
    // With an area 1200 wide and a window 900 wide, x may go up to 300; one pixel more sends the
    // window to the corner. If the previous window is maximized or minimized, neither branch moves
    // the new one.
    if (at.x() + sub->width() > area.width() || at.y() + sub->height() > area.height()) at = QPoint(0, 0);
    sub->move(at);
  } else if (!previous) {
    sub->move(0, 0);
  }
  // Makes the new window current, which leads to subWindowActivated and so to its menus in the
  // bar.
  mdi_->setActiveSubWindow(sub);
}

// Keeps the menu bar and status indicators in line with the current document; a null sub means
// that no window is active.
void MDIForm1::subWindowActivated(QMdiSubWindow* sub) {
  frmEditor* w = sub ? qobject_cast<frmEditor*>(sub->widget()) : nullptr;
  if (!w) {
    // A document window only gives up the menu bar when no document is
    // current any more (the whole program losing the focus does not count).
    if (!mdi_->currentSubWindow()) showMenus(ownMenus_);
    return;
  }
  showMenus(w->menus());
  SBar->refreshIndicators();
  // The window's activation runs once the event that activated it is done, as
  // a newly opened document is complete only then.
  QPointer<frmEditor> guard(w);
  // By the time this runs the window may be closed or another one current. The guard covers the
  // first case and the comparison the second, so a window passed over quickly gets no
  // Form_Activate.
  QTimer::singleShot(0, this, [this, guard] {
    if (guard && ActiveEditor() == guard) guard->Form_Activate();
  });
}

void MDIForm1::Cascade() { mdi_->cascadeSubWindows(); }

void MDIForm1::TileVertically() {
  // Side by side: each window the full height of the work area.
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
  // Minimized and hidden windows take no share of the space; the early return below also prevents
  // a division by zero.
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : subs)
    if (!s->isMinimized() && !s->isHidden()) shown.append(s);
  if (shown.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int w = area.width() / int(shown.size());
  for (int i = 0; i < shown.size(); ++i) {
    // Has to come before setGeometry, as a maximized window would not keep the tile it is given.
    shown[i]->showNormal();
    const int x = i * w;
    // The last window takes the pixels the division leaves over: three windows in 1000 pixels get
    // 333, 333 and 334.
    shown[i]->setGeometry(x, 0, i == shown.size() - 1 ? area.width() - x : w, area.height());
  }
}

void MDIForm1::TileHorizontally() {
  // One above the other: each window the full width of the work area.
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : subs)
    if (!s->isMinimized() && !s->isHidden()) shown.append(s);
  if (shown.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int h = area.height() / int(shown.size());
  for (int i = 0; i < shown.size(); ++i) {
    shown[i]->showNormal();
    const int y = i * h;
    // As with the widths, the last window fills the rest: 700 pixels for three windows give 233,
    // 233 and 234.
    shown[i]->setGeometry(0, y, area.width(), i == shown.size() - 1 ? area.height() - y : h);
  }
}

// ---- Public members -------------------------------------------------------------------

void MDIForm1::setQuickFolder(QAction* entry, const QString& tag) {
  // The tag is the folder that DlgOpen and the unload read back; the text below is for display and
  // cannot be turned back into the path.
  MenuArray::setTag(entry, tag);
  entry->setText(FolderOf(ShortenPath(tag, 20)));
}

// The caller must set or clear QuickKey first. With a matching key the dialog starts in that
// entry's folder, and the entry then takes the folder of the chosen file.
void MDIForm1::DlgOpen() {
  App& a = app();
  StepRunner steps;
  FileDialogState& dlg = a.CMDialog1;
  QAction* quick = nullptr;
  for (int i = 1; i <= MainToolbar::QuickFolderCount; ++i)
    if (!QuickKey.isEmpty() && Toolbar1->buttonMenu(i)->property("Key").toString() == QuickKey)
      quick = Toolbar1->buttonMenu(i);
  steps.step([&] {
    // The dialog state is shared by the program, so this starting folder is not undone here after
    // the dialog.
    if (quick) dlg.initDir = MenuArray::tag(quick);
  });
  dlg.flags = FileFlags::HideReadOnly | FileFlags::PathMustExist | FileFlags::FileMustExist;
  dlg.filter = QStringLiteral("All Files (*.*)|*.*");
  dlg.filterIndex = 1;
  dlg.title = QStringLiteral("Open File For Editing");
  dlg.fileName.clear();
  const std::optional<QString> chosen = dialogs().openFile(dlg);
  // On Cancel the quick folder keeps its old value.
  if (!chosen) return;
  steps.step([&] {
    // A step apart from the opening, so trouble with the entry does not keep the chosen file from
    // being opened.
    if (quick) setQuickFolder(quick, FolderOf(*chosen));
  });
  steps.step([&] { OpenDocument(*chosen); });
}

void MDIForm1::ToolButtonsVisible(bool show) {
  const App& a = app();
  for (QAction* e : Toolbar1->entries()) e->setVisible(show);
  Toolbar1->setVisible(a.ToolbarOn);
  // Must follow the loop above, which has just hidden these three too when show is false.
  for (const char* k : {"New", "Open", "Help"})
    if (QAction* b = Toolbar1->button(QString::fromLatin1(k))) b->setVisible(true);
}

// Flips the item of the window it was called for and the shared switch together. For anything but
// an editor window it uses the main window's own item.
void MDIForm1::ToggleToolbar(QWidget* window) {
  App& a = app();
  auto* editor = qobject_cast<frmEditor*>(window);
  QAction* item = editor ? editor->mnuToolbar : mnuToolbar;
  if (item) item->setChecked(!item->isChecked());
  a.ToolbarOn = !a.ToolbarOn;
  ToolButtonsVisible(a.ToolbarOn);
  // Called from an editor window, this copies the new mark to the main window's item, which is out
  // of sight at that moment.
  if (editor && item) mnuToolbar->setChecked(item->isChecked());
}

void MDIForm1::LoadMenuArray(frmEditor* window) {
  // Built with the scheme selection commands (coloring/scheme_selection.cpp).
  if (window) qv::LoadMenuArray(*window);
}

// ---- Menu handlers ----------------------------------------------------------------------

void MDIForm1::mnuNew_Click() { NewDocument(); }

void MDIForm1::mnuOpen_Click() {
  // A key left from an earlier toolbar choice would make the dialog start in that quick folder and
  // then change it.
  QuickKey.clear();
  DlgOpen();
}

void MDIForm1::mnuRecentFile_Click(int index) {
  if (QAction* it = mnuRecentFile->item(index)) OpenDocument(MenuArray::tag(it));
}

// Goes through closeEvent, so an editor window can still refuse and keep the program running.
void MDIForm1::mnuExit_Click() { close(); }

void MDIForm1::mnuEditSchemes_Click() { frmSetup::ShowSchemeEditor(this); }

void MDIForm1::mnuToolbar_Click() { ToggleToolbar(this); }

void MDIForm1::mnuStatus_Click() {
  App& a = app();
  // Reads the mark as it was before the click, which the connection in buildMenus restores.
  if (mnuStatus->isChecked()) {
    a.StatusBarOn = false;
    mnuStatus->setChecked(false);
    SBar->setVisible(false);
  } else {
    a.StatusBarOn = true;
    mnuStatus->setChecked(true);
    SBar->setVisible(true);
  }
}

void MDIForm1::mnuAuto_Click() {
  mnuAuto->setChecked(!mnuAuto->isChecked());
  app().AutoFormat = mnuAuto->isChecked();
}

void MDIForm1::mnuSendto_Click() { ShowSendToList(this); }

void MDIForm1::mnuContents_Click() {
  // A help viewer that cannot be started is ignored.
  launcher().openDocument(app().HelpCommand);
}

void MDIForm1::mnuAbout_Click() { ShowAboutBox(this); }

void MDIForm1::mnuReadMe_Click() { OpenDocument(app().AppPath + QStringLiteral("Readme.txt")); }

// ---- Toolbar and status bar -------------------------------------------------------------

void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
  QuickKey.clear();
  StepRunner steps;
  steps.step([&] {
    // The cast to void drops the result, as every return in this lambda must have the same type.
    if (key == QLatin1String("New")) return void(NewDocument());
    if (key == QLatin1String("Open")) return DlgOpen();
    if (key == QLatin1String("Help")) return void(launcher().openDocument(app().HelpCommand));
    frmEditor* w = ActiveEditor();
    if (!w) return;  // the other buttons act on a document
    if (key == QLatin1String("Save")) w->Save();
    else if (key == QLatin1String("Print")) w->PrintFile();
    else if (key == QLatin1String("Find")) w->mnuFind_Click();
    else if (key == QLatin1String("Cut")) w->Cut();
    else if (key == QLatin1String("Copy")) w->Copy();
    else if (key == QLatin1String("Paste")) w->Paste();
    else if (key == QLatin1String("Undo")) w->Undo();
    else if (key == QLatin1String("Delete")) {
      // A Delete key press for whatever has the keyboard focus (normally the
      // active document): it deletes the selection or the next character.
      QWidget* target = QApplication::focusWidget();
      if (!target && w->rtfTextBox) target = w->rtfTextBox->editorWidget();
      if (!target) return;
      // sendEvent delivers at once and does not take ownership, so both events can live on the
      // stack.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &press);
      QCoreApplication::sendEvent(target, &release);
    } else if (key == QLatin1String("Codes")) w->Colorize(1);
    else if (key == QLatin1String("Modes")) w->Colorize(0);
    else if (key == QLatin1String("Expand")) w->AddSpaces();
    else if (key == QLatin1String("Renumber")) w->ReNumber();
    else if (key == QLatin1String("Comm")) w->mnuShell_Click(0);
  });
}

void MDIForm1::Toolbar1_ButtonMenuClick(const QString& key) {
  // Leaves the key for DlgOpen, which looks up the entry by it.
  QuickKey = key;
  DlgOpen();
}

// Remembers the button for SBar_PanelClick, so the press has to be reported before the click.
void MDIForm1::SBar_MouseDown(int button) { SBar->Tag = QString::number(button); }

void MDIForm1::SBar_PanelClick(StatusPanel* panel) {
  App& a = app();
  // Comes before every check, so a click counts even with no document open or on a panel that is
  // no bookmark.
  a.CancelRequested = true;  // a click on the status bar stops a running pass
  StepRunner steps;
  steps.step([&] {
    frmEditor* w = ActiveEditor();
    if (!w || !w->rtfTextBox || !panel) return;
    const int first = w->rtfTextBox->GetFirstVisibleLine();
    const QString text = panel->text();
    // Accepts a panel whose whole text is one digit from 1 to 3 and ignores the rest.
    if (text.size() != 1 || text.at(0) < QLatin1Char('1') || text.at(0) > QLatin1Char('3')) return;
    const QString b = text;
    for (const char* k : {"Book1", "Book2", "Book3"})
      if (StatusPanel* p = SBar->panel(QString::fromLatin1(k))) p->setBevel(StatusPanel::Bevel::Raised);
    // The loop above has raised all three, so a single bookmark at most appears pressed.
    if (StatusPanel* p = SBar->panel(QStringLiteral("Book") + b)) p->setBevel(StatusPanel::Bevel::Inset);
    if (SBar->Tag == QLatin1String("1") && !panel->Tag.isEmpty()) {
      bool ok = false;
      const int line = panel->Tag.toInt(&ok);
      if (ok) w->rtfTextBox->LineScroll(line - first);
    }
    if (SBar->Tag == QLatin1String("2") && !w->Caption().isEmpty()) {
      panel->setToolTip(QStringLiteral("Top line ") + QString::number(first + 1));
      panel->Tag = QString::number(first);
    }
  });
}

}  // namespace qv
