// The main window: load and unload with the settings, menus, the open dialog
// and its quick folders, the toolbar and the status bar.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include "app/file_helpers.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

const QString kStartup = QStringLiteral("Startup");

// Reads the stored text as it is, so the tests compare "False" or "1500" and not converted values.
QString setting(const char* key) { return ReadSetting(kStartup, QString::fromLatin1(key)); }

// Visible separators appear as "-", so the lists also show which separators are hidden along with
// their buttons.
QStringList visibleKeys(const MainToolbar* tb) {
  QStringList out;
  for (QAction* a : tb->entries())
    if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : MainToolbar::key(a));
  return out;
}

// Unlike visibleKeys, this lists hidden entries too, which is why unused recent-file items turn up
// in the menu test.
QStringList captions(const QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

TEST(MainWindow, FirstStartUsesTheDefaults) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const App& a = w.world.state();
  EXPECT_TRUE(a.ToolbarOn);
  EXPECT_TRUE(a.StatusBarOn);
  EXPECT_FALSE(a.AutoFormat);
  EXPECT_EQ(m->windowTitle(), a.AppTitle);
  EXPECT_TRUE(m->Toolbar1->isVisible());
  EXPECT_TRUE(m->SBar->isVisible());
  EXPECT_TRUE(m->mnuToolbar->isChecked());
  EXPECT_TRUE(m->mnuStatus->isChecked());
  EXPECT_FALSE(m->mnuAuto->isChecked());
  // 50 twips from the top left corner, 50 twips smaller than the screen.
  const double tpp = m->twipsPerPixel();
  // The place is worked out in twips and rounded to pixels at the end. With 15 twips per pixel and
  // 800 pixels of width, 12000 - 50 = 11950 twips give 797 pixels, and the offset of 50 twips
  // gives 3.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(m->pos(), QPoint(qRound(50 / tpp), qRound(50 / tpp)));
  EXPECT_EQ(m->size(), QSize(qRound((int(screen.width() * tpp) - 50) / tpp), qRound((int(screen.height() * tpp) - 50) / tpp)));
  // Without a document only the buttons that need none are visible, and the separators are hidden
  // with the rest.
  EXPECT_EQ(visibleKeys(m->Toolbar1), (QStringList{"New", "Open", "Help"}));
  for (int i = 1; i <= 6; ++i) {
    // The entries are numbered from 1. Until a folder is chosen, text, key and tag all hold the
    // same placeholder.
    QAction* e = m->Toolbar1->buttonMenu(i);
    EXPECT_EQ(e->text(), QStringLiteral("Folder%1").arg(i));
    EXPECT_EQ(e->property("Key").toString(), QStringLiteral("Folder%1").arg(i));
    EXPECT_EQ(MenuArray::tag(e), QStringLiteral("Folder%1").arg(i));
  }
  // The open dialog starts in the program's own folder.
  EXPECT_EQ(a.CMDialog1.initDir + QLatin1Char('/'), w.world.programDir());
  // The list holds one slot even while no document is open.
  EXPECT_EQ(a.DocSlots.size(), 1u);
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(MainWindow, MenusAreTheMainWindowsOwnWithoutADocument) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  QStringList bar;
  for (QAction* a : m->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&Settings", "&Help"}));
  EXPECT_EQ(captions(m->mnuFile), (QStringList{"&New", "&Open", "-", "-", "RecentFile1", "RecentFile2", "RecentFile3",
                                               "RecentFile4", "RecentFile5", "RecentFile6", "RecentFile7", "RecentFile8",
                                               "-", "E&xit"}));
  EXPECT_EQ(captions(m->mnuSettings),
            (QStringList{"&Edit Schemes", "-", "&Toolbar", "&Status Bar", "&Auto Format", "-", "Edit &Send-To List"}));
  EXPECT_EQ(captions(m->mnuHelp), (QStringList{"&Contents", "&About", "&Read Me"}));
  EXPECT_EQ(m->mnuContents->shortcut(), QKeySequence(Qt::Key_F1));
  // The recent-file items exist from the start and are only hidden while the list is empty; index
  // 0 is part of the array as well.
  for (int i = 0; i <= 8; ++i) EXPECT_FALSE(m->mnuRecentFile->item(i)->isVisible());

  // A document's window brings its own menus; closing it brings these back.
  frmEditor* e = NewDocument();
  w.settle();
  bar.clear();
  // Only visible entries count here, because actions of the menu set not in use may stay in the
  // bar.
  for (QAction* a : m->menuBar()->actions())
    if (a->isVisible()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&View", "S&cheme", "&Options", "&Settings", "&Window", "&Macro", "&Help"}));
  e->mnuClose_Click();
  w.settle();
  // Compares the action itself. The editor's File menu has the same caption, so the text would not
  // tell whose menu it is.
  EXPECT_EQ(m->menuBar()->actions().first(), m->mnuFile->menuAction());
}

TEST(MainWindow, SettingsComeBackAtTheNextStart) {
  MainWindowWorld w;
  // The load reads the settings once, inside start(), so they have to be written before it.
  WriteSetting(kStartup, QStringLiteral("Toolbar"), false);
  // Written as "0" on purpose: it is read as false and stored again as "False" at the close below.
  WriteSetting(kStartup, QStringLiteral("Status"), QStringLiteral("0"));
  WriteSetting(kStartup, QStringLiteral("Auto"), true);
  WriteSetting(kStartup, QStringLiteral("left"), 1500);
  WriteSetting(kStartup, QStringLiteral("top"), 750);
  WriteSetting(kStartup, QStringLiteral("width"), 9000);
  WriteSetting(kStartup, QStringLiteral("height"), 6000);
  MDIForm1* m = w.start();
  EXPECT_FALSE(m->Toolbar1->isVisible());
  EXPECT_FALSE(m->SBar->isVisible());
  EXPECT_FALSE(m->mnuToolbar->isChecked());
  EXPECT_FALSE(m->mnuStatus->isChecked());
  EXPECT_TRUE(m->mnuAuto->isChecked());
  const double tpp = m->twipsPerPixel();
  // The stored values are twips: at 15 twips per pixel, 1500 and 750 give the position 100, 50.
  EXPECT_EQ(m->pos(), QPoint(qRound(1500 / tpp), qRound(750 / tpp)));
  EXPECT_EQ(m->size(), QSize(qRound(9000 / tpp), qRound(6000 / tpp)));

  m->close();
  // The end of the program is replaced by a counter in MainWindowWorld, so closing the window does
  // not end the test run.
  EXPECT_EQ(w.ended, 1);
  EXPECT_EQ(setting("WindowState"), QStringLiteral("0"));
  EXPECT_EQ(setting("Toolbar"), QStringLiteral("False"));
  EXPECT_EQ(setting("Status"), QStringLiteral("False"));
  EXPECT_EQ(setting("Auto"), QStringLiteral("True"));
  // Not moved: the stored twips come back exactly, not rounded through pixels.
  EXPECT_EQ(setting("left"), QStringLiteral("1500"));
  EXPECT_EQ(setting("height"), QStringLiteral("6000"));
}

TEST(MainWindow, AMaximizedWindowComesBackMaximizedWithTheLastNormalPlace) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->setGeometry(QRect(QPoint(40, 30), QSize(700, 500)));
  // Read back after the move, because setGeometry places the area inside the frame while pos()
  // counts the frame, and the stored place follows pos().
  const QPoint pos = m->pos();
  m = w.restart();  // ended in the normal state: the place is stored
  const double tpp = m->twipsPerPixel();
  EXPECT_EQ(setting("left"), QString::number(qRound(pos.x() * tpp)));
  // The size is stored without the frame: 700 pixels at 15 twips each would be 10500.
  EXPECT_EQ(setting("width"), QString::number(qRound(700 * tpp)));
  EXPECT_EQ(m->size(), QSize(700, 500));

  m->showMaximized();
  m = w.restart();  // ended maximized: the place is not stored
  EXPECT_EQ(setting("WindowState"), QStringLiteral("2"));
  // Still the width from the first run, so the maximized size has not replaced the normal one.
  EXPECT_EQ(setting("width"), QString::number(qRound(700 * tpp)));
  EXPECT_TRUE(m->windowState() & Qt::WindowMaximized);
  m->close();
  // This run started maximized and was never put back to normal, so the stored place has to
  // survive a second maximized end as well.
  EXPECT_EQ(setting("width"), QString::number(qRound(700 * tpp)));
  // Two restarts and the last close each end the program once.
  EXPECT_EQ(w.ended, 3);
}

TEST(MainWindow, BadValuesAreReportedOnceAndKeepTheirDefaults) {
  MainWindowWorld w;
  WriteSetting(kStartup, QStringLiteral("Toolbar"), QStringLiteral("maybe"));
  WriteSetting(kStartup, QStringLiteral("width"), QStringLiteral("wide"));
  MDIForm1* m = w.start();
  // Two settings are bad, yet a single message appears, and the window still opens.
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("MDIForm load"));
  EXPECT_EQ(w.world.dialogs().last().icon, MsgIcon::Critical);
  EXPECT_FALSE(w.world.state().ToolbarOn);  // left as it was before the read
  EXPECT_TRUE(m->isVisible());
}

