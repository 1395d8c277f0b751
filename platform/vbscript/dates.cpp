/*
 * Converts between day serials, calendar fields and en-US text. Reading a serial goes through
 * splitDate, which rounds to the second, turns days since 30 December 1899 into days since 1970
 * with kEpoch and then into year, month and day; the text forms and week functions build on it.
 * The way back is serialFromDate for the day and combine for the time, and parseDateText ends in
 * both. Below day 0 the fraction is subtracted instead of added, so day and time must be taken
 * apart and joined with these helpers, not by plain addition.
 */
#include "platform/vbscript/dates.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace qv::vbs {

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counts years from March, so the leap day is the last day of the year and month lengths follow
  // one formula. 1899-12-30 gives era 4, year 299 of the era and day 304 of that year, which ends
  // as -25569.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Subtracting 146096 before the division makes it round down for negative day counts, so doe
  // stays within 0 to 146096, the 146097 days of a 400-year cycle.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yy + (m <= 2));
}

const int64_t kEpoch = daysFromCivil(1899, 12, 30);

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// The upper bound is exclusive, so every moment of 31 December 9999 passes, even past its last
// whole second. NaN fails both comparisons and is refused.
bool dateInRange(double serial) { return serial >= kMinDate && serial < 2958466.0; }

int64_t expandYear(int64_t year) {
  if (year >= 0 && year < 30) return year + 2000;
  if (year >= 30 && year < 100) return year + 1900;
  return year;
}

bool serialFromDate(int64_t year, int64_t month, int64_t day, double& serial) {
  // These limits come before the arithmetic, so wild script arguments cannot overflow the carry
  // below.
  if (year < -100000 || year > 100000 || month < -1200000 || month > 1200000 || day < -40000000 ||
      day > 40000000)
    return false;
  // Normalise the month into 1..12, carrying into the year.
  int64_t m0 = month - 1;
  // Division rounded down by hand, as C++ rounds toward zero. Month 0 gives m0 = -1, which carries
  // -1 year and leaves index 11, December of the year before; month 13 gives January of the next.
  year += (m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12));
  m0 = ((m0 % 12) + 12) % 12;
  if (year < 100 || year > 9999) return false;
  int64_t days = daysFromCivil(year, m0 + 1, 1) + (day - 1) - kEpoch;
  // Written before the last range check, so the caller may use serial only when the result is
  // true.
  serial = double(days);
  return dateInRange(serial);
}

double timeFraction(int64_t seconds) { return double(seconds) / 86400.0; }

// Joins day and time under the sign rule: day -1 with 21600 seconds is -1.25. Negative seconds
// borrow a day through floor, so day 0 with -3600 becomes day -1 at 23:00, which is -1.958333.
double combine(double daySerial, double seconds) {
  // Carry whole days out of the seconds first.
  double carry = std::floor(seconds / 86400.0);
  daySerial += carry;
  seconds -= carry * 86400.0;
  double frac = seconds / 86400.0;
  return daySerial >= 0 ? daySerial + frac : daySerial - frac;
}

// Truncation, not floor: -1.25 belongs to day -1, while floor would give -2.
double dayPart(double serial) { return std::trunc(serial); }

// The result can be 86400 rather than at most 86399, because a time within half a second of
// midnight rounds up. splitDate deals with that value.
int64_t secondsOfDay(double serial) {
  double frac = std::fabs(serial - std::trunc(serial));
  return int64_t(std::llround(frac * 86400.0));
}

DateParts splitDate(double serial) {
  DateParts p;
  double day = std::trunc(serial);
  int64_t secs = secondsOfDay(serial);
  // Takes a full day out of the rounded seconds so that the hour stays below 24.
  if (secs >= 86400) {
    secs -= 86400;
    day += serial >= 0 ? 1 : -1;
  }
  int64_t days = int64_t(day) + kEpoch;
  civilFromDays(days, p.year, p.month, p.day);
  p.hour = int(secs / 3600);
  p.minute = int(secs / 60 % 60);
  p.second = int(secs % 60);
  // 1970-01-01 was a Thursday (weekday 5 counting Sunday as 1).
  p.weekday = int(((days % 7) + 7 + 4) % 7) + 1;
  p.dayOfYear = int(days - daysFromCivil(p.year, 1, 1)) + 1;
  return p;
}

