// The Easy-Text window and its name dialog: categories and entries listed in
// order, the files rewritten in that order, double quotes, new and deleted
// entries, inserting into the active document, the remembered place, and the
// commands that close the window first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "easytext/frm_easy_text.h"
#include "easytext/frm_new.h"
#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

QStringList entries(const frmEasyText* t) {
  QStringList out;
  for (int i = 0; i < t->lstSections->count(); ++i) out << t->lstSections->item(i)->text();
  return out;
}

QStringList categories(const frmEasyText* t) {
  QStringList out;
  for (int i = 0; i < t->cboFileName->count(); ++i) out << t->cboFileName->itemText(i);
  return out;
}

// The program folder holds only the categories a test writes.
struct EasyWorld {
  // Clears the folder before the main window starts. A test then writes its categories first and
  // opens the Easy-Text window afterwards, so that the window finds them.
  EasyWorld() {
    const QDir dir(w.world.programDir());
    for (const QString& f : dir.entryList({QStringLiteral("*.qvt")}, QDir::Files)) QFile::remove(dir.filePath(f));
    w.start();
  }
  QString category(const QString& name, const QByteArray& bytes) { return w.world.write(name, bytes); }
  MainWindowWorld w;
};

// Answers the next frmNew with a name typed key by key and OK (or Cancel).
ModalDriver::Action typeName(const QString& keys, bool ok = true) {
  // The lambda runs later, when the dialog is up, so it captures its arguments by value. The field
  // is cleared first because the dialog can still hold the name accepted last time, and real key
  // events are sent so that the field's own filtering of keys takes part.
  return [keys, ok](QWidget* modal) {
    auto* d = qobject_cast<frmNew*>(modal);
    ASSERT_NE(d, nullptr) << modal->objectName().toStdString();
    d->txtName->clear();
    QTest::keyClicks(d->txtName, keys);
    QTest::mouseClick(ok ? d->cmdOK : d->cmdCancel, Qt::LeftButton);
  };
}

TEST(EasyText, ListsSortedAndRewritesTheFileInListOrder) {
  EasyWorld s;
  // The entries are out of order on purpose: A, C, B. B is third in the file but must be second in
  // the list, and still bring its own text, z.
  const QString tools = s.category(QStringLiteral("tools.qvt"), "3\r\n\"A\",\"x\"\r\n\"C\",\"y\"\r\n\"B\",\"z\"\r\n");
  s.category(QStringLiteral("Drilling.qvt"), "1\r\n\"Spot\",\"G81\"\r\n");
  s.category(QStringLiteral("notes.txt"), "not a category");
  frmEasyText* t = ShowEasyText();
  EXPECT_EQ(t->objectName(), QStringLiteral("frmEasyText"));
  EXPECT_EQ(t->windowTitle(), QStringLiteral("Easy Text"));
  EXPECT_TRUE(t->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(categories(t), (QStringList{"Drilling.qvt", "tools.qvt"})) << "sorted, letter case aside";
  QStringList bar;
  for (QAction* a : t->menuBar->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"E&xit", "&Save", "&New", "&Delete"}));
  EXPECT_EQ(t->cmdInsert->toolTip(), QStringLiteral("Insert text at last cursor position."));
  EXPECT_EQ(t->cmdCopy->toolTip(), QStringLiteral("Copy text to clipboard"));

  t->cboFileName->setCurrentIndex(1);
  EXPECT_EQ(entries(t), (QStringList{"A", "B", "C"}));
  t->lstSections->setCurrentRow(1);
  EXPECT_EQ(t->txtEdit->toPlainText(), QStringLiteral("z"));
  EXPECT_TRUE(t->mnuSave->isEnabled());
  // Nothing was edited, so the only change in the file is the order of its records.
  t->mnuSave->trigger();
  EXPECT_EQ(TestWorld::read(tools), QByteArray("3\r\n\"A\",\"x\"\r\n\"B\",\"z\"\r\n\"C\",\"y\"\r\n"));
  t->close();
}

