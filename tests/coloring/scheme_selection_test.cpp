// The editor window's views and schemes on real windows: View Modes (F6),
// View Codes (F7), Reload (F8), the Scheme menu, the Scheme property,
// SetDefaultColor, and the window half of the colorizer (progress window,
// cancel, refusal, failure).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "coloring/colorizer.h"
#include "coloring/frm_setup.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_record.h"
#include "coloring/scheme_selection.h"
#include "editor/frm_editor.h"
#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_prog.h"

namespace qv::test {
namespace {

const QString kReady = QStringLiteral("Press F1 for help.");
const QByteArray kProgram = "N10 G00 X0 Y0\r\nN20 G01 X10\r\nN30 M30\r\n";

// A scheme whose categories of set 0 all have colors of their own, offset by
// base so that two schemes never share one.
SchemeRecord scheme(const QString& name, uint32_t back, uint32_t base) {
  SchemeRecord r = defaultSchemeRecord();
  r.Name = name;
  r.BackColor = back;
  // The header has room for about a dozen colors: the custom codes share one.
  for (int k = 0; k < kSchemeCategories; ++k) {
    r.Sets[0].Color[size_t(k)] = base + uint32_t(k) * 3;
    r.Sets[1].Color[size_t(k)] = base + 0x99;
  }
  r.Sets[0].Code[CatComment] = QStringLiteral("(");
  r.Sets[0].Code[CatBlockSkip] = QStringLiteral("/");
  const QString refused = buildRtfHeader(r);
  EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
  return r;
}

QColor color(const SchemeRecord& r, int category) { return schemeColorToQColor(r.Sets[0].Color[size_t(category)]); }

// The program folder with three schemes of their own and the main window.
struct SchemeWorld {
  SchemeWorld() {
    schemes = {scheme(QStringLiteral("Alpha"), 0xFFFFFF, 0x100000), scheme(QStringLiteral("Beta"), 0x202020, 0x200000),
               scheme(QStringLiteral("Cut & Fill"), 0x303030, 0x300000)};
    writeSchemeFile(state().DatFile, schemes);
    state().CurrentRecord = 1;
    state().SchemeBuffer = schemes[0];
    w.start();
  }
  App& state() { return w.world.state(); }
  RecordingDialogs& dialogs() { return w.world.dialogs(); }
  frmEditor* open(const QString& name, const QByteArray& bytes = kProgram) {
    frmEditor* e = OpenDocument(w.program(name, bytes));
    w.settle();
    return e;
  }
  DocSlot& slot(frmEditor* e) { return state().DocSlots.at(size_t(e->slot())); }
  void key(frmEditor* e, Qt::Key k) {
    QTest::keyClick(e->rtfTextBox->editorWidget(), k);
    w.settle();
  }
  QString status() { return w.main->SBar->panel(1)->text(); }

  MainWindowWorld w;
  std::vector<SchemeRecord> schemes;
};

// The color of the character at pos.
QColor colorAt(frmEditor* e, int pos) {
  RichTextBox* box = e->rtfTextBox;
  const int start = box->SelStart();
  box->setSelStart(pos);
  box->setSelLength(1);
  const QColor c = box->SelColor();
  box->setSelStart(start);
  return c;
}

// Watches for the progress window while a command runs.
struct ProgressWatch : QObject {
  ProgressWatch() { qApp->installEventFilter(this); }
  ~ProgressWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::Show && o->objectName() == QLatin1String("frmProg")) ++shown;
    return false;
  }
  int shown = 0;
};

QByteArray longProgram(int lines) {
  QByteArray text;
  for (int i = 1; i <= lines; ++i) text += "N" + QByteArray::number(i) + " G01 X" + QByteArray::number(i) + "\r\n";
  return text;
}

frmProg* progressWindow() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<frmProg*>(t); p && p->isVisible()) return p;
  return nullptr;
}

