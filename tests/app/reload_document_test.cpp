// The reload of a whole-document command's result: undo snapshot, caret and
// top line put back, the "All Other Text" look before a plain load, one report
// of the last error.
#include <gtest/gtest.h>

#include <QFile>

#include "app/app_state.h"
#include "app/reload_document.h"
#include "coloring/rtf_writer.h"
#include "platform/rich_text_box.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

QByteArray numberedLines(int count, const char* tag) {
  QByteArray b;
  for (int i = 0; i < count; ++i) b += "N" + QByteArray::number(i) + " " + tag + " X" + QByteArray::number(i) + "\r\n";
  b.chop(2);
  return b;
}

class ReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SchemeRecord& s = world.state().SchemeBuffer;
    s.BackColor = 0x00FFEEDD;
    s.Sets[0].Color[CatOtherText] = 0x000000C0;  // dark red "All Other Text"
    ASSERT_EQ(buildRtfHeader(s), "");
    box.resize(500, 400);
    box.show();
  }

  // Loads text, puts the caret at pos and line top at the top of the view.
  void prepare(const QByteArray& text, int pos, int top) {
    box.LoadFile(world.write("start.txt", text), 1);
    box.setSelStart(pos);
    box.LineScroll(top - box.GetFirstVisibleLine());
    ASSERT_EQ(box.GetFirstVisibleLine(), top);
    ASSERT_EQ(box.SelStart(), pos);
  }

  test::TestWorld world{false};
  RichTextBox box;
};

TEST_F(ReloadTest, KeepsCaretAndTopLineAndWritesTheSnapshot) {
  const QByteArray before = numberedLines(600, "G01");
  prepare(before, 0, 0);
  const int caret = box.LineIndex(300) + 4;
  prepare(before, caret, 280);

  const QByteArray after = numberedLines(600, "G00");  // same lengths, new text
  ReloadDocument(box, world.write("TEMP3.TXT", after), 1);
  EXPECT_EQ(box.Text().toLatin1(), after);
  EXPECT_EQ(box.SelStart(), caret);
  EXPECT_EQ(box.SelLength(), 0);
  EXPECT_EQ(box.GetFirstVisibleLine(), 280);
  EXPECT_TRUE(world.dialogs().prompts().empty());

  // The snapshot holds the old content as rich text.
  RichTextBox check;
  check.LoadFile(world.state().UndoFile, 0);
  EXPECT_EQ(check.Text().toLatin1(), before);
  EXPECT_TRUE(world.read(world.state().UndoFile).startsWith("{\\rtf"));
}

TEST_F(ReloadTest, PlainTextTakesTheAllOtherTextLook) {
  prepare("X1\r\nX2", 0, 0);
  ReloadDocument(box, world.write("TEMP3.TXT", "Y1\r\nY2"), 1);
  EXPECT_EQ(box.Text(), "Y1\r\nY2");
  EXPECT_EQ(box.BackColor(), QColor(0xDD, 0xEE, 0xFF));
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(0xC0, 0, 0));
  EXPECT_EQ(world.state().SelectedSet, 0);
  EXPECT_EQ(world.state().SelectedCategory, 12);
  EXPECT_TRUE(QFile::exists(world.path("sampletext.rtf")));
}

TEST_F(ReloadTest, CaretAboveTheViewGoesToTheStartOfTheTopLine) {
  const QByteArray text = numberedLines(600, "G01");
  prepare(text, 0, 0);
  prepare(text, box.LineIndex(10) + 2, 10);
  box.LineScroll(270);  // the caret stays on line 10, scrolled out above
  ASSERT_EQ(box.GetFirstVisibleLine(), 280);
  ReloadDocument(box, world.write("TEMP3.TXT", text), 1);
  EXPECT_EQ(box.GetFirstVisibleLine(), 280);
  EXPECT_EQ(box.SelStart(), box.LineIndex(280));
}

TEST_F(ReloadTest, ShorterTextPutsTheCaretAtTheEnd) {
  const QByteArray text = numberedLines(600, "G01");
  prepare(text, 0, 0);
  prepare(text, box.LineIndex(300), 280);
  const QByteArray shorter = numberedLines(30, "G00");
  ReloadDocument(box, world.write("TEMP3.TXT", shorter), 1);
  EXPECT_EQ(box.Text().toLatin1(), shorter);
  EXPECT_EQ(box.SelStart(), shorter.size());
  EXPECT_TRUE(world.dialogs().prompts().empty());
}

TEST_F(ReloadTest, UndoReloadWritesNoSnapshotAndBringsColorsBack) {
  // A colored document, replaced by a plain result: the snapshot is rich text.
  box.setTextRTF("{\\rtf1\\ansi{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;}\\cf1 G01 X1\\par}");
  ASSERT_EQ(box.Text(), "G01 X1");
  ReloadDocument(box, world.write("TEMP3.TXT", "G01 X2"), 1);
  const QByteArray snapshot = world.read(world.state().UndoFile);
  ASSERT_FALSE(snapshot.isEmpty());

  ReloadDocument(box, world.state().UndoFile, 0);
  EXPECT_EQ(box.Text(), "G01 X1");
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(0, 128, 0));
  EXPECT_EQ(world.read(world.state().UndoFile), snapshot) << "Undo's own reload keeps the snapshot";

  // The comparison is exact: the same file named in another letter case is
  // another file, and a snapshot is written first.
  const QString otherCase = world.state().AppPath + "undo.rtf";
  QFile::copy(world.state().UndoFile, otherCase);
  box.setText("CHANGED");
  ReloadDocument(box, otherCase, 0);
  EXPECT_EQ(box.Text(), "G01 X1");
  RichTextBox check;
  check.LoadFile(world.state().UndoFile, 0);
  EXPECT_EQ(check.Text(), "CHANGED");
}

TEST_F(ReloadTest, FailuresAreReportedOnceAtTheEnd) {
  prepare("KEEP", 0, 0);
  ReloadDocument(box, world.path("missing.txt"), 1);
  ASSERT_EQ(world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(world.dialogs().last().buttons, MsgButtons::OK);
  EXPECT_EQ(box.Text(), "SampleText") << "the sample line of the look is what is left";
  EXPECT_EQ(world.read(world.state().UndoFile).contains("KEEP"), true) << "the old content is in the snapshot";

  // A snapshot that cannot be written does not stop the reload.
  world.dialogs().clear();
  world.state().UndoFile = world.path("no/folder/UNDO.RTF");
  ReloadDocument(box, world.write("TEMP3.TXT", "NEW"), 1);
  EXPECT_EQ(box.Text(), "NEW");
  EXPECT_EQ(world.dialogs().prompts().size(), 1u);
}

}  // namespace