TEST(EasyText, TextsWithDoubleQuotesAndLineEnds) {
  EasyWorld s;
  // Character 127 stands for a double quote inside a text, since the quote itself closes the
  // field. The literal is split after \x7f because a hex escape takes in all hex digits that
  // follow, and the 1 would become part of it.
  const QString p = s.category(QStringLiteral("Tools.qvt"), "1\r\n\"T1\",\"M06 T\x7f" "1\x7f\r\nG43 H1\"\r\n");
  frmEasyText* t = ShowEasyText();
  t->lstSections->setCurrentRow(0);
  // Line ends differ by place: the edit control gives a bare line feed, while editText(), the file
  // and the clipboard use CR LF.
  EXPECT_EQ(t->txtEdit->toPlainText(), QStringLiteral("M06 T\"1\"\nG43 H1"));
  EXPECT_EQ(t->editText(), QStringLiteral("M06 T\"1\"\r\nG43 H1"));
  t->txtEdit->setPlainText(QStringLiteral("M06 T\"2\"\nG43 H2\n"));
  t->mnuSave->trigger();
  // The line end at the close of the text is kept, so the closing quote stands on a line of its
  // own.
  EXPECT_EQ(TestWorld::read(p), QByteArray("1\r\n\"T1\",\"M06 T\x7f" "2\x7f\r\nG43 H2\r\n\"\r\n"));
  t->cmdCopy->click();
  // The clipboard gets real double quotes; character 127 is only for the file.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("M06 T\"2\"\r\nG43 H2\r\n"));
  t->close();
}

TEST(EasyText, NewEntryIsWrittenWithAnEmptyTextWhenAnotherIsDeleted) {
  EasyWorld s;
  const QString p = s.category(QStringLiteral("Cycles.qvt"), "2\r\n\"Peck\",\"G83\"\r\n\"Tap\",\"G84\"\r\n");
  frmEasyText* t = ShowEasyText();
  ModalDriver driver;
  // The double quote cannot be typed into the name.
  driver.then(typeName(QStringLiteral("Bo\"re")));
  // The answer has to be queued before this call, because trigger() does not return until the
  // modal dialog is closed.
  t->mnuNew->trigger();
  EXPECT_EQ(entries(t), (QStringList{"Bore", "Peck", "Tap"}));
  EXPECT_EQ(t->lstSections->currentItem()->text(), QStringLiteral("Bore"));
  EXPECT_TRUE(t->txtEdit->toPlainText().isEmpty());
  EXPECT_EQ(TestWorld::read(p), QByteArray("2\r\n\"Peck\",\"G83\"\r\n\"Tap\",\"G84\"\r\n")) << "not written yet";

  // Bore was sorted in at the top, so row 2 is now Tap.
  t->lstSections->setCurrentRow(2);
  t->mnuDelete->trigger();
  // Deleting writes the whole list, which also stores the pending Bore. The count stays 2: one
  // entry came in and one went out.
  EXPECT_EQ(TestWorld::read(p), QByteArray("2\r\n\"Bore\",\"\"\r\n\"Peck\",\"G83\"\r\n"));
  // After a deletion no entry is selected, so there is nothing that Save or Delete could act on.
  EXPECT_FALSE(t->mnuSave->isEnabled());
  EXPECT_FALSE(t->mnuDelete->isEnabled());
  EXPECT_EQ(t->lstSections->currentRow(), -1);
  EXPECT_TRUE(t->txtEdit->toPlainText().isEmpty());

  // An accepted name stays in the dialog for the next time; Cancel forgets it.
  QString seen;
  driver.then([&](QWidget* modal) {
    auto* d = qobject_cast<frmNew*>(modal);
    seen = d->txtName->text();
    d->cmdCancel->click();
  });
  t->mnuNew->trigger();
  EXPECT_EQ(seen, QStringLiteral("Bore"));
  EXPECT_EQ(entries(t), (QStringList{"Bore", "Peck"})) << "cancelled: nothing added";
  driver.then([&](QWidget* modal) {
    auto* d = qobject_cast<frmNew*>(modal);
    seen = d->txtName->text();
    QTest::keyClicks(d->txtName, QStringLiteral("   "));
    d->cmdOK->click();
  });
  t->mnuNew->trigger();
  // The dialog before this one was cancelled, so the field starts empty and the three blanks typed
  // next are all it holds.
  EXPECT_EQ(seen, QString());
  EXPECT_EQ(entries(t), (QStringList{"Bore", "Peck"})) << "a blank name adds nothing";
  t->close();
}