TEST(ViewMenu, F7ColorsByCodesAndF6ByModesKeepingTheDocumentState) {
  SchemeWorld s;
  const SchemeRecord& alpha = s.schemes[0];
  frmEditor* e = s.open(QStringLiteral("PART.NC"));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->m_View, 2);  // a new document is shown plain
  const QString text = e->rtfTextBox->Text();
  e->rtfTextBox->setSelStart(text.indexOf(QStringLiteral("X10")));
  const int caret = e->rtfTextBox->SelStart();
  s.slot(e).Modified = true;

  s.key(e, Qt::Key_F7);
  EXPECT_EQ(e->m_View, 1);
  EXPECT_EQ(e->rtfTextBox->Text(), text);
  EXPECT_EQ(colorAt(e, 4), color(alpha, CatG00));    // «G00»
  EXPECT_EQ(colorAt(e, 8), color(alpha, CatX));      // «X0»
  EXPECT_EQ(colorAt(e, 0), color(alpha, CatOtherText));  // «N10» is normal text
  EXPECT_EQ(colorAt(e, text.indexOf(QStringLiteral("M30"))), color(alpha, CatOtherText));
  EXPECT_EQ(e->rtfTextBox->SelStart(), caret);
  EXPECT_TRUE(e->FileUndoable());
  EXPECT_TRUE(e->mnuUndo->isEnabled());
  EXPECT_TRUE(s.slot(e).Modified);  // a new look is not a change of the text
  EXPECT_FALSE(e->m_Busy);
  EXPECT_TRUE(e->mnuView->menuAction()->isEnabled());
  EXPECT_EQ(s.status(), kReady);
  EXPECT_TRUE(s.dialogs().prompts().empty()) << s.dialogs().texts().join("|").toStdString();

  s.slot(e).Modified = false;
  s.key(e, Qt::Key_F6);
  EXPECT_EQ(e->m_View, 0);
  EXPECT_EQ(e->rtfTextBox->Text(), text);
  // The mode is carried: line 2 starts in the G00 color, line 3 in G01's.
  EXPECT_EQ(colorAt(e, text.indexOf(QStringLiteral("N20"))), color(alpha, CatG00));
  EXPECT_EQ(colorAt(e, text.indexOf(QStringLiteral("G01"))), color(alpha, CatG01));
  EXPECT_EQ(colorAt(e, text.indexOf(QStringLiteral("M30"))), color(alpha, CatG01));
  EXPECT_FALSE(s.slot(e).Modified);
  // Undo puts back the text as it was before the last view.
  e->Undo();
  EXPECT_EQ(e->rtfTextBox->Text(), text);
  EXPECT_EQ(colorAt(e, text.indexOf(QStringLiteral("M30"))), color(alpha, CatOtherText));
}

TEST(ViewMenu, AnEmptyDocumentIsLeftAlone) {
  SchemeWorld s;
  frmEditor* e = NewDocument();
  s.w.settle();
  for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) s.key(e, k);
  EXPECT_EQ(e->m_View, 2);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_TRUE(s.dialogs().prompts().empty());
}

TEST(ViewMenu, ReloadOfARichTextFileLoadsItAsItIs) {
  SchemeWorld s;
  const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                         "\\f0\\cf1 G01 X5\\par}";
  frmEditor* e = s.open(QStringLiteral("PART.rtf"), rtf);
  ASSERT_NE(e, nullptr);
  const QString original = e->rtfTextBox->Text();
  e->rtfTextBox->setSelStart(int(original.size()));
  e->rtfTextBox->setSelText(QStringLiteral("Z9"));
  ASSERT_TRUE(s.slot(e).Modified);

  // Cancel at the save question: nothing happens.
  s.dialogs().answerMessage(MsgResult::Cancel);
  s.key(e, Qt::Key_F8);
  EXPECT_TRUE(e->rtfTextBox->Text().contains(QStringLiteral("Z9")));
  EXPECT_TRUE(s.slot(e).Modified);
  EXPECT_FALSE(e->FileUndoable());

  // No: the file comes back as written, in its own colors.
  s.dialogs().answerMessage(MsgResult::No);
  s.key(e, Qt::Key_F8);
  ASSERT_EQ(s.dialogs().prompts().size(), 2u);
  EXPECT_TRUE(s.dialogs().last().text.contains(QStringLiteral("has changed")));
  EXPECT_EQ(e->rtfTextBox->Text(), original);
  EXPECT_EQ(colorAt(e, 0), QColor(255, 0, 0));
  EXPECT_EQ(e->m_View, 2);
  EXPECT_FALSE(s.slot(e).Modified);
  EXPECT_TRUE(e->FileUndoable());
}

