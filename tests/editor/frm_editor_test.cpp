// The editor window: its menus, activation, closing, the save prompt, the
// shared undo flag, the line display and the Window menu.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenuBar>
#include <QSignalSpy>

#include "app/reload_document.h"
#include "coloring/scheme_record.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// Separators come out as "-" and hidden plain items are dropped. An item that opens a submenu is
// listed even while hidden, so a submenu missing from an expected list is missing from the menu
// itself.
QStringList captions(const QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions())
    if (a->isVisible() || a->menu()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

QString shortcutOf(const frmEditor* e, const char* name) {
  for (QAction* a : e->findChildren<QAction*>(QString::fromLatin1(name))) return a->shortcut().toString();
  return QStringLiteral("<none>");
}

// Compares whole lists rather than single items, so an added, removed, renamed or reordered menu
// item fails here. The "&" marks the Alt letter and is part of the compared text.
TEST(EditorMenus, TreeCaptionsAndShortcuts) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  QStringList tops;
  for (QMenu* m : e->menus()) tops << m->title();
  EXPECT_EQ(tops, (QStringList{"&File", "&Edit", "&View", "S&cheme", "&Options", "&Settings", "&Window", "&Macro",
                               "&Help", "Procedures"}));
  // The menu is in the window's list of menus but hidden in the bar. Its items can still be read,
  // because captions() looks at the actions inside a menu and not at the menu's own visibility.
  EXPECT_FALSE(e->mnuProcedures->menuAction()->isVisible());

  EXPECT_EQ(captions(e->mnuFile), (QStringList{"&New", "&Open", "&Close", "&Save", "Save &As", "&Print", "Send &To", "-",
                                               "E&xit"}));
  EXPECT_EQ(captions(e->mnuSaveAs), (QStringList{"Save &As *.*", "Save As &RTF"}));
  EXPECT_EQ(captions(e->mnuPrint), (QStringList{"Print Plain Text", "Print &Rich Text"}));
  // The Send To items are the titles of the shipped Send-To list.
  EXPECT_EQ(captions(e->mnuSend), (QStringList{"Open With Desktop Program", "Serial DNC (example: edit path)"}));
  // Qt shows what follows a tab in the shortcut column. "Ctrl+Z" is therefore just caption text
  // here, and the key table further down expects an empty shortcut for the same item.
  EXPECT_EQ(captions(e->mnuEdit),
            (QStringList{"&Undo\tCtrl+Z", "Cu&t\tCtrl+X", "Cut &Line", "Cut To &End", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                         "Paste L&ine", "A&ppend Clipboard", "&Empty Clipboard", "Select &All", "&Get Last Selection",
                         "&Find", "&Replace", "&Set Search/Replace", "&Upper Case", "&Lower Case", "&Title Case"}));
  EXPECT_EQ(captions(e->mnuView), (QStringList{"View &Modes", "View &Codes", "&Reload", "&Graphics"}));
  EXPECT_EQ(captions(e->mnuGraphics), (QStringList{"S&etup", "&Show"}));
  // One item per scheme of the data file (the shipped ones here).
  EXPECT_EQ(captions(e->mnuColorSchemes), (QStringList{"Light", "Dark", "High Contrast", "Print"}));
  EXPECT_EQ(captions(e->mnuOptions), (QStringList{"Re&number", "Add &Spaces", "&Remove Spaces", "&Operate",
                                                  "&Junk Filter", "&Easy-Text"}));
  EXPECT_EQ(captions(e->mnuSettings),
            (QStringList{"&Edit Schemes", "&Toolbar", "&Status Bar", "&Auto Format", "Edit &Send-To List"}));
  EXPECT_EQ(captions(e->mnuMacro), (QStringList{"Execute &File", "&Execute", "&Reset Code"}));
  EXPECT_EQ(captions(e->mnuHelp), (QStringList{"&Contents\tF1", "&About", "&Read Me"}));
  EXPECT_EQ(captions(e->mnuProcedures), QStringList{"List"});
  // The runs of spaces belong to the caption and are compared exactly.
  EXPECT_EQ(e->mnuTileVert->text(), QStringLiteral("Tile &Vertically        { II }"));
  EXPECT_EQ(e->mnuTilrHoriz->text(), QStringLiteral("Tile &Horizontally   { = }"));

  struct Key {
    const char* item;
    const char* keys;
  } keys[] = {
      {"mnuPrintPlain", "Ctrl+P"}, {"mnuPrintAsRtf", "Ctrl+R"}, {"mnuCutLine", "F5"},     {"mnuCutToEnd", "Shift+F5"},
      {"mnuPasteLine", "F9"},      {"mnuAppend", "Ctrl+D"},     {"mnuCleaeClip", "Ctrl+E"}, {"mnuSelectAll", "Ctrl+A"},
      {"mnuGetLast", "Ctrl+S"},    {"mnuFind", "F3"},           {"mnuReplace", "F4"},     {"mnuSetReplace", "Ctrl+F"},
      {"mnuShow", "F11"},
      // Shown as text only: the control handles these keys itself.
      {"mnuUndo", ""}, {"mnuCut", ""}, {"mnuCopy", ""}, {"mnuPaste", ""}, {"mnuContents", ""}, {"mnuClose", ""},
  };
  // Each row checks one item by its object name, and the name is printed on failure because two
  // bare key strings would not tell which row broke.
  for (const Key& k : keys) EXPECT_EQ(shortcutOf(e, k.item), QString::fromLatin1(k.keys)) << k.item;
  // These items are reached by index, so inserting an item before them shifts which one is
  // checked.
  EXPECT_EQ(e->mnuModal->item(0)->shortcut(), QKeySequence(Qt::Key_F6));
  EXPECT_EQ(e->mnuModal->item(2)->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_EQ(e->mnuExecuteMacro->item(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

// Both windows own a Cut Line action bound to F5. With both in reach Qt would treat the key as
// ambiguous and trigger neither, so one signal from b and none from a shows that the inactive
// window's action is out of play.
TEST(EditorMenus, OnlyTheActiveWindowsShortcutsFire) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  w.settle();
  // Qt matches shortcuts against the active window and the focused widget, so the main window, the
  // document window and the text control are each put in place before the key is sent.
  QApplication::setActiveWindow(m);
  w.activate(b);
  QSignalSpy spyA(a->mnuCutLine, &QAction::triggered);
  QSignalSpy spyB(b->mnuCutLine, &QAction::triggered);
  b->rtfTextBox->editorWidget()->setFocus();
  QTest::keyClick(b->rtfTextBox->editorWidget(), Qt::Key_F5);
  EXPECT_EQ(spyB.count(), 1);
  EXPECT_EQ(spyA.count(), 0);
  // The main window's bar shows the active document's own menu objects, so its first entry is b's
  // File menu and not a's equal-looking one.
  EXPECT_EQ(m->menuBar()->actions().first(), b->mnuFile->menuAction());
}

TEST(EditorWindow, BusyWindowRefusesToCloseWithoutAPrompt) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  // A modified document would normally bring up the save prompt on closing. Marking it here makes
  // the empty prompt list below prove that the busy check comes before the prompt.
  w.world.state().DocSlots.at(size_t(e->slot())).Modified = true;
  e->m_Busy = true;
  // Closing is tried both ways, from the window's own menu and through the main window, and both
  // have to be refused.
  e->mnuClose_Click();
  m->close();
  w.settle();
  EXPECT_EQ(w.subWindows().size(), 1);
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  EXPECT_EQ(w.ended, 0);  // the program stays open with it
  EXPECT_TRUE(m->isVisible());
  // The window refuses to close while this is set, so it is cleared before the fixture goes out of
  // scope.
  e->m_Busy = false;
}

TEST(EditorWindow, SavePromptOnClose) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  // An unchanged window closes without a word.
  e->mnuClose_Click();
  w.settle();
  EXPECT_TRUE(w.subWindows().isEmpty());
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  // The first window is gone by now, and the prompt below still says "Untitled 1", so the number
  // of a closed document is used again.
  e = NewDocument();
  w.settle();
  QTest::keyClicks(e->rtfTextBox->editorWidget(), "G1");
  // Without the flag there would be no prompt, and the checks after this would fail for the wrong
  // reason.
  ASSERT_TRUE(w.world.state().DocSlots.at(size_t(e->slot())).Modified);
  // Cancel keeps the window, and a closing program stays open.
  w.world.dialogs().answerMessage(MsgResult::Cancel);
  m->close();
  EXPECT_EQ(w.subWindows().size(), 1);
  EXPECT_EQ(w.ended, 0);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.text, QStringLiteral("The text in [Untitled 1] has changed.\r\nDo you want to save the changes?"));
  EXPECT_EQ(p.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(p.icon, MsgIcon::Exclamation);
  EXPECT_EQ(p.title, m->windowTitle());

  // Yes on a new document asks for a name; cancelling that keeps the window
  // and its text rather than dropping what the user asked to keep.
  w.world.dialogs().answerMessage(MsgResult::Yes);
  // Answers are queued before the click because the dialogs come up inside it: first the Yes to
  // the message, then an empty file answer that stands for Cancel.
  w.world.dialogs().answerFile(std::nullopt);
  e->mnuClose_Click();
  w.settle();
  EXPECT_EQ(w.subWindows().size(), 1);
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QStringLiteral("untitled.txt"));
}