TEST(EasyText, InsertReplacesTheSelectionOrGoesInAtTheCaret) {
  EasyWorld s;
  s.category(QStringLiteral("Start.qvt"), "1\r\n\"Safe\",\"G17 G21 G40 G49 G80 G90\"\r\n");
  frmEditor* e = NewDocument();
  s.w.settle();
  e->rtfTextBox->setText(QStringLiteral("N10 X1\r\nN20 X2\r\n"));
  frmEasyText* t = ShowEasyText();
  t->lstSections->setCurrentRow(0);
  // "N10 X1" is six characters and its CR LF two more, so position 8 is the start of the second
  // line. The inserted text brings no line end of its own, and N20 follows it directly.
  e->rtfTextBox->setSelStart(8);
  t->cmdInsert->click();
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10 X1\r\nG17 G21 G40 G49 G80 G90N20 X2\r\n"));
  // Selects "N10 X1" without its line end, which therefore remains after the new text. What goes
  // in is the edited text from the window, although it was not saved.
  e->rtfTextBox->SetSel(0, 6);
  t->txtEdit->setPlainText(QStringLiteral("M06\nT2"));
  t->cmdInsert->click();
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("M06\r\nT2\r\nG17 G21 G40 G49 G80 G90N20 X2\r\n"));
  EXPECT_TRUE(t->isVisible()) << "the window stays open";
  t->close();
  s.w.settle();
  // With no document open Insert does nothing.
  s.w.world.dialogs().answerMessage(MsgResult::No);
  e->close();
  s.w.settle();
  t = ShowEasyText();
  // No check follows: it is enough that the click returns with no editor to work on.
  t->cmdInsert->click();
  t->close();
}