TEST(ViewMenu, ReloadOfAChangedProgramTakesTheDiskVersionInTheLastView) {
  SchemeWorld s;
  const SchemeRecord& alpha = s.schemes[0];
  frmEditor* e = s.open(QStringLiteral("PART.NC"));
  s.key(e, Qt::Key_F7);
  // The file changes on disk and the document is edited.
  s.w.program(QStringLiteral("PART.NC"), "N10 G02 X1 Y2\r\n");
  e->rtfTextBox->setSelStart(0);
  e->rtfTextBox->setSelText(QStringLiteral("EDIT "));
  ASSERT_TRUE(s.slot(e).Modified);

  s.dialogs().answerMessage(MsgResult::No);
  s.key(e, Qt::Key_F8);
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10 G02 X1 Y2\r\n"));
  EXPECT_EQ(colorAt(e, 4), color(alpha, CatG02));
  EXPECT_EQ(colorAt(e, 11), color(alpha, CatY));
  EXPECT_EQ(e->m_View, 1);
  EXPECT_FALSE(s.slot(e).Modified);
  EXPECT_TRUE(e->FileUndoable());
}

TEST(ViewMenu, ReloadWithoutAFileOnDiskKeepsTheUnsavedText) {
  SchemeWorld s;
  frmEditor* e = NewDocument();
  s.w.settle();
  e->rtfTextBox->setSelText(QStringLiteral("G1 X5"));
  ASSERT_TRUE(s.slot(e).Modified);
  s.dialogs().answerMessage(MsgResult::No);
  s.key(e, Qt::Key_F8);
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("G1 X5"));
  // Still unsaved: closing must still ask.
  EXPECT_TRUE(s.slot(e).Modified);
  EXPECT_FALSE(e->FileUndoable());
}

TEST(ViewMenu, RefusedAndFailedRunsLeaveTheDocumentAsItWas) {
  SchemeWorld s;
  const App& a = s.state();
  frmEditor* e = s.open(QStringLiteral("PART.NC"));
  s.key(e, Qt::Key_F7);
  const QByteArray before = e->rtfTextBox->TextRTF();
  e->setFileUndoable(false);

  // Reload of a file with LF-only line ends: refused with the message.
  s.w.program(QStringLiteral("PART.NC"), "N10 G01 X1\nN20 X2\n");
  s.key(e, Qt::Key_F8);
  ASSERT_EQ(s.dialogs().prompts().size(), 1u);
  EXPECT_EQ(s.dialogs().last().text, lineEndsMessage());
  EXPECT_EQ(s.dialogs().last().icon, MsgIcon::Information);
  EXPECT_EQ(s.dialogs().last().title, a.AppTitle);
  EXPECT_EQ(e->rtfTextBox->TextRTF(), before);
  EXPECT_FALSE(e->FileUndoable());

  // The output cannot be written: the error is named, nothing is loaded.
  s.dialogs().clear();
  QFile::remove(a.Temp3File);
  ASSERT_TRUE(QDir().mkpath(a.Temp3File));
  s.key(e, Qt::Key_F6);
  ASSERT_EQ(s.dialogs().prompts().size(), 1u);
  EXPECT_TRUE(s.dialogs().last().text.startsWith(QStringLiteral("The error ")));
  EXPECT_TRUE(s.dialogs().last().text.endsWith(
      QStringLiteral(" occurred during the creation of the formatted output file.")));
  EXPECT_EQ(s.dialogs().last().icon, MsgIcon::Exclamation);
  EXPECT_EQ(e->rtfTextBox->TextRTF(), before);
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_FALSE(e->m_Busy);
  EXPECT_EQ(s.status(), kReady);
  QDir(a.Temp3File).removeRecursively();
}

