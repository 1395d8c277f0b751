// Date and time functions of the runtime library.
#include <cmath>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"

namespace qv::vbs {

namespace {

// Implements the clock, calendar and date-formatting functions that scripts call. Dates travel as
// a double serial that holds a day and a time of day: arguments are converted to it, taken apart
// into day number, seconds or calendar fields, and joined again with combine(). The current time
// comes from the interpreter, cut to whole seconds for everything but Timer. DateAdd, DateDiff and
// DatePart share one parser for interval codes and check that code before they test for Null.
double serialOf(const QDateTime& dt) {
  QDate d = dt.date();
  double day = 0;
  serialFromDate(d.year(), d.month(), d.day(), day);
  return combine(day, double(dt.time().msecsSinceStartOfDay() / 1000));
}

Variant fnNow(Interpreter& in, Frame&, Args) { return Variant::date(serialOf(in.now())); }
Variant fnDate(Interpreter& in, Frame&, Args) { return Variant::date(dayPart(serialOf(in.now()))); }
Variant fnTime(Interpreter& in, Frame&, Args) {
  return Variant::date(timeFraction(in.now().time().msecsSinceStartOfDay() / 1000));
}
Variant fnTimer(Interpreter& in, Frame&, Args) {
  int ms = in.now().time().msecsSinceStartOfDay();
  // Dividing as an integer first cuts to hundredths of a second: 12345678 ms becomes 1234567 and
  // then about 12345.67, within single precision.
  return Variant::single(float(ms / 10) / 100.0f);
}

// A date argument; Null gives Null for the part functions.
bool dateArg(Args a, size_t i, double& serial) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) return false;
  serial = toDate(v);
  return true;
}

// One body serves six table entries, since Part is fixed at compile time. The numbers used in the
// table must match the cases below, from 0 for the year to 5 for the second.
template <int Part>
Variant datePartFn(Interpreter&, Frame&, Args a) {
  double s;
  if (!dateArg(a, 0, s)) return Variant::null();
  DateParts p = splitDate(s);
  int v = 0;
  switch (Part) {
    case 0: v = p.year; break;
    case 1: v = p.month; break;
    case 2: v = p.day; break;
    case 3: v = p.hour; break;
    case 4: v = p.minute; break;
    case 5: v = p.second; break;
  }
  return Variant::integer(int16_t(v));
}

// An omitted argument and 0 both become 1, so callers get a value from 1 to 7 and need no special
// case.
int firstDayArg(Args a, size_t i) {
  int d = given(a, i) ? argLong(a, i) : 1;
  if (d < 0 || d > 7) raise(ErrInvalidCall);
  return d == 0 ? 1 : d;
}

// Works like firstDayArg, with a result from 1 to 3.
int firstWeekArg(Args a, size_t i) {
  int w = given(a, i) ? argLong(a, i) : 1;
  if (w < 0 || w > 3) raise(ErrInvalidCall);
  return w == 0 ? 1 : w;
}

Variant fnWeekday(Interpreter&, Frame&, Args a) {
  // Options are checked before the date, so a bad first day raises even when the date is Null.
  int first = firstDayArg(a, 1);
  double s;
  if (!dateArg(a, 0, s)) return Variant::null();
  return Variant::integer(int16_t(weekdayFrom(s, first)));
}

Variant fnWeekdayName(Interpreter&, Frame&, Args a) {
  int n = argLong(a, 0);
  bool abbreviate = given(a, 1) && argBool(a, 1);
  int first = firstDayArg(a, 2);
  if (n < 1 || n > 7) raise(ErrInvalidCall);
  // Turns a position counted from the chosen first day into the fixed numbering weekdayName takes.
  // With first = 2, position 1 gives (1 + 2 - 2) % 7 + 1 = 2, and position 7 wraps round to 1.
  return Variant::string(weekdayName((n + first - 2) % 7 + 1, abbreviate));
}

Variant fnMonthName(Interpreter&, Frame&, Args a) {
  int n = argLong(a, 0);
  bool abbreviate = given(a, 1) && argBool(a, 1);
  if (n < 1 || n > 12) raise(ErrInvalidCall);
  return Variant::string(monthName(n, abbreviate));
}

Variant fnDateSerial(Interpreter&, Frame&, Args a) {
  // A Null in any position gives Null before the other arguments are converted, so their errors do
  // not surface.
  if (anyNull(a, {0, 1, 2})) return Variant::null();
  int64_t y = expandYear(argLong(a, 0));
  double s = 0;
  if (!serialFromDate(y, argLong(a, 1), argLong(a, 2), s)) raise(ErrInvalidCall);
  return Variant::date(s);
}

Variant fnTimeSerial(Interpreter&, Frame&, Args a) {
  if (anyNull(a, {0, 1, 2})) return Variant::null();
  // The 64-bit sum keeps large hour counts from overflowing. Parts beyond their usual range simply
  // add up: 1 hour and 90 minutes make 9000 seconds, which is 2:30.
  int64_t secs = int64_t(argLong(a, 0)) * 3600 + int64_t(argLong(a, 1)) * 60 + argLong(a, 2);
  double s = combine(0, double(secs));
  if (!dateInRange(s)) raise(ErrInvalidCall);
  return Variant::date(s);
}