QString shortDateText(double serial) {
  DateParts p = splitDate(serial);
  return QStringLiteral("%1/%2/%3").arg(p.month).arg(p.day).arg(p.year);
}

QString longTimeText(double serial) {
  DateParts p = splitDate(serial);
  int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  return QStringLiteral("%1:%2:%3 %4")
      .arg(h12)
      .arg(p.minute, 2, 10, QLatin1Char('0'))
      .arg(p.second, 2, 10, QLatin1Char('0'))
      .arg(p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString shortTimeText(double serial) {
  DateParts p = splitDate(serial);
  return QStringLiteral("%1:%2").arg(p.hour, 2, 10, QLatin1Char('0')).arg(p.minute, 2, 10, QLatin1Char('0'));
}

QString generalDateText(double serial) {
  // Day 0 (30 December 1899) stands for "no date": only the time shows.
  bool hasDate = std::trunc(serial) != 0;
  // Midnight on any day but day 0 shows the date alone; serial 0 itself still prints as "12:00:00
  // AM".
  bool hasTime = secondsOfDay(serial) != 0;
  if (hasDate && hasTime) return shortDateText(serial) + QLatin1Char(' ') + longTimeText(serial);
  if (!hasDate) return longTimeText(serial);
  return shortDateText(serial);
}

QString longDateText(double serial) {
  DateParts p = splitDate(serial);
  return QStringLiteral("%1, %2 %3, %4")
      .arg(weekdayName(p.weekday, false), monthName(p.month, false))
      .arg(p.day)
      .arg(p.year);
}

QString monthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) return {};
  QString name = QString::fromLatin1(kMonths[month - 1]);
  return abbreviate ? name.left(3) : name;
}

QString weekdayName(int weekday, bool abbreviate) {
  if (weekday < 1 || weekday > 7) return {};
  QString name = QString::fromLatin1(kDays[weekday - 1]);
  return abbreviate ? name.left(3) : name;
}

