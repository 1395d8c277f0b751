// The RTF pieces: the prologue with its font and color tables, format codes,
// escapes, the comment pair, paragraph prefixes and the sample document.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "coloring/rtf_writer.h"
#include "platform/rich_text_box.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// Every category in one font, size and color, no styles.
SchemeRecord uniform(const QString& font = "Courier New", const QString& family = "fmodern", int size = 10,
                     uint32_t color = 0) {
  // Sets only what the font and color tables are built from. Indexes, format codes and the header
  // are not filled until buildRtfHeader runs.
  SchemeRecord r;
  for (auto& set : r.Sets)
    for (int k = 0; k < kSchemeCategories; ++k) {
      set.FontName[size_t(k)] = font;
      set.FontFamily[size_t(k)] = family;
      set.FontSize[size_t(k)] = int16_t(size);
      set.Color[size_t(k)] = color;
    }
  return r;
}

QStringList headerLines(const SchemeRecord& r) { return r.RtfHeader.split("\r\n"); }

TEST(RtfWriter, WorkedExample) {
  SchemeRecord r = uniform();
  // 255 is pure red, as red is the low byte. It becomes the second color entry, so this category
  // alone changes to \cf1.
  r.Sets[0].Color[4] = 255;
  // An empty result means the header was built; otherwise the text gives the reason for the
  // refusal.
  ASSERT_EQ(buildRtfHeader(r), "");
  EXPECT_EQ(r.RtfHeader,
            "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
            "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
            "\\deflang1033\\pard\\plain\\li0 \\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 ");
  // \fs counts half points, so size 10 becomes \fs20.
  EXPECT_EQ(r.Sets[0].FormatCode[4], "\\f0\\fs20\\cf1\\b0\\i0\\strike0\\ul0 ");
  EXPECT_EQ(r.Sets[1].FormatCode[4], "\\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 ");
  EXPECT_EQ(r.RtfTrailer, "\\par}");
  // Stored and read back, the prologue keeps its final space in the record and
  // loses it on the way out.
  const SchemeRecord back = SchemeRecord::fromBytes(r.toBytes().constData());
  EXPECT_EQ(RtfPrologue(back), r.RtfHeader.chopped(1));
  EXPECT_EQ(RtfClosing(back), "\\par}");
  EXPECT_EQ(CategoryFormat(back, 0, 4), "\\f0\\fs20\\cf1\\b0\\i0\\strike0\\ul0 ");
}

TEST(RtfWriter, FormatCodeOfOneCategory) {
  SchemeRecord r = uniform();
  // The indexes are set by hand because BuildFormatCode only reads them; it does not look at the
  // font name or color.
  r.Sets[1].FontIndex[3] = 0;
  r.Sets[1].ColorIndex[3] = 1;
  r.Sets[1].Italic[3] = true;
  EXPECT_EQ(BuildFormatCode(r, 1, 3), "\\f0\\fs20\\cf1\\b0\\i\\strike0\\ul0 ");
  r.Sets[1].Bold[3] = r.Sets[1].Strikethru[3] = r.Sets[1].Underline[3] = true;
  r.Sets[1].FontSize[3] = 12;
  r.Sets[1].FontIndex[3] = 2;
  // A style that is on is written without a digit and one that is off with a 0: \b against \b0.
  // Size 12 gives \fs24.
  EXPECT_EQ(BuildFormatCode(r, 1, 3), "\\f2\\fs24\\cf1\\b\\i\\strike\\ul ");
}