Variant fnDateValue(Interpreter&, Frame&, Args a) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) return Variant::null();
  return Variant::date(dayPart(toDate(v)));
}

Variant fnTimeValue(Interpreter&, Frame&, Args a) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) return Variant::null();
  double s = toDate(v);
  return Variant::date(timeFraction(secondsOfDay(s)));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalArg(Args a) {
  // Codes match in any letter case but must match whole: "m" is months while "n" is minutes, and
  // "y" is the day of the year while "yyyy" is the year.
  QString s = argString(a, 0).toLower();
  if (s == QLatin1String("yyyy")) return Interval::Year;
  if (s == QLatin1String("q")) return Interval::Quarter;
  if (s == QLatin1String("m")) return Interval::Month;
  if (s == QLatin1String("y")) return Interval::DayOfYear;
  if (s == QLatin1String("d")) return Interval::Day;
  if (s == QLatin1String("w")) return Interval::Weekday;
  if (s == QLatin1String("ww")) return Interval::Week;
  if (s == QLatin1String("h")) return Interval::Hour;
  if (s == QLatin1String("n")) return Interval::Minute;
  if (s == QLatin1String("s")) return Interval::Second;
  raise(ErrInvalidCall);
}

// Works on a running count of months, so carrying into the year is one division. 31 January 2023
// plus 1 month gives total 24277, hence y = 2023 and m = 2; the day is then cut to the month's
// length, 28. The time of day is kept.
double addMonths(double s, int64_t months) {
  DateParts p = splitDate(s);
  int64_t total = int64_t(p.year) * 12 + (p.month - 1) + months;
  // Rounds down for negative totals too, so that m stays within 1 to 12: a total of -1 gives y =
  // -1 and m = 12.
  int64_t y = total >= 0 ? total / 12 : -((-total + 11) / 12);
  int64_t m = total - y * 12 + 1;
  // Must come before the casts to int below, since a large month count can give a year that does
  // not fit.
  if (y < 100 || y > 9999) raise(ErrInvalidCall);
  QDate first(int(y), int(m), 1);
  int day = std::min(p.day, first.daysInMonth());
  double day0 = 0;
  if (!serialFromDate(y, m, day, day0)) raise(ErrInvalidCall);
  return combine(day0, double(secondsOfDay(s)));
}

Variant fnDateAdd(Interpreter&, Frame&, Args a) {
  Interval iv = intervalArg(a);
  if (anyNull(a, {1, 2})) return Variant::null();
  double n = roundEven(argDouble(a, 1));
  double s = toDate(argValue(a, 2));
  // Bounds the count so that the int64_t casts and the multiplications by 12 and 3 stay in range.
  // Whether the resulting date is valid is checked after the switch.
  if (std::fabs(n) > 1e10) raise(ErrInvalidCall);
  double result = 0;
  switch (iv) {
    case Interval::Year: result = addMonths(s, int64_t(n) * 12); break;
    case Interval::Quarter: result = addMonths(s, int64_t(n) * 3); break;
    case Interval::Month: result = addMonths(s, int64_t(n)); break;
    case Interval::DayOfYear:
    case Interval::Day:
    // All three codes add plain calendar days; "w" does not skip weekends.
    case Interval::Weekday: result = combine(double(dayNumber(s)) + n, double(secondsOfDay(s))); break;
    case Interval::Week: result = combine(double(dayNumber(s)) + n * 7, double(secondsOfDay(s))); break;
    // The seconds passed here can be negative or exceed a day, so these cases rely on combine() to
    // carry into the day.
    case Interval::Hour: result = combine(double(dayNumber(s)), double(secondsOfDay(s)) + n * 3600); break;
    case Interval::Minute: result = combine(double(dayNumber(s)), double(secondsOfDay(s)) + n * 60); break;
    case Interval::Second: result = combine(double(dayNumber(s)), double(secondsOfDay(s)) + n); break;
  }
  if (!dateInRange(result)) raise(ErrInvalidCall);
  return Variant::date(result);
}

