#pragma once
// Dates as the language keeps them: a Double counting days from
// 30 December 1899, the fraction being the time of day. Before that day the
// fraction still counts forward from midnight (-1.25 is 29 December 1899,
// 6:00). Years run from 100 to 9999. Text follows en-US conventions.

#include <QString>
#include <cstdint>

namespace qv::vbs {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  int weekday = 7;  // 1 = Sunday
  int dayOfYear = 364;
};

inline constexpr double kMinDate = -657434.0;        // 1 January 100
inline constexpr double kMaxDate = 2958465.99998843;  // 31 December 9999 23:59:59

bool dateInRange(double serial);
// Serial of a calendar day; month and day overflow into the next unit
// (month 13 is January of the next year, day 0 the last of the previous
// month). Returns false outside the years 100 to 9999.
bool serialFromDate(int64_t year, int64_t month, int64_t day, double& serial);
// Seconds from midnight as a signed day fraction.
double timeFraction(int64_t seconds);
// Combines a day serial (whole number) and a time of day in seconds.
double combine(double daySerial, double seconds);
DateParts splitDate(double serial);
// The day part and the time part (seconds, rounded to the second).
double dayPart(double serial);
int64_t secondsOfDay(double serial);

// Two-digit years: 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int64_t expandYear(int64_t year);

// Text forms: "1/15/2024", "3:05:09 PM", both as the general form.
QString shortDateText(double serial);
QString longTimeText(double serial);
QString generalDateText(double serial);
QString longDateText(double serial);   // "Monday, January 15, 2024"
QString shortTimeText(double serial);  // "15:05"

// Parses a date and/or time written the en-US way ("1/15/2024",
// "2024-01-15", "January 15, 2024", "15-Jan-24", "3:05 PM", "15:05:09").
bool parseDateText(const QString& text, double& serial, int currentYear = 0);

QString monthName(int month, bool abbreviate);
QString weekdayName(int weekday, bool abbreviate);  // 1 = Sunday

}  // namespace qv::vbs

namespace qv::vbs {

// The weekday of a date counted from firstDay (1 = Sunday ... 7; 0 means
// Sunday), from 1.
int weekdayFrom(double serial, int firstDay);
// The week of the year: firstWeek 1 is the week with 1 January, 2 the first
// week with four days of the year, 3 the first full week (0 means 1).
int weekOfYear(double serial, int firstDay, int firstWeek);
// The serial of a date's day (the time dropped) as a whole day count.
int64_t dayNumber(double serial);

}  // namespace qv::vbs