TEST(EasyText, ReopensAtTheCategoryAndEntryLastUsed) {
  EasyWorld s;
  s.category(QStringLiteral("A.qvt"), "2\r\n\"a1\",\"1\"\r\n\"a2\",\"2\"\r\n");
  s.category(QStringLiteral("B.qvt"), "3\r\n\"b1\",\"x\"\r\n\"b2\",\"y\"\r\n\"b3\",\"z\"\r\n");
  frmEasyText* t = ShowEasyText();
  EXPECT_EQ(t->cboFileName->currentText(), QStringLiteral("A.qvt")) << "the first category the first time";
  EXPECT_EQ(t->lstSections->currentRow(), 0);
  t->cboFileName->setCurrentIndex(1);
  t->show();
  // The window must be on screen before the item's rectangle is taken and clicked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
  const QRect third = t->lstSections->visualItemRect(t->lstSections->item(2));
  // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
  // list widget. A real click is used here instead of setCurrentRow() to choose the entry as a
  // user would.
  QTest::mouseClick(t->lstSections->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(t->txtEdit->toPlainText(), QStringLiteral("z"));
  t->close();
  s.w.settle();

  t = ShowEasyText();
  EXPECT_EQ(t->cboFileName->currentText(), QStringLiteral("B.qvt"));
  EXPECT_EQ(t->lstSections->currentRow(), 2);
  EXPECT_EQ(t->txtEdit->toPlainText(), QStringLiteral("z"));
  // In a category with fewer entries the remembered position is ignored.
  t->cboFileName->setCurrentIndex(0);
  // A.qvt has rows 0 and 1 only, so the remembered row 2 does not fit and the first entry is
  // selected.
  EXPECT_EQ(t->lstSections->currentRow(), 0);
  t->close();
}

TEST(EasyText, OpensAtTheLowerRightOfTheMainWindowAndOnlyOnce) {
  EasyWorld s;
  // A count of 0 is a valid category without entries; it leaves the list empty and Save disabled.
  s.category(QStringLiteral("A.qvt"), "0\r\n");
  s.w.main->setGeometry(100, 100, 900, 700);
  frmEasyText* first = ShowEasyText();
  // The second ShowEasyText() may delete the first window. QPointer then becomes null, where the
  // plain pointer would dangle.
  QPointer<frmEasyText> gone = first;
  frmEasyText* t = ShowEasyText();
  s.w.settle();
  EXPECT_TRUE(gone.isNull() || !gone->isVisible()) << "opening again closes the open one";
  EXPECT_EQ(frmEasyText::current(), t);
  const QRect main = s.w.main->frameGeometry();
  // The distance from the edge is 100 twips. At 15 twips per pixel that is 6.67, rounded to 7
  // pixels.
  const int margin = qRound(100.0 / s.w.main->twipsPerPixel());
  EXPECT_EQ(t->x(), main.x() + main.width() - t->width() - margin);
  // Across, the position is exact; for the height only the limits are checked, the bottom margin
  // and the top of the main window.
  EXPECT_LE(t->y() + t->height(), main.y() + main.height() - margin);
  EXPECT_GE(t->y(), main.y());
  EXPECT_TRUE(entries(t).isEmpty());
  EXPECT_FALSE(t->mnuSave->isEnabled());
  t->close();
}

TEST(EasyText, FailedWritesAndDamagedFilesLoseNothing) {
  EasyWorld s;
  {
    // A file that cannot be read whole is shown as far as it goes and never rewritten.
    const QByteArray damaged = "3\r\n\"A\",\"x\"\r\n\"B\",\"never closed\r\n";
    const QString p = s.category(QStringLiteral("Damaged.qvt"), damaged);
    // Opening this category brings up a message, so its answer is queued before the window is
    // shown.
    s.w.world.dialogs().answerMessage(MsgResult::OK);
    frmEasyText* t = ShowEasyText();
    EXPECT_TRUE(s.w.world.dialogs().last().text.contains(QStringLiteral("Damaged.qvt")));
    EXPECT_EQ(entries(t), QStringList{"A"});
    t->lstSections->setCurrentRow(0);
    s.w.world.dialogs().answerMessage(MsgResult::OK);
    // Deleting normally rewrites the file. Here the write is refused with a message and the file
    // keeps every byte, including the part that could not be read.
    t->mnuDelete->trigger();
    EXPECT_TRUE(s.w.world.dialogs().last().text.startsWith(QStringLiteral("SaveErr  ")));
    EXPECT_EQ(TestWorld::read(p), damaged);
    t->close();
    QFile::remove(p);
  }
  {
    // The folder is gone by the time of the save.
    const QString folder = s.w.world.path(QStringLiteral("snippets/"));
    s.category(QStringLiteral("snippets/Tools.qvt"), "1\r\n\"T\",\"M06\"\r\n");
    // Built by hand instead of through ShowEasyText(), because the folder has to be set before
    // Form_Load() reads it.
    auto* t = new frmEasyText(s.w.main);
    t->setDatLocation(s.w.world.path(QStringLiteral("snippets")));
    // The folder was set without a slash at the end and comes back with one.
    EXPECT_EQ(t->DatLocation(), folder);
    t->Form_Load();
    t->lstSections->setCurrentRow(0);
    // Removed only after loading, so the entry is still in the window while the save has no folder
    // to write to.
    QDir(folder).removeRecursively();
    s.w.world.dialogs().answerMessage(MsgResult::OK);
    t->mnuSave->trigger();
    EXPECT_EQ(s.w.world.dialogs().last().text, QStringLiteral("SaveErr  Path not found"));
    t->close();
  }
}

TEST(EasyText, CommandsThatWorkOnTheDocumentCloseItFirst) {
  EasyWorld s;
  s.category(QStringLiteral("A.qvt"), "0\r\n");
  frmEditor* e = NewDocument();
  s.w.settle();
  e->rtfTextBox->setText(QStringLiteral("N10 X1\r\n"));
  ModalDriver driver;
  // Starts as true, so the check fails if the first command opens no dialog and the callback never
  // runs.
  bool openDuringDialog = true;
  // Notes whether the Easy-Text window is still there while the dialog is up, then closes the
  // dialog, since trigger() waits for that.
  const auto checkAndClose = [&](QWidget* modal) {
    openDuringDialog = frmEasyText::current() != nullptr;
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    else modal->close();
  };
  // Ctrl+F opens the search dialog, Renumber and Edit Send-To List their own.
  for (QAction* item : {e->mnuSetReplace, e->mnuResequence, e->mnuSendto}) {
    ShowEasyText();
    ASSERT_NE(frmEasyText::current(), nullptr);
    driver.then(checkAndClose);
    item->trigger();
    EXPECT_FALSE(openDuringDialog) << item->objectName().toStdString();
    EXPECT_EQ(frmEasyText::current(), nullptr) << item->objectName().toStdString();
  }
}

}  // namespace
}  // namespace qv::test
