// The RTF reader: the program's own dialect, other programs' idioms, and
// damaged input.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/rtf_reader.h"

using qv::CharFormat;
using qv::RtfDocument;

namespace {

// The format readRtf starts from. Its font name is in no font table of these tests, so f= in a
// description shows that the input itself chose a font.
CharFormat base() {
  CharFormat f;
  f.font = "Base";
  f.family = "fnil";
  f.halfPoints = 20;
  f.color = 0xff000000;
  return f;
}

// The document as runs: text<attributes>|text<attributes>..., attributes only
// where they differ from base() (font, size, color, background, b, i, u, st).
std::string describe(const RtfDocument& doc) {
  auto attrs = [](const CharFormat& f) {
    std::string a;
    auto add = [&a](const std::string& s) { a += (a.empty() ? "" : " ") + s; };
    if (f.font != "Base") add("f=" + f.font.toStdString());
    // Sizes are left out at 24, not at base()'s 20: text with no \fs, and text after \plain, reads
    // as 24 half points.
    if (f.halfPoints != 24) add("s=" + std::to_string(f.halfPoints));
    char buf[16];
    // The alpha byte is masked out, so base()'s 0xff000000 counts as black and shows nothing.
    if ((f.color & 0xffffff) != 0) std::snprintf(buf, sizeof buf, "c=%06x", f.color & 0xffffff), add(buf);
    if (f.hasBack) std::snprintf(buf, sizeof buf, "bg=%06x", f.back & 0xffffff), add(buf);
    if (f.bold) add("b");
    if (f.italic) add("i");
    if (f.underline) add("u");
    if (f.strike) add("st");
    return a;
  };
  std::string out;
  qsizetype i = 0, n = doc.text.size();
  while (i < n) {
    // The byte at i matches itself, so a run takes at least one byte and the outer loop moves on.
    // Formats are compared, not style numbers.
    qsizetype j = i;
    while (j < n && doc.formatAt(j) == doc.formatAt(i)) ++j;
    if (!out.empty()) out += "|";
    out += doc.text.mid(i, j - i).toStdString() + "<" + attrs(doc.formatAt(i)) + ">";
    i = j;
  }
  return out;
}

// The color table has no empty first entry, so \cf0 is black and \cf1 is red. Font 0 is Courier
// New and font 1 is Arial.
const char* const kOwnHeader =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
    "\\deflang1033\\pard\\plain\\li400 \\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 ";

}  // namespace

TEST(RtfReader, ReadsTheProgramsOwnDialectExactly) {
  // The raw line breaks count for nothing; a line end comes from \par, and the one before the
  // closing brace is dropped. A line end has the format in force at its \par, so X1 and its CR LF
  // are both red.
  QByteArray rtf = QByteArray(kOwnHeader) +
                   "\\li400 N10 G00 \\f0\\fs20\\cf1\\b0\\i0\\strike0\\ul0 X1\r\n"
                   "\\par\\li400 \\f1\\fs24\\cf0\\b\\i\\strike\\ul (A\\{\\}\\\\B)\r\n"
                   "\\par\\li400 \\plain\\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 \xe9\xff\r\n"
                   "\\par}\r\n";
  RtfDocument doc = qv::readRtf(rtf, base());
  EXPECT_EQ(doc.text, QByteArray("N10 G00 X1\r\n(A{}\\B)\r\n\xe9\xff"));
  EXPECT_EQ(describe(doc),
            "N10 G00 <f=Courier New s=20>|X1\r\n<f=Courier New s=20 c=ff0000>"
            "|(A{}\\B)\r\n<f=Arial b i u st>|\xe9\xff<f=Courier New s=20>");
  EXPECT_EQ(doc.leftIndent, 400);
  EXPECT_TRUE(doc.hasLeftIndent);
  EXPECT_EQ(doc.formatAt(0).family, "fmodern");
}

