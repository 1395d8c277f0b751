// Printing: plain text into a PDF (pages, page lines, header, the selection
// question, failures), and rich text handed to the print program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include "app/settings_store.h"
#include "editor/printing.h"
#include "platform/printer.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// The clock of each Document and the expected header texts both come from this one value, so the
// tests don't depend on the time of day.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));
// Formatted with the system locale rather than written out, so the expected text follows the
// machine's settings.
QString date() { return QLocale::system().toString(kNow.date(), QLocale::ShortFormat); }
QString time() { return QLocale::system().toString(kNow.time(), QLocale::ShortFormat); }

// Printing goes into a PDF file for the life of the object.
class PdfTarget {
 public:
  explicit PdfTarget(const QString& path) : old_(qgetenv("QUENVAR_PRINT_PDF")) {
    qputenv("QUENVAR_PRINT_PDF", QFile::encodeName(path));
  }
  ~PdfTarget() { qputenv("QUENVAR_PRINT_PDF", old_); }

 private:
  QByteArray old_;
};

// The text of each page, as pdftotext lays it out, without blank lines.
QList<QStringList> pdfPages(const QString& pdf) {
  // Gives an empty list when pdftotext is missing, fails or finds no readable PDF. Callers
  // therefore assert the number of pages before they index into them.
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  QList<QStringList> pages;
  // pdftotext puts a form feed after each page, so the split leaves an empty last piece, which the
  // check for empty lines drops. A page with no text at all would disappear the same way.
  for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split('\f')) {
    QStringList lines;
    for (const QString& l : page.split('\n'))
      if (!l.trimmed().isEmpty()) lines << l.trimmed();
    if (!lines.isEmpty()) pages << lines;
  }
  return pages;
}

// L of the PDF printer: the page's character lines over a text line, less ten.
int linesPerPage(const QString& scratch) {
  // Measures in a print job of its own, which is aborted once the heights are read. The font size
  // has to be set before the text height is taken, and the result fits the tests only while
  // PrintPlain measures with the same size.
  PdfTarget target(scratch);
  QtPrinter p;
  p.begin("measure");
  p.setFontSize(12);
  const int L = PlainLinesPerPage(p.pageHeightChars(), p.textHeightChars("test"));
  p.abortDoc();
  return L;
}

// Members are built in the order written: world has to come before pdf, which asks it for a path,
// and window before the two boxes that receive it as parent.
struct Document {
  test::TestWorld world;
  test::FixedClock clock{kNow};
  QWidget window;
  RichTextBox* box = new RichTextBox(&window);
  RichTextBox* temp = new RichTextBox(&window);
  QString pdf = world.path("out.pdf");

  // Fills the box with n numbered lines; lines(3, 5) gives N5, N6 and N7. No line end follows the
  // last one, so the text has exactly n lines and page counts aren't off by one.
  void lines(int n, int from = 1) {
    QStringList l;
    for (int i = from; i < from + n; ++i) l << QString("N%1 G01 X%2").arg(i).arg(i);
    box->setText(l.join("\r\n"));
  }
  PrintSources sources(const QString& title = "/cnc/PART1.NC") { return {box, temp, title}; }
  QList<QStringList> printPlain(const QString& title = "/cnc/PART1.NC") {
    // Removed first, so a print that writes nothing can't pass with the pages of the one before.
    QFile::remove(pdf);
    PdfTarget target(pdf);
    PrintPlain(sources(title));
    return pdfPages(pdf);
  }
};

// Counts program lines only: the header lines begin with the document name or "Page", not with N.
int textLines(const QStringList& page) {
  int n = 0;
  for (const QString& l : page) n += l.startsWith('N');
  return n;
}

TEST(PrintPlain, FirstPageHoldsLMinus4LinesAndLaterPagesLMinus3) {
  Document d;
  const int L = linesPerPage(d.world.path("measure.pdf"));
  // Also makes the last case below work: its third page gets 7 lines, and from L = 11 a later page
  // holds at least 8.
  ASSERT_GT(L, 10);

  // Exactly fills page one; the next case adds a single line, which has to open page two.
  d.lines(L - 4);
  QList<QStringList> pages = d.printPlain();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0][0], "/cnc/PART1.NC");
  EXPECT_TRUE(pages[0][1].startsWith("Page # 1 ")) << pages[0][1].toStdString();
  EXPECT_TRUE(pages[0][1].contains(date())) << pages[0][1].toStdString();
  EXPECT_TRUE(pages[0][1].endsWith(time())) << pages[0][1].toStdString();
  EXPECT_EQ(pages[0][2], "N1 G01 X1");
  EXPECT_EQ(textLines(pages[0]), L - 4);
  EXPECT_TRUE(d.world.dialogs().prompts().empty()) << "no selection, no question";

  d.lines(L - 3);
  pages = d.printPlain();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(textLines(pages[0]), L - 4);
  // One arg call replaces both %1 marks. With L = 60, page one ends at N56 and page two holds only
  // N57 G01 X57, without the name and date of page one.
  EXPECT_EQ(pages[1], QStringList({"Page # 2", QString("N%1 G01 X%1").arg(L - 3)}));

  d.lines(2 * L);
  pages = d.printPlain();
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[1][0], "Page # 2");
  EXPECT_EQ(textLines(pages[1]), L - 3);
  EXPECT_EQ(pages[2][0], "Page # 3");
  // With L = 60, the 120 lines split into 56, 57 and 7; the remainder is 7 whatever L is.
  EXPECT_EQ(textLines(pages[2]), 2 * L - (L - 4) - (L - 3));
}

