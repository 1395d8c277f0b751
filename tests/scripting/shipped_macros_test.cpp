// The shipped main macro file: it loads without a word, lists its macros, its
// hooks do nothing, and each macro does its job on the sample programs.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/scripting/scripting_world.h"

namespace qv::test {
namespace {

// Splitting keeps what follows the final CR LF as an empty last element, so "A\r\nB\r\n" gives
// "A", "B" and "". Comparing two such lists therefore also compares the line end at the end of the
// text.
QStringList linesOf(const QString& text) { return text.split(QStringLiteral("\r\n")); }

class ShippedMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    w.start();
    // The engine is reached through the main window's script host, so the clock can only be set
    // once start() has run. A fixed time makes the date that ProgramHeader writes predictable; its
    // 12 seconds do not show up in "14:30".
    w.engine().setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 12)); });
  }
  frmEditor* open(const QString& name) {
    frmEditor* doc = OpenDocument(w.world.path(name));
    w.settle();
    return doc;
  }
  // Reads the shipped original rather than the test world's copy, so the expected text does not
  // depend on anything a macro did in the world. Latin-1 maps each byte to one character.
  static QString sample(const char* name) {
    return QString::fromLatin1(TestWorld::read(shippedDataDir() + QStringLiteral("/samples/") + QLatin1String(name)));
  }

  // GoogleTest builds a new fixture for each test, so documents, recorded prompts and added macro
  // code do not carry over from one test to the next.
  ScriptingWorld w;
};

