// The scheme record's byte layout, checked at the file offsets by a decoder of
// the test's own, and byte-for-byte round trips.
#include <gtest/gtest.h>

#include <QByteArray>
#include <random>

#include "coloring/scheme_record.h"

using namespace qv;

namespace {

// Builds the value from unsigned bytes, lowest first, so the result does not depend on the
// machine's byte order or on whether char is signed. The color 0x00112233 is stored as 33 22 11
// 00.
uint32_t u32At(const QByteArray& b, int off) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + off);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// The cast through uint16_t keeps the bit pattern, so the bytes FF FF come out as -1, the stored
// form of a true Boolean.
int16_t i16At(const QByteArray& b, int off) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + off);
  return int16_t(uint16_t(p[0] | p[1] << 8));
}
QByteArray textAt(const QByteArray& b, int off, int width) { return b.mid(off, width); }
// The text must not be longer than width, since the number of spaces added is width minus its
// length.
QByteArray padded(const char* s, int width) {
  QByteArray t(s);
  t.append(QByteArray(width - t.size(), ' '));
  return t;
}

// A record with a different value in every element, so that a field written
// at a wrong offset or stride shows up.
SchemeRecord distinctRecord() {
  SchemeRecord r;
  r.RtfHeader = "{\\rtf1 header}";
  r.RtfTrailer = "\\par}";
  r.Name = "Shop floor";
  r.BackColor = 0x00112233;
  for (int s = 0; s < 2; ++s) {
    auto& set = r.Sets[size_t(s)];
    for (int k = 0; k < kSchemeCategories; ++k) {
      const auto i = size_t(k);
      // Runs from 0 to 13 in set 0 and from 100 to 113 in set 1, so a value written to the wrong
      // set or category cannot match by chance.
      const int tag = s * 100 + k;
      // The factor has three different low bytes, so swapped bytes show up: tag 1 gives
      // 0x00020406.
      set.Color[i] = 0x00010203u * uint32_t(tag + 1);
      set.ColorIndex[i] = int16_t(tag + 1);
      set.FontSize[i] = int16_t(tag + 2);
      set.FontName[i] = QStringLiteral("Font%1").arg(tag);
      // Negative, so that the sign has to survive the 16-bit field as well.
      set.FontIndex[i] = int16_t(-tag - 3);
      // A Boolean cannot be unique per element. The four fields repeat every 2, 3, 4 and 5
      // categories instead, so two of them exchanged would differ somewhere in the 14.
      set.Bold[i] = k % 2 == 0;
      set.Strikethru[i] = k % 3 == 0;
      set.Underline[i] = k % 4 == 0;
      set.Italic[i] = k % 5 == 0;
      set.Code[i] = QStringLiteral("C%1").arg(tag);
      set.Indent[i] = int16_t(k == 0 ? 2 : 0);
      set.FormatCode[i] = QStringLiteral("\\f%1 ").arg(tag);
      set.FontFamily[i] = QStringLiteral("fam%1").arg(tag);
    }
  }
  return r;
}

TEST(SchemeRecord, FieldsSitAtTheirFileOffsets) {
  const SchemeRecord r = distinctRecord();
  const QByteArray b = r.toBytes();
  ASSERT_EQ(b.size(), 12532);

  EXPECT_EQ(textAt(b, 0, 512), padded("{\\rtf1 header}", 512));
  EXPECT_EQ(textAt(b, 512, 16), padded("\\par}", 16));
  EXPECT_EQ(textAt(b, 528, 16), padded("Shop floor", 16));
  EXPECT_EQ(u32At(b, 544), 0x00112233u);

  for (int s = 0; s < 2; ++s) {
    // The sets follow each other without a gap: each takes 5992 bytes, so set 1 starts at 548 +
    // 5992 = 6540 and ends at 12532, the record's size.
    const int base = s == 0 ? 548 : 6540;
    for (int k = 0; k < kSchemeCategories; ++k) {
      const auto i = size_t(k);
      const auto& set = r.Sets[size_t(s)];
      SCOPED_TRACE(testing::Message() << "set " << s << " category " << k);
      EXPECT_EQ(u32At(b, base + 0 + 4 * k), set.Color[i]);
      EXPECT_EQ(i16At(b, base + 56 + 2 * k), set.ColorIndex[i]);
      EXPECT_EQ(i16At(b, base + 84 + 2 * k), set.FontSize[i]);
      // Each array is stored whole before the next field begins, so the category is multiplied by
      // the element width. Font name 13 of set 1 is at 6540 + 112 + 128 * 13 = 8316.
      EXPECT_EQ(textAt(b, base + 112 + 128 * k, 128), padded(set.FontName[i].toLatin1(), 128));
      EXPECT_EQ(i16At(b, base + 1904 + 2 * k), set.FontIndex[i]);
      // A true Boolean takes two bytes and is stored as -1, not 1.
      EXPECT_EQ(i16At(b, base + 1932 + 2 * k), set.Bold[i] ? -1 : 0);
      EXPECT_EQ(i16At(b, base + 1960 + 2 * k), set.Strikethru[i] ? -1 : 0);
      EXPECT_EQ(i16At(b, base + 1988 + 2 * k), set.Underline[i] ? -1 : 0);
      EXPECT_EQ(i16At(b, base + 2016 + 2 * k), set.Italic[i] ? -1 : 0);
      EXPECT_EQ(textAt(b, base + 2044 + 16 * k, 16), padded(set.Code[i].toLatin1(), 16));
      EXPECT_EQ(i16At(b, base + 2268 + 2 * k), set.Indent[i]);
      EXPECT_EQ(textAt(b, base + 2296 + 256 * k, 256), padded(set.FormatCode[i].toLatin1(), 256));
      EXPECT_EQ(textAt(b, base + 5880 + 8 * k, 8), padded(set.FontFamily[i].toLatin1(), 8));
    }
  }
}