// Works in three passes: split into tokens, sort the numbers into date and time, then decide by
// position, digit count and size which is day, month and year. serial is written only on success.
bool parseDateText(const QString& text, double& serial, int currentYear) {
  // Split into numbers, words and the separators that matter.
  struct Tok {
    enum Kind { Num, Word, Colon, Sep } kind;
    int64_t num = 0;
    int digits = 0;
    QString word;
  };
  std::vector<Tok> toks;
  const int n = int(text.size());
  for (int i = 0; i < n;) {
    QChar c = text[i];
    if (c.isDigit()) {
      int64_t v = 0;
      int start = i;
      while (i < n && text[i].isDigit()) {
        // Stops growing after nine digits, so the value still fits an int later. The digit count
        // goes on, as it tells a written-out year from a day.
        if (v < 100000000) v = v * 10 + text[i].digitValue();
        ++i;
      }
      toks.push_back({Tok::Num, v, i - start, {}});
    } else if (c.isLetter()) {
      int start = i;
      while (i < n && text[i].isLetter()) ++i;
      toks.push_back({Tok::Word, 0, 0, text.mid(start, i - start).toUpper()});
      if (i < n && text[i] == QLatin1Char('.')) ++i;  // "Jan."
    } else if (c == QLatin1Char(':')) {
      toks.push_back({Tok::Colon, 0, 0, {}});
      ++i;
    } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(',') ||
               c == QLatin1Char('.')) {
      toks.push_back({Tok::Sep, 0, 0, {}});
      ++i;
    } else if (c.isSpace()) {
      ++i;
    } else {
      return false;
    }
  }
  if (toks.empty()) return false;

  std::vector<int64_t> dateNums;
  std::vector<int> dateDigits;
  int month = 0;      // from a month name
  int monthPos = -1;  // its place among the date numbers
  std::vector<int64_t> timeNums;
  int ampm = 0;  // 1 AM, 2 PM
  bool sawTime = false;

  for (size_t i = 0; i < toks.size(); ++i) {
    const Tok& t = toks[i];
    if (t.kind == Tok::Num) {
      // A number belongs to the time if a colon or an AM/PM word follows, so "3 PM" needs no
      // minutes.
      bool startsTime = i + 1 < toks.size() && toks[i + 1].kind == Tok::Colon;
      bool beforeAmPm = i + 1 < toks.size() && toks[i + 1].kind == Tok::Word &&
                        (toks[i + 1].word == QLatin1String("AM") || toks[i + 1].word == QLatin1String("PM") ||
                         toks[i + 1].word == QLatin1String("A") || toks[i + 1].word == QLatin1String("P"));
      if (startsTime || beforeAmPm) {
        if (sawTime) return false;
        sawTime = true;
        timeNums.push_back(t.num);
        size_t j = i + 1;
        while (j + 1 < toks.size() && toks[j].kind == Tok::Colon && toks[j + 1].kind == Tok::Num) {
          timeNums.push_back(toks[j + 1].num);
          j += 2;
        }
        if (timeNums.size() > 3) return false;
        // The loop's own increment then lands on the first token not consumed. A colon left over,
        // as in "3:", reaches the Colon branch and fails.
        i = j - 1;
      } else {
        if (dateNums.size() >= 3) return false;
        dateNums.push_back(t.num);
        dateDigits.push_back(t.digits);
      }
    } else if (t.kind == Tok::Word) {
      const QString& w = t.word;
      if (w == QLatin1String("AM") || w == QLatin1String("A")) {
        if (!sawTime || ampm) return false;
        ampm = 1;
        continue;
      }
      if (w == QLatin1String("PM") || w == QLatin1String("P")) {
        if (!sawTime || ampm) return false;
        ampm = 2;
        continue;
      }
      int found = 0;
      for (int m = 1; m <= 12 && !found; ++m) {
        QString full = QString::fromLatin1(kMonths[m - 1]).toUpper();
        // Three letters are enough to tell all months apart, so "Sept" is September, while "Ma" is
        // refused.
        if (w.size() >= 3 && full.startsWith(w)) found = m;
      }
      if (found) {
        if (month) return false;
        month = found;
        monthPos = int(dateNums.size());
        continue;
      }
      bool weekday = false;
      for (int d = 0; d < 7 && !weekday; ++d) {
        QString full = QString::fromLatin1(kDays[d]).toUpper();
        if (w.size() >= 3 && full.startsWith(w)) weekday = true;
      }
      // A weekday name is accepted and dropped; it is not compared with the date.
      if (!weekday) return false;
    } else if (t.kind == Tok::Colon) {
      return false;
    }
  }

  double day = 0;
  bool hasDate = !dateNums.empty() || month;
  if (hasDate) {
    int64_t y = 0, m = 0, d = 0;
    // Passing currentYear makes results independent of the clock for text without a year.
    int year = currentYear ? currentYear : QDate::currentDate().year();
    if (month) {
      m = month;
      if (dateNums.size() == 1) {
        // "January 2024" or "15 January" / "January 15".
        if (dateDigits[0] > 2 || dateNums[0] > 31) {
          y = dateNums[0];
          d = 1;
        } else {
          d = dateNums[0];
          y = year;
        }
      } else if (dateNums.size() == 2) {
        // "January 15, 2024", "15 January 2024", "2024 January 15".
        if (monthPos == 0 || monthPos == 1) {
          d = dateNums[0];
          y = dateNums[1];
          // "2024 January 15" also has its month after one number; the four digits show that the
          // year came first.
          if (dateDigits[0] > 2) std::swap(d, y);
        } else {
          y = dateNums[0];
          d = dateNums[1];
        }
      } else {
        return false;
      }
    } else if (dateNums.size() == 3) {
      if (dateDigits[0] > 2) {  // year first: 2024-01-15
        y = dateNums[0];
        m = dateNums[1];
        d = dateNums[2];
      } else {
        m = dateNums[0];
        d = dateNums[1];
        y = dateNums[2];
        if (m > 12 && d <= 12) std::swap(m, d);  // 15/1/2024
      }
    } else if (dateNums.size() == 2) {
      if (dateDigits[0] > 2) {  // 2024/1: year and month
        y = dateNums[0];
        m = dateNums[1];
        d = 1;
      } else if (dateDigits[1] > 2 || dateNums[1] > 31) {  // 1/2024
        m = dateNums[0];
        y = dateNums[1];
        d = 1;
      } else {
        m = dateNums[0];
        d = dateNums[1];
        y = year;
        if (m > 12 && d <= 12) std::swap(m, d);
      }
    } else {
      return false;
    }
    bool twoDigitYear = y < 100;
    if (twoDigitYear) y = expandYear(y);
    if (m < 1 || m > 12 || d < 1) return false;
    // serialFromDate would carry 30 February into March, so the day is checked against the month's
    // length first.
    QDate check(int(y), int(m), 1);
    if (!check.isValid() || d > check.daysInMonth()) return false;
    if (!serialFromDate(y, m, d, day)) return false;
  }

  int64_t seconds = 0;
  if (sawTime) {
    int64_t h = timeNums[0];
    int64_t mi = timeNums.size() > 1 ? timeNums[1] : 0;
    int64_t s = timeNums.size() > 2 ? timeNums[2] : 0;
    if (mi > 59 || s > 59) return false;
    if (ampm) {
      if (h < 1 || h > 12) return false;
      // 12 AM is hour 0 and 12 PM is hour 12, so 12 becomes 0 before the afternoon's 12 hours are
      // added.
      if (h == 12) h = 0;
      if (ampm == 2) h += 12;
    } else if (h > 23) {
      return false;
    }
    seconds = h * 3600 + mi * 60 + s;
  } else if (ampm) {
    return false;
  }
  if (!hasDate && !sawTime) return false;
  // With a time alone the day is 0, so "3:05 PM" is 54300 / 86400, about 0.628472.
  serial = combine(day, double(seconds));
  return true;
}

}  // namespace qv::vbs