TEST(EditorWindow, SavePromptYesWritesTheNamedFile) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("part.nc"), "N10 X1\r\n");
  frmEditor* e = OpenDocument(path);
  w.settle();
  // With the caret at 0 and nothing selected, setting the selected text is an insertion. It also
  // marks the document as changed, which is what brings up the prompt on closing.
  e->rtfTextBox->setSelStart(0);
  e->rtfTextBox->setSelText(QStringLiteral("%\r\n"));
  EXPECT_EQ(e->Caption(), ProperCase(ShortenPath(path, 25)));
  w.world.dialogs().answerMessage(MsgResult::Yes);
  e->mnuClose_Click();
  w.settle();
  EXPECT_TRUE(w.subWindows().isEmpty());
  // The inserted line stands before the old one and both keep their CR LF ends, so the file was
  // written byte for byte as the control held it.
  EXPECT_EQ(TestWorld::read(path), QByteArray("%\r\nN10 X1\r\n"));
}

TEST(EditorWindow, FileUndoableBelongsToOneWindowAtATime) {
  MainWindowWorld w;
  w.start();
  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  w.settle();
  a->setFileUndoable(true);
  EXPECT_TRUE(a->FileUndoable());
  // Setting the flag in b takes it from a without any call on a.
  b->setFileUndoable(true);
  EXPECT_FALSE(a->FileUndoable());
  EXPECT_TRUE(b->FileUndoable());
  // Clearing the flag does not hand it back to the previous holder; afterwards neither window has
  // it.
  b->setFileUndoable(false);
  EXPECT_FALSE(b->FileUndoable());
  EXPECT_FALSE(a->FileUndoable());

  // Activation enables Undo for an undoable file even when the control has
  // nothing to undo, and disables it once another window took the flag.
  QAction* undoButton = w.main->Toolbar1->button(QStringLiteral("Undo"));
  a->setFileUndoable(true);
  w.activate(a);
  EXPECT_TRUE(a->mnuUndo->isEnabled());
  EXPECT_TRUE(undoButton->isEnabled());
  b->setFileUndoable(true);
  // Undo was enabled in a before b took the flag. Going to b and back makes a real activation of
  // a, which is where its Undo state is worked out again.
  w.activate(b);
  w.activate(a);
  EXPECT_FALSE(a->mnuUndo->isEnabled());
  EXPECT_FALSE(undoButton->isEnabled());
}