TEST(ViewMenu, ProgressWindowOnlyForLongDocumentsAndEscCancels) {
  SchemeWorld s;
  const SchemeRecord& alpha = s.schemes[0];
  {
    // 150 lines: no progress window.
    frmEditor* e = s.open(QStringLiteral("SHORT.NC"), longProgram(150));
    ProgressWatch watch;
    s.key(e, Qt::Key_F7);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(e->m_View, 1);
    EXPECT_TRUE(s.dialogs().prompts().empty());
  }

  frmEditor* e = s.open(QStringLiteral("LONG.NC"), longProgram(5000));
  const QString text = e->rtfTextBox->Text();
  const QByteArray before = e->rtfTextBox->TextRTF();
  struct Seen {
    bool busy = false, viewMenu = true, window = false;
    double maximum = 0;
    QString status;
  } seen;
  s.state().CancelRequested = true;  // left over from before: the run starts afresh
  // At the first progress point: look around, try a second command, then Esc.
  QTimer::singleShot(0, [&] {
    seen.busy = e->m_Busy;
    seen.viewMenu = e->mnuView->menuAction()->isEnabled();
    seen.status = s.status();
    frmProg* p = progressWindow();
    seen.window = p != nullptr;
    if (!p) return;
    seen.maximum = p->maximum();
    e->Colorize(0);  // refused while the first one runs
    QTest::keyClick(p, Qt::Key_Escape);
  });
  e->Colorize(1);
  EXPECT_TRUE(seen.window);
  EXPECT_EQ(seen.maximum, 5000.0);
  EXPECT_TRUE(seen.busy);
  EXPECT_FALSE(seen.viewMenu);
  EXPECT_EQ(seen.status, QStringLiteral("Processing... [Esc] to cancel"));

  ASSERT_EQ(s.dialogs().prompts().size(), 1u);
  EXPECT_EQ(s.dialogs().last().text, QStringLiteral("Operation canceled by user."));
  EXPECT_EQ(s.dialogs().last().title, QStringLiteral("Operation Incomplete."));
  EXPECT_EQ(s.dialogs().last().icon, MsgIcon::Information);
  EXPECT_EQ(e->rtfTextBox->Text(), text);
  EXPECT_EQ(e->rtfTextBox->TextRTF(), before);
  EXPECT_EQ(colorAt(e, 4), color(alpha, CatOtherText));  // still plain
  EXPECT_FALSE(e->FileUndoable());
  EXPECT_FALSE(e->m_Busy);
  EXPECT_FALSE(s.state().CancelRequested);
  EXPECT_TRUE(e->mnuView->menuAction()->isEnabled());
  EXPECT_EQ(s.status(), kReady);
  s.w.settle();
  EXPECT_EQ(progressWindow(), nullptr);
}

TEST(SchemeMenu, ListsTheSchemesAndPickingOneAppliesIt) {
  SchemeWorld s;
  App& a = s.state();
  frmEditor* e = s.open(QStringLiteral("PART.NC"));
  const QString text = e->rtfTextBox->Text();
  MenuArray* menu = e->mnuScheme;
  ASSERT_EQ(menu->lbound(), 1);
  ASSERT_EQ(menu->ubound(), 3);
  const char* names[] = {"Alpha", "Beta", "Cut & Fill"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(menu->item(i)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QLatin1String(names[i - 1]));
    EXPECT_EQ(MenuArray::tag(menu->item(i)), QString::number(i));
    EXPECT_EQ(menu->item(i)->isChecked(), i == 1);
  }

  // Auto Format off: the new look, shown plain, the state kept.
  s.slot(e).Modified = true;
  menu->item(2)->trigger();
  s.w.settle();
  const SchemeRecord& beta = s.schemes[1];
  EXPECT_EQ(a.CurrentRecord, 2);
  EXPECT_EQ(s.slot(e).SchemeNumber, 2);
  EXPECT_EQ(a.SchemeBuffer.Name.trimmed(), QStringLiteral("Beta"));
  EXPECT_EQ(a.SchemeBuffer.BackColor, beta.BackColor);
  EXPECT_FALSE(menu->item(1)->isChecked());
  EXPECT_TRUE(menu->item(2)->isChecked());
  EXPECT_EQ(e->rtfTextBox->BackColor(), schemeColorToQColor(beta.BackColor));
  EXPECT_EQ(e->m_View, 2);
  EXPECT_EQ(e->rtfTextBox->Text(), text);
  EXPECT_EQ(colorAt(e, 4), color(beta, CatOtherText));
  EXPECT_TRUE(s.slot(e).Modified);

  // Auto Format on: then colored by codes.
  a.AutoFormat = true;
  menu->item(3)->trigger();
  s.w.settle();
  const SchemeRecord& third = s.schemes[2];
  EXPECT_EQ(a.CurrentRecord, 3);
  EXPECT_TRUE(menu->item(3)->isChecked());
  EXPECT_EQ(e->rtfTextBox->BackColor(), schemeColorToQColor(third.BackColor));
  EXPECT_EQ(e->m_View, 1);
  EXPECT_EQ(colorAt(e, 4), color(third, CatG00));
  EXPECT_TRUE(s.slot(e).Modified);
  EXPECT_TRUE(s.dialogs().prompts().empty());
}

