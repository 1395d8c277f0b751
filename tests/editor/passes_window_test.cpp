// The Options menu's whole-document commands on a real editor window: the
// junk filter, Add Spaces and Remove Spaces.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "coloring/scheme_record.h"
#include "editor/frm_editor.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// The text of a file as the document control reads it.
QString loadedText(const QString& path, int type) {
  RichTextBox box;
  box.LoadFile(path, type);
  return box.Text();
}

// Opens a program and lets its first activation run (which may color it and
// keep a snapshot of its own); the test then starts without an undo file.
frmEditor* openProgram(MainWindowWorld& w, const QByteArray& bytes) {
  frmEditor* e = OpenDocument(w.program("PART.NC", bytes));
  w.settle();
  QFile::remove(w.world.state().UndoFile);
  return e;
}

struct CommandCase {
  const char* name;
  const char* item;  // the menu item
  QByteArray before;
  QString after;
};

class PassCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PassCommands, ReplaceTheDocumentAndKeepAnUndoCopy) {
  const CommandCase& c = GetParam();
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, c.before);
  ASSERT_NE(e, nullptr);
  const QString original = e->rtfTextBox->Text();
  ASSERT_FALSE(e->FileUndoable());

  e->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
  w.settle();  // no late change event may take Undo away

  EXPECT_EQ(e->rtfTextBox->Text(), c.after);
  EXPECT_TRUE(e->FileUndoable());
  EXPECT_TRUE(e->mnuUndo->isEnabled());
  EXPECT_FALSE(e->m_Busy);
  EXPECT_TRUE(w.world.dialogs().prompts().empty()) << w.world.dialogs().texts().join("|").toStdString();
  // The snapshot Undo brings back holds the text as it was.
  EXPECT_EQ(loadedText(w.world.state().UndoFile, 0), original);
  EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));

  // One Undo brings the whole document back.
  e->mnuUndo->trigger();
  EXPECT_EQ(e->rtfTextBox->Text(), original);
}

INSTANTIATE_TEST_SUITE_P(
    OptionsMenu, PassCommands,
    ::testing::Values(
        CommandCase{"junk_filter", "mnuJunkFilter", "\t\r\nN10 G01\tX1\xB0\r\nN20 M30\r\n",
                    QStringLiteral("N10 G01X1\r\nN20 M30\r\n")},
        CommandCase{"add_spaces", "mnuAddSpaces", "N10G01X1.5(KEEP1A)\r\nT1M6\r\n",
                    QStringLiteral("N10 G01 X1.5(KEEP1A)\r\nT1 M6\r\n")},
        CommandCase{"remove_spaces", "mnuRemove", "N10 G01 X1.5 (A B)\r\n  T1 M6  \r\n",
                    QStringLiteral("N10G01X1.5(A B)\r\nT1M6\r\n")}),
    [](const ::testing::TestParamInfo<CommandCase>& i) { return std::string(i.param.name); });

TEST(PassCommands, SpacingUsesTheSchemesCommentCharacter) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = openProgram(w, "G1X1;MOVE2X\r\n(G1X1)\r\n");
  w.world.state().SchemeBuffer.Sets[0].Code[CatComment] = QStringLiteral(";              ");
  e->AddSpaces();
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("G1 X1;MOVE2X\r\n(G1 X1)\r\n"));
}

TEST(PassCommands, AnEmptyDocumentIsLeftAlone) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  // Activation applies the scheme's look through the working files; only
  // what the commands do counts here.
  QFile::remove(w.world.state().UndoFile);
  QFile::remove(w.world.state().Temp2File);
  for (const char* item : {"mnuJunkFilter", "mnuAddSpaces", "mnuRemove"}) {
    e->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    EXPECT_FALSE(QFile::exists(w.world.state().UndoFile)) << item;
    EXPECT_FALSE(QFile::exists(w.world.state().Temp2File)) << item;
    EXPECT_FALSE(e->FileUndoable()) << item;
  }
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(PassCommands, AFailureLeavesTheDocumentAsItWas) {
  // A working file cannot be written (a folder stands in its place): with
  // TEMP2.TXT the pass must not run on an older copy, with TEMP3.TXT the pass
  // itself fails; either way nothing is loaded.
  struct Case {
    const char* item;
    const char* reason;
  } cases[] = {{"mnuJunkFilter", "Unable to filter file."},
               {"mnuAddSpaces", "Unable to expand file."},
               {"mnuRemove", "Unable to remove spaces."}};
  for (const bool blockInput : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.item) + (blockInput ? " TEMP2" : " TEMP3"));
      MainWindowWorld w;
      w.start();
      frmEditor* e = openProgram(w, "N10G01X1\r\n");
      const App& a = w.world.state();
      w.world.write(blockInput ? "TEMP3.TXT" : "TEMP2.TXT", "STALE\r\n");
      const QString blocked = blockInput ? a.Temp2File : a.Temp3File;
      QFile::remove(blocked);  // the open left a copy of the document in TEMP2.TXT
      ASSERT_TRUE(QDir().mkpath(blocked));
      e->setFileUndoable(true);

      e->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();

      EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10G01X1\r\n"));
      EXPECT_TRUE(e->FileUndoable());  // kept: the previous snapshot still holds
      EXPECT_FALSE(QFile::exists(a.UndoFile));
      EXPECT_FALSE(e->m_Busy);
      EXPECT_EQ(w.main->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
      ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
      const Prompt& p = w.world.dialogs().last();
      EXPECT_TRUE(p.text.startsWith(QString::fromLatin1(c.reason) + "\r\n")) << p.text.toStdString();
      EXPECT_GT(p.text.size(), QString::fromLatin1(c.reason).size() + 2);  // a description follows
      EXPECT_EQ(p.title, QStringLiteral("File error. "));
      EXPECT_EQ(p.icon, MsgIcon::Information);
    }
  }
}

}  // namespace
}  // namespace qv::test
