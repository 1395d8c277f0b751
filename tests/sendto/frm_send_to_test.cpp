// The Send-To list dialog: reading and writing "SendTo.dat" through it, the
// enabling rules of its buttons, its checks and messages, and the Send To
// menus it gives the editor windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "sendto/frm_send_to.h"
#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// A world with an existing "program" to put in the list (Add and Save check
// that the program exists).
// "@/" in a list stands for that folder.
struct ListWorld {
  // Creates the three programs first and the list last. The list goes through at(), so its entries
  // name the files just created in this world's folder.
  explicit ListWorld(const QByteArray& list) : world(false) {
    for (const char* name : {"tools/dnc", "tools/bp", "tools/sim"}) {
      const QString p = world.write(QString::fromLatin1(name), "#!/bin/sh\n");
      // Adds the owner's execute bit to the permissions the file already has, rather than
      // replacing them.
      QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);
    }
    tool = world.path(QStringLiteral("tools/dnc"));
    dat = world.write(QStringLiteral("SendTo.dat"), at(list));
  }
  // The argument is taken by value, so the replacement leaves the shared kThree untouched. The
  // slash is replaced along with the at sign, so the program folder has to end in a slash for
  // "@/tools/dnc" to become the path of that tool.
  QByteArray at(QByteArray bytes) const { return bytes.replace("@/", world.programDir().toLatin1()); }
  // Reads the disk anew on each call, so a check sees what the dialog really wrote and not what it
  // holds in memory.
  QByteArray file() const { return TestWorld::read(dat); }
  QStringList lines(const frmSendTo& d) const {
    QStringList out;
    for (int i = 0; i < d.lstSendTo->count(); ++i) out << d.lstSendTo->item(i)->text();
    return out;
  }
  // Declared before the strings and therefore built first; the constructor body needs it to make
  // the files whose paths they hold.
  TestWorld world;
  QString dat, tool;
};

// The first number is the count of entries. Each entry then takes one line with title, program and
// parameters, all quoted, and an empty parameter field is still written as a pair of quotes.
const QByteArray kThree =
    "3,0\r\n\"DNC\",\"@/tools/dnc\",\"-p1\"\r\n\"Backplot\",\"@/tools/bp\",\"\"\r\n\"Sim\",\"@/tools/sim\",\"-q\"\r\n";

bool enabled(const QPushButton* b) { return b->isEnabled(); }