TEST(EditorWindow, ChangeMarksTheDocumentAndShowsTheCaptionInProperCase) {
  MainWindowWorld w;
  w.start();
  const QString path = w.program(QStringLiteral("JOBS/MILL PART.NC"));
  frmEditor* e = OpenDocument(path);
  w.settle();
  e->setFileUndoable(true);
  e->rtfTextBox->setSelStart(0);
  // An ordinary edit ends the whole-document undo, since the snapshot no longer matches what the
  // user sees. Undo stays enabled all the same, because the control now has this edit to take
  // back.
  e->rtfTextBox->setSelText(QStringLiteral("X"));
  EXPECT_TRUE(w.world.state().DocSlots.at(size_t(e->slot())).Modified);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_TRUE(e->mnuUndo->isEnabled());
  EXPECT_EQ(e->Caption(), ProperCase(ShortenPath(path, 25)));
  // A word starts at the beginning or after white space, not after "/" or ".". So "/HOME/MILL"
  // becomes "/home/mill" because its first character is a slash, and "PART.NC" becomes "Part.nc".
  EXPECT_EQ(ProperCase(QStringLiteral("/HOME/MILL PART.NC\tTWO\rthree")), QStringLiteral("/home/mill Part.nc\tTwo\rThree"));
}

TEST(EditorWindow, LineDisplay) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  struct Case {
    QByteArray text;
    int caret;
    const char* shown;
  } cases[] = {
      {"N10\r\nN20\r\nN30", 0, "Line 1 of 3 "},
      {"N10\r\nN20\r\nN30", 7, "Line 2 of 3 "},
      {"N10\r\nN20\r\n", 10, "Line 3 of 3 "},
      {"", 0, "Line 1 of 1 "},
  };
  frmEditor* e = NewDocument();
  w.settle();
  for (const Case& c : cases) {
    e->rtfTextBox->setText(QString::fromLatin1(c.text));
    e->rtfTextBox->setSelStart(c.caret);
    e->ShowLineNum();
    // The space at the end of the expected text is part of what the panel shows.
    EXPECT_EQ(m->SBar->panel(QStringLiteral("Range"))->text(), QString::fromLatin1(c.shown)) << c.text.constData();
  }
  // Activation refreshes it too.
  EXPECT_EQ(e->LineCount(), 1);
}