TEST(RtfWriter, FontTableSharesEntriesInScanOrder) {
  SchemeRecord r = uniform("DejaVu Sans Mono", "fmodern");
  // Same name, different families: one entry, family of the first met (set 0
  // before set 1, lower categories first).
  r.Sets[1].FontName[2] = "Liberation Mono";
  r.Sets[1].FontFamily[2] = "fmodern";
  r.Sets[1].FontName[0] = "Liberation Mono";
  r.Sets[1].FontFamily[0] = "fnil";
  r.Sets[0].FontName[13] = "Liberation Mono   ";  // padding does not make another name
  r.Sets[0].FontFamily[13] = "froman";
  // A name that is part of another, and one that differs only in case.
  r.Sets[0].FontName[3] = "Arial";
  r.Sets[0].FontFamily[3] = "fswiss";
  r.Sets[0].FontName[5] = "Arial Narrow";
  r.Sets[0].FontFamily[5] = "fswiss";
  r.Sets[1].FontName[13] = "arial";
  r.Sets[1].FontFamily[13] = "fswiss";
  ASSERT_EQ(buildRtfHeader(r), "");
  // Set 0 is scanned first: DejaVu Sans Mono gets 0, Arial 1, Arial Narrow 2 and Liberation Mono
  // 3, with the froman of category 13. Set 1 then finds Liberation Mono already there, so its fnil
  // and fmodern are dropped, and adds only the lower-case arial as 4.
  EXPECT_EQ(headerLines(r).at(0),
            "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern DejaVu Sans Mono;}"
            "{\\f1\\fswiss Arial;}{\\f2\\fswiss Arial Narrow;}{\\f3\\froman Liberation Mono;}"
            "{\\f4\\fswiss arial;}}");
  EXPECT_EQ(r.Sets[0].FontIndex[3], 1);
  EXPECT_EQ(r.Sets[0].FontIndex[5], 2);
  EXPECT_EQ(r.Sets[0].FontIndex[13], 3);
  EXPECT_EQ(r.Sets[1].FontIndex[0], 3);
  EXPECT_EQ(r.Sets[1].FontIndex[2], 3);
  EXPECT_EQ(r.Sets[1].FontIndex[13], 4);
  EXPECT_EQ(r.Sets[1].FontIndex[1], 0);
  // The backslash after the digit is included, so that \f2 cannot be mistaken for the start of a
  // longer number.
  EXPECT_EQ(r.Sets[0].FormatCode[5].left(4), "\\f2\\");
}

TEST(RtfWriter, ColorTableSharesEntriesAndKeepsPrefixesApart) {
  SchemeRecord r = uniform();
  r.Sets[0].Color[12] = 0x00FFFFFF;                      // color 0 is "All Other Text"
  r.Sets[0].Color[11] = 0x00FFFFFF;                      // the background category takes part as well
  r.Sets[0].Color[0] = 0x00010000;                       // blue 1
  r.Sets[0].Color[1] = 0x000C0000;                       // blue 12: its entry starts like blue 1's
  r.Sets[1].Color[7] = 0x00010000;                       // shares blue 1
  ASSERT_EQ(buildRtfHeader(r), "");
  // Category 12 of set 0 comes first so that entry 0 is the color of ordinary text; then the scan
  // runs from category 0. White is 0, blue 1 is 1, blue 12 is 2, and black, first met in category
  // 2, is 3. A search that left out the closing semicolon would find \blue1 inside \blue12.
  EXPECT_EQ(headerLines(r).at(1),
            "{\\colortbl\\red255\\green255\\blue255;\\red0\\green0\\blue1;\\red0\\green0\\blue12;"
            "\\red0\\green0\\blue0;}");
  EXPECT_EQ(r.Sets[0].ColorIndex[11], 0);
  EXPECT_EQ(r.Sets[0].ColorIndex[0], 1);
  EXPECT_EQ(r.Sets[1].ColorIndex[7], 1);
  EXPECT_EQ(r.Sets[0].ColorIndex[1], 2);
  EXPECT_EQ(r.Sets[0].ColorIndex[2], 3);
  EXPECT_EQ(r.Sets[1].ColorIndex[13], 3);
}

TEST(RtfWriter, UniformSchemeHasOnlyFontZeroAndColorZero) {
  SchemeRecord r = uniform("Liberation Mono", "fmodern", 11, 0x00336699);
  // One indent step is 200 twips, so 2 steps appear as \li400.
  r.Sets[0].Indent[0] = 2;
  ASSERT_EQ(buildRtfHeader(r), "");
  // 0x00336699 splits into red 0x99 = 153, green 0x66 = 102 and blue 0x33 = 51; size 11 gives
  // \fs22.
  EXPECT_EQ(headerLines(r),
            QStringList({"{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Liberation Mono;}}",
                         "{\\colortbl\\red153\\green102\\blue51;}",
                         "\\deflang1033\\pard\\plain\\li400 \\f0\\fs22\\cf0\\b0\\i0\\strike0\\ul0 "}));
}

