// String functions of the runtime library.
#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

namespace {

// Implements the string functions over a script's argument list. Positions are 1-based in scripts
// and 0-based in QString, so the search and slice functions shift by one in both directions. Many
// functions return Null for a Null string, but only after their numeric arguments have been
// checked. Functions whose result can outgrow their input test its length with checkStringLength,
// and Replace, Split, Join and Filter call tick() as they work through their input. The table at
// the end binds names to functions.
Qt::CaseSensitivity caseOf(bool textCompare) { return textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive; }

int32_t nonNegative(Args a, size_t i) {
  int32_t n = argLong(a, i);
  if (n < 0) raise(ErrInvalidCall);
  return n;
}

Variant fnLen(Interpreter&, Frame&, Args a) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) return Variant::null();
  return Variant::longValue(int32_t(toStr(v).size()));
}

// The count is checked before the string, so a negative count raises an error even for Null. A
// count beyond the end gives the whole string.
Variant fnLeft(Interpreter&, Frame&, Args a) {
  int32_t n = nonNegative(a, 1);
  if (argValue(a, 0).isNull()) return Variant::null();
  return Variant::string(argString(a, 0).left(n));
}

Variant fnRight(Interpreter&, Frame&, Args a) {
  int32_t n = nonNegative(a, 1);
  if (argValue(a, 0).isNull()) return Variant::null();
  return Variant::string(argString(a, 0).right(n));
}

Variant fnMid(Interpreter&, Frame&, Args a) {
  int32_t start = argLong(a, 1);
  if (start < 1) raise(ErrInvalidCall);
  // -1 makes QString::mid take everything to the end. Mid("hello", 2, 3) becomes mid(1, 3), which
  // is "ell".
  int32_t length = -1;
  if (given(a, 2)) length = nonNegative(a, 2);
  if (argValue(a, 0).isNull()) return Variant::null();
  QString s = argString(a, 0);
  if (start > s.size()) return Variant::string(QString());
  return Variant::string(s.mid(start - 1, length));
}

Variant fnInStr(Interpreter&, Frame&, Args a) {
  int32_t start = 1;
  size_t first = 0;
  bool text = false;
  // With three or more arguments the first is the start position and the strings move up by one;
  // the two-argument form searches from 1 and respects case.
  if (a.size() >= 3) {
    start = argLong(a, 0);
    if (start < 1) raise(ErrInvalidCall);
    first = 1;
    text = argTextCompare(a, 3);
  }
  const Variant& v1 = argValue(a, first);
  const Variant& v2 = argValue(a, first + 1);
  if (v1.isNull() || v2.isNull()) return Variant::null();
  QString s1 = toStr(v1), s2 = toStr(v2);
  // This test comes before the one for an empty search string, so looking for "" in "" gives 0,
  // not 1.
  if (start > s1.size()) return Variant::longValue(0);
  if (s2.isEmpty()) return Variant::longValue(start);
  // indexOf gives -1 for no match, which the + 1 turns into 0. InStr(3, "abcabc", "b") searches
  // from index 2, finds index 4 and returns 5.
  return Variant::longValue(int32_t(s1.indexOf(s2, start - 1, caseOf(text)) + 1));
}

Variant fnInStrRev(Interpreter&, Frame&, Args a) {
  int32_t start = given(a, 2) ? argLong(a, 2) : -1;
  if (start == 0 || start < -1) raise(ErrInvalidCall);
  bool text = argTextCompare(a, 3);
  const Variant& v1 = argValue(a, 0);
  const Variant& v2 = argValue(a, 1);
  if (v1.isNull() || v2.isNull()) return Variant::null();
  QString s1 = toStr(v1), s2 = toStr(v2);
  if (start == -1) start = int32_t(s1.size());
  if (start > s1.size()) return Variant::longValue(0);
  if (s2.isEmpty()) return Variant::longValue(start);
  // A match has to end at or before start, so the last index where it may begin is start minus its
  // length. For "bc" in "abcabc" with start 5 that is 3, and the match at index 1 gives 2.
  qsizetype from = start - s2.size();
  // A negative index has to be caught here, because lastIndexOf would count it from the end of the
  // string.
  if (from < 0) return Variant::longValue(0);
  return Variant::longValue(int32_t(s1.lastIndexOf(s2, from, caseOf(text)) + 1));
}