TEST(RtfReader, TableOfIdioms) {
  struct Case {
    const char* name;
    QByteArray rtf;
    // In the color rows an empty first entry leaves \cf0 at the base color, and so does a number
    // that the table lacks, such as \cf2 in a table of two.
    std::string runs;
  } cases[] = {
      {"plain text, final par dropped", "{\\rtf1 Hello\\par}", "Hello<>"},
      {"two final pars leave one line end", "{\\rtf1 A\\par\\par}", "A\r\n<>"},
      {"no text", "{\\rtf1\\ansi }", ""},
      {"hex escapes, both cases, bad ones ignored", "{\\rtf1 \\'e9\\'C9\\'4g\\'}", "\xe9\xc9g<>"},
      {"unicode with fallback skipped", "{\\rtf1 a\\u233?b\\uc2\\u232xyc}", "a\xe9" "b\xe8" "c<>"},
      {"unicode beyond Latin-1 keeps its fallback", "{\\rtf1\\uc1\\u8364\\'80 \\u-10?\\uc0\\u9731 x}",
       "\x80 ??x<>"},
      {"fallback skipping stops at a group", "{\\rtf1\\uc3\\u233{\\b x}y}", "\xe9<>|x<b>|y<>"},
      {"line, tab, nonbreaking space, hyphens", "{\\rtf1 a\\line b\\tab c\\~d\\-e\\_f}",
       "a\r\nb\tc\xa0" "de-f<>"},
      {"typographic quotes and dashes in the ANSI page", "{\\rtf1\\lquote\\rquote\\ldblquote\\rdblquote\\emdash\\endash\\bullet}",
       "\x91\x92\x93\x94\x97\x96\x95<>"},
      {"raw line breaks in the stream are not text", "{\\rtf1 N10\r\nG00\n\\par X}", "N10G00\r\nX<>"},
      {"escaped line break is a paragraph", "{\\rtf1 A\\\r\nB}", "A\r\nB<>"},
      {"groups scope formats", "{\\rtf1 a{\\b b{\\i c}d}e}", "a<>|b<b>|c<b i>|d<b>|e<>"},
      {"0 forms switch off", "{\\rtf1\\b\\i\\ul\\strike a\\b0\\i0\\ul0\\strike0 b\\ul c\\ulnone d\\uldb e}",
       "a<b i u st>|b<>|c<u>|d<>|e<u>"},
      {"plain resets character formats", "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1\\b\\fs40 a\\plain b}",
       "a<s=40 c=008000 b>|b<>"},
      {"automatic first color entry", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 r\\cf0 a\\cf2 b}",
       "r<c=ff0000>|ab<>"},
      {"undeclared font and color keep the base", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f7\\cf9 x\\f0 y}", "x<>|y<f=Arial>"},
      {"default font", "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern Courier New;}}x}", "x<f=Courier New>"},
      {"font table without entry groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 t}",
       "t<f=Times>"},
      {"alternative names inside font entries", "{\\rtf1{\\fonttbl{\\f0\\fswiss{\\*\\panose 020b}Arial{\\*\\falt Helv};}}\\f0 a}",
       "a<f=Arial>"},
      {"background colors", "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}a\\highlight1 b\\highlight0 c\\cb1 d}",
       "a<>|b<bg=ffff00>|c<>|d<bg=ffff00>"},
      {"pard resets the indent", "{\\rtf1\\li720 a\\par\\pard b}", "a\r\nb<>"},
      {"ignorable destinations", "{\\rtf1{\\*\\generator Riched20;}{\\*\\unknown {nested} text}a}", "a<>"},
      {"known destinations skipped", "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header H}a}", "a<>"},
      {"pictures and objects skipped", "{\\rtf1 a{\\pict\\pngblip 89504e47{\\*\\x y}}b{\\object{\\*\\objdata 0101}{\\result c}}d}",
       "abd<>"},
      {"binary data skipped by its count", QByteArray("{\\rtf1 a{\\pict\\bin5 {}\\\x00x}b}", 28), "ab<>"},
      {"field result kept, instruction dropped",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} after}", "link after<>"},
      {"hidden text", "{\\rtf1 a{\\v hidden}b}", "ab<>"},
      {"code page and other header words", "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033\\viewkind4\\uc1 x}",
       "x<>"},
      {"text after the document is ignored", "{\\rtf1 a}b{c}", "a<>"},
      {"rich edit control output",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}\r\n"
       "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
       "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs22\\lang9 N10\\cf0  G00\\par\r\n}\r\n",
       "N10<f=Courier New s=22 c=ff0000>| G00<f=Courier New s=22>"},
      {"table cells and rows", "{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\r\nc<>"},
  };
  for (const Case& c : cases) {
    RtfDocument doc = qv::readRtf(c.rtf, base());
    EXPECT_EQ(describe(doc), c.runs) << c.name;
    EXPECT_EQ(doc.text.size(), doc.styles.size()) << c.name;
  }
}