TEST(RtfWriter, HeaderTooLongIsRefusedWholeNeverCut) {
  test::TestWorld w(false);
  SchemeRecord r = uniform();
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < kSchemeCategories; ++k) {
      // s * 14 + k runs from 0 to 27, giving 28 different names and 28 different grays. The font
      // entries alone, at about 40 characters each, go far beyond 512.
      r.Sets[size_t(s)].FontName[size_t(k)] = QStringLiteral("A rather long font name %1").arg(s * 14 + k);
      r.Sets[size_t(s)].Color[size_t(k)] = uint32_t(s * 14 + k) * 0x010101u;
    }
  const SchemeRecord before = r;
  const QString reason = buildRtfHeader(r);
  EXPECT_TRUE(reason.contains("512")) << reason.toStdString();
  // The whole record is compared, so indexes and format codes must not be left half updated
  // either.
  EXPECT_EQ(r, before) << "a refused header changes nothing in the record";

  // On the scheme buffer the refusal is shown and reported to the caller.
  w.state().SchemeBuffer = before;
  // The version without arguments works on the shared SchemeBuffer, and turns the reason into a
  // message and a false result.
  EXPECT_FALSE(BuildRtfHeader());
  ASSERT_EQ(w.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.dialogs().last().title, "Scheme not saved.");
  EXPECT_EQ(w.state().SchemeBuffer, before);

  // Fewer distinct fonts and colors fit again.
  for (int s = 0; s < 2; ++s)
    for (int k = 4; k < kSchemeCategories; ++k) {
      r.Sets[size_t(s)].FontName[size_t(k)] = "Courier New";
      r.Sets[size_t(s)].Color[size_t(k)] = 0;
    }
  // What remains is five fonts, the four long names in set 0 and Courier New, and eight colors:
  // grays 0 to 3 and 14 to 17.
  r.Sets[1].FontName.fill("Courier New");
  EXPECT_EQ(buildRtfHeader(r), "");
  EXPECT_LE(r.RtfHeader.size(), 512);
}

TEST(RtfWriter, CommentPair) {
  const std::pair<const char*, const char*> cases[] = {
      {"(", "()"}, {"[", "[]"}, {"\"", "\"\""}, {"{", "{}"}, {"~", "~~"}, {";", ";;"},
      {" ; ", ";;"}, {"%%", "%%"}, {"", ""}, {"   ", ""},
  };
  for (const auto& [c, pair] : cases) {
    // The text is trimmed and its first character decides. An opening bracket gets its closing
    // partner and other characters are doubled, so "%%" gives two characters and not four. A blank
    // code gives no pair.
    SchemeRecord r;
    r.Sets[0].Code[10] = c;
    EXPECT_EQ(CommentPair(r), pair) << "comment character '" << c << "'";
  }
}

TEST(RtfWriter, Escapes) {
  EXPECT_EQ(EscapeRtfText("{A}\\B"), "\\{A\\}\\\\B");
  // Control characters and Latin-1 letters up to 0xFF pass through unchanged; only braces and the
  // backslash get a backslash in front.
  EXPECT_EQ(EscapeRtfText(QString::fromLatin1("\t\x01\xe9\xff")), QString::fromLatin1("\t\x01\xe9\xff"));
  EXPECT_EQ(EscapeRtfText(QString(QChar(0x263A)) + QChar(0xFFFD)), "\\u9786?\\u-3?");
  std::string out = "x";
  // This form works on bytes and appends, so the "x" already in the buffer must survive.
  appendEscapedRtf(out, std::string_view("{A}\\B\xe9", 6));
  EXPECT_EQ(out, "x\\{A\\}\\\\B\xe9");
}