TEST(SendToDialog, ControlsCaptionsAndStateAtLoad) {
  ListWorld w(kThree);
  frmSendTo d;
  // Setting the name also loads the file: the list and EntryCount are filled without a further
  // call, and a read error is reported from in here.
  d.setDatName(w.dat);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Send-To List"));
  EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), QStringLiteral("&Title to be shown in menu."));
  EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), QStringLiteral("Full path and file &name to the external program."));
  EXPECT_EQ(d.findChild<QLabel*>("Label3")->text(), QStringLiteral("&Parameters to be passed to the external program."));
  EXPECT_EQ(d.txtTitle->maxLength(), 32);
  EXPECT_EQ(d.txtTitle->toolTip(), QStringLiteral("Change this field to enable \"Add\" button."));
  EXPECT_EQ(d.txtExePath->toolTip(), QStringLiteral("Type the path and file name or use the browse button."));
  EXPECT_EQ(d.txtParameters->toolTip(), QStringLiteral("See specific program documentation for available parameters."));
  EXPECT_EQ(d.lstSendTo->toolTip(), QStringLiteral("Click items in list to re-position, edit, add or remove."));
  EXPECT_EQ(d.cmdupDn[0]->toolTip(), QStringLiteral("Moves selected program up in list."));
  EXPECT_EQ(d.cmdupDn[1]->toolTip(), QStringLiteral("Moves selected program down in list."));
  QStringList captions;
  // The three buttons share one object name. Their order is that of the indexes used throughout
  // these tests: 0 is Add, 1 is Remove and 2 is Save.
  for (QPushButton* b : d.findChildren<QPushButton*>("cmd1")) captions << b->text();
  EXPECT_EQ(captions, (QStringList{"&Add", "&Remove", "&Save"}));
  EXPECT_EQ(d.cmdBrowse->text(), QStringLiteral("&Browse"));

  EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Backplot", "Sim"}));
  EXPECT_EQ(d.EntryCount, 3);
  EXPECT_EQ(d.ShellProgram(2), w.world.path("tools/sim"));
  EXPECT_EQ(d.ShellParameters(0), QStringLiteral("-p1"));
  EXPECT_EQ(d.ShellProgram(3), QString()) << "the spare element";
  // An index far beyond the arrays must give an empty string, just like the spare element, and not
  // read out of bounds.
  EXPECT_EQ(d.ShellProgram(99), QString());
  EXPECT_TRUE(enabled(d.cmd1[0]));
  for (const QPushButton* b : {d.cmd1[1], d.cmd1[2], d.cmdupDn[0], d.cmdupDn[1]}) EXPECT_FALSE(enabled(b));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(SendToDialog, PickingALineFillsTheBoxesAndSetsUpAndDn) {
  ListWorld w(kThree);
  frmSendTo d;
  d.setDatName(w.dat);
  struct Row { int row; bool up, dn; const char* title; const char* path; const char* params; };
  const Row rows[] = {{0, false, true, "DNC", "tools/dnc", "-p1"},
                      {1, true, true, "Backplot", "tools/bp", ""},
                      {2, true, false, "Sim", "tools/sim", "-q"}};
  for (const Row& r : rows) {
    // Changing the current row from code is enough to fill the boxes and set the buttons; no mouse
    // click is needed.
    d.lstSendTo->setCurrentRow(r.row);
    EXPECT_EQ(enabled(d.cmdupDn[0]), r.up) << r.row;
    EXPECT_EQ(enabled(d.cmdupDn[1]), r.dn) << r.row;
    EXPECT_EQ(d.txtTitle->text(), QString::fromLatin1(r.title));
    EXPECT_EQ(d.txtExePath->text(), w.world.path(QString::fromLatin1(r.path)));
    EXPECT_EQ(d.txtParameters->text(), QString::fromLatin1(r.params));
    EXPECT_EQ(d.CurrentEntry, r.row);
    EXPECT_TRUE(enabled(d.cmd1[1])) << "Remove";
    // The title is in the list already: Add waits for a new one.
    EXPECT_FALSE(enabled(d.cmd1[0]));
    EXPECT_TRUE(enabled(d.cmd1[2])) << "Save";
  }
  // A title equal to a line but for surrounding spaces still disables Add.
  d.txtTitle->setText(QStringLiteral("  Sim "));
  EXPECT_FALSE(enabled(d.cmd1[0]));
  d.txtTitle->setText(QStringLiteral("Sim 2"));
  EXPECT_TRUE(enabled(d.cmd1[0]));
}

TEST(SendToDialog, UpAndDnMoveLinesButOnlyAWriteStoresTheOrder) {
  ListWorld w(kThree);
  {
    // The block ends this dialog before the second one is made, so the second can only know the
    // order from the file.
    frmSendTo d;
    d.setDatName(w.dat);
    d.lstSendTo->setCurrentRow(0);
    QTest::mouseClick(d.cmdupDn[0], Qt::LeftButton);  // disabled on the first line
    EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Backplot", "Sim"}));
    d.cmdupDn_Click(0);  // and does nothing when called there
    EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Backplot", "Sim"}));
    // Two steps down carry DNC from row 0 past Backplot and then past Sim. The second call needs
    // no new selection, because the moved line stays the current one.
    d.cmdupDn_Click(1);
    d.cmdupDn_Click(1);
    EXPECT_EQ(w.lines(d), (QStringList{"Backplot", "Sim", "DNC"}));
    EXPECT_EQ(d.lstSendTo->currentRow(), 2) << "the moved line stays selected";
    EXPECT_FALSE(enabled(d.cmdupDn[1]));
    // DNC is on the last row now, so the handler itself has to refuse the step, as it did for Up
    // on the first row.
    d.cmdupDn_Click(1);
    EXPECT_EQ(w.lines(d), (QStringList{"Backplot", "Sim", "DNC"}));
    d.reject();
  }
  EXPECT_EQ(w.file(), w.at(kThree)) << "closing without a write keeps the old order";

  frmSendTo d;
  d.setDatName(w.dat);
  d.lstSendTo->setCurrentRow(2);
  d.cmdupDn_Click(0);  // Sim above Backplot
  // Save edits the moved entry, wherever its line now stands, and the file
  // takes the list's order.
  d.txtParameters->setText(QStringLiteral("-q -v"));
  // The entry was third in the file and its line is second in the list. The new parameters must
  // reach Sim and not Backplot, which held the second place when the file was read.
  d.cmd1_Click(2);
  EXPECT_EQ(w.file(), w.at("3,2\r\n\"DNC\",\"@/tools/dnc\",\"-p1\"\r\n\"Sim\",\"@/tools/sim\",\"-q -v\"\r\n"
                            "\"Backplot\",\"@/tools/bp\",\"\"\r\n"));
  EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Sim", "Backplot"}));
  EXPECT_FALSE(enabled(d.cmd1[2]));
  for (const QPushButton* b : {d.cmd1[1], d.cmdupDn[0], d.cmdupDn[1]}) EXPECT_FALSE(enabled(b)) << "nothing selected";
}