TEST(RtfReader, ReadsAWordProcessorsFile) {
  // Written by LibreOffice Writer from a small colored page: style sheet,
  // info, page styles, \loch runs, \chcbpat shading, \u with fallbacks.
  QFile f(QStringLiteral(QUENVAR_TEST_FIXTURES_DIR "/rtf/libreoffice_writer.rtf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  RtfDocument doc = qv::readRtf(f.readAll(), base());
  EXPECT_EQ(doc.text, QByteArray("N10 G00 X1.5 Y-2 Z0 M30\r\n(CAF\xc9 {x}\\y) tab\r\n\x80 \x93quoted\x94"));
  // The start is compared as runs; the formats further on are looked up one at a time by their
  // text. The spaces are runs of their own because they carry only the plain font.
  EXPECT_TRUE(describe(doc).starts_with(
      "N10 G00<f=Courier New c=ff0000>| <f=DejaVu Serif>|X1.5<f=DejaVu Serif b>| <f=DejaVu Serif>"
      "|Y-2<f=DejaVu Serif i>|"))
      << describe(doc);
  qsizetype cafe = doc.text.indexOf("(CAF");
  EXPECT_TRUE(doc.formatAt(cafe).hasBack);
  EXPECT_EQ(doc.formatAt(cafe).back & 0xffffff, 0xffff00u);
  EXPECT_TRUE(doc.formatAt(doc.text.indexOf("Z0")).underline);
  EXPECT_TRUE(doc.formatAt(doc.text.indexOf("M30")).strike);
}

TEST(RtfReader, LeftIndentIsThatOfTheFirstParagraph) {
  RtfDocument doc = qv::readRtf(QByteArray("{\\rtf1\\pard\\li600 a\\par\\li200 b}"), base());
  EXPECT_EQ(doc.leftIndent, 600);
  doc = qv::readRtf(QByteArray("{\\rtf1 a}"), base());
  // hasLeftIndent tells an input without \li from one that sets the indent to 0.
  EXPECT_FALSE(doc.hasLeftIndent);
  EXPECT_EQ(doc.leftIndent, 0);
}

// endFormat is an index into formats for the place after the last character. It has to be right
// even where there is no text to carry the format, so formats holds an entry for an empty document
// too.
TEST(RtfReader, EndFormatOfAnEmptyOrParagraphEndedDocument) {
  RtfDocument doc =
      qv::readRtf(QByteArray("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0\\b SampleText\\par}"), base());
  EXPECT_EQ(doc.text, "SampleText");
  EXPECT_TRUE(doc.formats[size_t(doc.endFormat)].bold);
  doc = qv::readRtf(QByteArray("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0\\i }"), base());
  EXPECT_TRUE(doc.text.isEmpty());
  ASSERT_FALSE(doc.formats.empty());
  EXPECT_TRUE(doc.formats[size_t(doc.endFormat)].italic);
  EXPECT_EQ(doc.formats[size_t(doc.endFormat)].color & 0xffffff, 0x0000ffu);
}

TEST(RtfReader, ManyFormatsShareTheAvailableStyles) {
  QByteArray rtf = "{\\rtf1{\\colortbl";
  // Color i has red i % 256 and green i / 256, which makes 400 different ones: 399 is red 143 (8f)
  // and green 1. The nearest kept color is 143, with the same red and green 0, so 8f0000 is
  // expected.
  for (int i = 0; i < 400; ++i) rtf += "\\red" + QByteArray::number(i % 256) + "\\green" + QByteArray::number(i / 256) + "\\blue0;";
  rtf += "}";
  for (int i = 0; i < 400; ++i) rtf += "\\cf" + QByteArray::number(i) + " x";
  rtf += "}";
  RtfDocument doc = qv::readRtf(rtf, base());
  EXPECT_EQ(doc.text, QByteArray(400, 'x'));
  EXPECT_EQ(int(doc.formats.size()), qv::RichTextStyleTable::kCapacity);
  // Past the limit a color falls to the nearest one kept.
  EXPECT_EQ(doc.formatAt(399).color & 0xffffff, 0x8f0000u);
}

TEST(RtfReader, DamagedInputLoadsWhatItCan) {
  // Nesting this deep could overflow the stack of a reader that calls itself for each group. The y
  // after it checks that the closing braces lead back to the outer group.
  QByteArray deep = QByteArray(100000, '{') + "x" + QByteArray(100000, '}');
  QByteArray deepOpen = "{\\rtf1 a" + QByteArray(100000, '{') + "\\b b";
  struct Case {
    const char* name;
    QByteArray rtf;
    // Where a \bin count reaches past the end, the rest of the input is taken as data, so bcdef
    // doesn't appear; a negative count skips nothing.
    QByteArray text;
  } cases[] = {
      {"end of file inside groups", "{\\rtf1 {\\b abc", "abc"},
      {"too many closing braces", "{\\rtf1 a}}}} b", "a"},
      {"100,000 nested groups", "{\\rtf1 " + deep + "y}", "xy"},
      {"100,000 groups never closed", deepOpen, "ab"},
      {"huge numbers", "{\\rtf1\\fs99999999999999999999\\cf99999999999\\uc99999999 \\f-2147483649 a\\u99999999999 b}",
       "ab"},
      {"negative numbers", "{\\rtf1\\fs-5\\cf-1\\li-720\\highlight-3\\u-1 a}", "a"},
      {"binary count beyond the end", "{\\rtf1 a\\bin2000000000 bcdef", "a"},
      {"binary count negative", "{\\rtf1 a\\bin-5 b}", "ab"},
      {"backslash at the end", "{\\rtf1 a\\", "a"},
      {"hex escape at the end", "{\\rtf1 a\\'4", "a"},
      {"control word at the end", "{\\rtf1 a\\par", "a"},
      {"very long control word", "{\\rtf1 a\\" + QByteArray(100000, 'z') + " b}", "ab"},
      {"very long font name", "{\\rtf1{\\fonttbl{\\f0 " + QByteArray(100000, 'F') + ";}}\\f0 a}", "a"},
      {"NUL bytes kept", QByteArray("{\\rtf1 a\0b}", 11), QByteArray("a\0b", 3)},
      {"leading junk before the document", "junk{\\rtf1 a}", "a"},
  };
  for (const Case& c : cases) {
    QElapsedTimer t;
    t.start();
    RtfDocument doc = qv::readRtf(c.rtf, base());
    EXPECT_EQ(doc.text, c.text) << c.name;
    EXPECT_EQ(doc.text.size(), doc.styles.size()) << c.name;
    EXPECT_FALSE(doc.formats.empty()) << c.name;
    EXPECT_LT(t.elapsed(), 5000) << c.name << " took too long";
  }
  RtfDocument doc = qv::readRtf(QByteArray("{\\rtf1{\\fonttbl{\\f0 " + QByteArray(100000, 'F') + ";}}\\f0 a}"), base());
  EXPECT_LE(doc.formatAt(0).font.size(), 255);
}

TEST(RtfReader, RandomBytesNeverBreakIt) {
  // Mutations of a real document: flipped, dropped and inserted bytes.
  QByteArray seed = QByteArray(kOwnHeader) + "N10 \\cf1 G00 \\'e9\\u233?{\\b x}\\par\\li400 Y}";
  // These characters build braces, escapes, control words and their numbers, so an edit often
  // changes the structure and not just the text.
  const char alphabet[] = "{}\\'*0123456789-abcfilnprsuv ;";
  // A fixed seed with mt19937, whose sequence the C++ standard defines, makes a failing round
  // repeat exactly.
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    QByteArray rtf = seed;
    int edits = 1 + int(rng() % 20);
    for (int e = 0; e < edits; ++e) {
      // The size can't fall to 0, which would make this a division by zero: at most 20 edits
      // remove one byte each, and the seed is far longer.
      int pos = int(rng() % uint32_t(rtf.size()));
      switch (rng() % 3) {
        case 0: rtf[pos] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        case 1: rtf.remove(pos, 1); break;
        default: rtf.insert(pos, alphabet[rng() % (sizeof alphabet - 1)]); break;
      }
    }
    RtfDocument doc = qv::readRtf(rtf, base());
    ASSERT_EQ(doc.text.size(), doc.styles.size());
    ASSERT_FALSE(doc.formats.empty());
    ASSERT_LT(size_t(doc.endFormat), doc.formats.size());
    // char may be signed, so a style above 127 would turn negative and then huge as a size_t
    // without the uchar step.
    for (char s : doc.styles) ASSERT_LT(size_t(uchar(s)), doc.formats.size());
  }
}

TEST(RtfReader, RecognisesRichText) {
  EXPECT_TRUE(qv::looksLikeRtf(QByteArray("{\\rtf1 x}")));
  EXPECT_TRUE(qv::looksLikeRtf(QByteArray("\r\n  {\\rtf")));
  EXPECT_FALSE(qv::looksLikeRtf(QByteArray("N10 G00")));
  EXPECT_FALSE(qv::looksLikeRtf(QByteArray("{\\rt")));
  EXPECT_FALSE(qv::looksLikeRtf(QByteArray()));
}

namespace {

// Every kind of item the reader meets, many times over, so that the ends of
// the streamed window fall inside each kind somewhere (the unit's length
// shares no factor with the window's).
QByteArray streamingSample(int padding) {
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}}\r\n"
                   "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
                   "\\deflang1033\\pard\\plain\\li200 ";
  // The padding is visible text that moves what follows, so each value puts other bytes at the
  // ends of the reader's window.
  rtf += QByteArray(padding, 'P');
  const QByteArray unit =
      "\\f1\\fs20\\cf1\\b\\i0\\strike0\\ul0 G01\\plain\\f0\\fs20\\cf0\\b0 X12.5 \\{a\\}\\\\ \\'e9\\u233?"
      "{\\*\\skipped gone}{\\cf2\\highlight1 shade}\\tab Y-3\\line (comment)\r\n\\par\\li200 N";
  for (int i = 0; i < 20000; ++i) rtf += unit;
  // Binary data and a control word longer than the lookahead.
  rtf += "{\\pict\\bin300000 " + QByteArray(300000, '}') + "}after";
  // Both control words are unknown and vanish with their numbers and the one space after each,
  // which leaves tail and end joined to after.
  rtf += "\\" + QByteArray(70000, 'x') + "17 tail\\" + QByteArray(20, 'q') + "-" + QByteArray(90000, '5') + " end";
  rtf += "\r\n\\par}\r\n";
  return rtf;
}

}  // namespace