TEST(MainWindow, CommandLineFileIsOpenedOnlyWhenItExists) {
  {
    // The first world is closed off in its own block. Its destructor clears the end-of-program
    // hook, which is shared by all windows, and would take away the hook of a second world that
    // was already alive.
    MainWindowWorld w;
    w.world.state().CommandFile = w.world.path(QStringLiteral("nothere.nc"));
    w.start();
    EXPECT_TRUE(w.subWindows().isEmpty());
    EXPECT_TRUE(w.world.dialogs().prompts().empty());
  }
  MainWindowWorld w;
  // Blanks around the name are dropped before the file is looked for, so the document has the
  // plain path.
  w.world.state().CommandFile = QStringLiteral(" ") + w.program(QStringLiteral("cmd.nc")) + QStringLiteral(" ");
  w.start();
  ASSERT_EQ(w.subWindows().size(), 1);
  EXPECT_EQ(w.active()->filename(), w.world.path(QStringLiteral("cmd.nc")));
}

TEST(MainWindow, UnloadDeletesExactlyTheWorkingFiles) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const App& a = w.world.state();
  const QStringList working = {a.Temp1File, a.Temp2File, a.Temp3File, a.GrafxFile, a.PrintRtfFile, a.UndoFile,
                               w.world.path(QStringLiteral("sampletext.rtf"))};
  // Each file is created first, since a file that never existed would pass the check for deletion
  // without proof.
  for (const QString& f : working) w.world.write(f, "x");
  // Near misses of the working files: another digit, an added ending, and the same name in a
  // subfolder. They would fall to a deletion by pattern or one that goes into subfolders.
  const QStringList kept = {w.world.path(QStringLiteral("TEMP4.TXT")), w.world.path(QStringLiteral("undo.rtf.bak")),
                            w.world.path(QStringLiteral("Zolmira.dat")), w.world.path(QStringLiteral("SendTo.dat")),
                            w.world.path(QStringLiteral("samples/TEMP2.TXT"))};
  // A file that is already there keeps its content; only the missing ones are written.
  for (const QString& f : kept)
    if (!QFile::exists(f)) w.world.write(f, "keep");
  m->mnuExit->trigger();
  for (const QString& f : working) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
  for (const QString& f : kept) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_EQ(w.ended, 1);
  EXPECT_EQ(setting("record"), QString::number(a.CurrentRecord));
  // Placeholders are stored like real folders, so the next start finds all six entries.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(setting(QStringLiteral("QuickFolder%1").arg(i).toLatin1()), QStringLiteral("Folder%1").arg(i));
}