TEST(RtfWriter, ParagraphPrefixAndIndentArithmetic) {
  SchemeRecord r;
  r.Sets[0].Indent[0] = 2;
  // The flag marks the first paragraph, which needs no \par because nothing has to be ended before
  // it.
  EXPECT_EQ(ParagraphPrefix(r, true), "\\li400 ");
  EXPECT_EQ(ParagraphPrefix(r, false), "\\par\\li400 ");
  // The product is 16-bit: 163 steps is the largest that fits; a damaged
  // record's larger or negative count never gives a wrapped negative indent.
  const std::pair<int16_t, int> cases[] = {{0, 0}, {5, 1000}, {163, 32600}, {164, 32600}, {32767, 32600}, {-1, 0}};
  // 163 * 200 is 32600; 164 * 200 would be 32800, past the 16-bit limit of 32767, so larger counts
  // stay at 32600.
  for (const auto& [steps, twips] : cases) EXPECT_EQ(indentTwips(steps), twips) << steps;
}

TEST(RtfWriter, NormalTextFormatIsPlainPlusOtherText) {
  SchemeRecord r = uniform();
  r.Sets[0].Bold[12] = true;
  r.Sets[0].Color[4] = 5;
  ASSERT_EQ(buildRtfHeader(r), "");
  // \plain resets the styles left by earlier text before those of category 12 are applied.
  EXPECT_EQ(NormalTextFormat(r), "\\plain\\f0\\fs20\\cf0\\b\\i0\\strike0\\ul0 ");
  r.Sets[0].FormatCode[4] = "  \\f0\\cf1   ";
  // Outer spaces are cut and exactly one is put back: it ends the last control word, and a second
  // one would appear as text.
  EXPECT_EQ(CategoryFormat(r, 0, 4), "\\f0\\cf1 ");
}

TEST(RtfWriter, SampleDocument) {
  SchemeRecord r = uniform("DejaVu Sans Mono", " fmodern ", 12, 0x000000FF);
  r.Sets[1].Bold[5] = r.Sets[1].Italic[5] = true;
  r.Sets[0].Indent[0] = 1;
  // The sample has its own tables with one font and one color, so the record's header need not be
  // built first. Styles that are off are left out, the padded family name is trimmed, and the
  // indent comes from set 0 although category 5 of set 1 is shown.
  EXPECT_EQ(SampleRtf(r, 1, 5),
            "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern DejaVu Sans Mono;}}\r\n"
            "{\\colortbl\\red255\\green0\\blue0;}\r\n"
            "\\deflang1033\\pard\\plain\\li200\\f0\\fs24\\cf0\\b\\i SampleText\r\n"
            "\\par}\r\n");
}


TEST(RtfWriter, BuildSampleWritesTheFileAndShowsIt) {
  test::TestWorld w(false);
  SchemeRecord& r = w.state().SchemeBuffer;
  r = uniform("DejaVu Sans Mono", "fmodern", 12, 0x00008000);
  // The sample RTF carries no background color; it is set on the box directly. 0x00102030 is read
  // with red low, so red is 0x30 and blue 0x10.
  r.BackColor = 0x00102030;
  r.Sets[0].Bold[7] = true;
  RichTextBox box;
  BuildSample(box, 0, 7);
  // The file must hold the same bytes that SampleRtf gives for this set and category, so both are
  // made from one source.
  EXPECT_EQ(test::TestWorld::read(w.path("sampletext.rtf")), QByteArray::fromStdString(toRtfBytes(SampleRtf(r, 0, 7))));
  EXPECT_EQ(box.Text(), "SampleText");
  EXPECT_EQ(box.BackColor(), QColor(0x30, 0x20, 0x10));
  // The format queries apply to the selection, so the first character is selected before they are
  // asked.
  box.SetSel(0, 1);
  EXPECT_EQ(box.SelColor(), QColor(0, 0x80, 0));
  EXPECT_TRUE(box.SelBold());
  EXPECT_EQ(box.SelFont().pointSize(), 12);
}

}  // namespace
