// Large and strange input: documents with NUL bytes, binary bytes, every kind
// of line end, bytes 128-255 and a line of a million characters open, color
// and save without losing a byte; a huge program streams through the passes
// in bounded memory; rich text built to hurt opens as a document; scripts
// that would exhaust the stack, the memory or the time stop with their error.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>
#include <string>

#include "app/documents.h"
#include "editor/frm_editor.h"
#include "editor/junk_filter.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/script_control.h"
#include "tests/reliability/fault_support.h"
#include "tests/support/test_world.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_record.h"
#include "editor/spacing.h"
#include "transforms/operate.h"
#include "transforms/renumber.h"
#include "transforms/replace_engine.h"

namespace qv::test {
namespace {

// The peak resident memory of this process so far, in MB.
long peakMegabytes() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
  return 0;
}

QByteArray allBytes(int times) {
  QByteArray b;
  for (int t = 0; t < times; ++t)
    for (int c = 0; c < 256; ++c) b.append(char(c));
  return b;
}

// What a coloring pass gives back: every line stays a line, and a line that
// ended in a CR alone now ends in CR LF, as every line the program writes.
QByteArray withCrLf(const QByteArray& b) {
  QByteArray out;
  for (qsizetype i = 0; i < b.size(); ++i) {
    out += b[i];
    if (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n')) out += '\n';
  }
  return out;
}

struct OddDocument {
  const char* name;
  QByteArray bytes;
  bool lfOnly;  // the colorizer refuses it and names the junk filter
};

TEST(StrangeInput, OddDocumentsOpenColorAndSaveWithoutLosingAByte) {
  QByteArray high;
  for (int c = 128; c < 256; ++c) high.append(char(c));
  QByteArray longLine;
  while (longLine.size() < 1000000) longLine += "G01 X1.5 Y-2 ";
  longLine.truncate(1000000);
  const OddDocument docs[] = {
      {"NUL bytes", QByteArray("N10 G00\0X1\r\nN20\0\0M30\r\n", 22), false},
      {"a binary file", allBytes(8), false},
      {"LF line ends", "N10 G00\nN20 G01 X1\nN30 M30\n", true},
      {"CR line ends", "N10 G00\rN20 G01 X1\rN30 M30\r", false},
      {"mixed line ends", "N10 G00\r\nN20 G01\nN30 X1\rN40 M30\r\n", false},
      {"bytes 128-255", "N10 (" + high + ")\r\nN20 M30\r\n", false},
      {"one line of 1,000,000 characters", longLine, false},
  };
  for (const OddDocument& d : docs) {
    TestWorld w;
    CreateDocumentSlots();
    const QString path = w.write(QStringLiteral("odd/PART.NC"), d.bytes);
    frmEditor* e = OpenDocument(path);
    ASSERT_NE(e, nullptr) << d.name << ": " << w.dialogs().texts().join('|').toStdString();
    EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), d.bytes) << d.name << ": the document as opened";

    for (int16_t view : {int16_t(0), int16_t(1)}) {
      w.dialogs().clear();
      QElapsedTimer t;
      t.start();
      e->Colorize(view);
      // Linear in the line's length: a million characters by codes once took
      // seconds when the line's format markers were sorted one by one.
      EXPECT_LT(t.elapsed(), kSanitized ? 20000 : 3000) << d.name << ": view " << view;
      EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), d.lfOnly ? d.bytes : withCrLf(d.bytes))
          << d.name << ": colored in view " << view;
      if (d.lfOnly)
        EXPECT_TRUE(w.dialogs().texts().join('|').contains(QStringLiteral("junk filter"))) << d.name;
    }
    const QString copy = w.path(QStringLiteral("odd/COPY.NC"));
    ASSERT_TRUE(SaveDocument(e, copy)) << d.name;
    EXPECT_EQ(TestWorld::read(copy), d.lfOnly ? d.bytes : withCrLf(d.bytes)) << d.name << ": saved byte for byte";
    w.state().DocSlots.at(size_t(e->slot())).Modified = false;
    e->close();
  }
}

