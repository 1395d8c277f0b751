// The RTF writer: the program's dialect byte for byte, round trips through
// our reader and through the control, and a second reader (LibreOffice).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/rich_text_box.h"
#include "platform/rtf_document.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

using qv::CharFormat;
using qv::RtfDocument;

namespace {

// Base format for the tests below: size is in half points, so 20 is 10 pt and comes out as \fs20.
// Colors are QRgb values with the alpha byte first, so 0xffff0000 is red.
CharFormat courier(QRgb color) {
  CharFormat f;
  f.font = "Courier New";
  f.family = "fmodern";
  f.halfPoints = 20;
  f.color = color;
  return f;
}

// Builds a document from pieces of (text, format).
RtfDocument build(std::initializer_list<std::pair<QByteArray, CharFormat>> pieces, int leftIndent = 0) {
  RtfDocument doc;
  doc.leftIndent = leftIndent;
  for (const auto& [text, f] : pieces) {
    // Equal formats share one id, so pieces formatted A, B, A give two entries in formats and the
    // ids 0, 1, 0.
    size_t id = 0;
    while (id < doc.formats.size() && doc.formats[id] != f) ++id;
    if (id == doc.formats.size()) doc.formats.push_back(f);
    doc.text += text;
    // One style byte per text byte keeps both arrays the same length; the id must therefore fit in
    // a byte.
    doc.styles += QByteArray(text.size(), char(id));
  }
  // Without pieces the loop adds no format, so the empty document gets one here.
  if (doc.formats.empty()) doc.formats.push_back(courier(0xff000000));
  return doc;
}

// Compares formats by value, not by style id, because a reader may number its formats differently.
// The text check comes first, as it makes every index valid in both documents. A failing ASSERT
// leaves just this helper; the calling test goes on.
void expectSameContent(const RtfDocument& a, const RtfDocument& b, const char* name) {
  ASSERT_EQ(a.text, b.text) << name;
  for (qsizetype i = 0; i < a.text.size(); ++i) {
    if (a.text[i] == '\n' || a.text[i] == '\r') continue;  // line ends carry no format of their own
    ASSERT_TRUE(a.formatAt(i) == b.formatAt(i)) << name << " at " << i;
  }
}

}  // namespace

TEST(RtfWriter, WritesTheProgramsDialectByteForByte) {
  // The two formats differ in color alone, so they share \f0 and take \cf0 and \cf1. The second
  // text holds both braces and a backslash, the characters that RTF requires to be escaped.
  RtfDocument doc = build({{"N10 G00\r\n", courier(0xff000000)}, {"(X {1}\\)", courier(0xffff0000)}});
  // RTF readers skip raw CR LF, so the break after G00 is carried by the \par that follows it. The
  // \par before the closing brace ends the last paragraph and stands for no line end in the text.
  QByteArray expected =
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
      "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
      "\\deflang1033\\pard\\plain\\li0 \\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 N10 G00\r\n"
      "\\par\\li0 \\f0\\fs20\\cf1\\b0\\i0\\strike0\\ul0 (X \\{1\\}\\\\)\r\n"
      "\\par}\r\n";
  EXPECT_EQ(qv::writeRtf(doc), expected);
}

TEST(RtfWriter, RoundTripsThroughOurReader) {
  CharFormat arial = courier(0xff0000ff);
  arial.font = "Arial";
  arial.family = "fswiss";
  // An odd count, 13.5 pt, would be lost if a size were rounded to whole points.
  arial.halfPoints = 27;
  arial.bold = arial.underline = true;
  CharFormat struck = courier(0xff00ff00);
  struck.italic = struck.strike = true;
  CharFormat marked = courier(0xff000000);  // background equal to color 0
  // The flag must survive although the background is the first color used: taking color index 0
  // for "no background" would fail here.
  marked.hasBack = true;
  marked.back = 0xff000000;
  CharFormat yellow = courier(0xff112233);
  yellow.hasBack = true;
  yellow.back = 0xffffff00;
  QByteArray allBytes;
  // Includes NUL, braces and the backslash. LF (10) and CR (13) are not adjacent, so both occur as
  // lone line ends.
  for (int i = 0; i < 256; ++i) allBytes.append(char(i));

  struct Case {
    const char* name;
    RtfDocument doc;
  } cases[] = {
      {"styles, fonts and sizes", build({{"N10 ", courier(0xff000000)}, {"G01", arial}, {" X1\r\n", struck},
                                         {"(NOTE)", courier(0xff000000)}}, 400)},
      {"backgrounds", build({{"a", marked}, {"b", yellow}, {"c", courier(0xff000000)}})},
      {"every byte", build({{allBytes, courier(0xff000000)}})},
      {"lone line ends and tabs", build({{"a\rb\nc\td\r\n\r\n", courier(0xff000000)}})},
      {"ends in a line end", build({{"N10\r\n", courier(0xff000000)}})},
      {"only line ends", build({{"\r\n\r\n", courier(0xff000000)}})},
      {"empty", build({})},
      {"a word after an escape", build({{"\\par{}x", courier(0xff000000)}})},
  };
  for (const Case& c : cases) {
    QByteArray rtf = qv::writeRtf(c.doc);
    RtfDocument back = qv::readRtf(rtf);
    expectSameContent(c.doc, back, c.name);
    EXPECT_EQ(back.leftIndent, c.doc.leftIndent) << c.name;
    // Comparing bytes also catches fonts or colors that change their order in the tables, which
    // the comparison by value above lets through.
    EXPECT_EQ(qv::writeRtf(back), rtf) << c.name;  // stable on a second pass
  }
}

