// Format(value, format), the function behind the object model's Fmt.
#include <gtest/gtest.h>

#include "platform/vbscript/dates.h"
#include "platform/vbscript/format.h"
#include "transforms/number_picture.h"

// Values print as text in failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qv::vbs {
namespace {

// The value is a Variant because its type matters: the same picture treats a number, a string, a
// date and Null differently.
struct Case {
  Variant value;
  const char* format;
  const char* expected;
};

// A failed case is reported with its format and the remaining cases still run.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(formatValue(c.value, QString::fromLatin1(c.format)).toStdString(), c.expected) << "format " << c.format;
}

Variant d(double v) { return Variant::dbl(v); }

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero loses
// its minus sign: -0.001 with "0.00" is "0.00". Rounding can also carry into the exponent: 99999
// is 9.9999E+04, which becomes 1.0E+05 with one decimal.
TEST(Format, NumberPictures) {
  // A trailing comma divides by a thousand, so 1234567 becomes 1234.567 and prints as 1,235.
  // Digits fill the placeholders from the right around literal characters, as in the telephone
  // picture. Semicolons separate the sections for positive, negative, zero and Null values; an
  // empty negative section falls back on the first one with a minus sign.
  check({
      {d(1234.5), "0.00", "1234.50"},
      {d(1234.5), "#,##0.00", "1,234.50"},
      {d(0.5), "#.##", ".5"},
      {d(0.5), "0.##", "0.5"},
      {d(5), "#.", "5."},
      {d(0), "#", "0"},
      {d(1), "##0.0###", "1.0"},
      {d(12.34567), "##0.0###", "12.3457"},
      {d(0.25), "##0.0###", "0.25"},
      {d(-2), "##0.0###", "-2.0"},
      {d(100), "##0.0###", "100.0"},
      {d(2.5), "0", "3"},
      {d(-2.5), "0", "-3"},
      {d(0.1 + 0.2), "0.0000000000000000", "0.3000000000000000"},
      {d(-0.001), "0.00", "0.00"},
      {d(7), "000", "007"},
      {d(-7), "000", "-007"},
      {d(123456), "0", "123456"},
      {d(1234567), "#,##0", "1,234,567"},
      {d(1234567), "#,##0,", "1,235"},
      {d(0.125), "0%", "13%"},
      {d(0.125), "0.0%", "12.5%"},
      {d(12345), "0.00E+00", "1.23E+04"},
      {d(0.000123), "0.0E-0", "1.2E-4"},
      {d(99999), "0.0E+00", "1.0E+05"},
      {d(5551234567.0), "(###) ###-####", "(555) 123-4567"},
      {d(42), "\"X\"0", "X42"},
      {d(42), "\\X0", "X42"},
      {d(1.5), "0.0;(0.0)", "1.5"},
      {d(-1.5), "0.0;(0.0)", "(1.5)"},
      {d(0), "0.0;(0.0);\"zero\"", "zero"},
      {d(-1.5), "0.0;;\"zero\"", "-1.5"},
      {Variant::null(), "0;0;0;\"none\"", "none"},
      {Variant::null(), "0.00", ""},
      {Variant::string("12.5"), "0.00", "12.50"},
      {d(3.14159), "", "3.14159"},
      {Variant::integer(-5), "0.0", "-5.0"},
  });
}

TEST(Format, NamedFormats) {
  // Names are matched without regard to case. Percent multiplies by 100 first, so 0.256 gives
  // 25.60%. In the two-word formats any value other than zero counts as true, which is why both -1
  // and 5 do.
  check({
      {d(1234.5), "General Number", "1234.5"},
      {d(1234.5), "Fixed", "1234.50"},
      {d(1234.5), "Standard", "1,234.50"},
      {d(0.256), "Percent", "25.60%"},
      {d(1234.5), "Scientific", "1.23E+03"},
      {d(1234.5), "Currency", "$1,234.50"},
      {d(-1234.5), "Currency", "($1,234.50)"},
      {d(0), "Yes/No", "No"},
      {d(-1), "Yes/No", "Yes"},
      {d(5), "True/False", "True"},
      {d(0), "On/Off", "Off"},
      {d(1234.5), "standard", "1,234.50"},
  });
}