Variant fnReplace(Interpreter& in, Frame&, Args a) {
  int32_t start = given(a, 3) ? argLong(a, 3) : 1;
  int32_t count = given(a, 4) ? argLong(a, 4) : -1;
  if (start < 1 || count < -1) raise(ErrInvalidCall);
  bool text = argTextCompare(a, 5);
  if (argValue(a, 0).isNull()) return Variant::null();
  // The text before start is dropped from the result as well: Replace("abcabc", "b", "x", 3) gives
  // "caxc".
  QString s = argString(a, 0).mid(start - 1);
  QString find = argString(a, 1);
  QString with = argString(a, 2);
  // An empty search string would match without moving pos forward, so it must not reach the loop.
  if (find.isEmpty() || count == 0) return Variant::string(s);
  if (!text && count == -1) {
    // The common case: measure first, so that a result past the budget is
    // refused before it is built.
    qsizetype hits = s.count(find);
    checkStringLength(s.size() + hits * (with.size() - find.size()));
    in.tick();
    return Variant::string(s.replace(find, with));
  }
  QString out;
  qsizetype pos = 0;
  int32_t done = 0;
  Qt::CaseSensitivity cs = caseOf(text);
  // Searches the source and not the output, so replacement text is not replaced again. The length
  // is tested ahead of each append, and the tail behind the last match follows after the loop.
  while (count == -1 || done < count) {
    qsizetype hit = s.indexOf(find, pos, cs);
    if (hit < 0) break;
    checkStringLength(out.size() + (hit - pos) + with.size());
    out += QStringView(s).mid(pos, hit - pos);
    out += with;
    pos = hit + find.size();
    ++done;
    in.tick();
  }
  checkStringLength(out.size() + s.size() - pos);
  out += QStringView(s).mid(pos);
  return Variant::string(std::move(out));
}

Variant fnSplit(Interpreter& in, Frame&, Args a) {
  QString delimiter = given(a, 1) ? argString(a, 1) : QStringLiteral(" ");
  int32_t count = given(a, 2) ? argLong(a, 2) : -1;
  if (count < -1) raise(ErrInvalidCall);
  bool text = argTextCompare(a, 3);
  QString s = argString(a, 0);
  std::vector<Variant> parts;
  // An empty string or a count of 0 gives an array without elements.
  if (!s.isEmpty() && count != 0) {
    if (delimiter.isEmpty()) {
      parts.push_back(Variant::string(s));
    } else {
      qsizetype pos = 0;
      Qt::CaseSensitivity cs = caseOf(text);
      while (true) {
        // Stops one part early, so that the last part takes the rest undivided: Split("a,b,c",
        // ",", 2) gives "a" and "b,c".
        if (count != -1 && int32_t(parts.size()) == count - 1) break;
        qsizetype hit = s.indexOf(delimiter, pos, cs);
        if (hit < 0) break;
        parts.push_back(Variant::string(s.mid(pos, hit - pos)));
        if (parts.size() > ArrayData::kMaxElements) raise(ErrOutOfMemory);
        pos = hit + delimiter.size();
        in.tick();
      }
      parts.push_back(Variant::string(s.mid(pos)));
    }
  }
  return Variant::array(ArrayData::fromValues(std::move(parts)));
}

// Null, a value that is no array and an array of several dimensions each raise their own error.
// The result refers to the array held by v, so v has to outlive it.
const ArrayData& oneDimensional(const Variant& v) {
  if (v.isNull()) raise(ErrInvalidNull);
  if (!v.isArray()) raise(ErrTypeMismatch);
  if (v.asArray()->dimensions() > 1) raise(ErrSubscript);
  return *v.asArray();
}