TEST(SendToDialog, ChecksOfAddAndSave) {
  ListWorld w(kThree);
  frmSendTo d;
  d.setDatName(w.dat);
  RecordingDialogs& dlg = w.world.dialogs();
  // pathCleared tells whether the check empties the path box. Only the message about a program
  // that does not exist does so; the others leave the typed path in place.
  struct Case { const char* title; QString path; const char* message; bool pathCleared; };
  // Covers an empty title, a path of spaces only, a missing file, a folder in place of a file, and
  // a title that is taken once its spaces are trimmed.
  const Case cases[] = {
      {"", w.tool, "The title and full path ar required.\r\nPlease enter information.", false},
      {"New", QStringLiteral("   "), "The title and full path ar required.\r\nPlease enter information.", false},
      {"New", w.world.path("tools/none"), "Specified program does not exist.\r\nPlease check path and file name.", true},
      {"New", w.world.path("tools"), "Specified program does not exist.\r\nPlease check path and file name.", true},
      {" DNC ", w.tool, "Title is already in use.", false},
  };
  for (const Case& c : cases) {
    dlg.clear();
    d.txtTitle->setText(QString::fromLatin1(c.title));
    d.txtExePath->setText(c.path);
    // The answer is queued beforehand, because the message comes up and is answered inside
    // cmd1_Click.
    dlg.answerMessage(MsgResult::OK);
    d.cmd1_Click(0);
    ASSERT_EQ(dlg.prompts().size(), 1u) << c.message;
    EXPECT_EQ(dlg.last().text, QString::fromLatin1(c.message));
    EXPECT_EQ(dlg.last().icon, MsgIcon::Information);
    EXPECT_EQ(d.txtExePath->text().isEmpty(), c.pathCleared) << c.message;
    EXPECT_EQ(w.file(), w.at(kThree)) << c.message;
  }
  // Save makes the same checks before it writes anything.
  d.lstSendTo->setCurrentRow(1);
  // Picking row 1 has put Backplot's own title and path in the boxes. Spoiling just the path
  // leaves the existence check as the only one that can object.
  d.txtExePath->setText(w.world.path("tools/none"));
  dlg.answerMessage(MsgResult::OK);
  d.cmd1_Click(2);
  EXPECT_EQ(dlg.last().text, QStringLiteral("Specified program does not exist.\r\nPlease check path and file name."));
  EXPECT_EQ(w.file(), w.at(kThree));
}

TEST(SendToDialog, AddAppendsAnEntryAndWritesTheFile) {
  ListWorld w("1,0\r\n\"DNC\",\"/opt/dnc/dnc\",\"\"\r\n");
  frmSendTo d;
  d.setDatName(w.dat);
  d.txtTitle->setText(QStringLiteral("  Line DNC  "));
  d.txtExePath->setText(QStringLiteral(" ") + w.tool + QStringLiteral(" "));
  // Spaces around the three fields are dropped before writing, but the one inside the parameters,
  // between "--port" and the device, has to stay.
  d.txtParameters->setText(QStringLiteral(" --port /dev/ttyUSB0 "));
  QTest::mouseClick(d.cmd1[0], Qt::LeftButton);
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  EXPECT_EQ(w.file(), "2,1\r\n\"DNC\",\"/opt/dnc/dnc\",\"\"\r\n\"Line DNC\",\"" + w.tool.toLatin1() +
                          "\",\"--port /dev/ttyUSB0\"\r\n");
  EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Line DNC"}));
  EXPECT_EQ(d.EntryCount, 2);
  EXPECT_EQ(d.Titles.size(), 3) << "one spare element";
  // The title just added is now in the list, which turns Add off; Save stays off until a box
  // changes.
  EXPECT_FALSE(enabled(d.cmd1[0]));
  EXPECT_FALSE(enabled(d.cmd1[2]));
  // A change right after Add belongs to the entry just added.
  d.txtParameters->setText(QStringLiteral("--port /dev/ttyS1"));
  EXPECT_TRUE(enabled(d.cmd1[2]));
  d.cmd1_Click(2);
  // The entry is overwritten in place: the parameters change, while the count stays at 2 and the
  // first entry keeps its position.
  EXPECT_TRUE(w.file().endsWith("\"Line DNC\",\"" + w.tool.toLatin1() + "\",\"--port /dev/ttyS1\"\r\n"));
  EXPECT_TRUE(w.file().startsWith("2,1\r\n\"DNC\""));
}