TEST(EditorWindow, EnDisAbleAndTheSelectionRule) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  e->rtfTextBox->setText(QStringLiteral("N10 G01 X5"));
  // Locks the window the way a running job needs it: the menus that could change or leave the
  // document go grey, while Macro, Help and the Delete and Help buttons stay usable.
  e->En_Dis_able(false);
  for (QMenu* menu : {e->mnuFile, e->mnuEdit, e->mnuView, e->mnuColorSchemes, e->mnuOptions, e->mnuSettings, e->mnuWindow})
    EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->objectName().toStdString();
  EXPECT_FALSE(e->mnuRead->isEnabled());
  EXPECT_TRUE(e->mnuMacro->menuAction()->isEnabled());
  EXPECT_TRUE(e->mnuHelp->menuAction()->isEnabled());
  EXPECT_TRUE(e->mnuAbout->isEnabled());
  for (const char* k : {"New", "Open", "Save", "Undo", "Renumber", "Comm", "Cut", "Copy"})
    EXPECT_FALSE(m->Toolbar1->button(QString::fromLatin1(k))->isEnabled()) << k;
  EXPECT_TRUE(m->Toolbar1->button(QStringLiteral("Delete"))->isEnabled());
  EXPECT_TRUE(m->Toolbar1->button(QStringLiteral("Help"))->isEnabled());

  e->En_Dis_able(true);
  EXPECT_TRUE(e->mnuEdit->menuAction()->isEnabled());
  EXPECT_TRUE(m->Toolbar1->button(QStringLiteral("Paste"))->isEnabled());
  // Enabling everything again does not enable Cut and Copy, because nothing is selected yet; those
  // two follow the selection.
  EXPECT_FALSE(m->Toolbar1->button(QStringLiteral("Cut"))->isEnabled());
  EXPECT_FALSE(m->Toolbar1->button(QStringLiteral("Copy"))->isEnabled());

  // A selection brings Cut and Copy back; none takes them away again.
  e->rtfTextBox->setSelStart(4);
  e->rtfTextBox->setSelLength(3);
  EXPECT_TRUE(m->Toolbar1->button(QStringLiteral("Cut"))->isEnabled());
  EXPECT_TRUE(e->mnuCopy->isEnabled());
  EXPECT_TRUE(e->mnuUcase->isEnabled());
  // Entry 0 is the newest selection, here "G01" at 4 with length 3.
  EXPECT_EQ(selectionHistory().SelHistStart[0], 4);
  EXPECT_EQ(selectionHistory().SelHistLength[0], 3);
  e->rtfTextBox->setSelStart(1);
  EXPECT_FALSE(m->Toolbar1->button(QStringLiteral("Copy"))->isEnabled());
  EXPECT_FALSE(e->mnuAppend->isEnabled());
  EXPECT_FALSE(e->mnuTitlecase->isEnabled());
  EXPECT_EQ(selectionHistory().SelHistStart[0], 4);  // a caret move is not recorded
}