TEST(MainWindow, OpenDialogFlagsAndQuickFolders) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const QString f3 = w.program(QStringLiteral("third/deep/p3.nc"));
  const QString plain = w.program(QStringLiteral("plain/p.nc"));

  // The third quick folder: only its own tag and text change.
  w.world.dialogs().answerFile(f3);
  m->Toolbar1->buttonMenu(3)->trigger();
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  const FileDialogState& shown = w.world.dialogs().last().file;
  EXPECT_EQ(shown.flags, 6148);
  EXPECT_EQ(shown.title, QStringLiteral("Open File For Editing"));
  EXPECT_EQ(shown.filter, QStringLiteral("All Files (*.*)|*.*"));
  // The entry's tag is used as the start folder even though it is still the placeholder.
  EXPECT_EQ(shown.initDir, QStringLiteral("Folder3"));
  EXPECT_TRUE(shown.fileName.isEmpty());
  // The tag keeps the folder in full, as it is the start folder of the next open. The text is made
  // from a path shortened to 20 and is for display only.
  EXPECT_EQ(MenuArray::tag(m->Toolbar1->buttonMenu(3)), FolderOf(f3));
  EXPECT_EQ(m->Toolbar1->buttonMenu(3)->text(), FolderOf(ShortenPath(FolderOf(f3), 20)));
  for (int i : {1, 2, 4, 5, 6}) EXPECT_EQ(MenuArray::tag(m->Toolbar1->buttonMenu(i)), QStringLiteral("Folder%1").arg(i));
  EXPECT_EQ(w.subWindows().size(), 1);

  // The plain Open button starts where the last open of any kind was.
  w.world.dialogs().answerFile(plain);
  m->Toolbar1->button(QStringLiteral("Open"))->trigger();
  // The open through the quick folder counts too, so the plain button starts in that file's
  // folder.
  EXPECT_EQ(w.world.dialogs().last().file.initDir, FolderOf(f3));
  // No quick folder is selected during a plain open, so the chosen folder is not written into any
  // entry.
  EXPECT_TRUE(m->QuickKey.isEmpty());
  // File > Open likewise, and a cancel opens nothing.
  w.world.dialogs().answerFile(std::nullopt);
  m->mnuOpen_Click();
  // The dialog is recorded even when it is cancelled, so its start folder can still be checked.
  EXPECT_EQ(w.world.dialogs().last().file.initDir, FolderOf(plain));
  // One window from the quick folder and one from the Open button; the cancelled dialog added
  // none.
  EXPECT_EQ(w.subWindows().size(), 2);
  // The plain opens since then went elsewhere and left the entry's tag alone.
  EXPECT_EQ(MenuArray::tag(m->Toolbar1->buttonMenu(3)), FolderOf(f3));

  m->close();
  EXPECT_EQ(setting("QuickFolder3"), FolderOf(f3));
  EXPECT_EQ(setting("QuickFolder4"), QStringLiteral("Folder4"));
}