TEST(StrangeInput, AHugeProgramStreamsThroughThePassesInBoundedMemory) {
  // 200 MB; a fifth of it in the sanitizer build, which runs several times slower.
  const qint64 size = kSanitized ? (40ll << 20) : (200ll << 20);
  TestWorld w(false);
  const QString in = w.path(QStringLiteral("HUGE.NC"));
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray block;
    for (int n = 1; block.size() < (1 << 20); ++n)
      block += "N" + QByteArray::number(n) + " G01 X" + QByteArray::number(n % 977) + ".5 Y-2.25 Z0.1 F300\r\n";
    for (qint64 written = 0; written < size; written += block.size()) ASSERT_EQ(f.write(block), block.size());
  }
  const long before = peakMegabytes();
  NoProgress none;
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(FilterFile(in, w.path(QStringLiteral("OUT1.NC")), none));
  ASSERT_TRUE(RenumberLines(in, w.path(QStringLiteral("OUT2.NC")), RenumberOptions{}, none));
  const qint64 ms = t.elapsed();
  EXPECT_GE(QFileInfo(w.path(QStringLiteral("OUT2.NC"))).size(), size);
  EXPECT_LT(peakMegabytes() - before, 64) << "the passes must stream, not hold the program";
  RecordProperty("megabytes", int(size >> 20));
  RecordProperty("milliseconds", int(ms));
}