namespace qv::vbs {

int weekdayFrom(double serial, int firstDay) {
  if (firstDay < 1 || firstDay > 7) firstDay = 1;
  int wd = splitDate(serial).weekday;
  // Monday 15 January 2024 is weekday 2: it counts as 1 from Monday, 2 from Sunday and 7 from
  // Tuesday.
  return ((wd - firstDay + 7) % 7) + 1;
}

// Goes through splitDate so that rounding agrees with the text forms: 45306.999999 counts as day
// 45307.
int64_t dayNumber(double serial) {
  DateParts p = splitDate(serial);
  double s = 0;
  serialFromDate(p.year, p.month, p.day, s);
  return int64_t(s);
}

int weekOfYear(double serial, int firstDay, int firstWeek) {
  if (firstWeek < 1 || firstWeek > 3) firstWeek = 1;
  DateParts p = splitDate(serial);
  double jan1 = 0;
  serialFromDate(p.year, 1, 1, jan1);
  int wdJan1 = weekdayFrom(jan1, firstDay);
  int doy = p.dayOfYear;
  // Pads the year's start with the days of the week before 1 January. If that is weekday 2, 6
  // January is in week 1 and 7 January in week 2.
  int week = (doy - 1 + (wdJan1 - 1)) / 7 + 1;
  // A 1 January at position 5 or later leaves at most three days in its week, too few for week 1.
  if (firstWeek == 2 && wdJan1 > 4) --week;
  if (firstWeek == 3 && wdJan1 > 1) --week;
  if (week == 0) {
    double dec31 = 0;
    if (!serialFromDate(p.year - 1, 12, 31, dec31)) return 1;
    // Days before week 1 take the number of the previous year's last week. One step is enough, as
    // 31 December can never be in week 0. With Monday first and firstWeek 2, 1 January 2023 gives
    // 52.
    return weekOfYear(dec31, firstDay, firstWeek);
  }
  return week;
}

}  // namespace qv::vbs