TEST(Toolbar, EntriesInOrderWithTheirTooltips) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  QStringList keys, tips;
  for (QAction* a : m->Toolbar1->entries()) {
    keys << (a->isSeparator() ? QStringLiteral("-") : MainToolbar::key(a));
    if (!a->isSeparator()) tips << a->toolTip();
  }
  EXPECT_EQ(keys, (QStringList{"New", "Open", "Save", "-", "Print", "-", "Find", "-", "Cut", "Copy", "Paste", "Delete",
                               "Undo", "-", "Codes", "Modes", "-", "Expand", "Renumber", "-", "Comm", "Help"}));
  // Of the 22 entries 6 are separators, which leaves 16 buttons with a tooltip.
  EXPECT_EQ(tips.size(), 16);
  EXPECT_EQ(tips.first(), QStringLiteral("New document"));
  // The space at the end belongs to the text, and the comparison is exact.
  EXPECT_EQ(m->Toolbar1->button(QStringLiteral("Renumber"))->toolTip(), QStringLiteral("Resequence line numbers "));
  EXPECT_EQ(m->Toolbar1->button(QStringLiteral("Comm"))->toolTip(), QStringLiteral("Send file to communications program"));
  for (const QString& k : ToolbarImageKeys()) EXPECT_FALSE(ToolbarImage(k).isNull()) << k.toStdString();
  EXPECT_EQ(m->Toolbar1->openButton()->popupMode(), QToolButton::MenuButtonPopup);
  // The drop-down of the Open button holds the six quick folders and nothing else.
  EXPECT_EQ(m->Toolbar1->openMenu()->actions().size(), 6);
}

TEST(Toolbar, DocumentButtonsFollowTheOpenWindows) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  // Without a document the window-bound buttons do nothing (and ask nothing).
  for (const char* k : {"Save", "Print", "Find", "Cut", "Copy", "Paste", "Delete", "Undo", "Codes", "Modes", "Expand",
                        "Renumber", "Comm"})
    m->Toolbar1_ButtonClick(QString::fromLatin1(k));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  w.settle();
  // All 22 entries, separators included, are visible as soon as a document is open.
  EXPECT_EQ(visibleKeys(m->Toolbar1).size(), 22);
  a->mnuClose_Click();
  // One window is still open, so the buttons stay; only closing the last one hides them again.
  EXPECT_EQ(visibleKeys(m->Toolbar1).size(), 22);
  b->mnuClose_Click();
  w.settle();
  EXPECT_EQ(visibleKeys(m->Toolbar1), (QStringList{"New", "Open", "Help"}));

  // With the toolbar switched off, closing the last window leaves it alone.
  m->mnuToolbar->trigger();
  // The close below has to put back the short set of buttons without showing the bar itself.
  EXPECT_FALSE(m->Toolbar1->isVisible());
  frmEditor* c = NewDocument();
  w.settle();
  c->mnuClose_Click();
  EXPECT_FALSE(m->Toolbar1->isVisible());
  EXPECT_FALSE(w.world.state().ToolbarOn);
}

