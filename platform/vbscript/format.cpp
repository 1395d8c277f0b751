/*
 * Turns a value and a format string into display text. formatValue is the dispatcher: it settles
 * Null first, then named date formats, named number formats, an empty format, and last a picture,
 * which it splits into sections and hands to the text, date or number writer. The number writers
 * take their digits from roundDecimal and write a minus sign only if its rounded result is not
 * zero. Each picture writer interprets quotes and backslashes itself, so the splitting step passes
 * them through unchanged. No state is kept between calls.
 */
#include "platform/vbscript/format.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/vbscript/convert.h"
#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"

namespace qv::vbs {

// Rounds half away from zero on decimal digits instead of on the double. Writing the value with 15
// significant digits first hides binary noise: 2.675 is stored slightly below that, but prints as
// 2.67500000000000, so two decimals give 2.68. intDigits stays empty for a result below 1, and the
// callers decide whether a "0" goes there.
DecimalText roundDecimal(double value, int decimals) {
  DecimalText out;
  decimals = std::clamp(decimals, 0, 300);
  out.negative = value < 0;
  double a = std::fabs(value);
  // Zero has no leading digit to round from, and infinity and NaN print as words that the parsing
  // below cannot read. All of them leave with empty integer digits and zeros for decimals.
  if (a == 0 || !std::isfinite(a)) {
    out.fracDigits = QString(decimals, QLatin1Char('0'));
    return out;
  }
  char buf[64];
  // One digit before the point and 14 after it make the 15. The longest such text, with a
  // three-digit exponent, has 21 characters, so the buffer cannot run out.
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // 15 digits
  int exponent = std::stoi(text.substr(e + 1));
  // Zero or negative for values below 0.1: 0.05 has exponent -2, so pointPos is -1 and one zero
  // stands between the point and the first digit.
  int pointPos = exponent + 1;  // digits before the decimal point
  int keep = pointPos + decimals;
  // Here the first digit lies too far right to round up into the last decimal, as with 0.009 at
  // one decimal, where keep is -1. A keep of exactly 0 must go on, because the first digit can
  // still round up: 0.05 at one decimal becomes 0.1.
  if (keep < 0) {
    out.fracDigits = QString(decimals, QLatin1Char('0'));
    return out;
  }
  if (keep < int(digits.size())) {
    bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[size_t(i)] == '9') {
          digits[size_t(i)] = '0';
        } else {
          ++digits[size_t(i)];
          break;
        }
      }
      // The carry ran off the front because each kept digit was 9, or none was kept. 9.99 at one
      // decimal turns "99" into "00" and then "100", and the point moves along with it to give
      // 10.0.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++pointPos;
      }
    }
  } else {
    // Places past the fifteenth digit are filled with zeros, so 123456789012345678 without
    // decimals gives 123456789012346000.
    digits.append(size_t(keep) - digits.size(), '0');
  }
  QString all = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
  if (pointPos > 0) {
    out.intDigits = all.left(pointPos);
    out.fracDigits = all.mid(pointPos);
  } else {
    out.fracDigits = QString(-pointPos, QLatin1Char('0')) + all;
  }
  out.fracDigits = out.fracDigits.left(decimals);
  while (out.fracDigits.size() < decimals) out.fracDigits += QLatin1Char('0');
  qsizetype lead = 0;
  while (lead < out.intDigits.size() && out.intDigits[lead] == QLatin1Char('0')) ++lead;
  out.intDigits = out.intDigits.mid(lead);
  // Describes the rounded result, not the input: -0.004 at two decimals is zero here while
  // negative stays set. Callers test both flags so that "-0.00" never appears.
  out.zero = out.intDigits.isEmpty();
  for (QChar c : out.fracDigits)
    if (c != QLatin1Char('0')) out.zero = false;
  return out;
}

