// Document slots, opening, saving and the recent-file list, driven through a
// real main window on the offscreen platform.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/documents.h"
#include "app/file_helpers.h"
#include "app/script_hooks.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// Reads the saved settings and not the menus. The tests take the section's order as newest first.
QStringList recentList() {
  QStringList out;
  for (const auto& kv : ReadSection(QStringLiteral("RecentFiles"))) out << kv.second;
  return out;
}

// Installs itself as the script hooks for as long as it lives, so a test needs only a local
// variable. Create it before w.start(): the main window's load already calls ReloadMainScript, and
// the counts include that call.
struct CountingHooks : ScriptHooks {
  CountingHooks() { setScriptHooks(this); }
  ~CountingHooks() override { setScriptHooks(nullptr); }
  void ReloadMainScript() override { ++reloads; }
  bool RunLoadDoc(const QString& fileName) override {
    loadDocs << fileName;
    return loadDocOk;
  }
  int reloads = 0;
  QStringList loadDocs;
  bool loadDocOk = true;
};

// The search for the slash starts at length - max + 6, counted from 1. For the 26-character path
// with maximum 21 that is 11; the slashes stand at 1, 6, 11 and 16, so the tail is
// "/cccc/ddddddd.nc", put after the first three characters and " ...". With 13 characters and
// maximum 3 the start is 16, where no slash can be found.
TEST(ShortenPath, KeepsHeadAndTailFromTheFirstSlashInReach) {
  struct Case {
    const char* path;
    int max;
    const char* expected;
  } cases[] = {
      // Not longer than the maximum: unchanged.
      {"/home/cnc/parts/abcdefg.nc", 26, "/home/cnc/parts/abcdefg.nc"},
      // 30 characters, maximum 25: the search starts at position 11.
      {"/home/cnc/jobs/part/bracket.nc", 25, "/ho .../part/bracket.nc"},
      // A slash exactly at the start position is the one kept.
      {"/aaaa/bbbb/cccc/ddddddd.nc", 21, "/aa .../cccc/ddddddd.nc"},
      {"/data/machinist/a/b.nc", 20, "/da .../a/b.nc"},
      // No slash at or after the start position: head and " ..." alone.
      {"/x/averyveryverylongfilename.nc", 25, "/x/ ..."},
      // A maximum below 6 starts the search past the end.
      {"/a/b/c/d/e.nc", 3, "/a/ ..."},
      {"", 25, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenPath(QString::fromLatin1(c.path), c.max), QString::fromLatin1(c.expected)) << c.path;
}

// The number is the slot's index and not a running count: closing slot 1 while slot 2 stays open
// makes the next new document "Untitled 1" again.
TEST(DocumentSlots, UntitledNumbersFollowSlotsAndClosedSlotsAreReused) {
  MainWindowWorld w;
  w.start();
  frmEditor* a = NewDocument();
  frmEditor* b = NewDocument();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Caption(), QStringLiteral("Untitled 1"));
  EXPECT_EQ(b->Caption(), QStringLiteral("Untitled 2"));
  EXPECT_EQ(a->Tag, QStringLiteral("1"));
  EXPECT_EQ(b->filename(), QStringLiteral("Untitled 2"));
  EXPECT_EQ(w.world.state().DocSlots.at(1).SchemeNumber, w.world.state().CurrentRecord);

  a->mnuClose_Click();
  w.settle();
  EXPECT_TRUE(w.world.state().DocSlots.at(1).Free);
  frmEditor* c = NewDocument();
  EXPECT_EQ(c->Caption(), QStringLiteral("Untitled 1"));
  // Three elements for two documents: document slots start at 1, and element 0 is there before any
  // document is opened.
  EXPECT_EQ(w.world.state().DocSlots.size(), 3u);  // tables only grow when no slot is free
  // Untitled names never reach the recent list.
  EXPECT_TRUE(recentList().isEmpty());
}

TEST(DocumentSlots, AnOpenedFileTakesASlotToo) {
  MainWindowWorld w;
  w.start();
  ASSERT_TRUE(OpenDocument(w.program(QStringLiteral("a.nc"))));
  EXPECT_EQ(NewDocument()->Caption(), QStringLiteral("Untitled 2"));
}