// A measurement more than a test (it takes many seconds): run it with
// --gtest_also_run_disabled_tests --gtest_filter='*TwoHundred*'.
TEST(StrangeInput, DISABLED_AProgramOfTwoHundredMegabytesOpensColorsAndSaves) {
  TestWorld w;
  CreateDocumentSlots();
  const QString path = w.path(QStringLiteral("HUGE.NC"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray block;
    for (int n = 1; block.size() < (1 << 20); ++n)
      block += "N" + QByteArray::number(n) + " G01 X" + QByteArray::number(n % 977) + ".5 Y-2.25 Z0.1 F300\r\n";
    for (int i = 0; i < 200; ++i) ASSERT_EQ(f.write(block), block.size());
  }
  const long before = peakMegabytes();
  QElapsedTimer t;
  t.start();
  frmEditor* e = OpenDocument(path);
  ASSERT_NE(e, nullptr) << w.dialogs().texts().join('|').toStdString();
  const qint64 openMs = t.restart();
  e->Colorize(0);
  const qint64 colorMs = t.restart();
  ASSERT_TRUE(SaveDocument(e, w.path(QStringLiteral("COPY.NC"))));
  const qint64 saveMs = t.elapsed();
  std::fprintf(stderr, "open %lld ms, color by modes %lld ms, save %lld ms, peak memory +%ld MB; messages: %s\n",
               (long long)openMs, (long long)colorMs, (long long)saveMs, peakMegabytes() - before,
               qPrintable(w.dialogs().texts().join('|')));
  w.state().DocSlots.at(size_t(e->slot())).Modified = false;
  e->close();
}

TEST(StrangeInput, ALineOfAMillionCharactersTakesEveryPassInLinearTime) {
  // Once, coloring it by codes took 4 s and operating on it 11 s: each change
  // walked every change before it.
  TestWorld w(false);
  QByteArray line;
  while (line.size() < 1000000) line += "G01 X1.5 Y-2 Z0.25 (C) ";
  line.truncate(1000000);
  const QString in = w.write(QStringLiteral("LONG.NC"), line);
  const QString out = w.path(QStringLiteral("OUT"));
  const SchemeRecord scheme = defaultSchemeRecord();
  const RtfPassPieces pieces = rtfPassPieces(scheme);
  NoProgress none;
  OperateRequest op;
  op.addresses = "XYZ";
  op.spec.value = 10;
  ReplaceRequest rp;
  rp.find = "X";
  rp.replacement = "XX";
  struct Pass {
    const char* name;
    std::function<bool()> run;
  } passes[] = {
      {"colorize by modes", [&] { return colorizeFile(in, out, scheme, true, none).status == ColorizeResult::Done; }},
      {"colorize by codes", [&] { return colorizeFile(in, out, scheme, false, none).status == ColorizeResult::Done; }},
      {"operate", [&] { return OperateFile(in, out, op, pieces, none).status == PassOutcome::Done; }},
      {"replace all", [&] { return ReplaceAndFormatFile(in, out, rp, pieces, none).status == PassOutcome::Done; }},
      {"add spaces", [&] { return ExpandFile(in, out, QStringLiteral("("), none); }},
      {"remove spaces", [&] { return CondenseFile(in, out, QStringLiteral("("), none); }},
      {"junk filter", [&] { return FilterFile(in, out, none); }},
      {"renumber", [&] { return RenumberLines(in, out, RenumberOptions{}, none); }},
  };
  for (const Pass& p : passes) {
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(p.run()) << p.name;
    EXPECT_LT(t.elapsed(), kSanitized ? 20000 : 2000) << p.name;
  }
}

TEST(StrangeInput, TextsTypedByTheUserCannotBreakTheRichTextOfAPass) {
  // Once, a number picture holding RTF markup was written raw: the changed
  // numbers became control words and braces, and the rest of the document
  // was lost on loading.
  TestWorld w(false);
  const QString in = w.write(QStringLiteral("IN.NC"), "N10 X1 Y2\r\nN20 X3\r\n");
  const QString out = w.path(QStringLiteral("OUT.RTF"));
  const RtfPassPieces pieces = rtfPassPieces(defaultSchemeRecord());
  NoProgress none;
  OperateRequest op;
  op.addresses = "X";
  op.spec.op = '+';
  op.spec.value = 1;
  op.spec.picture = NumberPicture("0}\\par{\\b ");
  ASSERT_EQ(OperateFile(in, out, op, pieces, none).status, PassOutcome::Done);
  EXPECT_EQ(readRtf(TestWorld::read(out)).text, QByteArray("N10 X2}\\par{\\b  Y2\r\nN20 X4}\\par{\\b \r\n"));
  ReplaceRequest rp;
  rp.find = "Y2";
  rp.replacement = "}{\\rtf1 {";
  ASSERT_EQ(ReplaceAndFormatFile(in, out, rp, pieces, none).status, PassOutcome::Done);
  EXPECT_EQ(readRtf(TestWorld::read(out)).text, QByteArray("N10 X1 }{\\rtf1 {\r\nN20 X3\r\n"));
}

TEST(StrangeInput, RichTextBuiltToHurtOpensAsADocument) {
  struct Case {
    const char* name;
    QByteArray rtf;
    QByteArray text;
  } cases[] = {
      {"100,000 nested groups", "{\\rtf1\\ansi " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}",
       "deep"},
      {"a \\bin of 2 GB declared", "{\\rtf1\\ansi before\\bin2147483648 after}", "before"},
      {"a \\bin of 2 GB declared in a picture",
       "{\\rtf1\\ansi a{\\pict\\bin2000000000 " + QByteArray(1000, 'x') + "}b}", "a"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    CreateDocumentSlots();
    const QString path = w.write(QStringLiteral("rtf/PART.RTF"), c.rtf);
    QElapsedTimer t;
    t.start();
    frmEditor* e = OpenDocument(path);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_LT(t.elapsed(), 10000) << c.name;
    EXPECT_EQ(e->rtfTextBox->Text().toLatin1(), c.text) << c.name;
    w.state().DocSlots.at(size_t(e->slot())).Modified = false;
    e->close();
  }
}

TEST(StrangeInput, ScriptsThatExhaustTheStackMemoryOrTimeStopWithTheirError) {
  struct Case {
    const char* name;
    const char* code;
    int number;
  } cases[] = {
      {"recursion without end", "Sub R\n  R\nEnd Sub\nR", 28},
      {"a string doubled forty times", "s = \"x\"\nFor i = 1 To 40\n  s = s & s\nNext", 7},
      {"String(2^31-1)", "s = String(2147483647, \"x\")", 7},
      {"ReDim a(2^31-1)", "ReDim a(2147483647)", 7},
      {"ReDim of two huge bounds", "ReDim a(65535, 65535)", 7},
      {"Space(2^31-1)", "s = Space(2147483647)", 7},
      {"a loop inside a built-in", "s = String(20000000, \"a\")\nt = Replace(s, \"A\", \"bb\", 1, -1, vbTextCompare)",
       65500},
      {"a loop without end", "Do\nLoop", 65500},
  };
  const long before = peakMegabytes();
  for (const Case& c : cases) {
    vbs::ScriptControl sc;
    sc.setTimeout(300);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(sc.AddCode(QString::fromLatin1(c.code))) << c.name;
    EXPECT_EQ(sc.Error().Number(), c.number) << c.name << ": " << sc.Error().Description().toStdString();
    EXPECT_LT(t.elapsed(), 10000) << c.name;
    // The engine is still usable after the error.
    EXPECT_EQ(vbs::toLong(sc.Eval(QStringLiteral("1 + 1"))), 2) << c.name;
  }
  EXPECT_LT(peakMegabytes() - before, 1024) << "memory stays bounded";
}

}  // namespace
}  // namespace qv::test