TEST(Format, DatePicturesAndNamedDateFormats) {
  double day = 0;
  // The day number comes back through the last argument, so the test must stop here if the
  // conversion fails.
  ASSERT_TRUE(serialFromDate(2024, 3, 5, day));
  // The time is passed as seconds since midnight: 50400 + 420 + 9 = 50829 for 14:07:09.
  Variant when = Variant::date(combine(day, 14 * 3600 + 7 * 60 + 9));  // Tuesday
  // The letter m means the month, but minutes when it follows an hour, as in "h:mm". An AM/PM mark
  // switches to the 12-hour clock, so 14 prints as 2. In "w ww q y" Tuesday is day 3 counted from
  // Sunday, and 5 March is day 31 + 29 + 5 = 65 of the leap year. In a plain number the fraction
  // is the time, so .5 is noon.
  check({
      {when, "yyyy-mm-dd", "2024-03-05"},
      {when, "m/d/yy", "3/5/24"},
      {when, "dd mmm yyyy", "05 Mar 2024"},
      {when, "dddd, mmmm d", "Tuesday, March 5"},
      {when, "ddd", "Tue"},
      {when, "hh:nn:ss", "14:07:09"},
      {when, "h:mm AM/PM", "2:07 PM"},
      {when, "hh:mm:ss am/pm", "02:07:09 pm"},
      {when, "h A/P", "2 P"},
      {when, "w ww q y", "3 10 1 65"},
      {when, "\"Day\" d", "Day 5"},
      {when, "c", "3/5/2024 2:07:09 PM"},
      {when, "General Date", "3/5/2024 2:07:09 PM"},
      {when, "Long Date", "Tuesday, March 5, 2024"},
      {when, "Medium Date", "05-Mar-24"},
      {when, "Short Date", "3/5/2024"},
      {when, "Long Time", "2:07:09 PM"},
      {when, "Medium Time", "02:07 PM"},
      {when, "Short Time", "14:07"},
      {when, "ddddd", "3/5/2024"},
      {when, "dddddd", "Tuesday, March 5, 2024"},
      {when, "ttttt", "2:07:09 PM"},
      {Variant::string("2024-03-05"), "dd/mm/yyyy", "05/03/2024"},
      {d(45356.5), "yyyy-mm-dd hh:nn", "2024-03-05 12:00"},
  });
  // Weeks start on Sunday and week 1 holds 1 January, unless told.
  double jan6 = 0, jan7 = 0;
  ASSERT_TRUE(serialFromDate(2024, 1, 6, jan6));
  ASSERT_TRUE(serialFromDate(2024, 1, 7, jan7));
  // 1 January 2024 is a Monday, so the first week ends on Saturday the 6th and Sunday the 7th
  // begins week 2.
  EXPECT_EQ(formatValue(Variant::date(jan6), "ww"), "1");
  EXPECT_EQ(formatValue(Variant::date(jan7), "ww"), "2");
  // The third argument makes Monday the first day of the week, which moves Sunday the 7th back
  // into week 1.
  EXPECT_EQ(formatValue(Variant::date(jan7), "ww", 2), "1");
}

TEST(Format, TextPictures) {
  // Characters fill the placeholders from the right, and "!" makes them fill from the left. An
  // unused "@" prints a space, an unused "&" nothing. Text longer than the picture is kept whole,
  // and text that isn't a number passes through a number picture unchanged.
  check({
      {Variant::string("abc"), ">", "ABC"},
      {Variant::string("ABC"), "<", "abc"},
      {Variant::string("12345"), "@@-@@@", "12-345"},
      {Variant::string("ab"), "@@@@", "  ab"},
      {Variant::string("ab"), "!@@@@", "ab  "},
      {Variant::string("ab"), "&&&&", "ab"},
      {Variant::string("abcdef"), "@@@", "abcdef"},
      {Variant::string("text"), "0.00", "text"},
  });
}

// Pictures of "0", "#", "." and "-" follow the operate pass's rule exactly.
TEST(Format, AgreesWithTheOperatePassOnItsPictures) {
  // There are no expected texts here: the two functions are compared with each other for every
  // pair of picture and value, so a change to the rounding or sign rule of one must be made in the
  // other.
  const char* pictures[] = {"##0.0###", "0", "#", "0.00", "#.##", "000.", "-0.0", "0.0-", "#0#.#0#", ".##", "0.#"};
  // Chosen for rounding and signs: exact halves, decimals such as 7.05 that binary can't hold
  // exactly, and -0.004, which rounds to zero at two decimals.
  const double values[] = {0, 1, -1, 0.5, -0.5, 2.5, 12.34567, -2, 100, 0.25, 1e-7, 123456789.125, -0.004,
                           0.1 + 0.2, 99.995, 7.05, -7.05, 1234567890123.5};
  for (const char* p : pictures)
    for (double v : values)
      EXPECT_EQ(formatValue(Variant::dbl(v), QString::fromLatin1(p)), FormatNumberPicture(v, QString::fromLatin1(p)))
          << "picture " << p << " value " << v;
}

}  // namespace
}  // namespace qv::vbs