Variant fnDateDiff(Interpreter&, Frame&, Args a) {
  Interval iv = intervalArg(a);
  int first = firstDayArg(a, 3);
  // Called only to reject a bad value; the counts below do not depend on it.
  firstWeekArg(a, 4);
  if (anyNull(a, {1, 2})) return Variant::null();
  double s1 = toDate(argValue(a, 1)), s2 = toDate(argValue(a, 2));
  DateParts p1 = splitDate(s1), p2 = splitDate(s2);
  int64_t d1 = dayNumber(s1), d2 = dayNumber(s2);
  // Whole seconds counted from day 0, used by the hour, minute and second cases.
  int64_t t1 = d1 * 86400 + secondsOfDay(s1), t2 = d2 * 86400 + secondsOfDay(s2);
  int64_t r = 0;
  switch (iv) {
    // Years, quarters and months count boundaries crossed, not time elapsed: from 31 December 2023
    // to 1 January 2024 each of them gives 1.
    case Interval::Year: r = p2.year - p1.year; break;
    case Interval::Quarter: r = (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3); break;
    case Interval::Month: r = (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month); break;
    case Interval::DayOfYear:
    case Interval::Day: r = d2 - d1; break;
    // Counts full spans of seven days, with the rest dropped: 13 days give 1.
    case Interval::Weekday: r = (d2 - d1) / 7; break;
    case Interval::Week: {
      // Moves a day back to the start of its week, so the difference counts week starts crossed.
      // Going from the last day of a week to the next day gives 1 here, but 0 for "w".
      auto weekStart = [first](int64_t d) { return d - (weekdayFrom(double(d), first) - 1); };
      r = (weekStart(d2) - weekStart(d1)) / 7;
      break;
    }
    // Integer division would truncate toward zero and miss the boundary at day 0: from -1800 to
    // 1800 seconds, floor gives -1 and 0, so one hour boundary is counted.
    case Interval::Hour: r = int64_t(std::floor(double(t2) / 3600) - std::floor(double(t1) / 3600)); break;
    case Interval::Minute: r = int64_t(std::floor(double(t2) / 60) - std::floor(double(t1) / 60)); break;
    case Interval::Second: r = t2 - t1; break;
  }
  // A Long covers about 68 years of seconds; longer spans come back as a Double.
  if (r < INT32_MIN || r > INT32_MAX) return Variant::dbl(double(r));
  return Variant::longValue(int32_t(r));
}

Variant fnDatePart(Interpreter&, Frame&, Args a) {
  Interval iv = intervalArg(a);
  int first = firstDayArg(a, 2);
  // Both week options are checked for every interval, though only the weekday and week cases use
  // them.
  int week = firstWeekArg(a, 3);
  double s;
  if (!dateArg(a, 1, s)) return Variant::null();
  DateParts p = splitDate(s);
  int v = 0;
  switch (iv) {
    case Interval::Year: v = p.year; break;
    // Integer division groups the months in threes: August gives (8 - 1) / 3 + 1 = 3.
    case Interval::Quarter: v = (p.month - 1) / 3 + 1; break;
    case Interval::Month: v = p.month; break;
    case Interval::DayOfYear: v = p.dayOfYear; break;
    case Interval::Day: v = p.day; break;
    case Interval::Weekday: v = weekdayFrom(s, first); break;
    case Interval::Week: v = weekOfYear(s, first, week); break;
    case Interval::Hour: v = p.hour; break;
    case Interval::Minute: v = p.minute; break;
    case Interval::Second: v = p.second; break;
  }
  return Variant::integer(int16_t(v));
}

Variant fnFormatDateTime(Interpreter&, Frame&, Args a) {
  int fmt = given(a, 1) ? argLong(a, 1) : 0;
  if (fmt < 0 || fmt > 4) raise(ErrInvalidCall);
  const Variant& v = argValue(a, 0);
  // Null raises here, whereas the other functions that take a date return Null for it.
  if (v.isNull()) raise(ErrTypeMismatch);
  double s = toDate(v);
  switch (fmt) {
    case 1: return Variant::string(longDateText(s));
    case 2: return Variant::string(shortDateText(s));
    case 3: return Variant::string(longTimeText(s));
    case 4: return Variant::string(shortTimeText(s));
    default: return Variant::string(generalDateText(s));
  }
}

// The least and most argument counts must agree with the indexes the functions read. DateDiff
// allows 3 to 5, so it can read the first three directly, while its two week options go through
// given().
const Builtin kDateBuiltins[] = {
    {"Now", 0, 0, fnNow},
    {"Date", 0, 0, fnDate},
    {"Time", 0, 0, fnTime},
    {"Timer", 0, 0, fnTimer},
    {"Year", 1, 1, datePartFn<0>},
    {"Month", 1, 1, datePartFn<1>},
    {"Day", 1, 1, datePartFn<2>},
    {"Hour", 1, 1, datePartFn<3>},
    {"Minute", 1, 1, datePartFn<4>},
    {"Second", 1, 1, datePartFn<5>},
    {"Weekday", 1, 2, fnWeekday},
    {"WeekdayName", 1, 3, fnWeekdayName},
    {"MonthName", 1, 2, fnMonthName},
    {"DateSerial", 3, 3, fnDateSerial},
    {"TimeSerial", 3, 3, fnTimeSerial},
    {"DateValue", 1, 1, fnDateValue},
    {"TimeValue", 1, 1, fnTimeValue},
    {"DateAdd", 3, 3, fnDateAdd},
    {"DateDiff", 3, 5, fnDateDiff},
    {"DatePart", 2, 4, fnDatePart},
    {"FormatDateTime", 1, 2, fnFormatDateTime},
};

}  // namespace

std::span<const Builtin> dateBuiltins() { return kDateBuiltins; }

}  // namespace qv::vbs