TEST(SendToDialog, RemoveWritesTheListWithoutTheEntry) {
  ListWorld w(kThree);
  frmSendTo d;
  d.setDatName(w.dat);
  d.lstSendTo->setCurrentRow(2);
  d.cmdupDn_Click(0);  // Sim, moved above Backplot, is then removed
  // Remove has to go by the entry behind the selected line. The line stands on row 1, and taking
  // that as the position in the file's old order would drop Backplot in place of Sim.
  d.cmd1_Click(1);
  EXPECT_EQ(w.file(), w.at("2,1\r\n\"DNC\",\"@/tools/dnc\",\"-p1\"\r\n\"Backplot\",\"@/tools/bp\",\"\"\r\n"));
  EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Backplot"}));
  EXPECT_TRUE(d.txtTitle->text().isEmpty());
  for (const QPushButton* b : {d.cmd1[1], d.cmd1[2], d.cmdupDn[0], d.cmdupDn[1]}) EXPECT_FALSE(enabled(b));
  // No entry is picked now: typing does not offer Save, which would
  // overwrite an entry the user never chose.
  d.txtTitle->setText(QStringLiteral("Other"));
  d.txtExePath->setText(w.tool);
  EXPECT_TRUE(enabled(d.cmd1[0]));
  EXPECT_FALSE(enabled(d.cmd1[2]));
  // Calls the handler directly, past the disabled button, to show that it does nothing itself when
  // no entry is picked.
  d.cmd1_Click(2);
  EXPECT_EQ(w.lines(d), (QStringList{"DNC", "Backplot"}));
  // Removing the last entries leaves an empty list; Remove then does nothing.
  for (int i = 0; i < 2; ++i) {
    // Row 0 has to be picked again each time, since a removal leaves nothing selected and the next
    // entry moves up to that row.
    d.lstSendTo->setCurrentRow(0);
    d.cmd1_Click(1);
  }
  EXPECT_EQ(w.file(), QByteArray("0,1\r\n"));
  d.cmd1_Click(1);
  EXPECT_EQ(w.file(), QByteArray("0,1\r\n"));
}

TEST(SendToDialog, BrowseFillsThePathUnlessCancelled) {
  ListWorld w(kThree);
  frmSendTo d;
  d.setDatName(w.dat);
  d.txtExePath->setText(QStringLiteral("/usr/local/bin/dnc"));
  // An empty optional stands for a cancelled file dialog, so the path typed before must survive.
  w.world.dialogs().answerFile(std::nullopt);
  d.cmdBrowse_Click();
  EXPECT_EQ(d.txtExePath->text(), QStringLiteral("/usr/local/bin/dnc"));
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.kind, Prompt::OpenFile);
  EXPECT_EQ(p.file.title, QStringLiteral("Find Program File"));
  EXPECT_EQ(p.file.filter, QStringLiteral("Program File (*.EXE;*.BAT)|*.exe;*.bat|All Files (*.*)|*.*"));
  EXPECT_TRUE(p.file.flags & FileFlags::HideReadOnly);
  EXPECT_EQ(p.file.filterIndex, 2);
  // The start folder comes from the path already in the box, with the file name cut off and the
  // final slash kept.
  EXPECT_EQ(p.file.initDir, QStringLiteral("/usr/local/bin/"));
  w.world.dialogs().answerFile(w.tool);
  d.cmdBrowse_Click();
  EXPECT_EQ(d.txtExePath->text(), w.tool);
}

TEST(SendToDialog, DamagedMissingAndUnwritableFiles) {
  const QString readError = QStringLiteral("Unable to read SendTo dat file. ");
  {
    // A missing quote: the entries before the damage are kept.
    ListWorld w("2,0\r\n\"DNC\",\"/opt/dnc/dnc\",\"\"\r\n\"Sim\",\"/opt/sim,\"\r\n");
    // Queued before the dialog loads, because the damaged list is reported while setDatName runs.
    w.world.dialogs().answerMessage(MsgResult::OK);
    frmSendTo d;
    d.setDatName(w.dat);
    ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
    EXPECT_TRUE(w.world.dialogs().last().text.startsWith(readError));
    EXPECT_EQ(w.world.dialogs().last().buttons, MsgButtons::OK);
    // The file announces two entries, but only the first is complete, so the list shows that one
    // instead of staying empty.
    EXPECT_EQ(w.lines(d), QStringList{"DNC"});
  }
  {
    // Missing file, and a folder that cannot take the file.
    ListWorld w("");
    // The folder "gone" is never created, so the one path makes both the reading here and the
    // writing further down fail.
    const QString nowhere = w.world.path("gone/SendTo.dat");
    w.world.dialogs().answerMessage(MsgResult::OK);
    frmSendTo d;
    d.setDatName(nowhere);
    EXPECT_EQ(w.world.dialogs().last().text.toStdString(), (readError + QStringLiteral("Path not found")).toStdString());
    EXPECT_EQ(d.lstSendTo->count(), 0);
    d.txtTitle->setText(QStringLiteral("DNC"));
    // The title is new and the program exists, so Add passes its checks and gets as far as the
    // write, which is the step under test.
    d.txtExePath->setText(w.tool);
    w.world.dialogs().answerMessage(MsgResult::OK);
    d.cmd1_Click(0);
    EXPECT_TRUE(w.world.dialogs().last().text.startsWith(QStringLiteral("Unable to save SendTo list. ")))
        << w.world.dialogs().last().text.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
  }
}