Variant fnJoin(Interpreter& in, Frame&, Args a) {
  const ArrayData& arr = oneDimensional(argValue(a, 0));
  QString delimiter = given(a, 1) ? argString(a, 1) : QStringLiteral(" ");
  QString out;
  bool first = true;
  for (const Variant& v : arr.data()) {
    // A flag is needed because out is still empty after a first element of ""; joining "" and "a"
    // with "," gives ",a".
    if (!first) out += delimiter;
    first = false;
    out += toStr(v);
    checkStringLength(out.size());
    in.tick();
  }
  return Variant::string(std::move(out));
}

Variant fnFilter(Interpreter& in, Frame&, Args a) {
  const ArrayData& arr = oneDimensional(argValue(a, 0));
  QString value = argString(a, 1);
  bool include = given(a, 2) ? argBool(a, 2) : true;
  Qt::CaseSensitivity cs = caseOf(argTextCompare(a, 3));
  std::vector<Variant> out;
  for (const Variant& v : arr.data()) {
    QString s = toStr(v);
    // Keeps the matches when include is true and the others when it is false. An empty value is
    // contained in every string, so include then decides for all of them.
    if (s.contains(value, cs) == include) out.push_back(Variant::string(s));
    in.tick();
  }
  return Variant::array(ArrayData::fromValues(std::move(out)));
}

Variant caseChange(Args a, bool upper) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) return Variant::null();
  QString s = toStr(v);
  return Variant::string(upper ? s.toUpper() : s.toLower());
}
Variant fnUCase(Interpreter&, Frame&, Args a) { return caseChange(a, true); }
Variant fnLCase(Interpreter&, Frame&, Args a) { return caseChange(a, false); }

// Removes spaces only, not tabs or line ends. The right-hand loop stops at b, so a string of
// nothing but spaces ends as an empty one and never as a negative length.
Variant trimmed(Args a, bool left, bool right) {
  const Variant& v = argValue(a, 0);
  if (v.isNull()) return Variant::null();
  QString s = toStr(v);
  qsizetype b = 0, e = s.size();
  if (left)
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
  if (right)
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
  return Variant::string(s.mid(b, e - b));
}
Variant fnTrim(Interpreter&, Frame&, Args a) { return trimmed(a, true, true); }
Variant fnLTrim(Interpreter&, Frame&, Args a) { return trimmed(a, true, false); }
Variant fnRTrim(Interpreter&, Frame&, Args a) { return trimmed(a, false, true); }

Variant fnSpace(Interpreter&, Frame&, Args a) {
  int32_t n = nonNegative(a, 0);
  // Tested before the string is built, so that an oversized count is refused without allocating
  // it.
  checkStringLength(n);
  return Variant::string(QString(n, QLatin1Char(' ')));
}

Variant fnString(Interpreter&, Frame&, Args a) {
  int32_t n = nonNegative(a, 0);
  const Variant& c = argValue(a, 1);
  if (c.isNull()) return Variant::null();
  QChar ch;
  if (c.isString()) {
    if (c.asString().isEmpty()) raise(ErrInvalidCall);
    ch = c.asString()[0];
  } else {
    int32_t code = toLong(c);
    // C++ keeps the sign of a remainder, so 256 is added and the remainder taken again: -1 becomes
    // 255 and 321 becomes 65, the code of "A".
    ch = QChar(ushort(((code % 256) + 256) % 256));
  }
  checkStringLength(n);
  return Variant::string(QString(n, ch));
}

Variant fnStrComp(Interpreter&, Frame&, Args a) {
  bool text = argTextCompare(a, 2);
  if (anyNull(a, {0, 1})) return Variant::null();
  return Variant::integer(int16_t(compareText(argString(a, 0), argString(a, 1), text)));
}

Variant fnStrReverse(Interpreter&, Frame&, Args a) {
  QString s = argString(a, 0);
  std::reverse(s.begin(), s.end());
  return Variant::string(std::move(s));
}

Variant fnAsc(Interpreter&, Frame&, Args a) {
  QString s = argString(a, 0);
  if (s.isEmpty()) raise(ErrInvalidCall);
  ushort u = s[0].unicode();
  // Code units above 255 come back as the code of "?", which is 63.
  return Variant::integer(int16_t(u < 256 ? u : '?'));
}

