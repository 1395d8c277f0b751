// The registration table of the runtime library and the vb... constants.
#include "platform/vbscript/builtins.h"

#include <QHash>

#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"

namespace qv::vbs {

namespace {

// Maps upper-case names to the entries of the library groups and is built once, on the first
// lookup. The table holds pointers into the groups' own arrays, so these must live as long as the
// program. A name registered twice resolves to the later group, because insert replaces the
// earlier entry.
const QHash<QString, const Builtin*>& builtinTable() {
  static const QHash<QString, const Builtin*> table = [] {
    QHash<QString, const Builtin*> t;
    for (auto group : {stringBuiltins(), conversionBuiltins(), mathBuiltins(), dateBuiltins(), arrayBuiltins(),
                       formatBuiltins(), miscBuiltins()})
      for (const Builtin& b : group) t.insert(QString::fromLatin1(b.name).toUpper(), &b);
    return t;
  }();
  return table;
}

// Picks the subtype a script sees for a constant. 8192 fits in 16 bits and becomes an Integer,
// while 65536 becomes a Long. Values must fit in 32 bits, as there is no range check.
Variant number(int64_t v) {
  if (v >= -32768 && v <= 32767) return Variant::integer(int16_t(v));
  return Variant::longValue(int32_t(v));
}

// Built on first use and not changed afterwards, so findConstant can hand out pointers into it.
const QHash<QString, Variant>& constantTable() {
  static const QHash<QString, Variant> table = [] {
    QHash<QString, Variant> t;
    auto s = [&](const char* name, const QString& v) { t.insert(QString::fromLatin1(name).toUpper(), Variant::string(v)); };
    auto n = [&](const char* name, int64_t v) { t.insert(QString::fromLatin1(name).toUpper(), number(v)); };
    s("vbCrLf", QStringLiteral("\r\n"));
    s("vbNewLine", QStringLiteral("\r\n"));
    s("vbCr", QStringLiteral("\r"));
    s("vbLf", QStringLiteral("\n"));
    s("vbTab", QStringLiteral("\t"));
    s("vbBack", QString(QChar(8)));
    s("vbFormFeed", QString(QChar(12)));
    s("vbVerticalTab", QString(QChar(11)));
    s("vbNullChar", QString(QChar(0)));
    s("vbNullString", QString());
    // As a signed 32-bit Long this is -2147221504, the base to which scripts add their own error
    // numbers.
    t.insert(QStringLiteral("VBOBJECTERROR"), Variant::longValue(int32_t(0x80040000u)));
    n("vbTrue", -1);
    n("vbFalse", 0);
    n("vbUseDefault", -2);
    n("vbBinaryCompare", 0);
    n("vbTextCompare", 1);
    n("vbDatabaseCompare", 2);
    n("vbEmpty", 0);
    n("vbNull", 1);
    n("vbInteger", 2);
    n("vbLong", 3);
    n("vbSingle", 4);
    n("vbDouble", 5);
    n("vbCurrency", 6);
    n("vbDate", 7);
    n("vbString", 8);
    n("vbObject", 9);
    n("vbError", 10);
    n("vbBoolean", 11);
    n("vbVariant", 12);
    n("vbDataObject", 13);
    n("vbDecimal", 14);
    n("vbByte", 17);
    n("vbArray", 8192);
    // Buttons, icons and default buttons use separate bit ranges, so a script can add them:
    // vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292.
    n("vbOKOnly", 0);
    n("vbOKCancel", 1);
    n("vbAbortRetryIgnore", 2);
    n("vbYesNoCancel", 3);
    n("vbYesNo", 4);
    n("vbRetryCancel", 5);
    n("vbCritical", 16);
    n("vbQuestion", 32);
    n("vbExclamation", 48);
    n("vbInformation", 64);
    n("vbDefaultButton1", 0);
    n("vbDefaultButton2", 256);
    n("vbDefaultButton3", 512);
    n("vbDefaultButton4", 768);
    n("vbApplicationModal", 0);
    n("vbSystemModal", 4096);
    n("vbMsgBoxHelpButton", 16384);
    n("vbMsgBoxSetForeground", 65536);
    n("vbMsgBoxRight", 524288);
    n("vbMsgBoxRtlReading", 1048576);
    n("vbOK", 1);
    n("vbCancel", 2);
    n("vbAbort", 3);
    n("vbRetry", 4);
    n("vbIgnore", 5);
    n("vbYes", 6);
    n("vbNo", 7);
    n("vbBlack", 0);
    // Colors keep red in the lowest byte and blue in the third, so 0xFF is red and 0xFFFF, red
    // plus green, is yellow.
    n("vbRed", 0xFF);
    n("vbGreen", 0xFF00);
    n("vbYellow", 0xFFFF);
    n("vbBlue", 0xFF0000);
    n("vbMagenta", 0xFF00FF);
    n("vbCyan", 0xFFFF00);
    n("vbWhite", 0xFFFFFF);
    n("vbUseSystemDayOfWeek", 0);
    n("vbSunday", 1);
    n("vbMonday", 2);
    n("vbTuesday", 3);
    n("vbWednesday", 4);
    n("vbThursday", 5);
    n("vbFriday", 6);
    n("vbSaturday", 7);
    n("vbUseSystem", 0);
    n("vbFirstJan1", 1);
    n("vbFirstFourDays", 2);
    n("vbFirstFullWeek", 3);
    n("vbGeneralDate", 0);
    n("vbLongDate", 1);
    n("vbShortDate", 2);
    n("vbLongTime", 3);
    n("vbShortTime", 4);
    return t;
  }();
  return table;
}

const Variant& emptyValue() {
  static const Variant empty;
  return empty;
}

}  // namespace

// The name must already be in upper case, since the hash compares exactly. Returns null for an
// unknown name.
const Builtin* findBuiltin(const QString& upper) { return builtinTable().value(upper, nullptr); }

// Leaves value untouched when the name is unknown.
bool findConstant(const QString& upper, const Variant*& value) {
  const auto& t = constantTable();
  auto it = t.constFind(upper);
  if (it == t.constEnd()) return false;
  value = &it.value();
  return true;
}

// An argument that is not given reads as Empty, so the typed helpers below turn it into an empty
// string, 0 or False. A function with another default must test given first.
const Variant& argValue(Args a, size_t i) {
  if (!given(a, i)) return emptyValue();
  return a[i].get();
}

QString argString(Args a, size_t i) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) raise(ErrInvalidNull);
  return toStr(v);
}

int32_t argLong(Args a, size_t i) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) raise(ErrInvalidNull);
  return toLong(v);
}

double argDouble(Args a, size_t i) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) raise(ErrInvalidNull);
  return toDouble(v);
}

bool argBool(Args a, size_t i) {
  const Variant& v = argValue(a, i);
  if (v.isNull()) raise(ErrInvalidNull);
  return toBool(v);
}

// Returns true for a text comparison. -1 and 0 select binary, 1 and 2 select text, and anything
// else, such as 3, is an invalid call.
bool argTextCompare(Args a, size_t i) {
  if (!given(a, i)) return false;
  int32_t mode = argLong(a, i);
  if (mode < -1 || mode > 2) raise(ErrInvalidCall);
  return mode == 1 || mode == 2;
}

// Skips arguments that are not given, so an omitted one does not count as Null. Lets a function
// look for Null before the helpers above raise an error for it.
bool anyNull(Args a, std::initializer_list<size_t> which) {
  for (size_t i : which)
    if (given(a, i) && a[i].get().isNull()) return true;
  return false;
}

}  // namespace qv::vbs
