// "Application" as macros see it: the members on the active document, their
// edge cases, no document at all, and Fmt.
#include <gtest/gtest.h>

#include "coloring/scheme_selection.h"
#include "platform/vbscript/format.h"
#include "tests/scripting/scripting_world.h"
#include "transforms/number_picture.h"

namespace qv::test {
namespace {

// Runs macro lines against a live editor window and checks both what the macro reads back and what
// the text control holds. The fixture starts the program with an empty main macro and one new
// document; run() executes statements, value() evaluates an expression, and box() reaches the
// control directly, so a member can be written on one side and read on the other. The plain tests
// further down need no such setup: one builds a world without a document, the others call Fmt
// without any engine.
class ApplicationMembers : public ::testing::Test {
 protected:
  // The main macro has to be written before start(), which loads it, and the document needs the
  // running program. A null doc is a fatal failure, which keeps the test body from running, so
  // box() can dereference doc unchecked.
  void SetUp() override {
    w.mainScript("");
    w.start();
    doc = NewDocument();
    w.settle();
    ASSERT_TRUE(doc);
  }
  // A failure here does not stop the test; it prints the engine's own error text beside the code
  // that caused it.
  void run(const QString& code) {
    EXPECT_TRUE(w.engine().AddCode(code)) << code.toStdString() << ": "
                                           << w.engine().Error().Description().toStdString();
  }
  // Reports no engine error by itself, so the caller's comparison has to show that an expression
  // failed.
  vbs::Variant value(const QString& expression) { return w.engine().Eval(expression); }
  RichTextBox& box() { return *doc->rtfTextBox; }