// Three windows are needed so that the list order, the check mark and the tiling in thirds can
// each be told apart.
TEST(EditorWindow, WindowMenuListsAndArrangesTheWindows) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->resize(900, 700);
  frmEditor* a = NewDocument();
  frmEditor* b = OpenDocument(w.program(QStringLiteral("p.nc")));
  frmEditor* c = NewDocument();
  w.settle();
  // The window list is read after the menu's click handler has run, as it would be when the user
  // opens the menu.
  c->mnuWindow_Click();
  const QList<QAction*> list = c->windowListItems();
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0]->text(), QStringLiteral("&1 Untitled 1"));
  EXPECT_EQ(list[1]->text(), QStringLiteral("&2 ") + b->Caption());
  // c was created last and is the active window, so its entry carries the check mark.
  EXPECT_TRUE(list[2]->isChecked());
  // Choosing an entry activates that window, here the first one instead of the checked third.
  list[0]->trigger();
  w.settle();
  EXPECT_EQ(w.active(), a);

  const QRect area = m->mdiArea()->viewport()->rect();
  a->mnuTileVert_Click();
  for (QMdiSubWindow* s : w.subWindows()) {
    EXPECT_EQ(s->geometry().height(), area.height());
    // Side by side, each window gets about a third of the width. The 2 pixels allow for the
    // remainder of the integer division.
    EXPECT_LE(s->geometry().width(), area.width() / 3 + 2);
  }
  a->mnuTilrHoriz_Click();
  for (QMdiSubWindow* s : w.subWindows()) {
    EXPECT_EQ(s->geometry().width(), area.width());
    EXPECT_LE(s->geometry().height(), area.height() / 3 + 2);
  }
  a->mnuCascade_Click();
  EXPECT_NE(w.subWindows()[0]->pos(), w.subWindows()[1]->pos());
  // The document control fills each window.
  EXPECT_EQ(a->rtfTextBox->geometry(), a->rect());
}

TEST(EditorWindow, SaveAsksForANameForUntitledDocuments) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  e->rtfTextBox->setText(QStringLiteral("N10"));
  const QString target = w.world.path(QStringLiteral("new.nc"));
  // The answer is queued first, since the Save button opens the dialog and returns after it.
  w.world.dialogs().answerFile(target);
  w.main->Toolbar1->button(QStringLiteral("Save"))->trigger();
  const FileDialogState& shown = w.world.dialogs().last().file;
  EXPECT_EQ(shown.title, QStringLiteral("Save As Plain Text File"));
  EXPECT_EQ(shown.flags, 0x2006);
  // The filter is a list of description and pattern pairs separated by "|".
  EXPECT_EQ(shown.filter, QStringLiteral("Text (*.*)|*.*|Text (*.TXT)|*.TXT"));
  EXPECT_EQ(TestWorld::read(target), QByteArray("N10"));
  // After a successful save the document takes the chosen path as its own name.
  EXPECT_EQ(e->filename(), target);

  // A real file in a folder named Untitled still asks.
  QDir().mkpath(w.world.path(QStringLiteral("Untitled")));
  // The file has a proper name of its own, and just its folder is called Untitled. Save asks for a
  // name here too, and proposes the existing file name without the folder.
  const QString odd = w.program(QStringLiteral("Untitled/PART.NC"));
  frmEditor* f = OpenDocument(odd);
  w.world.dialogs().answerFile(std::nullopt);
  f->Save();
  EXPECT_EQ(w.world.dialogs().last().file.title, QStringLiteral("Save As Plain Text File"));
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QStringLiteral("PART.NC"));

  // Save As RTF proposes the RTF name.
  w.world.dialogs().answerFile(std::nullopt);
  f->mnuSaveRTF_Click();
  // ".RTF" is added behind the old extension rather than replacing it, so PART.NC gives
  // PART.NC.RTF.
  EXPECT_EQ(w.world.dialogs().last().file.fileName, QStringLiteral("PART.NC.RTF"));
  EXPECT_EQ(w.world.dialogs().last().file.filter, QStringLiteral("Rich Text (*.RTF)|*.RTF"));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(EditorMenus, AltLetterOpensTheActiveWindowsMenuAndTypesNothing) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  QApplication::setActiveWindow(m);
  e->rtfTextBox->editorWidget()->setFocus();
  QTest::keyClick(e->rtfTextBox->editorWidget(), Qt::Key_F, Qt::AltModifier);
  w.settle();
  // The letter must go to the menu alone; a control that handled the key as well would leave an
  // "f" in the text.
  EXPECT_TRUE(e->rtfTextBox->Text().isEmpty());
  QWidget* popup = QApplication::activePopupWidget();
  EXPECT_EQ(popup, e->mnuFile);
  // An open popup holds the keyboard and mouse, so it is closed before the test ends. The pointer
  // is tested because the check above does not stop the test when no menu opened.
  if (popup) popup->close();
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// With three schemes, x asks for number 2, which exists, and y for 7, which does not. Activating x
// switches to 2. Activating y leaves 2 current and writes it into y's slot, so the bad number does
// not come up again.
TEST(EditorWindow, ActivationTakesTheWindowsSchemeUnlessItWasDeleted) {
  MainWindowWorld w;
  w.start();
  App& a = w.world.state();
  a.RecordCount = 3;
  a.CurrentRecord = 1;
  frmEditor* x = NewDocument();
  frmEditor* y = NewDocument();
  w.settle();
  a.DocSlots.at(size_t(x->slot())).SchemeNumber = 2;
  a.DocSlots.at(size_t(y->slot())).SchemeNumber = 7;  // no such scheme any more
  w.activate(x);
  EXPECT_EQ(a.CurrentRecord, 2);
  w.activate(y);
  EXPECT_EQ(a.CurrentRecord, 2);
  EXPECT_EQ(a.DocSlots.at(size_t(y->slot())).SchemeNumber, 2);
  // Taking over the current scheme also repaints the control, not just the stored number.
  EXPECT_EQ(y->rtfTextBox->BackColor(), schemeColorToQColor(a.SchemeBuffer.BackColor));
}