TEST(RtfReader, StreamedInputReadsAsTheWholeInMemory) {
  for (int padding : {0, 1, 7, 33}) {
    const QByteArray rtf = streamingSample(padding);
    const RtfDocument whole = qv::readRtf(rtf, base());
    // The two sizes make the source deliver the same input in many short pieces and in a few long
    // ones; the reader has to accept fewer bytes than it asked for.
    for (qsizetype piece : {qsizetype(4093), qsizetype(1) << 20}) {
      qsizetype at = 0;
      const qv::RtfSource source = [&](char* buffer, qsizetype capacity) {
        const qsizetype n = std::min({capacity, piece, rtf.size() - at});
        std::memcpy(buffer, rtf.constData() + at, size_t(n));
        at += n;
        return n;
      };
      const RtfDocument streamed = qv::readRtf(source, rtf.size(), base());
      SCOPED_TRACE(testing::Message() << "padding " << padding << ", pieces of " << piece);
      ASSERT_EQ(streamed.text, whole.text);
      EXPECT_EQ(streamed.styles, whole.styles);
      EXPECT_EQ(describe(streamed), describe(whole));
      EXPECT_EQ(streamed.formats.size(), whole.formats.size());
      EXPECT_EQ(streamed.endFormat, whole.endFormat);
      EXPECT_EQ(streamed.leftIndent, whole.leftIndent);
    }
  }
  // The comparisons above would pass if both ways lost the tail, so the text behind the binary
  // data and the long control words is checked by itself. The 300,000 braces in the data would
  // close the groups if they were read.
  EXPECT_TRUE(qv::readRtf(streamingSample(0), base()).text.endsWith("aftertailend"));
}

// The throw needs a second call, which comes only if the reader's first request is smaller than
// the sample of some three million bytes. The exception then has to reach the caller rather than
// count as the end of the input.
TEST(RtfReader, AFailingSourceEndsTheReading) {
  const QByteArray rtf = streamingSample(0);
  qsizetype at = 0;
  const qv::RtfSource source = [&](char* buffer, qsizetype capacity) -> qsizetype {
    if (at > 0) throw std::runtime_error("read error");
    const qsizetype n = std::min(capacity, rtf.size());
    std::memcpy(buffer, rtf.constData(), size_t(n));
    at += n;
    return n;
  };
  EXPECT_THROW(qv::readRtf(source, rtf.size(), base()), std::runtime_error);
}