  ScriptingWorld w;
  frmEditor* doc = nullptr;
};

TEST_F(ApplicationMembers, LineNumberAndLineText) {
  box().setText(QStringLiteral("G90\r\nG0 X0 Y0\r\nG1 X10 F200\r\nM30\r\n"));
  struct Case {
    int caret;
    int line;
    const char* text;
  } cases[] = {
      {17, 2, "G1 X10 F200"},  // inside the third line
      {15, 2, "G1 X10 F200"},  // at its start
      {0, 0, "G90"},
      {3, 0, "G90"},           // at the end of the first line, before its CR LF
      {33, 4, ""},             // after the last line break: the empty last line
  };
  for (const Case& c : cases) {
    box().setSelStart(c.caret);
    EXPECT_EQ(value(QStringLiteral("LineNumber")).asLong(), c.line) << c.caret;
    EXPECT_EQ(vbs::toStr(value(QStringLiteral("Application.LineText()"))), QString::fromLatin1(c.text)) << c.caret;
  }
  // A count, while LineNumber starts at 0: the empty last line is number 4 of 5.
  EXPECT_EQ(value(QStringLiteral("LineCount")).asLong(), 5);
}

TEST_F(ApplicationMembers, SelectAllAndDeleteThroughTheSelection) {
  box().setText(QStringLiteral("N10 G00 X0\r\nN20 M30\r\n"));
  // SelStart has to come first, because writing it drops the selection that SelLength makes.
  run(QStringLiteral("SelStart = 0\r\nSelLength = Len(Text)"));
  EXPECT_EQ(box().SelText(), QStringLiteral("N10 G00 X0\r\nN20 M30\r\n"));
  // 10 + 2 + 7 + 2: both characters of each line break count.
  EXPECT_EQ(value(QStringLiteral("SelLength")).asLong(), 21);
  run(QStringLiteral("SelText = \"\""));
  EXPECT_EQ(box().Text(), QString());
  // An empty text still has one line.
  EXPECT_EQ(value(QStringLiteral("LineCount")).asLong(), 1);
}

TEST_F(ApplicationMembers, SelectionAndTextWrites) {
  box().setText(QStringLiteral("G01 X10 Y20"));
  run(QStringLiteral("SelStart = 4: SelLength = 3"));
  EXPECT_EQ(vbs::toStr(value(QStringLiteral("SelText"))), QStringLiteral("X10"));
  // Writing SelStart moves the caret and drops the selection.
  run(QStringLiteral("SelStart = 8"));
  EXPECT_EQ(box().SelStart(), 8);
  EXPECT_EQ(box().SelLength(), 0);
  // SelText replaces the selection; the caret ends after it.
  run(QStringLiteral("SelStart = 4: SelLength = 3: SelText = \"X12.5\""));
  EXPECT_EQ(box().Text(), QStringLiteral("G01 X12.5 Y20"));
  // Start 4 plus the 5 characters of X12.5.
  EXPECT_EQ(box().SelStart(), 9);
  // Values the control cannot take are skipped without an error.
  run(QStringLiteral("SelStart = -1: SelLength = \"many\": SelStart = 1000"));
  // 1000 is past the end and puts the caret at 13, the length of "G01 X12.5 Y20".
  EXPECT_EQ(box().SelStart(), 13);
  run(QStringLiteral("Text = \"M30\" & vbCrLf"));
  EXPECT_EQ(box().Text(), QStringLiteral("M30\r\n"));
  // Read-only members ignore writes.
  run(QStringLiteral("LineCount = 7: filename = \"x\""));
  EXPECT_EQ(doc->filename(), QStringLiteral("Untitled 1"));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST_F(ApplicationMembers, FileNames) {
  EXPECT_EQ(vbs::toStr(value(QStringLiteral("filename"))), QStringLiteral("Untitled 1"));
  const QString file = w.program(QStringLiteral("part.nc"));
  // The opened file becomes the active document, so the same member now answers with its path
  // instead of the untitled name.
  OpenDocument(file);
  w.settle();
  EXPECT_EQ(vbs::toStr(value(QStringLiteral("Application.filename"))), file);
}

TEST_F(ApplicationMembers, LikeString) {
  // A match returns the length of the text, here 4. No match and an unreadable pattern both return
  // Empty, so a macro cannot tell the two apart.
  EXPECT_EQ(value(QStringLiteral("LikeString(\"N100\", \"N###\")")).asLong(), 4);
  EXPECT_TRUE(value(QStringLiteral("LikeString(\"N100\", \"N##\")")).isEmpty());
  EXPECT_TRUE(value(QStringLiteral("LikeString(\"N100\", \"N[\")")).isEmpty());
  EXPECT_EQ(value(QStringLiteral("Application.LikeString(\"T0101\", \"T[0-9]*\")")).asLong(), 5);
}

TEST_F(ApplicationMembers, CommandsReachTheDocument) {
  box().setText(QStringLiteral("N10G01X10Y20\r\n"));
  run(QStringLiteral("AddSpaces"));
  EXPECT_EQ(box().Text(), QStringLiteral("N10 G01 X10 Y20\r\n"));
  EXPECT_TRUE(doc->FileUndoable());

  const QString first = vbs::toStr(value(QStringLiteral("Scheme")));
  EXPECT_FALSE(first.isEmpty());
  run(QStringLiteral("Scheme = \"Dark\""));
  EXPECT_EQ(vbs::toStr(value(QStringLiteral("Scheme"))), QStringLiteral("Dark"));

  box().setText(QStringLiteral("G01 Z-1.25 F200\r\n"));
  // -1.25 + 0.5 = -0.75. The picture demands one decimal and allows three more, so both digits
  // stay; F200 is untouched because only Z is named.
  run(QStringLiteral("Operate \"Z\", \"+\", \"0.5\", \"##0.0###\""));
  EXPECT_EQ(box().Text(), QStringLiteral("G01 Z-0.75 F200\r\n"));
  // The exponent form is refused as an operand. The user gets a message and the text keeps its
  // value, yet the macro line itself ends without a script error.
  run(QStringLiteral("Application.Operate \"Z\", \"+\", \"1e3\", \"0\""));
  ASSERT_FALSE(w.world.dialogs().prompts().empty());
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("Value must be a valid number."));
  EXPECT_EQ(box().Text(), QStringLiteral("G01 Z-0.75 F200\r\n"));
}

TEST(ApplicationWithoutDocument, GettersAreEmptyAndActionsDoNothing) {
  ScriptingWorld w;
  w.mainScript("");
  w.start();
  vbs::ScriptControl& e = w.engine();
  // The error text is checked too, so that an Empty left behind by a failed Eval would not pass.
  for (const char* getter : {"SelText", "SelLength", "SelStart", "Text", "LineCount", "LineNumber", "LineText",
                             "filename", "Scheme", "Application.Text"}) {
    const vbs::Variant v = e.Eval(QString::fromLatin1(getter));
    EXPECT_TRUE(v.isEmpty()) << getter;
    EXPECT_TRUE(e.Error().Description().isEmpty()) << getter;
  }
  // All the actions go in as one block: an error in any of them makes AddCode fail.
  EXPECT_TRUE(e.AddCode(QStringLiteral("SelText = \"x\": SelStart = 3: Text = \"y\": Scheme = \"Dark\"\r\n"
                                       "Save: Colorize 1: AddSpaces: JunkFilter: LoadMenuArray\r\n"
                                       "KeyPress \"abc\"")))
      << e.Error().Description().toStdString();
  w.settle();
  EXPECT_TRUE(w.main->mdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
  // What needs no document still works.
  EXPECT_EQ(vbs::toStr(e.Eval(QStringLiteral("Fmt(2.5, \"0.00\")"))), QStringLiteral("2.50"));
  EXPECT_EQ(e.Eval(QStringLiteral("LikeString(\"G01\", \"G##\")")).asLong(), 3);
}

TEST(ApplicationFmt, NumbersAndDates) {
  using vbs::Variant;
  // Serial 45298 is Sunday, 7 January 2024. 1 January was a Monday, so week 1 ended on Saturday
  // the 6th; the 7th is therefore weekday 1 of week 2, and 45297 is weekday 7 of week 1.
  struct Case {
    Variant value;
    const char* format;
    const char* expect;
  } cases[] = {
      // The operate pictures.
      {Variant::dbl(1), "##0.0###", "1.0"},
      {Variant::dbl(12.34567), "##0.0###", "12.3457"},
      {Variant::dbl(0.25), "##0.0###", "0.25"},
      {Variant::dbl(-2), "##0.0###", "-2.0"},
      {Variant::dbl(100), "##0.0###", "100.0"},
      {Variant::string(QStringLiteral("25.4")), "0.000", "25.400"},
      // Named formats.
      {Variant::dbl(1234.5), "Standard", "1,234.50"},
      {Variant::dbl(1234.5), "Fixed", "1234.50"},
      {Variant::dbl(0.125), "Percent", "12.50%"},
      // Dates: weeks start on Sunday, week 1 holds 1 January.
      {Variant::date(45298), "yyyy-mm-dd", "2024-01-07"},  // a Sunday
      {Variant::date(45298), "w ww", "1 2"},
      {Variant::date(45297), "ddd w ww", "Sat 7 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vbs::toStr(Fmt(c.value, QString::fromLatin1(c.format))), QString::fromLatin1(c.expect)) << c.format;
  // Text that is no number comes back as it stands; a value the format
  // cannot take at all is empty, not an error.
  EXPECT_EQ(vbs::toStr(Fmt(Variant::string(QStringLiteral("abc")), QStringLiteral("0.00"))), QStringLiteral("abc"));
  EXPECT_TRUE(Fmt(Variant::array(vbs::ArrayData::fromValues({Variant::dbl(1)})), QStringLiteral("0")).isEmpty());
}

TEST(ApplicationFmt, AgreesWithTheOperatePicture) {
  // Edge values for rounding: 99.99995 carries into 100.0 under "0.0", 123456.789 has more integer
  // digits than any picture has places, and -0.00004 rounds to zero in every picture, where both
  // formatters must treat the sign alike.
  const double values[] = {0, 1, -1, 0.5, -0.5, 0.05, 12.34567, -12.34567, 100, 0.0004, 99.99995, 123456.789, -0.00004};
  const char* pictures[] = {"##0.0###", "0", "0.0", "#.##", "0.000", "00.00", "###", "#0.0#"};
  for (const char* p : pictures)
    for (double v : values)
      EXPECT_EQ(vbs::toStr(Fmt(vbs::Variant::dbl(v), QString::fromLatin1(p))),
                FormatNumberPicture(v, QString::fromLatin1(p)))
          << p << " " << v;
}

}  // namespace
}  // namespace qv::test