Variant fnAscW(Interpreter&, Frame&, Args a) {
  QString s = argString(a, 0);
  if (s.isEmpty()) raise(ErrInvalidCall);
  // The cast to 16 bits makes units from 8000 hex up negative: FFFD gives -3, which fnChrW accepts
  // and masks back to FFFD.
  return Variant::integer(int16_t(s[0].unicode()));
}

Variant fnChr(Interpreter&, Frame&, Args a) {
  int32_t n = argLong(a, 0);
  if (n < 0 || n > 255) raise(ErrInvalidCall);
  return Variant::string(QString(QChar(ushort(n))));
}

Variant fnChrW(Interpreter&, Frame&, Args a) {
  int32_t n = argLong(a, 0);
  if (n < -32768 || n > 65535) raise(ErrInvalidCall);
  return Variant::string(QString(QChar(ushort(n & 0xFFFF))));
}

Variant fnEscape(Interpreter&, Frame&, Args a) {
  QString s = argString(a, 0);
  QString out;
  static const QString keep = QStringLiteral("@*_+-./");
  for (QChar c : s) {
    ushort u = c.unicode();
    // The test for u < 128 is needed because isLetterOrNumber is also true for letters such as é,
    // which has to become %E9. Units from 256 up take the form %u20AC; upper-casing the digits
    // also turns the u into U, so it is put back afterwards.
    if ((u < 128 && (c.isLetterOrNumber())) || keep.contains(c))
      out += c;
    else if (u < 256)
      out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    else
      out += QStringLiteral("%u%1").arg(u, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("%U"), QLatin1String("%u"));
  }
  return Variant::string(out);
}

Variant fnUnescape(Interpreter&, Frame&, Args a) {
  QString s = argString(a, 0);
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('%')) {
      bool ok = false;
      // Needs four characters after the u. If they do not parse, the two-digit form is tried, and
      // failing that the % is copied as it stands.
      if (i + 5 < s.size() + 0 && s[i + 1] == QLatin1Char('u')) {
        ushort u = s.mid(i + 2, 4).toUShort(&ok, 16);
        if (ok) {
          out += QChar(u);
          // Five here and one from the loop's ++i pass the six characters of the sequence.
          i += 5;
          continue;
        }
      }
      if (i + 2 < s.size()) {
        ushort u = s.mid(i + 1, 2).toUShort(&ok, 16);
        if (ok) {
          out += QChar(u);
          i += 2;
          continue;
        }
      }
    }
    out += s[i];
  }
  return Variant::string(out);
}

const Builtin kStringBuiltins[] = {
    {"Len", 1, 1, fnLen},         {"Left", 2, 2, fnLeft},          {"Right", 2, 2, fnRight},
    {"Mid", 2, 3, fnMid},         {"InStr", 2, 4, fnInStr},        {"InStrRev", 2, 4, fnInStrRev},
    {"Replace", 3, 6, fnReplace}, {"Split", 1, 4, fnSplit},        {"Join", 1, 2, fnJoin},
    {"Filter", 2, 4, fnFilter},   {"UCase", 1, 1, fnUCase},        {"LCase", 1, 1, fnLCase},
    {"Trim", 1, 1, fnTrim},       {"LTrim", 1, 1, fnLTrim},        {"RTrim", 1, 1, fnRTrim},
    {"Space", 1, 1, fnSpace},     {"String", 2, 2, fnString},      {"StrComp", 2, 3, fnStrComp},
    {"StrReverse", 1, 1, fnStrReverse}, {"Asc", 1, 1, fnAsc},      {"AscW", 1, 1, fnAscW},
    {"AscB", 1, 1, fnAsc},        {"Chr", 1, 1, fnChr},            {"ChrW", 1, 1, fnChrW},
    {"ChrB", 1, 1, fnChr},        {"Escape", 1, 1, fnEscape},      {"Unescape", 1, 1, fnUnescape},
};

}  // namespace

std::span<const Builtin> stringBuiltins() { return kStringBuiltins; }

}  // namespace qv::vbs