TEST(RtfWriter, SelRtfWrittenBackRestoresTextAndFormat) {
  qv::RichTextBox box;
  box.setTextRTF(qv::writeRtf(build({{"N10 ", courier(0xff000000)}, {"G01", courier(0xffff0000)},
                                     {" X1\r\nN20 Y2", courier(0xff0000ff)}})));
  ASSERT_EQ(box.Text(), "N10 G01 X1\r\nN20 Y2");
  // A whole line without its line end, as Cut Line takes it.
  box.SetSel(0, box.LineLength(0));
  // Must be read before the next line deletes the selection. It covers the ten characters "N10 G01
  // X1" without the CR LF.
  QByteArray line = box.SelRTF();
  box.setSelText("");
  EXPECT_EQ(box.Text(), "\r\nN20 Y2");
  box.setSelStart(box.LineIndex(1));
  box.setSelRTF(line);
  EXPECT_EQ(box.Text(), "\r\nN10 G01 X1N20 Y2");
  EXPECT_EQ(box.SelStart(), 12);  // caret after the inserted text
  // Two characters of CR LF plus four of "N10 " put G01 at 6 to 9; the blue " X1" follows at 9 to
  // 12.
  box.SetSel(6, 9);
  EXPECT_EQ(box.SelText(), "G01");
  EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
  box.SetSel(9, 12);
  EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
  // Undo takes the insertion back as one step.
  box.Undo();
  EXPECT_EQ(box.Text(), "\r\nN20 Y2");
}

TEST(RtfWriter, ClipboardCarriesRichText) {
  qv::RichTextBox a, b;
  a.setTextRTF(qv::writeRtf(build({{"AB", courier(0xffff0000)}, {"CD", courier(0xff00ff00)}})));
  // The selection crosses the color change: B is red, C is green.
  a.SetSel(1, 3);
  a.Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "BC");
  b.setText("xy");
  b.setSelStart(1);
  b.Paste();
  EXPECT_EQ(b.Text(), "xBCy");
  // Selects the C in "xBCy"; green shows that Paste took the format along with the text.
  b.SetSel(2, 3);
  EXPECT_EQ(b.SelColor(), QColor(0, 255, 0));
  a.SetSel(0, 1);
  a.Cut();
  EXPECT_EQ(a.Text(), "BCD");
  ASSERT_TRUE(a.CanUndo());
  a.Undo();
  EXPECT_EQ(a.Text(), "ABCD");
  // Plain text from elsewhere: line ends become CR LF, format of the caret.
  QGuiApplication::clipboard()->setText("1\n2\r3");
  // Index 4 is the end of "xBCy", so the plain text is appended.
  b.setSelStart(4);
  b.Paste();
  EXPECT_EQ(b.Text(), "xBCy1\r\n2\r\n3");
}

TEST(RtfWriter, RichFilesRoundTripThroughTheControl) {
  QTemporaryDir dir;
  QString path = dir.filePath("p.rtf");
  CharFormat bold = courier(0xff008000);
  bold.bold = true;
  // The byte \xe9 lies outside ASCII, so the file must also bring such characters through.
  RtfDocument doc = build({{"N10 G00\r\n", courier(0xff000000)}, {"(CUT \xe9)", bold}}, 200);
  qv::RichTextBox box;
  box.setBackColor(QColor(0, 0, 64));
  box.setTextRTF(qv::writeRtf(doc));
  EXPECT_EQ(box.LeftIndent(), 200);
  box.SaveFile(path, 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray saved = f.readAll();
  EXPECT_EQ(saved, qv::writeRtf(doc));  // the background is no part of the file
  qv::RichTextBox other;
  other.LoadFile(path, 0);
  EXPECT_EQ(other.TextRTF(), saved);
}

TEST(RtfWriter, LibreOfficeReadsWhatWeWrite) {
  QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "soffice is not installed (Debian libreoffice-writer-nogui); not checked";
  QTemporaryDir dir;
  CharFormat blue = courier(0xff0000ff);
  blue.bold = true;
  RtfDocument doc = build({{"N10 G00 ", courier(0xff000000)}, {"X1.5 {\\}\r\n", courier(0xffff0000)},
                           {"(CAF\xc9)\tY2", blue}});
  qv::RichTextBox box;
  box.setTextRTF(qv::writeRtf(doc));
  QString rtfPath = dir.filePath("doc.rtf");
  box.SaveFile(rtfPath, 0);
  // Both conversions at once, each with a profile of its own.
  QProcess toText, toHtml;
  // A second soffice on the same profile would hand its request to the running instance instead of
  // converting on its own.
  auto start = [&](QProcess& p, const QString& to, const QString& profile) {
    p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath(profile), "--headless", "--convert-to", to,
                      "--outdir", dir.path(), rtfPath});
  };
  start(toText, "txt:Text (encoded):UTF8", "profile1");
  start(toHtml, "html", "profile2");
  for (QProcess* p : {&toText, &toHtml}) {
    EXPECT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  QFile txt(dir.filePath("doc.txt")), html(dir.filePath("doc.html"));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(txt.readAll());
  // A byte order mark at the start is not part of the document's text.
  if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
  text.replace("\r\n", "\n");
  while (text.endsWith('\n')) text.chop(1);
  // Latin-1 maps the byte \xc9 to U+00C9, the character expected back from the UTF-8 export.
  EXPECT_EQ(text, QString::fromLatin1(doc.text).replace("\r\n", "\n"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  // Lower case makes the searches independent of how the export spells color digits and font
  // names.
  QString page = QString::fromUtf8(html.readAll()).toLower();
  EXPECT_TRUE(page.contains("#ff0000")) << "red text lost";
  EXPECT_TRUE(page.contains("#0000ff")) << "blue text lost";
  EXPECT_TRUE(page.contains("courier new"));
}