TEST(OpenDocument, LoadsACopyAndRemembersTheFolder) {
  MainWindowWorld w;
  CountingHooks hooks;
  w.start();
  const QByteArray bytes = "%\r\nN10 G00 X0\r\nN20 G01 X1\r\n%";
  // A variable and not a temporary, because OpenDocument trims its argument in place and the
  // checks below read the trimmed name back.
  QString path = QStringLiteral("  ") + w.program(QStringLiteral("jobs/Part.NC"), bytes) + QStringLiteral(" ");
  frmEditor* e = OpenDocument(path);
  ASSERT_TRUE(e);
  EXPECT_EQ(path, w.world.path(QStringLiteral("jobs/Part.NC")));  // the caller's name comes back trimmed
  // The last "%" has no line end, and the working copy must not gain one.
  EXPECT_EQ(TestWorld::read(w.world.state().Temp2File), bytes);
  EXPECT_EQ(e->rtfTextBox->Text(), QString::fromLatin1(bytes));
  EXPECT_EQ(e->Caption(), ShortenPath(path, 25));  // letter case as given
  EXPECT_EQ(e->filename(), path);
  EXPECT_FALSE(w.world.state().DocSlots.at(1).Modified);
  EXPECT_EQ(ReadSetting(QStringLiteral("Startup"), QStringLiteral("LastPath")), w.world.path(QStringLiteral("jobs/")));
  EXPECT_EQ(w.world.state().CMDialog1.initDir, w.world.path(QStringLiteral("jobs/")));
  EXPECT_EQ(recentList(), QStringList{path});
  EXPECT_EQ(hooks.loadDocs, QStringList{path});
  EXPECT_TRUE(e->mnuMacro->menuAction()->isEnabled());
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

// A false from RunLoadDoc does not undo the opening: the window stays with its text, and its macro
// menu is disabled.
TEST(OpenDocument, RtfByNameAndAMacroErrorDisablesTheMacroMenu) {
  MainWindowWorld w;
  CountingHooks hooks;
  hooks.loadDocOk = false;
  w.start();
  frmEditor* e = OpenDocument(w.program(QStringLiteral("part.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0 N10 \\b G01\\b0\\par}"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->rtfTextBox->Text().left(7), QStringLiteral("N10 G01"));
  EXPECT_FALSE(e->mnuMacro->menuAction()->isEnabled());
}

// A blank name returns null without a message, while an empty file is reported. Neither may leave
// a window, a recent entry or a slot beyond element 0.
TEST(OpenDocument, EmptyNameAndEmptyFileOpenNothing) {
  MainWindowWorld w;
  w.start();
  EXPECT_EQ(OpenDocument(QStringLiteral("   ")), nullptr);
  EXPECT_TRUE(w.world.dialogs().prompts().empty());

  const QString empty = w.program(QStringLiteral("empty.nc"), QByteArray());
  EXPECT_EQ(OpenDocument(empty), nullptr);
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("The file [") + empty + QStringLiteral("] is empty."));
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("File Error !"));
  EXPECT_TRUE(w.subWindows().isEmpty());
  EXPECT_TRUE(recentList().isEmpty());
  EXPECT_EQ(w.world.state().DocSlots.size(), 1u);
}

TEST(OpenDocument, BinaryBytesRoundTripThroughTheWorkingCopy) {
  MainWindowWorld w;
  w.start();
  // 25 bytes in all: 8 here, one NUL, and 16 that hold high bytes, a lone LF and a lone CR. A copy
  // made through a text conversion, or one that evens out line ends, would fail the comparison.
  QByteArray bytes("N10 X1\r\n", 8);
  bytes.append('\0').append("\xff\xe9\x01 LF only\nN20\r", 16);
  ASSERT_TRUE(OpenDocument(w.program(QStringLiteral("odd.nc"), bytes)));
  EXPECT_EQ(TestWorld::read(w.world.state().Temp2File), bytes);
}

TEST(RecentFiles, MoveToTopNineFilesAndCaptions) {
  MainWindowWorld w;
  w.start();
  QStringList files;
  // The files must exist on disk, because AddRecentFile ignores a name without a file.
  for (int i = 1; i <= 9; ++i) files << w.program(QStringLiteral("p%1.nc").arg(i));

  for (int i = 0; i < 5; ++i) AddRecentFile(files[i]);
  EXPECT_EQ(recentList(), (QStringList{files[4], files[3], files[2], files[1], files[0]}));
  AddRecentFile(files[4]);  // already first: unchanged
  EXPECT_EQ(recentList(), (QStringList{files[4], files[3], files[2], files[1], files[0]}));
  AddRecentFile(files[0]);  // the fifth moves up, the four above it down one
  EXPECT_EQ(recentList(), (QStringList{files[0], files[4], files[3], files[2], files[1]}));

  // Four more files meet a list of five: p6 to p9 go on top, and files[1], which is last by now,
  // falls off the end.
  for (int i = 5; i < 9; ++i) AddRecentFile(files[i]);
  // Eight places: the ninth distinct file pushed the oldest out.
  EXPECT_EQ(recentList(), (QStringList{files[8], files[7], files[6], files[5], files[0], files[4], files[3], files[2]}));
  EXPECT_FALSE(recentList().contains(files[1]));
  AddRecentFile(w.world.path(QStringLiteral("missing.nc")));  // a file that does not exist adds nothing
  EXPECT_EQ(recentList().size(), 8);

  frmEditor* e = OpenDocument(files[2]);  // the last entry comes to the top
  ASSERT_TRUE(e);
  EXPECT_EQ(recentList().first(), files[2]);
  const QString first = ShortenPath(files[2], 25);
  // The captions differ in spacing: one blank after the number in the main window, two in the
  // editor window.
  EXPECT_EQ(w.main->mnuRecentFile->item(1)->text(), QStringLiteral("&1 ") + first);
  EXPECT_EQ(e->mnuRecentFile->item(1)->text(), QStringLiteral("&1  ") + first);
  // Items 1 to 8 hold the entries, so item 8 goes with list index 7. The tag keeps the full path,
  // which the shortened caption cannot give back.
  EXPECT_EQ(MenuArray::tag(e->mnuRecentFile->item(8)), recentList().at(7));
  for (int i = 0; i <= 8; ++i) {
    EXPECT_TRUE(w.main->mnuRecentFile->item(i)->isVisible()) << i;
    EXPECT_TRUE(e->mnuRecentFile->item(i)->isVisible()) << i;
  }
}

TEST(RecentFiles, ADeletedFileDropsOutAndTheRestAreRenumbered) {
  MainWindowWorld w;
  w.start();
  const QString a = w.program(QStringLiteral("a.nc")), b = w.program(QStringLiteral("b.nc")),
                c = w.program(QStringLiteral("c.nc"));
  // Added in this order the list reads c, b, a, which puts b under menu item 2.
  for (const QString& f : {a, b, c}) AddRecentFile(f);
  RefreshRecentMenus();
  ASSERT_EQ(MenuArray::tag(w.main->mnuRecentFile->item(2)), b);
  QFile::remove(b);

  w.main->mnuRecentFile->item(2)->trigger();
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().title, QStringLiteral("File Error"));
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("File not found"));
  EXPECT_TRUE(w.subWindows().isEmpty());
  EXPECT_EQ(recentList(), (QStringList{c, a}));
  EXPECT_EQ(w.main->mnuRecentFile->item(2)->text(), QStringLiteral("&2 ") + ShortenPath(a, 25));
  EXPECT_TRUE(w.main->mnuRecentFile->item(2)->isVisible());
  EXPECT_FALSE(w.main->mnuRecentFile->item(3)->isVisible());
  // The stored keys close up as well: a moves up to RecentFile2, and no third key stays behind.
  const auto keys = ReadSection(QStringLiteral("RecentFiles"));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].first, QStringLiteral("RecentFile1"));
  EXPECT_EQ(keys[1].first, QStringLiteral("RecentFile2"));
}

