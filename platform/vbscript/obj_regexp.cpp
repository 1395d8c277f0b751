// VBScript.RegExp and its matches, on QRegularExpression.
#include <QRegularExpression>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/objects.h"

namespace qv::vbs {

namespace {

// A read-only list: MatchCollection and SubMatches.
class ListObject : public Object {
 public:
  ListObject(QString typeName, std::vector<Variant> items) : typeName_(std::move(typeName)), items_(std::move(items)) {}
  QString typeName() const override { return typeName_; }
  Variant invoke(const QString& name, Args args, CallType) override {
    // An empty name is the default member, so list(0) and list.Item(0) take the same path.
    if (name.isEmpty() || sameName(name, "Item")) {
      checkArgs(args, 1, 1, QStringLiteral("Item"));
      int32_t i = toLong(args[0].get());
      // Indexes are zero-based. The sign test must come first, because a negative value cast to
      // size_t would turn into a huge one.
      if (i < 0 || size_t(i) >= items_.size()) raise(ErrInvalidCall);
      return items_[size_t(i)];
    }
    if (sameName(name, "Count")) {
      checkArgs(args, 0, 0, name);
      return Variant::longValue(int32_t(items_.size()));
    }
    raise(ErrNoSuchMember, name);
  }
  // Hands out a copy of the items, so the caller's enumeration does not depend on this object's
  // own vector.
  bool enumerate(std::vector<Variant>& items) override {
    items = items_;
    return true;
  }

 private:
  QString typeName_;
  std::vector<Variant> items_;
};

// One match, holding its own copies of the text, position and groups, so later changes to the
// RegExp do not affect it. groups_ starts at capture group 1, which makes SubMatches(0) the first
// parenthesis.
class MatchObject : public Object {
 public:
  MatchObject(QString value, int32_t firstIndex, std::vector<Variant> groups)
      : value_(std::move(value)), firstIndex_(firstIndex), groups_(std::move(groups)) {}
  QString typeName() const override { return QStringLiteral("IMatch2"); }
  Variant invoke(const QString& name, Args args, CallType) override {
    // Handled before the argument check below because it alone accepts arguments: they are passed
    // on to index the new list, as in SubMatches(0).
    if (sameName(name, "SubMatches"))
      return indexValue(Variant::object(new ListObject(QStringLiteral("ISubMatches"), groups_)), args);
    checkArgs(args, 0, 0, name);
    if (name.isEmpty() || sameName(name, "Value")) return Variant::string(value_);
    if (sameName(name, "FirstIndex")) return Variant::longValue(firstIndex_);
    // Counted in UTF-16 code units, as QString stores them; FirstIndex uses the same unit.
    if (sameName(name, "Length")) return Variant::longValue(int32_t(value_.size()));
    raise(ErrNoSuchMember, name);
  }

 private:
  QString value_;
  int32_t firstIndex_;
  std::vector<Variant> groups_;
};

// Keeps the script-visible properties and a compiled expression that is rebuilt lazily. Test,
// Execute and Replace all go through compiled(); the latter two collect their matches with
// matchesIn(), which applies Global.
class RegExp : public Object {
 public:
  explicit RegExp(Interpreter& in) : life_(in.life()) {}
  QString typeName() const override { return QStringLiteral("IRegExp2"); }

  Variant invoke(const QString& name, Args args, CallType) override {
    if (sameName(name, "Pattern")) return Variant::string(pattern_);
    if (sameName(name, "IgnoreCase")) return Variant::boolean(ignoreCase_);
    if (sameName(name, "Global")) return Variant::boolean(global_);
    if (sameName(name, "MultiLine")) return Variant::boolean(multiLine_);
    if (sameName(name, "Test")) {
      checkArgs(args, 1, 1, name);
      return Variant::boolean(compiled().match(subject(args)).hasMatch());
    }
    if (sameName(name, "Execute")) {
      checkArgs(args, 1, 1, name);
      QString s = subject(args);
      std::vector<Variant> matches;
      for (const QRegularExpressionMatch& m : matchesIn(s)) {
        std::vector<Variant> groups;
        // Groups up to the last one that captured can still have gaps. With (a)|(b) on "b", group
        // 1 has start -1 and becomes a default Variant, while group 2 becomes "b".
        for (int g = 1; g <= m.lastCapturedIndex(); ++g)
          groups.push_back(m.capturedStart(g) < 0 ? Variant() : Variant::string(m.captured(g)));
        // Pads with the trailing groups that took no part, so SubMatches.Count equals the number
        // of groups in the pattern. With (a)|(b) on "a", the last captured index is 1 and the
        // capture count is 2, so one item is added.
        for (int g = m.lastCapturedIndex() + 1; g <= compiled().captureCount(); ++g) groups.emplace_back();
        matches.push_back(Variant::object(new MatchObject(m.captured(0), int32_t(m.capturedStart(0)), std::move(groups))));
      }
      return Variant::object(new ListObject(QStringLiteral("IMatchCollection2"), std::move(matches)));
    }
    if (sameName(name, "Replace")) {
      checkArgs(args, 2, 2, name);
      QString s = subject(args);
      QString with = toStr(args[1].get());
      QString out;
      qsizetype pos = 0;
      // pos is the end of the previous match. Replacing \d by # in "a1b2" with Global on adds "a#"
      // and sets pos to 2, then adds "b#" and sets pos to 4. With Global off there is one match,
      // and the tail "b2" is copied after the loop.
      for (const QRegularExpressionMatch& m : matchesIn(s)) {
        out += QStringView(s).mid(pos, m.capturedStart(0) - pos);
        out += expand(with, m, s);
        checkStringLength(out.size());
        pos = m.capturedEnd(0);
      }
      out += QStringView(s).mid(pos);
      return Variant::string(out);
    }
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args args, const Variant& value, bool) override {
    checkArgs(args, 0, 0, name);
    if (sameName(name, "Pattern")) pattern_ = toStr(value);
    else if (sameName(name, "IgnoreCase")) ignoreCase_ = toBool(value);
    else if (sameName(name, "Global")) global_ = toBool(value);
    else if (sameName(name, "MultiLine")) multiLine_ = toBool(value);
    else raise(ErrNoSuchMember, name);
    // Reached only when the conversion succeeded and the name was known. The pattern is not
    // compiled here, so a malformed one can be assigned without an error.
    dirty_ = true;
  }