TEST(StatusBar, InsertPanelFollowsEachDocument) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  w.settle();
  StatusPanel* ins = m->SBar->panel(7);
  w.activate(a);
  EXPECT_EQ(ins->text(), QStringLiteral("INS"));
  // Insert switches the mode of the document that has the key press. b still shows INS afterwards,
  // and a shows OVR again when it returns.
  QTest::keyClick(a->rtfTextBox->editorWidget(), Qt::Key_Insert);
  EXPECT_EQ(ins->text(), QStringLiteral("OVR"));
  w.activate(b);
  EXPECT_EQ(ins->text(), QStringLiteral("INS"));
  QTest::keyClick(b->rtfTextBox->editorWidget(), Qt::Key_Insert, Qt::ShiftModifier);  // Shift+Insert pastes
  EXPECT_EQ(ins->text(), QStringLiteral("INS"));
  w.activate(a);
  EXPECT_EQ(ins->text(), QStringLiteral("OVR"));
  // Overtype as the control shows it: a typed character replaces the next one.
  a->rtfTextBox->setText(QStringLiteral("N10"));
  a->rtfTextBox->setSelStart(0);
  // a is still in overtype from the Insert key above, and replacing its text has not reset that.
  // Typing M at 0 gives "M10", where insert mode would give "MN10".
  QTest::keyClicks(a->rtfTextBox->editorWidget(), "M");
  EXPECT_EQ(a->rtfTextBox->Text(), QStringLiteral("M10"));
}