TEST(SaveDocument, FormatFollowsTheNameAndMainVbsReloadsMacros) {
  MainWindowWorld w;
  CountingHooks hooks;
  w.start();
  frmEditor* e = NewDocument();
  e->rtfTextBox->setText(QStringLiteral("N10 G01 X5\r\nN20 M30"));
  const int n = e->slot();
  w.world.state().DocSlots.at(size_t(n)).Modified = true;

  const QString plain = w.world.path(QStringLiteral("out/Part.nc"));
  // The folder must be there first; a save into a missing one fails, as the next test shows.
  QDir().mkpath(w.world.path(QStringLiteral("out")));
  ASSERT_TRUE(SaveDocument(e, plain));
  EXPECT_EQ(TestWorld::read(plain), QByteArray("N10 G01 X5\r\nN20 M30"));
  // Saving shows the shortened name in capitals, unlike opening, which keeps the letter case.
  // filename() keeps it in both.
  EXPECT_EQ(e->Caption(), ShortenPath(plain, 25).toUpper());
  EXPECT_EQ(e->filename(), plain);
  EXPECT_FALSE(w.world.state().DocSlots.at(size_t(n)).Modified);
  EXPECT_EQ(recentList(), QStringList{plain});
  EXPECT_EQ(hooks.reloads, 1);  // the main window's load only

  const QString rich = w.world.path(QStringLiteral("out/part.Rtf"));
  ASSERT_TRUE(SaveDocument(e, rich));
  EXPECT_TRUE(TestWorld::read(rich).startsWith("{\\rtf"));

  QDir().mkpath(w.world.path(QStringLiteral("Script")));
  const QString macro = w.world.path(QStringLiteral("Script/Main.vbs"));
  ASSERT_TRUE(SaveDocument(e, macro));
  EXPECT_EQ(hooks.reloads, 2);
}

TEST(SaveDocument, AFailedSaveChangesNothing) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  e->rtfTextBox->setText(QStringLiteral("N10"));
  const int n = e->slot();
  w.world.state().DocSlots.at(size_t(n)).Modified = true;
  const QString caption = e->Caption();

  // The folder does not exist, so the write fails. Caption, file name, Modified flag and recent
  // list must stay as they were, so they may change only once the write has succeeded.
  EXPECT_FALSE(SaveDocument(e, w.world.path(QStringLiteral("no/such/folder/x.nc"))));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_TRUE(w.world.dialogs().last().text.endsWith(QStringLiteral("\r\nFile not saved.")));
  EXPECT_EQ(w.world.dialogs().last().icon, MsgIcon::Information);
  EXPECT_EQ(e->Caption(), caption);
  EXPECT_EQ(e->filename(), QStringLiteral("Untitled 1"));
  EXPECT_TRUE(w.world.state().DocSlots.at(size_t(n)).Modified);
  EXPECT_TRUE(recentList().isEmpty());
}

}  // namespace
}  // namespace qv::test