TEST(Toolbar, ToggleFromAnEditorUnchecksBothMenus) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  EXPECT_TRUE(e->mnuToolbar->isChecked());
  // The switch is shared by all windows, so a click in the editor's menu has to update the main
  // window's tick, the program state and the bar together.
  e->mnuToolbar->trigger();
  EXPECT_FALSE(e->mnuToolbar->isChecked());
  EXPECT_FALSE(m->mnuToolbar->isChecked());
  EXPECT_FALSE(w.world.state().ToolbarOn);
  EXPECT_FALSE(m->Toolbar1->isVisible());
  e->mnuToolbar->trigger();
  EXPECT_TRUE(m->mnuToolbar->isChecked());
  EXPECT_TRUE(m->Toolbar1->isVisible());
  // The document is still open, so the bar returns with its full set and not the short one.
  EXPECT_EQ(visibleKeys(m->Toolbar1).size(), 22);
}

TEST(Toolbar, ButtonsReachTheActiveDocument) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->Toolbar1->button(QStringLiteral("New"))->trigger();
  w.settle();
  frmEditor* e = w.active();
  ASSERT_TRUE(e);
  e->rtfTextBox->setText(QStringLiteral("N10 X1"));
  e->rtfTextBox->setFocus();
  // The caret stands after "N10", so Delete removes the space that follows: "N10 X1" becomes
  // "N10X1".
  e->rtfTextBox->setSelStart(3);
  QApplication::setActiveWindow(m);
  // The focus goes to the inner text widget and the main window is made active first, so the
  // button finds the document as it would after a real click.
  e->rtfTextBox->editorWidget()->setFocus();
  m->Toolbar1_ButtonClick(QStringLiteral("Delete"));
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10X1"));

  m->Toolbar1_ButtonClick(QStringLiteral("Help"));
  ASSERT_EQ(w.world.launcher().starts.size(), 1u);
  EXPECT_EQ(w.world.launcher().starts[0].program, w.world.state().HelpCommand);
}

TEST(StatusBar, PanelsAndBookmarks) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  StatusBar* sb = m->SBar;
  // Panels are reached by a number that starts at 1 or by their key.
  EXPECT_EQ(sb->panel(1)->text(), QStringLiteral("Press {F1} for help"));
  EXPECT_EQ(sb->panel(QStringLiteral("Range"))->text(), QStringLiteral("Line"));
  // The bookmarks start at panel 8, so panel 9 is the second and panel 10, labelled "3", the
  // third.
  EXPECT_EQ(sb->panel(8)->key(), QStringLiteral("Book1"));
  EXPECT_EQ(sb->panel(10)->text(), QStringLiteral("3"));
  EXPECT_EQ(sb->panel(9)->toolTip(), QStringLiteral("Right button to set bookmark, left to go to it."));

  QByteArray text;
  for (int i = 1; i <= 300; ++i) text += "N" + QByteArray::number(i * 10) + " G01 X" + QByteArray::number(i) + "\r\n";
  frmEditor* e = OpenDocument(w.program(QStringLiteral("long.nc"), text));
  ASSERT_TRUE(e);
  m->resize(800, 600);
  w.settle();
  RichTextBox* box = e->rtfTextBox;
  // LineScroll moves by a distance, so the current top line is subtracted to arrive at 40 from
  // wherever the view is.
  box->LineScroll(40 - box->GetFirstVisibleLine());
  ASSERT_EQ(box->GetFirstVisibleLine(), 40);

  // A left click on a bookmark never set changes the bevels only.
  QTest::mouseClick(sb->panel(9), Qt::LeftButton);
  EXPECT_EQ(box->GetFirstVisibleLine(), 40);
  EXPECT_EQ(sb->panel(9)->bevel(), StatusPanel::Bevel::Inset);
  EXPECT_EQ(sb->panel(8)->bevel(), StatusPanel::Bevel::Raised);
  // The click also asks a running pass to stop, although there was nothing to jump to.
  EXPECT_TRUE(w.world.state().CancelRequested);

  // Right button sets it, left goes back to it.
  QTest::mouseClick(sb->panel(9), Qt::RightButton);
  // The tooltip counts lines from 1 for the user, while the tag keeps the index from 0 that the
  // jump uses.
  EXPECT_EQ(sb->panel(9)->toolTip(), QStringLiteral("Top line 41"));
  EXPECT_EQ(sb->panel(9)->Tag, QStringLiteral("40"));
  box->LineScroll(100);
  // Makes sure that the view really moved, otherwise the jump back would prove nothing.
  ASSERT_NE(box->GetFirstVisibleLine(), 40);
  QTest::mouseClick(sb->panel(9), Qt::LeftButton);
  EXPECT_EQ(box->GetFirstVisibleLine(), 40);
  // The bar remembers the last bookmark by an index from 0, so panel 9 gives "1".
  EXPECT_EQ(sb->Tag, QStringLiteral("1"));

  // Any panel asks a running pass to stop.
  w.world.state().CancelRequested = false;
  // Panel 3 is not a bookmark: the stop is requested, but the view stays where it is.
  QTest::mouseClick(sb->panel(3), Qt::LeftButton);
  EXPECT_TRUE(w.world.state().CancelRequested);
  EXPECT_EQ(box->GetFirstVisibleLine(), 40);
}