TEST(PrintPlain, TheSelectionChoice) {
  Document d;
  d.lines(8);
  // Line indexes count from zero, and the selection ends where the fifth line starts, so the line
  // end of N4 is included.
  d.box->SetSel(d.box->LineIndex(2), d.box->LineIndex(4));  // lines 3 and 4 with the line end

  // Answers are queued before the call that asks, since the question comes up while printing runs.
  d.world.dialogs().answerMessage(MsgResult::Yes);
  QList<QStringList> pages = d.printPlain();
  ASSERT_EQ(d.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(d.world.dialogs().last().text, "Print only selection?");
  EXPECT_EQ(d.world.dialogs().last().title, "Printing");
  EXPECT_EQ(d.world.dialogs().last().buttons, MsgButtons::YesNo);
  ASSERT_EQ(pages.size(), 1);
  // mid(2) steps over the two header lines, the name and the page line.
  EXPECT_EQ(pages[0].mid(2), QStringList({"N3 G01 X3", "N4 G01 X4"}));
  EXPECT_EQ(pages[0][0], "/cnc/PART1.NC") << "still with the header";

  d.world.dialogs().answerMessage(MsgResult::No);
  pages = d.printPlain();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(textLines(pages[0]), 8);
}

TEST(PrintPlain, NewDocumentPrintsItsUntitledName) {
  Document d;
  d.lines(2);
  const QList<QStringList> pages = d.printPlain("Untitled 3");
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0][0], "Untitled 3");
}