TEST_F(ShippedMacros, LoadQuietlyAndListTheirMacros) {
  frmEditor* doc = open(QStringLiteral("samples/mill_bracket.nc"));
  ASSERT_TRUE(doc);
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  // These are captions, with the ampersand of the access key. choose() compares the item's tag
  // instead, which is why the other tests name the same macro "V_ProgramHeader".
  EXPECT_EQ(w.execute(doc),
            (QStringList{"&ProgramHeader", "&NumberBy5", "&RemoveNWords", "&Extents", "&InchToMetric"}));
  // The hooks do nothing to the document.
  scriptHooks().RunSendTo(QStringLiteral("/usr/bin/dnc"), doc->filename());
  EXPECT_EQ(doc->rtfTextBox->Text(), sample("mill_bracket.nc"));
  EXPECT_FALSE(w.world.dialogs().prompts().size());
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST_F(ShippedMacros, ProgramHeader) {
  frmEditor* doc = open(QStringLiteral("samples/mill_bracket.nc"));
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_ProgramHeader")));
  const QStringList lines = linesOf(doc->rtfTextBox->Text());
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("%"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("O1001 ")));
  EXPECT_EQ(lines[2], QStringLiteral("(PROGRAM MILL_BRACKET.NC)"));
  EXPECT_EQ(lines[3], QStringLiteral("(DATE 2024-03-05 14:30)"));
  // The header adds two lines after the program number, so what stood at index 2 of the sample now
  // stands at index 4. From there on nothing may differ.
  EXPECT_EQ(lines.mid(4), linesOf(sample("mill_bracket.nc")).mid(2));

  // A new document: the header goes at the very top.
  frmEditor* fresh = NewDocument();
  w.settle();
  ASSERT_TRUE(w.choose(fresh, QStringLiteral("V_ProgramHeader")));
  EXPECT_EQ(fresh->rtfTextBox->Text(), QStringLiteral("(PROGRAM UNTITLED 2)\r\n(DATE 2024-03-05 14:30)\r\n"));
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST_F(ShippedMacros, NumberBy5) {
  frmEditor* doc = open(QStringLiteral("samples/drill_plate.nc"));
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_NumberBy5")));
  const QStringList before = linesOf(sample("drill_plate.nc")), after = linesOf(doc->rtfTextBox->Text());
  // The loop below indexes both lists with the same i, so a difference in size has to end the test
  // here.
  ASSERT_EQ(after.size(), before.size());
  // Group 1 is the optional leading slash and group 2 the number. The space after the digits is
  // required, so a number run together with the next word does not match.
  const QRegularExpression seq(QStringLiteral("^(/?)N(\\d+) "));
  int expected = 5;
  for (int i = 0; i < before.size(); ++i) {
    const QString& b = before[i];
    if (b.isEmpty() || b.startsWith(QLatin1Char('(')) || b.startsWith(QLatin1Char('%')) || b.startsWith(QLatin1Char('O'))) {
      EXPECT_EQ(after[i], b) << i;  // comments, tape marks and the program number stay
      continue;
    }
    const auto m = seq.match(after[i]);
    ASSERT_TRUE(m.hasMatch()) << after[i].toStdString();
    EXPECT_EQ(m.captured(2).toInt(), expected) << i;
    // Takes the old slash and number off the sample line, so that the check below can put the new
    // ones in front and show that the rest of the line is unchanged.
    QString rest = b;
    rest.remove(QRegularExpression(QStringLiteral("^/?N\\d+ ")));
    EXPECT_EQ(after[i], m.captured(1) + QStringLiteral("N") + m.captured(2) + QStringLiteral(" ") + rest) << i;
    // Advances only for numbered lines, because the lines skipped above use up no number. The 26th
    // numbered line therefore gets N130, as the check after the loop expects.
    expected += 5;
  }
  EXPECT_TRUE(after.contains(QStringLiteral("/N130 M01 (CHECK HOLE DEPTH)")));

  // Only the lines the selection touches, on from the number above them.
  doc->rtfTextBox->setText(QStringLiteral("N100 G90\r\nG00 X0\r\n(NOTE)\r\nN7 Y5\r\nM30\r\n"));
  // Offsets count both CR and LF. "N100 G90" takes 8 characters plus 2, so the second line starts
  // at 10, "(NOTE)" at 18, "N7 Y5" at 26 and "M30" at 33.
  const int start = 10;                           // "G00 X0"
  doc->rtfTextBox->SetSel(start, start + 20);     // up to the start of "M30"
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_NumberBy5")));
  // Counting goes on from N100 above the selection: "G00 X0" becomes N105, the comment is passed
  // over without using a number, and the old N7 becomes N110. The first and last lines keep their
  // text.
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("N100 G90\r\nN105 G00 X0\r\n(NOTE)\r\nN110 Y5\r\nM30\r\n"));
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST_F(ShippedMacros, RemoveNWords) {
  frmEditor* doc = open(QStringLiteral("samples/lathe_shaft.nc"));
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_RemoveNWords")));
  QStringList expected = linesOf(sample("lathe_shaft.nc"));
  // Builds the expected text independently of the macro. "\\1" puts a leading slash back, and the
  // anchor limits the change to a number at the start of a line.
  for (QString& l : expected) l.replace(QRegularExpression(QStringLiteral("^(/?)N\\d+ ")), QStringLiteral("\\1"));
  const QStringList after = linesOf(doc->rtfTextBox->Text());
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(after.contains(QStringLiteral("/M01")));
  EXPECT_TRUE(after.contains(QStringLiteral("G21 G18 G40 G99")));
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST_F(ShippedMacros, Extents) {
  frmEditor* doc = open(QStringLiteral("samples/mill_bracket.nc"));
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Extents")));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  const Prompt& p = w.world.dialogs().last();
  EXPECT_EQ(p.title, QStringLiteral("Program Extents"));
  EXPECT_EQ(p.icon, MsgIcon::Information);
  // The reference return "G91 G28 Z0." and "G28 X0. Y0." do not count.
  EXPECT_EQ(p.text, QStringLiteral("Extents of ") + doc->filename() +
                        QStringLiteral("\r\n\r\nX   -15.000  to  100.000"
                                       "\r\nY   -15.000  to  80.000"
                                       "\r\nZ   -6.000  to  25.000"));
  EXPECT_EQ(doc->rtfTextBox->Text(), sample("mill_bracket.nc"));

  // Incremental moves add up.
  doc->rtfTextBox->setText(QStringLiteral("G90 G00 X10 Y0\r\nG91 G01 X5 (X99)\r\nX5 Y-2\r\nG90 X0\r\n"));
  w.world.dialogs().clear();
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Extents")));
  // X goes 10, 15, 20 and back to 0, since the 99 in the comment does not count; Y goes 0, then
  // -2. Z has no word at all. Only the end is compared because the message begins with the
  // document's name.
  EXPECT_TRUE(w.world.dialogs().last().text.endsWith(
      QStringLiteral("X   0.000  to  20.000\r\nY   -2.000  to  0.000\r\nZ   not used")));
}

// The shipped extents read the program in one pass over its words; the
// first shipped macro read it line by line. Both must agree, also where a
// comment, a line end or a mode word makes the difference.
TEST_F(ShippedMacros, ExtentsAgreeWithTheLineByLineReading) {
  // The older macro joins the same engine, so choose() finds it in the list beside the shipped
  // one.
  ASSERT_TRUE(w.engine().AddCode(QString::fromLatin1(
      TestWorld::read(fixturesDir() + QStringLiteral("/scripting/extents_line_by_line.vbs")))));
  // Every seventh line sets X and Y absolutely, while Z only ever gets increments: 857 of the 6000
  // lines are absolute, so the other 5143 add up to 1285.75.
  QString longProgram;
  for (int i = 0; i < 6000; ++i)
    longProgram += i % 7 == 3 ? QStringLiteral("G90 X%1 Y0\r\n").arg(i % 50) : QStringLiteral("G91 X1.5 Y-1 Z0.25\r\n");
  // A comment of 70000 characters that nothing but the line end can close. The loop's last line
  // was a G91 line, so the words after the comment are incremental.
  longProgram += QStringLiteral("(") + QString(70000, QLatin1Char('X')) + QStringLiteral("\r\nX-3 Y-300\r\n");
  const QString cases[] = {
      QStringLiteral(""),
      QStringLiteral("X"),
      QStringLiteral("G01 X1 (open comment X50\r\nY2 ;X70 Y-9\r\nZ3 (closed) X4"),
      QStringLiteral("X1 (a\nX9) Y2\r\nX3 ;c\rX8\nY7\r\nZ1 (b\rZ9\r\nZ-1\r\n"),
      QStringLiteral("X10 G91\r\nX5 G90\r\ng91 x1 g90\r\nY1G91Y2\r\n"),
      QStringLiteral("G28 X100\r\nG4 P1 X50\r\nG10 L2 Z-50\r\nX-1 G92\r\nG04.0 X7\r\nG53 Y9\r\nG1 X2\r\n"),
      QStringLiteral("X- Y+.\r\nX1.2.3 Z--1\r\nG9.0.1 X4 N10X5\r\nX1(C)2 Y3\r\n\r\n"),
      QStringLiteral("G+91 X1\r\nX1\r\nG090. X0\r\nG91.00X2\r\nX2G9091\r\nG90-1 X1\r\nG+.28 Z5\r\nG04. Z9\r\n"
                     "G.4 Z8\r\nG0.4 Z7\r\nG40 Z6\r\nG-4 Z3\r\nG90G91X1\r\nG00910 X1\r\nG91 G09.0 X4\r\n"),
      longProgram,
  };
  frmEditor* doc = open(QStringLiteral("samples/mill_bracket.nc"));
  for (const QString& program : cases) {
    doc->rtfTextBox->setText(program);
    // Each program must start with no recorded prompts, because the two reports are compared as
    // entries 0 and 1.
    w.world.dialogs().clear();
    ASSERT_TRUE(w.choose(doc, QStringLiteral("V_Extents")));
    ASSERT_TRUE(w.choose(doc, QStringLiteral("V_ExtentsLineByLine")));
    ASSERT_EQ(w.world.dialogs().prompts().size(), 2u) << program.left(80).toStdString();
    EXPECT_EQ(w.world.dialogs().prompts()[0].text, w.world.dialogs().prompts()[1].text)
        << program.left(80).toStdString();
  }
  EXPECT_TRUE(w.scriptErrors().isEmpty());
}

TEST_F(ShippedMacros, InchToMetric) {
  frmEditor* doc = open(QStringLiteral("samples/mill_bracket.nc"));
  ASSERT_TRUE(w.choose(doc, QStringLiteral("V_InchToMetric")));
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("The program is metric already (G21)."));
  EXPECT_EQ(doc->rtfTextBox->Text(), sample("mill_bracket.nc"));

  w.world.write(QStringLiteral("inch.nc"), TestWorld::read(fixturesDir() + QStringLiteral("/scripting/inch_program.nc")));
  frmEditor* inch = open(QStringLiteral("inch.nc"));
  w.world.dialogs().clear();
  ASSERT_TRUE(w.choose(inch, QStringLiteral("V_InchToMetric")));
  // An inch is 25.4 mm, so X25.4 stands for 1 inch, Z-3.175 for -0.125 and F254.0 for 10. Arc
  // centres are scaled too, while the O, N, G and M numbers are not.
  EXPECT_EQ(inch->rtfTextBox->Text(), QStringLiteral("%\r\nO2000 (INCH SAMPLE)\r\n"
                                                     "N10 G21 G17 G40 G90\r\n"
                                                     "N20 G00 X25.4 Y12.7\r\n"
                                                     "N30 G01 Z-3.175 F254.0\r\n"
                                                     "N40 G02 X50.8 Y38.1 I25.4 J0.0\r\n"
                                                     "N50 G00 Z25.4\r\n"
                                                     "N60 M30\r\n%\r\n"));
  EXPECT_TRUE(inch->FileUndoable());  // one Undo takes the values back
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

}  // namespace
}  // namespace qv::test