TEST(EditorWindow, MarginPointerFollowsTheSchemeIndent) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  w.world.state().SchemeBuffer.Sets[0].Indent[0] = 2;  // a margin of 400 twips
  // The handler is called directly with its position in twips. 399 lies inside the 400 twip margin
  // and gets the margin pointer; 401 lies outside and gets the default one.
  e->rtfTextBox_MouseMove(0, 0, 399, 100);
  EXPECT_EQ(e->rtfTextBox->MousePointer(), 99);
  e->rtfTextBox_MouseMove(0, 0, 401, 100);
  EXPECT_EQ(e->rtfTextBox->MousePointer(), 0);
  w.world.state().SchemeBuffer.Sets[0].Indent[0] = 0;  // 1 twip: practically never
  // Even position 1 is not inside a margin of 1 twip, so the default pointer stays.
  e->rtfTextBox_MouseMove(0, 0, 1, 100);
  EXPECT_EQ(e->rtfTextBox->MousePointer(), 0);
  EXPECT_EQ(marginCursor().hotSpot(), QPoint(12, 0));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(EditorWindow, UndoPutsBackTheSnapshotOrGoesToTheControl) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = OpenDocument(w.program(QStringLiteral("u.nc"), "N10 G1 X1\r\n"));
  w.settle();
  // A whole-document change as a pass makes it: snapshot, reload, flag.
  w.world.write(w.world.state().Temp3File, "N10 G1 X1\r\nN20 M30\r\n");
  // The reload changes the text and so could leave its own mark on the document. The undo flag is
  // therefore set after it, and Modified is reset below to a known state.
  ReloadDocument(*e->rtfTextBox, w.world.state().Temp3File, 1);
  e->setFileUndoable(true);
  const int n = e->slot();
  w.world.state().DocSlots.at(size_t(n)).Modified = false;

  // Goes through the toolbar, so this also covers the button's route to the active window's undo.
  // The document was unmodified before the undo and has to be so afterwards, although its text
  // changes.
  w.main->Toolbar1_ButtonClick(QStringLiteral("Undo"));
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10 G1 X1\r\n"));
  EXPECT_FALSE(w.world.state().DocSlots.at(size_t(n)).Modified);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_FALSE(e->mnuUndo->isEnabled());
  EXPECT_FALSE(w.main->Toolbar1->button(QStringLiteral("Undo"))->isEnabled());

  // Typing afterwards is undone by the control.
  e->rtfTextBox->setSelStart(0);
  QTest::keyClicks(e->rtfTextBox->editorWidget(), "%");
  ASSERT_EQ(e->rtfTextBox->Text(), QStringLiteral("%N10 G1 X1\r\n"));
  // The whole-document flag is down by now, so this Undo takes back the typed "%" and leaves the
  // restored text alone.
  e->mnuUndo_Click();
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10 G1 X1\r\n"));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Numbered lines make each position distinct: lines(2) gives "N1 G01 X1\r\nN2 G01 X2\r\n". The
// text ends with a line end, so the control shows one more, empty line.
QByteArray lines(int n) {
  QByteArray t;
  for (int i = 1; i <= n; ++i) t += "N" + QByteArray::number(i) + " G01 X" + QByteArray::number(i) + "\r\n";
  return t;
}

TEST(EditorWindow, AltKeysScrollAllDocumentsTogether) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->resize(900, 700);
  frmEditor* a = OpenDocument(w.program(QStringLiteral("a.nc"), lines(400)));
  frmEditor* b = OpenDocument(w.program(QStringLiteral("b.nc"), lines(400)));
  w.settle();
  // Stacked windows are low, so 400 lines leave both documents plenty of room to scroll.
  a->mnuTilrHoriz_Click();
  // The two start at different lines, 30 and 10, so that moving together and lining up give
  // different results. Alt+Down adds one to each, giving 31 and 11, and keeps the distance of 20;
  // the paging key then brings b to 11.
  b->rtfTextBox->LineScroll(30);
  a->rtfTextBox->LineScroll(10);
  w.activate(a);

  QTest::keyClick(a->rtfTextBox->editorWidget(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(a->rtfTextBox->GetFirstVisibleLine(), 11);
  EXPECT_EQ(b->rtfTextBox->GetFirstVisibleLine(), 31);
  // Alt+Page Down lines the others up with this one, which does not page.
  QTest::keyClick(a->rtfTextBox->editorWidget(), Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(a->rtfTextBox->GetFirstVisibleLine(), 11);
  EXPECT_EQ(b->rtfTextBox->GetFirstVisibleLine(), 11);
}

TEST(EditorWindow, F1OpensTheHelpFromADocument) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  QApplication::setActiveWindow(m);
  e->rtfTextBox->editorWidget()->setFocus();
  QTest::keyClick(e->rtfTextBox->editorWidget(), Qt::Key_F1);
  // The test launcher records what would be started instead of starting it, so one entry means
  // that the key was handled exactly once.
  ASSERT_EQ(w.world.launcher().starts.size(), 1u);
  EXPECT_EQ(w.world.launcher().starts[0].program, w.world.state().HelpCommand);
  // The key must not leave anything in the document either.
  EXPECT_TRUE(e->rtfTextBox->Text().isEmpty());
}

}  // namespace
}  // namespace qv::test