// Expects bare digits, since a sign or point would be counted as a place. A comma goes before a
// digit when the number of digits left is a multiple of three: "1234567" gets them at 6 and 3
// left, giving "1,234,567".
QString groupThousands(const QString& digits) {
  QString out;
  qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

QString formatNumberText(double value, int decimals, bool leadingZero, bool parens, bool group) {
  DecimalText d = roundDecimal(value, decimals);
  QString intPart = d.intDigits;
  // Without decimals the zero is written even if leadingZero is off, or 0 would come out as an
  // empty string.
  if (intPart.isEmpty() && (leadingZero || decimals == 0)) intPart = QStringLiteral("0");
  if (group) intPart = groupThousands(intPart);
  QString s = intPart;
  if (decimals > 0) s += QLatin1Char('.') + d.fracDigits;
  if (d.negative && !d.zero) s = parens ? QLatin1Char('(') + s + QLatin1Char(')') : QLatin1Char('-') + s;
  return s;
}

QString formatCurrencyText(double value, int decimals, bool leadingZero, bool parens, bool group) {
  // The absolute value is formatted first so that the sign or parentheses end up outside the
  // dollar sign: -1234.5 gives "($1,234.50)". The signed value is then rounded once more with the
  // same decimals, just to learn whether the sign still applies.
  QString s = formatNumberText(std::fabs(value), decimals, leadingZero, false, group);
  DecimalText d = roundDecimal(value, decimals);
  s.prepend(QLatin1Char('$'));
  if (d.negative && !d.zero) s = parens ? QLatin1Char('(') + s + QLatin1Char(')') : QLatin1Char('-') + s;
  return s;
}

namespace {

// Splits a format into its sections at ";" outside quotes and escapes.
QStringList sections(const QString& format) {
  QStringList out;
  QString cur;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    QChar c = format[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    // The backslash stays in the section together with its character, because the picture writers
    // have to see the escape again. Inside quotes a backslash is an ordinary character.
    if (!quoted && c == QLatin1Char('\\') && i + 1 < format.size()) {
      cur += c;
      cur += format[++i];
      continue;
    }
    if (!quoted && c == QLatin1Char(';')) {
      out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last piece is added even when empty, so the result has at least one section. formatValue
  // relies on this when it reads the first one without a check.
  out << cur;
  return out;
}

// ---------------------------------------------------------------- numbers

struct PicToken {
  enum Kind { Zero, Hash, Point, Comma, Percent, Exp, Literal } kind;
  // The characters to write for a Literal, and the letter as typed for Exp, so "e" and "E" keep
  // their case.
  QString text;
  bool expPlus = false;
  int expZeros = 0;
};

std::vector<PicToken> numberTokens(const QString& pic) {
  std::vector<PicToken> t;
  bool sawPoint = false;
  for (qsizetype i = 0; i < pic.size(); ++i) {
    QChar c = pic[i];
    switch (c.unicode()) {
      case '0': t.push_back({PicToken::Zero, {}}); break;
      case '#': t.push_back({PicToken::Hash, {}}); break;
      case '.':
        // Only the first point separates integer from decimal places; later ones are plain text.
        if (sawPoint) {
          t.push_back({PicToken::Literal, QStringLiteral(".")});
        } else {
          sawPoint = true;
          t.push_back({PicToken::Point, {}});
        }
        break;
      case ',': t.push_back({PicToken::Comma, {}}); break;
      case '%': t.push_back({PicToken::Percent, {}}); break;
      case 'E':
      case 'e':
        // An "E" is an exponent only with a sign right after it; otherwise it is a literal letter.
        // In "E+00" the two zeros set the least number of exponent digits, while "#" is consumed
        // without being counted.
        if (i + 1 < pic.size() && (pic[i + 1] == QLatin1Char('+') || pic[i + 1] == QLatin1Char('-'))) {
          PicToken e{PicToken::Exp, QString(c)};
          e.expPlus = pic[i + 1] == QLatin1Char('+');
          i += 2;
          while (i < pic.size() && (pic[i] == QLatin1Char('0') || pic[i] == QLatin1Char('#'))) {
            if (pic[i] == QLatin1Char('0')) ++e.expZeros;
            ++i;
          }
          // Steps back onto the last exponent character, because the outer loop advances once
          // more.
          --i;
          t.push_back(e);
        } else {
          t.push_back({PicToken::Literal, QString(c)});
        }
        break;
      case '"': {
        qsizetype end = pic.indexOf(QLatin1Char('"'), i + 1);
        // An unclosed quote takes the rest of the picture as literal text.
        if (end < 0) end = pic.size();
        t.push_back({PicToken::Literal, pic.mid(i + 1, end - i - 1)});
        i = end;
        break;
      }
      case '\\':
        if (i + 1 < pic.size()) t.push_back({PicToken::Literal, QString(pic[++i])});
        break;
      case '*':
      case '_':
        ++i;  // fill and spacing characters have no meaning here
        break;
      default: t.push_back({PicToken::Literal, QString(c)});
    }
  }
  return t;
}

bool isDigitToken(const PicToken& t) { return t.kind == PicToken::Zero || t.kind == PicToken::Hash; }

// Works in passes: tokenize, find the role of each place, scale and round the value, then walk the
// tokens and write. The digits must be complete before the walk, since the integer places are
// filled from the right. With withSign false the picture itself has to show that the value is
// negative.
QString formatNumberPicture(double value, const QString& pic, bool withSign) {
  std::vector<PicToken> t = numberTokens(pic);
  // Roles of the commas: scaling right before the point (or the end of the
  // digits), grouping between integer digits.
  int expAt = -1, pointAt = -1;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == PicToken::Exp && expAt < 0) expAt = int(i);
    if (t[i].kind == PicToken::Point && pointAt < 0) pointAt = int(i);
  }
  // Integer places end at the point, else at the exponent, else at the end of the picture.
  int intEnd = pointAt >= 0 ? pointAt : expAt >= 0 ? expAt : int(t.size());
  int lastIntDigit = -1, firstIntDigit = -1;
  for (int i = 0; i < intEnd; ++i)
    if (isDigitToken(t[size_t(i)])) {
      if (firstIntDigit < 0) firstIntDigit = i;
      lastIntDigit = i;
    }
  bool group = false;
  int scale = 0;
  for (int i = 0; i < intEnd; ++i) {
    if (t[size_t(i)].kind != PicToken::Comma) continue;
    // In "#,##0," the first comma lies between digit places and turns on grouping, while the last
    // follows them and divides by 1000. So 1234567 is scaled to 1234.567 and shown as "1,235". A
    // comma before the first digit place does nothing.
    if (i > firstIntDigit && i < lastIntDigit && firstIntDigit >= 0) group = true;
    else if (i > lastIntDigit && lastIntDigit >= 0) ++scale;
  }
  int percents = 0;
  for (const PicToken& p : t)
    if (p.kind == PicToken::Percent) ++percents;
  std::vector<int> intSlots, fracSlots;
  int fracEnd = expAt >= 0 ? expAt : int(t.size());
  for (int i = 0; i < intEnd; ++i)
    if (isDigitToken(t[size_t(i)])) intSlots.push_back(i);
  if (pointAt >= 0)
    for (int i = pointAt + 1; i < fracEnd; ++i)
      if (isDigitToken(t[size_t(i)])) fracSlots.push_back(i);
  int minFrac = 0;
  // The last "0" among the decimal places sets how many decimals must stay, so "0.0##" shows 1.5
  // as "1.5" and 2 as "2.0".
  for (size_t k = 0; k < fracSlots.size(); ++k)
    if (t[size_t(fracSlots[k])].kind == PicToken::Zero) minFrac = int(k) + 1;

  double v = std::fabs(value);
  for (int i = 0; i < percents; ++i) v *= 100;
  for (int i = 0; i < scale; ++i) v /= 1000;

  int exponent = 0;
  if (expAt >= 0 && v != 0) {
    // The exponent leaves as many integer digits as the picture has places, at least one: 12345 is
    // 1.23E+04 under "0.00E+00" but 12.3E+3 under "00.0E+0".
    int intDigits = std::max<int>(1, int(intSlots.size()));
    exponent = int(std::floor(std::log10(v))) - (intDigits - 1);
    // Rounding can add an integer digit. Under "0.0E+0", 999.9 is first scaled to 9.999, which
    // rounds to 10.0; raising the exponent gives 1.0E+3 instead of 10.0E+2.
    DecimalText probe = roundDecimal(v / std::pow(10.0, exponent), int(fracSlots.size()));
    if (probe.intDigits.size() > intDigits) ++exponent;
    v = v / std::pow(10.0, exponent);
  }
  DecimalText d = roundDecimal(v, int(fracSlots.size()));
  QString frac = d.fracDigits;
  while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  QString digits = d.intDigits;
  // "0" places from the first one on demand a digit.
  int zeroPlaces = 0;
  for (size_t k = 0; k < intSlots.size(); ++k)
    if (t[size_t(intSlots[k])].kind == PicToken::Zero) {
      // Counts the places from the first "0" to the right, "#" included: "#0##" has three, so 5 is
      // shown as "005".
      zeroPlaces = int(intSlots.size() - k);
      break;
    }
  while (digits.size() < zeroPlaces) digits.prepend(QLatin1Char('0'));
  // A number never vanishes: with nothing to show ("#" for 0) one zero
  // stands before the point, as the operate pass writes it.
  bool forcedZero = digits.isEmpty() && frac.isEmpty() && expAt < 0 && !(intSlots.empty() && fracSlots.empty());
  if (forcedZero && !intSlots.empty()) digits = QStringLiteral("0");

  QString out;
  size_t intSlot = 0, fracSlot = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const PicToken& p = t[i];
    switch (p.kind) {
      case PicToken::Zero:
      case PicToken::Hash:
        if (int(i) < intEnd) {
          if (group) {
            // With grouping the whole number is written at the first place and the remaining
            // integer places write nothing, as the commas already depend on the full digit string.
            if (intSlot == 0) out += groupThousands(digits);
          } else {
            // Right-aligned: the first slot also takes the extra digits.
            qsizetype rank = qsizetype(intSlots.size() - 1 - intSlot);
            qsizetype n = digits.size();
            // Under "000-0000" the number 15551234 has one digit more than there are places. The
            // first place writes that extra "1" and then its own "5", giving "1555-1234".
            if (intSlot == 0 && n > qsizetype(intSlots.size())) out += digits.left(n - qsizetype(intSlots.size()));
            if (rank < n) out += digits[n - 1 - rank];
          }
          ++intSlot;
        } else if (int(i) < fracEnd) {
          // Places whose trailing zeros were trimmed write nothing.
          if (fracSlot < size_t(frac.size())) out += frac[qsizetype(fracSlot)];
          ++fracSlot;
        }
        break;
      case PicToken::Point:
        // Without integer places the integer digits still come first.
        if (intSlots.empty()) out += forcedZero ? QStringLiteral("0") : digits;
        out += QLatin1Char('.');
        break;
      case PicToken::Comma: break;
      case PicToken::Percent: out += QLatin1Char('%'); break;
      case PicToken::Exp: {
        out += p.text;
        if (exponent < 0) out += QLatin1Char('-');
        else if (p.expPlus) out += QLatin1Char('+');
        QString e = QString::number(std::abs(exponent));
        while (e.size() < p.expZeros) e.prepend(QLatin1Char('0'));
        out += e;
        break;
      }
      case PicToken::Literal: out += p.text; break;
    }
  }
  bool zero = d.zero;
  // The sign goes before everything, literals too, so -5 under "$0.00" becomes "-$5.00". A value
  // that rounds to zero gets none.
  if (withSign && value < 0 && !zero) out.prepend(QLatin1Char('-'));
  return out;
}

// ---------------------------------------------------------------- dates

bool hasDateTokens(const QString& pic) {
  // Quoted and escaped letters do not count. formatValue uses the answer to decide whether a plain
  // number should be read as a date serial.
  bool quoted = false;
  for (qsizetype i = 0; i < pic.size(); ++i) {
    QChar c = pic[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    switch (c.toLower().unicode()) {
      case 'd':
      case 'm':
      case 'y':
      case 'h':
      case 'n':
      case 's':
      case 'w':
      case 'q':
      case 'c':
      case 't': return true;
      default: break;
    }
  }
  return false;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString formatDatePicture(double serial, const QString& pic, int firstDay, int firstWeek) {
  DateParts p = splitDate(serial);
  // Twelve-hour clock when the picture has an AM/PM marker.
  bool twelve = false;
  // The whole picture is searched beforehand because the marker usually stands after the hour it
  // affects. Hours 0 and 12 both show as 12, and 13 as 1.
  for (const char* m : {"AM/PM", "A/P", "AMPM"})
    if (pic.contains(QLatin1String(m), Qt::CaseInsensitive)) twelve = true;
  int hour = p.hour;
  if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;

  QString out;
  bool lastWasHour = false;
  const qsizetype n = pic.size();
  auto runOf = [&](qsizetype i, QChar c) {
    qsizetype j = i;
    while (j < n && pic[j].toLower() == c) ++j;
    return int(j - i);
  };
  // Whether a minute field follows soon: "m" after h or before s.
  auto secondsFollow = [&](qsizetype i) {
    // Looks past separators and further "m" letters, and stops at another letter. In "mm:ss" it
    // finds the "s", so minutes are meant; in "mm/dd" it meets "d" first, so the month is.
    for (qsizetype j = i; j < n; ++j) {
      QChar c = pic[j].toLower();
      if (c == QLatin1Char('s')) return true;
      if (c.isLetter() && c != QLatin1Char('m')) return false;
    }
    return false;
  };
  for (qsizetype i = 0; i < n;) {
    QChar c = pic[i];
    QChar lc = c.toLower();
    if (c == QLatin1Char('"')) {
      qsizetype end = pic.indexOf(QLatin1Char('"'), i + 1);
      if (end < 0) end = n;
      out += pic.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < n) out += pic[i + 1];
      i += 2;
      continue;
    }
    // The markers must be matched before the letter switch, or the "M" in them would be taken for
    // a month. They test p.hour, since hour may already be folded to twelve. The slashed forms
    // follow the case of their first letter; AMPM is written in capitals.
    if (pic.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      QString m = p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
      out += pic[i].isLower() ? m.toLower() : m;
      i += 5;
      continue;
    }
    if (pic.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
      out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
      i += 4;
      continue;
    }
    if (pic.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
      QString m = p.hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
      out += pic[i].isLower() ? m.toLower() : m;
      i += 3;
      continue;
    }
    int run = runOf(i, lc);
    switch (lc.unicode()) {
      case 'c':
        out += generalDateText(serial);
        i += 1;
        continue;
      case 'd':
        // Runs of d mean, by length: day, two-digit day, short and full weekday name, short date,
        // long date. A longer run is cut at six and the rest is read as a new field.
        if (run >= 6) out += longDateText(serial), run = 6;
        else if (run == 5) out += shortDateText(serial);
        else if (run == 4) out += weekdayName(p.weekday, false);
        else if (run == 3) out += weekdayName(p.weekday, true);
        else if (run == 2) out += two(p.day);
        else out += QString::number(p.day);
        i += run;
        lastWasHour = false;
        continue;
      case 'w':
        if (run >= 2) {
          out += QString::number(weekOfYear(serial, firstDay, firstWeek));
          run = 2;
        } else {
          out += QString::number(weekdayFrom(serial, firstDay));
        }
        i += run;
        continue;
      case 'm':
        // One or two letters are minutes right after an hour field or ahead of seconds, so "hh:mm"
        // and "mm:ss" both work. Three or more are a month name in either position.
        if (run <= 2 && (lastWasHour || secondsFollow(i + run))) {
          out += run == 2 ? two(p.minute) : QString::number(p.minute);
        } else if (run >= 4) {
          out += monthName(p.month, false);
          run = 4;
        } else if (run == 3) {
          out += monthName(p.month, true);
        } else {
          out += run == 2 ? two(p.month) : QString::number(p.month);
        }
        i += run;
        lastWasHour = false;
        continue;
      case 'q':
        // Integer division maps months 1 to 3 to quarter 1, and month 8 to 7 / 3 + 1 = 3.
        out += QString::number((p.month - 1) / 3 + 1);
        i += 1;
        continue;
      case 'y':
        if (run >= 4) {
          out += QString::number(p.year);
          run = 4;
        } else if (run >= 2) {
          // Three letters give the two-digit year, and the leftover "y" then writes the day of the
          // year.
          out += two(p.year % 100);
          run = 2;
        } else {
          out += QString::number(p.dayOfYear);
        }
        i += run;
        continue;
      case 'h':
        run = std::min(run, 2);
        out += run == 2 ? two(hour) : QString::number(hour);
        i += run;
        lastWasHour = true;
        continue;
      case 'n':
        run = std::min(run, 2);
        out += run == 2 ? two(p.minute) : QString::number(p.minute);
        i += run;
        lastWasHour = false;
        continue;
      case 's':
        run = std::min(run, 2);
        out += run == 2 ? two(p.second) : QString::number(p.second);
        i += run;
        lastWasHour = false;
        continue;
      case 't':
        // Fewer than five letters have no meaning and are copied as text.
        if (run >= 5) {
          out += longTimeText(serial);
          i += 5;
          continue;
        }
        break;
      default: break;
    }
    out += c;
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------- text

QString formatTextPicture(const QString& value, const QString& pic) {
  bool toLower = false, toUpper = false, leftToRight = false;
  struct Item {
    bool slot;
    bool required;  // "@" writes a space when no character is left
    QString text;
  };
  std::vector<Item> items;
  for (qsizetype i = 0; i < pic.size(); ++i) {
    QChar c = pic[i];
    // The three switches apply to the whole value wherever they stand in the picture, and ">" wins
    // if both cases are given.
    if (c == QLatin1Char('<')) toLower = true;
    else if (c == QLatin1Char('>')) toUpper = true;
    else if (c == QLatin1Char('!')) leftToRight = true;
    else if (c == QLatin1Char('@')) items.push_back({true, true, {}});
    else if (c == QLatin1Char('&')) items.push_back({true, false, {}});
    else if (c == QLatin1Char('\\') && i + 1 < pic.size()) items.push_back({false, false, QString(pic[++i])});
    else if (c == QLatin1Char('"')) {
      qsizetype end = pic.indexOf(QLatin1Char('"'), i + 1);
      if (end < 0) end = pic.size();
      items.push_back({false, false, pic.mid(i + 1, end - i - 1)});
      i = end;
    } else items.push_back({false, false, QString(c)});
  }
  QString s = toUpper ? value.toUpper() : toLower ? value.toLower() : value;
  int cells = 0;
  for (const Item& it : items)
    if (it.slot) ++cells;
  // A picture without places returns the text itself and drops the literals. This lets ">" alone
  // change case, and leaves "abc" as it is under "0.00".
  if (cells == 0) return s;
  std::vector<QString> fill(static_cast<size_t>(cells));
  if (leftToRight) {
    for (int k = 0; k < cells; ++k) fill[size_t(k)] = k < s.size() ? QString(s[k]) : QString();
    // Surplus characters are kept: filling from the left, the last place takes the rest.
    if (s.size() > cells) fill[size_t(cells - 1)] += s.mid(cells);
  } else {
    qsizetype n = s.size();
    for (int k = 0; k < cells; ++k) {
      // Filling from the right lines up the last character with the last place. "ab" under "@@@@"
      // has no source for the first two places, which gives two spaces and then "ab"; with "!" the
      // spaces come last.
      qsizetype src = n - (cells - k);
      fill[size_t(k)] = src >= 0 ? QString(s[src]) : QString();
    }
    // The first place takes the surplus: "abcde" under three places fills them with "abc", "d" and
    // "e".
    if (n > cells) fill[0] = s.left(n - cells + 1);
  }
  QString out;
  int k = 0;
  for (const Item& it : items) {
    if (!it.slot) {
      out += it.text;
      continue;
    }
    const QString& f = fill[size_t(k++)];
    out += f.isEmpty() && it.required ? QStringLiteral(" ") : f;
  }
  return out;
}

// "@" and "&" outside quotes make a text picture.
bool isTextPicture(const QString& pic) {
  bool quoted = false;
  for (qsizetype i = 0; i < pic.size(); ++i) {
    QChar c = pic[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    else if (!quoted && c == QLatin1Char('\\')) ++i;
    else if (!quoted && (c == QLatin1Char('@') || c == QLatin1Char('&'))) return true;
  }
  return false;
}

bool numericValue(const Variant& v, double& d) {
  switch (v.type()) {
    // Empty counts as the number 0. Strings count only when they parse as numbers, and types not
    // listed are left to be treated as text.
    case VarType::Empty: d = 0; return true;
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date: d = toDouble(v); return true;
    case VarType::String: return parseNumber(v.asString(), d);
    default: return false;
  }
}

}  // namespace

QString formatValue(const Variant& value0, const QString& format, int firstDay, int firstWeek) {
  Variant value = valueOf(value0);
  QString f = format;
  // Only the lookup of named formats ignores case and outer spaces; a picture keeps its own spaces
  // through f.
  QString named = f.trimmed().toLower();
  if (value.isNull()) {
    // Null has a text only if the picture has a fourth section, and any digit places in it show
    // zero. It must leave here, before the conversions below.
    QStringList secs = sections(f);
    return secs.size() >= 4 ? formatNumberPicture(0, secs[3], false) : QString();
  }
  // Dates and date-like text under a date picture or a named date format.
  double serial = 0;
  bool isDate = value.type() == VarType::Date;
  // Numeric strings are excluded first so that they stay numbers. Other strings that read as dates
  // are handled as dates from here on, whatever the picture.
  if (!isDate && value.isString() && !isNumericText(value.asString()) && parseDateText(value.asString(), serial))
    isDate = true;
  else if (isDate)
    serial = value.asDate();

  static const struct {
    const char* name;
    int kind;
  } dateNames[] = {{"general date", 0}, {"long date", 1}, {"medium date", 2}, {"short date", 3},
                   {"long time", 4},    {"medium time", 5}, {"short time", 6}};
  for (const auto& dn : dateNames) {
    if (named != QLatin1String(dn.name)) continue;
    if (!isDate) {
      double d;
      // Under a named date format a number serves as the date serial, while text that is neither
      // date nor number comes back unchanged.
      if (!numericValue(value, d)) return toStr(value);
      serial = d;
    }
    switch (dn.kind) {
      case 0: return generalDateText(serial);
      case 1: return longDateText(serial);
      case 2: return formatDatePicture(serial, QStringLiteral("dd-mmm-yy"), firstDay, firstWeek);
      case 3: return shortDateText(serial);
      case 4: return longTimeText(serial);
      case 5: return formatDatePicture(serial, QStringLiteral("hh:nn AMPM"), firstDay, firstWeek);
      default: return shortTimeText(serial);
    }
  }

  double d = 0;
  // numericValue accepts dates as well, so they are held back here to keep them out of the named
  // number formats.
  bool numeric = !isDate && numericValue(value, d);
  if (named == QLatin1String("general number")) return numeric ? doubleText(d) : toStr(value);
  if (named == QLatin1String("currency") && numeric) return formatCurrencyText(d, 2, true, true, true);
  if (named == QLatin1String("fixed") && numeric) return formatNumberText(d, 2, true, false, false);
  if (named == QLatin1String("standard") && numeric) return formatNumberText(d, 2, true, false, true);
  if (named == QLatin1String("percent") && numeric) return formatNumberText(d * 100, 2, true, false, false) + QLatin1Char('%');
  if (named == QLatin1String("scientific") && numeric) return formatNumberPicture(d, QStringLiteral("0.00E+00"), true);
  if (named == QLatin1String("yes/no") && numeric) return d != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (named == QLatin1String("true/false") && numeric) return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (named == QLatin1String("on/off") && numeric) return d != 0 ? QStringLiteral("On") : QStringLiteral("Off");

  if (f.isEmpty()) {
    if (value.isEmpty()) return QString();
    return toStr(value);
  }
  QStringList secs = sections(f);
  // Tested before dates and numbers, so a number under "@@@-@@@@" is laid out by the characters of
  // its text: 5551234 becomes "555-1234".
  if (isTextPicture(secs[0])) return formatTextPicture(value.isEmpty() ? QString() : toStr(value), secs[0]);
  // A plain number is read as a date only if the picture has date letters and neither "0" nor "#".
  // So 36526 under "yyyy" gives 2000, while 3 under "0 days" gives "3 days".
  if (isDate || (numeric && hasDateTokens(secs[0]) && !secs[0].contains(QLatin1Char('0')) &&
                 !secs[0].contains(QLatin1Char('#')))) {
    if (!isDate) serial = d;
    if (!dateInRange(serial)) raise(ErrOverflow);
    return formatDatePicture(serial, secs[0], firstDay, firstWeek);
  }
  if (numeric) {
    if (value.isEmpty() && secs.size() < 3) return formatNumberPicture(0, secs[0], true);
    // The section is chosen by the value before rounding, so -0.001 under "0.00;(0.00)" shows
    // "(0.00)". The section supplies its own sign marks; if it is empty, the first section is used
    // with a minus sign.
    if (d < 0 && secs.size() >= 2 && !secs[1].isEmpty()) return formatNumberPicture(d, secs[1], false);
    if (d == 0 && secs.size() >= 3 && !secs[2].isEmpty()) return formatNumberPicture(0, secs[2], false);
    return formatNumberPicture(d, secs[0], true);
  }
  QString text = toStr(value);
  // Text under a number picture or a named number format finds no places there and comes back
  // whole.
  return formatTextPicture(text, secs[0]);
}

}  // namespace qv::vbs