 private:
  // Null is refused before conversion to a string; both Execute and Replace evaluate this before
  // any matching starts.
  static QString subject(Args args) {
    const Variant& v = args[0].get();
    if (v.isNull()) raise(ErrInvalidNull);
    return toStr(v);
  }

  // Returns the expression for the current properties, rebuilding it only after an assignment. The
  // reference points at re_, so it stays valid but changes content on the next rebuild.
  const QRegularExpression& compiled() {
    if (dirty_) {
      QRegularExpression::PatternOptions opts;
      if (ignoreCase_) opts |= QRegularExpression::CaseInsensitiveOption;
      if (multiLine_) opts |= QRegularExpression::MultilineOption;
      re_ = QRegularExpression(pattern_, opts);
      dirty_ = false;
    }
    // Tested on each call, not just after a rebuild, so a bad pattern raises every time it is used
    // until it is replaced.
    if (!re_.isValid()) raise(ErrRegExpSyntax);
    return re_;
  }

  // Collects the matches up front: at most one when Global is off, otherwise all of them in order
  // of position. An empty result means no match.
  std::vector<QRegularExpressionMatch> matchesIn(const QString& s) {
    std::vector<QRegularExpressionMatch> out;
    const QRegularExpression& re = compiled();
    if (!global_) {
      QRegularExpressionMatch m = re.match(s);
      if (m.hasMatch()) out.push_back(m);
      return out;
    }
    QRegularExpressionMatchIterator it = re.globalMatch(s);
    // The engine pointer may be null, so it is tested before each tick; matching itself works
    // without an engine.
    Interpreter* in = life_->engine;
    while (it.hasNext()) {
      out.push_back(it.next());
      if (out.size() > ArrayData::kMaxElements) raise(ErrOutOfMemory);
      if (in) in->tick();
    }
    return out;
  }

  // $1..$99, $& (the match), $` (before), $' (after), $$ ("$").
  static QString expand(const QString& with, const QRegularExpressionMatch& m, const QString& s) {
    QString out;
    for (qsizetype i = 0; i < with.size(); ++i) {
      QChar c = with[i];
      // A $ at the very end has nothing to select and is copied as it is.
      if (c != QLatin1Char('$') || i + 1 >= with.size()) {
        out += c;
        continue;
      }
      QChar n = with[i + 1];
      if (n == QLatin1Char('$')) {
        out += QLatin1Char('$');
        ++i;
      } else if (n == QLatin1Char('&')) {
        out += m.captured(0);
        ++i;
      } else if (n == QLatin1Char('`')) {
        out += s.left(m.capturedStart(0));
        ++i;
      } else if (n == QLatin1Char('\'')) {
        out += s.mid(m.capturedEnd(0));
        ++i;
      } else if (n.isDigit()) {
        int g = n.digitValue();
        qsizetype used = 1;
        // Two digits are taken only if they name a group within this match's last captured index.
        // With one captured group, $12 means group 1 followed by a literal "2"; $01 also means
        // group 1.
        if (i + 2 < with.size() && with[i + 2].isDigit() && g * 10 + with[i + 2].digitValue() <= m.lastCapturedIndex()) {
          g = g * 10 + with[i + 2].digitValue();
          used = 2;
        }
        // An existing group that took no part adds nothing. For $0 or a number above the group
        // count only the $ is written and i stays put, so the digits follow as ordinary text on
        // the next turns.
        if (g >= 1 && g <= m.regularExpression().captureCount()) {
          out += m.captured(g);
          i += used;
        } else {
          out += c;
        }
      } else {
        out += c;
      }
    }
    return out;
  }

  LifePtr life_;
  QString pattern_;
  bool ignoreCase_ = false, global_ = false, multiLine_ = false;
  // Starts true so that the first use compiles even if no property was ever assigned.
  bool dirty_ = true;
  QRegularExpression re_;
};

}  // namespace

Object* newRegExp(Interpreter& in) { return new RegExp(in); }

}  // namespace qv::vbs