TEST(SchemeMenu, AWindowWhoseSchemeWasDeletedTakesTheCurrentOne) {
  SchemeWorld s;
  App& a = s.state();
  frmEditor* x = s.open(QStringLiteral("A.NC"));
  frmEditor* y = s.open(QStringLiteral("B.NC"));
  y->mnuScheme->item(3)->trigger();
  x->mnuScheme->item(2)->trigger();
  s.w.activate(x);
  ASSERT_EQ(s.slot(y).SchemeNumber, 3);
  // The third scheme is deleted.
  writeSchemeFile(a.DatFile, {s.schemes[0], s.schemes[1]});
  a.RecordCount = 2;
  s.w.activate(y);
  EXPECT_EQ(a.CurrentRecord, 2);
  EXPECT_EQ(s.slot(y).SchemeNumber, 2);
  EXPECT_EQ(y->mnuScheme->ubound(), 2);
  EXPECT_TRUE(y->mnuScheme->item(2)->isChecked());
  EXPECT_EQ(y->Scheme(), QStringLiteral("Beta"));
  EXPECT_EQ(y->rtfTextBox->BackColor(), schemeColorToQColor(s.schemes[1].BackColor));
}

TEST(SchemeMenu, SchemePropertyMatchesNamesExactly) {
  SchemeWorld s;
  App& a = s.state();
  frmEditor* e = s.open(QStringLiteral("PART.NC"));
  EXPECT_EQ(e->Scheme(), QStringLiteral("Alpha"));
  for (const char* miss : {"beta", "Beta ", "Nope", ""}) {
    e->setScheme(QString::fromLatin1(miss));
    EXPECT_EQ(a.CurrentRecord, 1) << miss;
  }
  EXPECT_EQ(e->m_View, 2);
  e->setScheme(QStringLiteral("Cut & Fill"));
  EXPECT_EQ(a.CurrentRecord, 3);
  EXPECT_EQ(s.slot(e).SchemeNumber, 3);
  EXPECT_EQ(e->Scheme(), QStringLiteral("Cut & Fill"));
  a.CurrentRecord = 9;  // no item of that number
  EXPECT_EQ(e->Scheme(), QString());
}

TEST(SetDefaultColor, ShowsTheWindowPlainInTheCurrentSchemeAndEndsOtherWindowsUndo) {
  // The scheme editor, when it closes, applies the current scheme to the
  // active window.
  SchemeWorld s;
  App& a = s.state();
  frmEditor* other = s.open(QStringLiteral("A.NC"), "N1 G01 X1\r\n");
  s.key(other, Qt::Key_F7);
  ASSERT_TRUE(other->FileUndoable());
  const QString otherText = other->rtfTextBox->Text();

  frmEditor* e = s.open(QStringLiteral("B.NC"));
  s.key(e, Qt::Key_F7);
  s.slot(e).Modified = true;
  // The second scheme is picked in the scheme editor, which is then closed.
  ModalDriver driver;
  driver.then([](QWidget* dlg) {
    auto* setup = qobject_cast<frmSetup*>(dlg);
    ASSERT_NE(setup, nullptr);
    setup->cboScheme->setCurrentIndex(1);
    setup->cboScheme_Click();
    setup->mnuExit->trigger();
  });
  frmSetup::ShowSchemeEditor(s.w.main);
  ASSERT_EQ(driver.handled(), 1);
  EXPECT_EQ(a.CurrentRecord, 2);
  const SchemeRecord& beta = s.schemes[1];
  EXPECT_EQ(e->m_View, 2);
  EXPECT_EQ(a.SchemeBuffer.Name.trimmed(), QStringLiteral("Beta"));
  EXPECT_EQ(a.SchemeBuffer.BackColor, beta.BackColor);
  EXPECT_TRUE(e->mnuScheme->item(2)->isChecked());
  EXPECT_EQ(e->rtfTextBox->BackColor(), schemeColorToQColor(beta.BackColor));
  EXPECT_EQ(e->palette().color(QPalette::Window), schemeColorToQColor(beta.BackColor));
  EXPECT_EQ(colorAt(e, 4), color(beta, CatOtherText));
  EXPECT_EQ(e->rtfTextBox->Text(), QString::fromLatin1(kProgram));
  EXPECT_TRUE(s.slot(e).Modified);

  // The shared undo file now holds B's text: A's Undo must not load it.
  EXPECT_FALSE(other->FileUndoable());
  s.w.activate(other);
  other->Undo();
  EXPECT_EQ(other->rtfTextBox->Text(), otherText);
}

}  // namespace
}  // namespace qv::test
