// quenvar-print, the print program of Print Rich Text: a colored RTF file in,
// printed pages out (into a PDF here), with its text and its colors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/test_world.h"

namespace {

QString program() { return qv::test::shippedDataDir() + "/quenvar-print"; }

// An exit code of -1 stands for a run that crashed, did not start or took too long.
struct PrintRun {
  int exitCode = -1;
  QString err;
};

// Starts from the system environment so that the program still finds its libraries, then adds the
// offscreen platform and the PDF to print into.
PrintRun runPrint(const QStringList& args, const QString& pdf) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QUENVAR_PRINT_PDF", pdf);
  p.setProcessEnvironment(env);
  p.start(program(), args);
  if (!p.waitForFinished(30000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

// The exit code is not looked at: if the tool is not installed, the output is empty and the
// caller's comparison fails.
QString tool(const QString& name, const QStringList& args) {
  QProcess p;
  p.start(name, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(QuenvarPrint, ColoredRtfBecomesPagesWithItsTextAndColors) {
  ASSERT_TRUE(QFile::exists(program())) << "build quenvar-print first";
  QTemporaryDir dir;
  const QString rtf = dir.filePath("PrintRTF.RTF"), pdf = dir.filePath("out.pdf");
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The color table's first entry is empty and means the default color, so \cf1 is red, \cf2 blue
  // and \cf0 the default. Font sizes count half points: \fs48 is 24 points, large enough to leave
  // plenty of colored pixels. \'e9 is the byte for é.
  f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}"
          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
          "\\f0\\fs48\\cf1\\b PART7.NC  14.03.26  09:26\\b0\\par\\par"
          "\\cf1 N10 G00 X10. Y10.\\par\\cf2 N20 G01 Z-1. F100.\\par\\cf0 N30 M30 \\'e9\\par}");
  // Closing flushes the buffered text to disk; the print program is another process and would
  // otherwise read an incomplete file.
  f.close();

  const PrintRun r = runPrint({rtf, "/p"}, pdf);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_TRUE(QFile::exists(pdf));

  const QString text = tool("pdftotext", {"-layout", pdf, "-"});
  QStringList lines;
  // Blank lines and lines of digits alone, such as a page number, are left out. The layout's runs
  // of spaces shrink to one, so the comparison does not depend on column positions.
  for (const QString& l : text.split('\n'))
    if (!l.trimmed().isEmpty() && !l.trimmed().contains(QRegularExpression("^\\d+$"))) lines << l.simplified();
  EXPECT_EQ(lines.join(" | ").toStdString(),
            "PART7.NC 14.03.26 09:26 | N10 G00 X10. Y10. | N20 G01 Z-1. F100. | N30 M30 \u00e9");

  // The colors reach the page: red and blue ink on the rendered first page.
  tool("pdftoppm", {"-r", "60", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("page")});
  // pdftoppm adds the page number to the given prefix, so the image is looked up by pattern.
  const QStringList pngs = QDir(dir.path()).entryList({"page*.png"});
  ASSERT_EQ(pngs.size(), 1);
  const QImage page(dir.filePath(pngs[0]));
  int red = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Each comparison adds 0 or 1. White paper has high red but also high green and blue, so it
      // does not count, and neither do pale edge pixels.
      red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

TEST(QuenvarPrint, PlainTextAndBadUse) {
  ASSERT_TRUE(QFile::exists(program())) << "build quenvar-print first";
  QTemporaryDir dir;
  const QString txt = dir.filePath("part.nc"), pdf = dir.filePath("out.pdf");
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The three lines end in CR LF, a lone CR and a lone LF, and each kind must end exactly one
  // line.
  f.write("G0 X1\r\nG1 Y2\rG2 X3 R1\n");
  f.close();
  ASSERT_EQ(runPrint({txt, "/p"}, pdf).exitCode, 0);
  // Only the first three lines are compared, so whatever else the page carries below them does not
  // matter.
  EXPECT_EQ(tool("pdftotext", {"-layout", pdf, "-"}).split('\n').mid(0, 3).join(" | ").toStdString(),
            "G0 X1 | G1 Y2 | G2 X3 R1");

  // Code 2 stands for wrong arguments, here no file and then two files; code 1 below is for a
  // single file that cannot be read.
  EXPECT_EQ(runPrint({}, pdf).exitCode, 2);
  EXPECT_EQ(runPrint({"a", "b", "/p"}, pdf).exitCode, 2);
  const PrintRun missing = runPrint({dir.filePath("nothing.rtf"), "/p"}, pdf);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("Cannot read")) << missing.err.toStdString();
}

}  // namespace

namespace {

// Help and printing need no display: the editor may start the print program
// from a session without one, and scripts ask for --help anywhere.
TEST(QuenvarPrint, HelpAndPrintingWithoutADisplay) {
  ASSERT_TRUE(QFile::exists(program())) << "build quenvar-print first";
  QTemporaryDir dir;
  const QString txt = dir.filePath("part.nc"), pdf = dir.filePath("out.pdf");
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("N10 G0 X1\r\n");
  f.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  // Unlike runPrint, which names the offscreen platform, this leaves the program to manage with no
  // platform setting and no display.
  env.remove("QT_QPA_PLATFORM");
  env.insert("QUENVAR_PRINT_PDF", pdf);
  QProcess help;
  help.setProcessEnvironment(env);
  help.start(program(), {"--help"});
  ASSERT_TRUE(help.waitForFinished(30000));
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_TRUE(QString::fromLocal8Bit(help.readAllStandardOutput()).startsWith("Usage: quenvar-print"));
  QProcess print;
  print.setProcessEnvironment(env);
  print.start(program(), {txt, "/p"});
  ASSERT_TRUE(print.waitForFinished(30000));
  // The error output is attached so that a failed run shows its reason.
  EXPECT_EQ(print.exitCode(), 0) << print.readAllStandardError().toStdString();
  EXPECT_TRUE(tool("pdftotext", {pdf, "-"}).contains("N10 G0 X1"));
}

}  // namespace