TEST(StatusBar, ClicksWithoutADocumentOnlyRequestTheStop) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  QTest::mouseClick(m->SBar->panel(8), Qt::RightButton);
  EXPECT_TRUE(w.world.state().CancelRequested);
  // There is no top line to remember without a document, so no bookmark is stored, although the
  // panel still changes its bevel.
  EXPECT_TRUE(m->SBar->panel(8)->Tag.isEmpty());
  EXPECT_EQ(m->SBar->panel(8)->bevel(), StatusPanel::Bevel::Inset);
}

TEST(MainWindow, StatusAndAutoFormatSwitches) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->mnuStatus->trigger();
  EXPECT_FALSE(m->SBar->isVisible());
  EXPECT_FALSE(m->mnuStatus->isChecked());
  EXPECT_FALSE(w.world.state().StatusBarOn);
  m->mnuStatus->trigger();
  EXPECT_TRUE(m->SBar->isVisible());
  m->mnuAuto->trigger();
  EXPECT_TRUE(w.world.state().AutoFormat);
  EXPECT_TRUE(m->mnuAuto->isChecked());
  // An editor window opened now shows the same switches.
  frmEditor* e = NewDocument();
  // A new editor takes its ticks from the current switches, so automatic formatting, turned on
  // just before, is ticked.
  EXPECT_TRUE(e->mnuAuto->isChecked());
  EXPECT_TRUE(e->mnuStatus->isChecked());
  e->mnuStatus->trigger();
  // The bar goes at once. The main window's own tick is checked only after the editor has closed.
  EXPECT_FALSE(m->SBar->isVisible());
  e->mnuClose_Click();
  w.settle();
  EXPECT_FALSE(m->mnuStatus->isChecked());  // copied back at the window's unload
}

TEST(MainWindow, ReadMeOpensTheShippedReadme) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->mnuReadMe->trigger();
  ASSERT_EQ(w.subWindows().size(), 1);
  EXPECT_TRUE(w.active()->rtfTextBox->Text().startsWith(QStringLiteral("Quenvar")));
  // The text box gives its text with CR LF line ends.
  EXPECT_TRUE(w.active()->rtfTextBox->Text().contains(QStringLiteral("\r\n")));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(MainWindow, ARelativeCommandLineNameIsFoundWhereTheProgramWasStarted) {
  MainWindowWorld w;
  const QString file = w.program(QStringLiteral("shop/rel.nc"));
  // The environment belongs to the whole test process, so the old value is kept to be put back.
  const QByteArray oldPwd = qgetenv("PWD");
  // Only the variable changes, not the working directory, so the file can be found only if the
  // name is resolved against PWD.
  qputenv("PWD", QFile::encodeName(w.world.path(QStringLiteral("shop"))));
  w.world.state().CommandFile = QStringLiteral("rel.nc");
  w.start();
  // Put back before the first assertion, since a failing ASSERT leaves the test at once and later
  // tests would inherit the changed value.
  qputenv("PWD", oldPwd);
  ASSERT_EQ(w.subWindows().size(), 1);
  EXPECT_EQ(w.active()->filename(), file);
  // Opening leaves the document unchanged, so Undo has nothing to offer.
  EXPECT_FALSE(w.main->Toolbar1->button(QStringLiteral("Undo"))->isEnabled());
  EXPECT_FALSE(w.active()->mnuUndo->isEnabled());
}

}  // namespace
}  // namespace qv::test