// ---- The Send To menus of the editor windows ----------------------------------------------------

QStringList sendMenu(const frmEditor* e) {
  QStringList out;
  for (QAction* a : e->mnuSend->actions()) out << a->text();
  return out;
}

TEST(SendToMenus, EveryEditorWindowShowsTheListAndFollowsItsChanges) {
  MainWindowWorld w;
  // Written before the start, so the list is in place when the editor windows fill their menus.
  w.world.write(QStringLiteral("SendTo.dat"), kThree);
  w.start();
  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  w.settle();
  EXPECT_EQ(sendMenu(a), (QStringList{"DNC", "Backplot", "Sim"}));
  EXPECT_EQ(sendMenu(b), (QStringList{"DNC", "Backplot", "Sim"}));
  // The array index of each menu item equals its position in the list, so it can serve to find the
  // entry that belongs to a chosen item.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MenuArray::indexOf(b->mnuSend->actions().at(i)), i);

  // Edited in the dialog: every window follows when the dialog closes.
  {
    frmSendTo d(w.main);
    d.setDatName(w.world.path("SendTo.dat"));
    d.lstSendTo->setCurrentRow(1);
    d.cmd1_Click(1);
    d.reject();
  }
  EXPECT_EQ(sendMenu(a), (QStringList{"DNC", "Sim"}));
  EXPECT_EQ(sendMenu(b), (QStringList{"DNC", "Sim"}));

  // An empty list leaves the one item, with an empty caption.
  w.world.write(QStringLiteral("SendTo.dat"), "0,0\r\n");
  LoadSendToMenus();
  EXPECT_EQ(sendMenu(a), QStringList{QString()});

  // A list that cannot be read leaves the menus as they are.
  QFile::remove(w.world.path("SendTo.dat"));
  // Opening a document reads the list itself, so the answer to its error message must be waiting
  // before the window is made.
  w.world.dialogs().answerMessage(MsgResult::OK);
  frmEditor* c = NewDocument();
  w.settle();
  // Here the folder exists and just the file is gone, hence "File not found"; the dialog test
  // above, with its missing folder, gets "Path not found".
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Unable to read SendTo dat file. File not found"));
  // The new window never received a list and still has its initial caption, while the older window
  // keeps the blank item from the last successful load.
  EXPECT_EQ(sendMenu(c), QStringList{"Empty"});
  EXPECT_EQ(sendMenu(a), QStringList{QString()});
}

TEST(SendToMenus, EditSendToListOfBothWindowsShowsTheProgramFoldersList) {
  MainWindowWorld w;
  w.world.write(QStringLiteral("SendTo.dat"), kThree);
  w.start();
  ModalDriver driver;
  QStringList seen;
  // Runs while the dialog is open: it checks that the modal window is the Send-To dialog, notes
  // the lines and rejects it, which lets the pending trigger() return.
  const auto look = [&](QWidget* modal) {
    auto* d = qobject_cast<frmSendTo*>(modal);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < d->lstSendTo->count(); ++i) seen << d->lstSendTo->item(i)->text();
    d->reject();
  };
  // Has to be set up before the trigger, which does not come back until the modal dialog is
  // closed.
  driver.then(look);
  w.main->mnuSendto->trigger();
  EXPECT_EQ(seen, (QStringList{"DNC", "Backplot", "Sim"}));
  frmEditor* e = NewDocument();
  w.settle();
  // The callback appends to the same list, so without clearing it the second check would see the
  // three titles twice.
  seen.clear();
  driver.then(look);
  e->mnuSendto->trigger();
  EXPECT_EQ(seen, (QStringList{"DNC", "Backplot", "Sim"}));
}

}  // namespace
}  // namespace qv::test