TEST(PrintPlain, FailureIsReportedOnce) {
  Document d;
  d.lines(3);
  PdfTarget target(d.world.path("no such folder/out.pdf"));
  // Called directly because printPlain would set a target of its own over the one in the missing
  // folder.
  PrintPlain(d.sources());
  ASSERT_EQ(d.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(d.world.dialogs().last().text, "There was a problem printing to your printer.");
  EXPECT_EQ(d.world.dialogs().last().buttons, MsgButtons::OK);
}

// ---- Print Rich Text

QString makeProgram(const QString& path) {
  // Opening a file for writing doesn't create its folders, so they are made first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\nexit 0\n");
  f.close();
  // The execute permission is what makes this file count as a program; its content merely exits
  // with success.
  f.setPermissions(f.permissions() | QFile::ExeOwner);
  return path;
}

RtfDocument printed(test::TestWorld& w) { return readRtf(test::TestWorld::read(w.state().PrintRtfFile)); }

TEST(PrintFile, StartsTheProgramWithTheFileAndSlashP) {
  Document d;
  const QString program = makeProgram(d.world.path("My Tools/print prog"));
  // The blanks around the path have to be trimmed, while the one inside "My Tools" has to survive.
  WriteSetting("Startup", "PrintProgram", "  " + program + " ");
  d.box->setText("G0 X1\r\nG1 Y2");
  d.box->SetSel(0, 3);
  d.box->setSelColor(QColor(200, 0, 0));
  d.box->setSelBold(true);
  // Collapses the selection to a caret, so no selection question comes up. The caret is expected
  // at 4 again after printing.
  d.box->setSelStart(4);

  PrintFile(d.sources());
  ASSERT_EQ(d.world.launcher().starts.size(), 1u);
  EXPECT_EQ(d.world.launcher().starts[0].program, program) << "a path with spaces is one argument";
  EXPECT_EQ(d.world.launcher().starts[0].arguments, QStringList({d.world.state().PrintRtfFile, "/p"}));
  EXPECT_TRUE(d.world.dialogs().prompts().empty());
  EXPECT_EQ(d.box->SelLength(), 0);
  EXPECT_EQ(d.box->SelStart(), 4);

  const RtfDocument rtf = printed(d.world);
  const QByteArray header = ("/cnc/PART1.NC  " + date() + "  " + time() + "\r\n\r\n").toLatin1();
  EXPECT_EQ(rtf.text, header + "G0 X1\r\nG1 Y2");
  // The header looks like the document's first character.
  for (qsizetype i : {qsizetype(0), header.size() - 3}) {
    // The second index is the LF of the header's first line end, so the look is checked through
    // the line ends too. The mask keeps only red, green and blue; red 200 is 0xc8.
    EXPECT_EQ(rtf.formatAt(i).color & 0xffffff, 0xc80000u) << i;
    EXPECT_TRUE(rtf.formatAt(i).bold) << i;
  }
  // Offset 4 in the document is the 1 of X1, past the three characters that were made red and
  // bold.
  EXPECT_EQ(rtf.formatAt(header.size() + 4).color & 0xffffff, 0u) << "X1 keeps its own look";
  EXPECT_FALSE(rtf.formatAt(header.size() + 4).bold);
}

TEST(PrintFile, SelectionOnly) {
  Document d;
  WriteSetting("Startup", "PrintProgram", makeProgram(d.world.path("printer")));
  d.box->setText("G0 X1\r\nG1 Y2\r\nG2 X3 R1");
  // Selects the second line with its line end, which is why the expected text ends in CR LF.
  d.box->SetSel(d.box->LineIndex(1), d.box->LineIndex(2));
  d.world.dialogs().answerMessage(MsgResult::Yes);
  PrintFile(d.sources("Untitled 1"));
  EXPECT_EQ(d.world.dialogs().last().text, "Print only selection?");
  EXPECT_EQ(printed(d.world).text, ("Untitled 1  " + date() + "  " + time() + "\r\n\r\nG1 Y2\r\n").toLatin1());
}

TEST(PrintFile, MissingProgramIsLookedForAndStoredWithoutPrinting) {
  Document d;
  WriteSetting("Startup", "PrintProgram", QString("/nowhere/wordpad"));
  d.box->setText("G0 X1");

  // An empty answer stands for a cancelled dialog. The file dialog is then the first prompt and
  // the message the second.
  d.world.dialogs().answerFile(std::nullopt);
  PrintFile(d.sources());
  ASSERT_EQ(d.world.dialogs().prompts().size(), 2u);
  const test::Prompt& find = d.world.dialogs().prompts()[0];
  EXPECT_EQ(find.kind, test::Prompt::OpenFile);
  EXPECT_EQ(find.file.title, "Find Printer Program");
  EXPECT_EQ(find.file.filter, "Program File (*)|*");
  // The dialog proposes the default program's name, not the stored one that could not be found.
  EXPECT_EQ(find.file.fileName, "quenvar-print");
  EXPECT_EQ(find.file.flags, FileFlags::FileMustExist | FileFlags::HideReadOnly);
  EXPECT_EQ(d.world.dialogs().last().text,
            "Wordpad was not located.\r\nPlease try to print again and then locate Wordpad.exe");
  EXPECT_EQ(d.world.dialogs().last().icon, MsgIcon::Exclamation);
  EXPECT_EQ(ReadSetting("Startup", "PrintProgram"), "/nowhere/wordpad") << "a cancel stores nothing";
  EXPECT_TRUE(d.world.launcher().starts.empty());

  const QString found = makeProgram(d.world.path("bin/print it"));
  // Clearing the earlier prompts lets the sizes below count one print at a time.
  d.world.dialogs().clear();
  d.world.dialogs().answerFile(found);
  PrintFile(d.sources());
  EXPECT_EQ(d.world.dialogs().prompts().size(), 1u) << "no message after a choice";
  EXPECT_EQ(ReadSetting("Startup", "PrintProgram"), found);
  EXPECT_TRUE(d.world.launcher().starts.empty()) << "nothing is printed now";

  d.world.dialogs().clear();
  PrintFile(d.sources());
  EXPECT_TRUE(d.world.dialogs().prompts().empty());
  ASSERT_EQ(d.world.launcher().starts.size(), 1u) << "printing again uses it";
  EXPECT_EQ(d.world.launcher().starts[0].program, found);
}

TEST(PrintFile, AStartThatFailsIsAPrintingError) {
  Document d;
  WriteSetting("Startup", "PrintProgram", makeProgram(d.world.path("printer")));
  d.box->setText("G0 X1");
  // The program exists and may be executed, so the search for it succeeds and the error can come
  // only from the start.
  d.world.launcher().succeed = false;
  PrintFile(d.sources());
  ASSERT_EQ(d.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(d.world.dialogs().last().text, "Printing Error 5; could not start");
}

TEST(PrintFile, DefaultProgramIsOursBesideTheEditor) {
  test::TestWorld w;
  // Nothing is stored in a new world, so the default passed in comes back, a bare name without a
  // folder.
  EXPECT_EQ(ReadSetting("Startup", "PrintProgram", defaultPrintProgram()), "quenvar-print");
  const QString ours = makeProgram(w.path("quenvar-print"));
  // The bare name resolves to the full path of the executable in the world's folder; a blank name
  // finds nothing.
  EXPECT_EQ(findPrintProgram("quenvar-print"), ours);
  EXPECT_EQ(findPrintProgram(" "), "");
  EXPECT_EQ(findPrintProgram(w.path("Zolmira.dat")), "") << "not a program";
}

TEST(PrintHelpers, ShortPathAndCutAtNul) {
  EXPECT_EQ(ShortPath("/home/cnc/My Parts/PrintRTF.RTF"), "/home/cnc/My Parts/PrintRTF.RTF");
  // The NULs are added as QChar(0) because a plain literal converted to QString would already end
  // at its first NUL. "ab", NUL, "cd" is cut to "ab", and a leading NUL leaves an empty text.
  const struct {
    QString in, out;
  } rows[] = {{QString("abc"), "abc"}, {QString("ab") + QChar(0) + "cd", "ab"}, {QString(QChar(0)) + "x", ""},
              {"", ""}};
  for (const auto& r : rows) EXPECT_EQ(CutAtNul(r.in), r.out);
}

}  // namespace