TEST(SchemeRecord, WrittenRecordReadsBackByteForByte) {
  const QByteArray first = distinctRecord().toBytes();
  // fromBytes gets a bare pointer and no length, so the caller must supply a full record of 12532
  // bytes.
  const SchemeRecord back = SchemeRecord::fromBytes(first.constData());
  // Bytes are compared rather than fields, because the texts read back carry padding that the
  // original strings did not have.
  EXPECT_EQ(back.toBytes(), first);
  EXPECT_EQ(back.Name, padded("Shop floor", 16)) << "readers see the padding and trim it themselves";
  // Set 1, category 13 has tag 113, and -113 - 3 is -116.
  EXPECT_EQ(back.Sets[1].FontIndex[13], int16_t(-116));
  EXPECT_EQ(back.Sets[0].Indent[0], 2);
}

TEST(SchemeRecord, TextsArePaddedCutAndLatin1) {
  SchemeRecord r;
  r.Name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
  QByteArray b = r.toBytes();
  EXPECT_EQ(textAt(b, 528, 16), "ABCDEFGHIJKLMNOP");
  // Byte 544 is the first one after the name. An uncut name would put its 17th character, Q,
  // there.
  EXPECT_EQ(b.at(544), '\0') << "the cut text does not run into the background color";

  r.Name = "Abc";
  b = r.toBytes();
  EXPECT_EQ(textAt(b, 528, 16), "Abc             ");
  EXPECT_EQ(SchemeRecord::fromBytes(b.constData()).Name.trimmed(), "Abc");

  // Bytes above 127 round-trip; a character outside Latin-1 is stored as "?".
  r.Name = QString::fromLatin1("Fr\xe4s\xfc") + QChar(0x263A);
  b = r.toBytes();
  EXPECT_EQ(textAt(b, 528, 6), QByteArray("Fr\xe4s\xfc?"));
  EXPECT_EQ(SchemeRecord::fromBytes(b.constData()).Name.trimmed(), QString::fromLatin1("Fr\xe4s\xfc?"));
}

TEST(SchemeRecord, AnyNonZeroBooleanReadsTrueAndIsWrittenAsMinusOne) {
  QByteArray b = SchemeRecord().toBytes();
  // Sets the low byte alone, so the field reads 1.
  b[548 + 1932] = 1;  // Bold[0] of set 0 = 1
  // Sets the high byte alone. A reader that looked at just the low byte would take this field for
  // false.
  b[6540 + 2016 + 2 * 13 + 1] = char(0x80);  // Italic[13] of set 1 = 0x8000
  const SchemeRecord r = SchemeRecord::fromBytes(b.constData());
  EXPECT_TRUE(r.Sets[0].Bold[0]);
  EXPECT_TRUE(r.Sets[1].Italic[13]);
  EXPECT_FALSE(r.Sets[0].Bold[1]);
  // Writing the record again turns both odd values into -1, so such a file does not round-trip
  // byte for byte.
  const QByteArray again = r.toBytes();
  EXPECT_EQ(i16At(again, 548 + 1932), -1);
  EXPECT_EQ(i16At(again, 6540 + 2016 + 26), -1);
}

TEST(SchemeRecord, RandomBytesReadWithoutHarmAndRoundTripExceptBooleans) {
  std::mt19937 rng(7);
  QByteArray b(12532, '\0');
  for (auto& c : b) c = char(rng());
  // Booleans are written back as -1/0; make them canonical so the rest can be
  // compared byte for byte.
  for (int base : {548, 6540})
    for (int f : {1932, 1960, 1988, 2016})
      for (int k = 0; k < 14; ++k) {
        // Either byte being nonzero makes the Boolean true, the same rule that fromBytes has to
        // follow.
        const bool on = (b[base + f + 2 * k] | b[base + f + 2 * k + 1]) != 0;
        b[base + f + 2 * k] = b[base + f + 2 * k + 1] = on ? char(0xFF) : char(0);
      }
  // The text fields hold arbitrary bytes here, zeros included, so this also requires that reading
  // does not stop at a zero byte and that each byte maps to one character and back.
  EXPECT_EQ(SchemeRecord::fromBytes(b.constData()).toBytes(), b);
}

TEST(SchemeRecord, Accessors) {
  SchemeRecord r;
  // The marker is stored among blanks on both sides, so the accessor has to trim it. The next line
  // has the full padding a record read from a file carries.
  r.Sets[0].Code[10] = " ;  ";
  r.Sets[0].Code[13] = "/               ";
  r.Sets[0].Indent[0] = 3;
  EXPECT_EQ(commentCharacter(r), ";");
  EXPECT_EQ(blockSkipText(r), "/");
  EXPECT_EQ(indentSteps(r), 3);
  r.Sets[1].Code[0] = "M03             ";
  // The first character decides whether a code counts as used, so the M04 behind the space does
  // not help. The empty code after it has no first character and must count as unused too.
  r.Sets[1].Code[1] = " M04";
  r.Sets[1].Code[2] = "";
  EXPECT_TRUE(customCodeUsed(r, 0));
  EXPECT_FALSE(customCodeUsed(r, 1)) << "a code beginning with a space is not used";
  EXPECT_FALSE(customCodeUsed(r, 2));
}

}  // namespace
