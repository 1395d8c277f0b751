// Scripting.Dictionary: keys of any kind but arrays, in insertion order.
#include <QHash>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/objects.h"

namespace qv::vbs {

namespace {

// Keeps the entries in a vector in insertion order and finds them through a hash from a key text
// to the vector position. Reads and calls arrive in invoke and assignments in assign, both by
// member name, with an empty name standing for Item. The hash has to match the vector after each
// change: add extends both, while removing an entry or renaming a key rebuilds the hash. Key texts
// depend on the compare mode, so the mode can change only while the dictionary is empty.
class Dictionary : public Object {
 public:
  explicit Dictionary(Interpreter& in) : life_(in.life()) {}
  QString typeName() const override { return QStringLiteral("Dictionary"); }

  Variant invoke(const QString& name, Args args, CallType type) override {
    if (name.isEmpty() || sameName(name, "Item")) {
      checkArgs(args, 1, 1, QStringLiteral("Item"));
      int i = find(args[0].get());
      if (i < 0) {
        // Reading a missing key adds it, as scripts have come to expect.
        add(args[0].get(), Variant());
        return {};
      }
      return entries_[size_t(i)].value;
    }
    if (sameName(name, "Add")) {
      checkArgs(args, 2, 2, name);
      if (find(args[0].get()) >= 0) raise(ErrKeyExists);
      add(args[0].get(), args[1].get());
      return {};
    }
    if (sameName(name, "Exists")) {
      checkArgs(args, 1, 1, name);
      return Variant::boolean(find(args[0].get()) >= 0);
    }
    if (sameName(name, "Count")) {
      checkArgs(args, 0, 0, name);
      return Variant::longValue(int32_t(entries_.size()));
    }
    if (sameName(name, "Items") || sameName(name, "Keys")) {
      bool keys = sameName(name, "Keys");
      std::vector<Variant> out;
      out.reserve(entries_.size());
      for (const Entry& e : entries_) out.push_back(keys ? e.key : e.value);
      // The array is a new one, so entries added or removed later do not show in it. Arguments, as
      // in d.Keys(0), are left to indexValue.
      return indexValue(Variant::array(ArrayData::fromValues(std::move(out))), args);
    }
    if (sameName(name, "Remove")) {
      checkArgs(args, 1, 1, name);
      int i = find(args[0].get());
      if (i < 0) raise(ErrElementNotFound);
      entries_.erase(entries_.begin() + i);
      // Erasing moves each later entry down by one, so their stored positions are stale until the
      // rebuild.
      reindex();
      return {};
    }
    if (sameName(name, "RemoveAll")) {
      checkArgs(args, 0, 0, name);
      entries_.clear();
      index_.clear();
      return {};
    }
    if (sameName(name, "CompareMode")) {
      checkArgs(args, 0, 0, name);
      return Variant::longValue(textMode_ ? 1 : 0);
    }
    (void)type;
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args args, const Variant& value0, bool isSet) override {
    Variant value = value0;
    // A plain assignment reduces an object with valueOf, while Set stores the object itself.
    if (!isSet && value.isObject()) value = valueOf(value);
    if (name.isEmpty() || sameName(name, "Item")) {
      checkArgs(args, 1, 1, QStringLiteral("Item"));
      int i = find(args[0].get());
      if (i < 0) add(args[0].get(), value);
      else entries_[size_t(i)].value = value;
      return;
    }
    if (sameName(name, "Key")) {
      checkArgs(args, 1, 1, name);
      int i = find(args[0].get());
      if (i < 0) raise(ErrElementNotFound);
      if (find(value) >= 0) raise(ErrKeyExists);
      // The entry keeps its place in the order; the rebuild drops the old key's text from the
      // hash.
      entries_[size_t(i)].key = value;
      reindex();
      return;
    }
    if (sameName(name, "CompareMode")) {
      if (!entries_.empty()) raise(ErrInvalidCall);
      int32_t mode = toLong(value);
      if (mode < 0) raise(ErrInvalidCall);
      textMode_ = mode == 1;
      return;
    }
    raise(ErrNoSuchMember, name);
  }

  bool enumerate(std::vector<Variant>& items) override {
    for (const Entry& e : entries_) items.push_back(e.key);
    return true;
  }

 private:
  struct Entry {
    Variant key;
    Variant value;
  };

  // The leading letter keeps kinds apart, so the number 1 and the string "1" are two keys, while
  // the numeric types share "n" and an Integer 1 meets a Double 1. Objects are told apart by
  // address. In text mode strings are upper-cased, so "a" and "A" are one key.
  QString hashKey(const Variant& key0) const {
    Variant key = key0;
    switch (key.type()) {
      case VarType::Array: raise(ErrTypeMismatch);
      case VarType::Empty: return QStringLiteral("e");
      case VarType::Null: return QStringLiteral("z");
      case VarType::String:
        return QLatin1Char('s') + (textMode_ ? key.asString().toUpper() : key.asString());
      case VarType::Object:
        return QStringLiteral("o%1").arg(quintptr(key.asObject()));
      case VarType::Date: return QLatin1Char('d') + doubleText(key.asDate());
      case VarType::Error: return QStringLiteral("x%1").arg(key.asError());
      default: return QLatin1Char('n') + doubleText(toDouble(key));
    }
  }

  int find(const Variant& key) const { return index_.value(hashKey(key), -1); }

  // Does not look for a duplicate: callers run find first, as a second entry would take over the
  // key's position in the hash. The position stored is the size before the entry is appended.
  void add(const Variant& key, const Variant& value) {
    if (entries_.size() >= ArrayData::kMaxElements) raise(ErrOutOfMemory);
    index_.insert(hashKey(key), int(entries_.size()));
    entries_.push_back({key, value});
  }

  void reindex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.insert(hashKey(entries_[i].key), int(i));
  }

  LifePtr life_;
  std::vector<Entry> entries_;
  QHash<QString, int> index_;
  bool textMode_ = false;
};

}  // namespace

Object* newDictionary(Interpreter& in) { return new Dictionary(in); }

}  // namespace qv::vbs
