#pragma once
// The script's one value type. A Variant holds one of the subtypes the
// language knows; strings use QString's sharing, objects are reference
// counted (a class's Class_Terminate runs when the last reference goes),
// and arrays are values: copying a Variant copies its array.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qv::vbs {

enum class VarType : uint16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  Currency = 6,
  Date = 7,
  String = 8,
  Object = 9,
  Error = 10,
  Boolean = 11,
  Variant = 12,
  Byte = 17,
  Array = 8192,
};

class Object;
class ArrayData;
class Variant;
struct Arg;
using Args = std::span<Arg>;

class Variant {
 public:
  Variant() noexcept { u_.i64 = 0; }
  // Numbers, dates and the other plain subtypes copy as bits; strings,
  // objects and arrays take the slow path.
  Variant(const Variant& other) : type_(other.type_) {
    if (plain(type_)) u_ = other.u_;
    else copyFrom(other);
  }
  Variant(Variant&& other) noexcept : type_(other.type_) {
    if (plain(type_) || type_ != VarType::String) u_ = other.u_;
    else moveString(other);
    other.type_ = VarType::Empty;
  }
  Variant& operator=(const Variant& other) {
    if (plain(type_) && plain(other.type_)) {
      type_ = other.type_;
      u_ = other.u_;
    } else if (this != &other) {
      Variant copy(other);
      swap(copy);
    }
    return *this;
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this == &other) return *this;
    if (plain(type_) && plain(other.type_)) {
      type_ = other.type_;
      u_ = other.u_;
      return *this;
    }
    // Take the value out first: it may live inside what is cleared here
    // (an element of this Variant's own array).
    Variant taken(std::move(other));
    clear();
    type_ = taken.type_;
    if (type_ != VarType::String) u_ = taken.u_;
    else moveString(taken);
    taken.type_ = VarType::Empty;
    return *this;
  }
  ~Variant() {
    if (!plain(type_)) clear();
  }

  static Variant null();
  static Variant boolean(bool b);
  static Variant byte(uint8_t v);
  static Variant integer(int16_t v);
  static Variant longValue(int32_t v);
  static Variant single(float v);
  static Variant dbl(double v);
  static Variant currency(int64_t scaled);  // value times 10,000
  static Variant date(double oleDate);
  static Variant string(const QString& s);
  static Variant string(QString&& s);
  static Variant object(Object* o);  // a null pointer is Nothing; takes a new reference
  static Variant nothing() { return object(nullptr); }
  static Variant error(int32_t code);
  static Variant array(ArrayData* a);  // adopts the array

  VarType type() const { return type_; }
  bool isEmpty() const { return type_ == VarType::Empty; }
  bool isNull() const { return type_ == VarType::Null; }
  bool isString() const { return type_ == VarType::String; }
  bool isObject() const { return type_ == VarType::Object; }
  bool isNothing() const { return type_ == VarType::Object && !u_.obj; }
  bool isArray() const { return type_ == VarType::Array; }
  bool isBoolean() const { return type_ == VarType::Boolean; }
  bool isError() const { return type_ == VarType::Error; }
  // Byte, Integer, Long, Single, Double, Currency (Boolean and Date are not).
  bool isNumber() const;

  bool asBool() const { return u_.b; }
  uint8_t asByte() const { return u_.u8; }
  int16_t asInteger() const { return u_.i16; }
  int32_t asLong() const { return u_.i32; }
  float asSingle() const { return u_.f; }
  double asDouble() const { return u_.d; }
  int64_t asCurrency() const { return u_.i64; }
  double asDate() const { return u_.d; }
  int32_t asError() const { return u_.i32; }
  const QString& asString() const { return *reinterpret_cast<const QString*>(u_.str); }
  QString& asString() { return *reinterpret_cast<QString*>(u_.str); }
  Object* asObject() const { return u_.obj; }
  ArrayData* asArray() const { return u_.arr; }

  void clear() noexcept;
  void swap(Variant& other) noexcept;

 private:
  static bool plain(VarType t) {
    return t != VarType::String && t != VarType::Object && t != VarType::Array;
  }
  void copyFrom(const Variant& other);
  void moveString(Variant& other) noexcept;

  VarType type_ = VarType::Empty;
  union {
    bool b;
    uint8_t u8;
    int16_t i16;
    int32_t i32;
    int64_t i64;
    float f;
    double d;
    Object* obj;
    ArrayData* arr;
    alignas(QString) unsigned char str[sizeof(QString)];
  } u_;
};

// A multi-dimensional array of Variants. Every dimension has the lower bound
// 0; elements are stored with the first subscript varying fastest, so that
// ReDim Preserve of the last dimension keeps the data in place.
class ArrayData {
 public:
  ArrayData() = default;
  ArrayData(const ArrayData& other);
  ArrayData& operator=(const ArrayData&) = delete;

  // Upper bounds for each dimension (-1 for an empty dimension).
  static ArrayData* create(const std::vector<int32_t>& upperBounds);
  static ArrayData* fromValues(std::vector<Variant> values);

  int dimensions() const { return static_cast<int>(counts_.size()); }
  int32_t count(int dim) const { return counts_[dim]; }  // dim from 0
  size_t size() const { return data_.size(); }
  std::vector<Variant>& data() { return data_; }
  const std::vector<Variant>& data() const { return data_; }
  // The element for a list of subscripts; error 9 when out of range.
  Variant& at(std::span<const int32_t> subscripts);

  bool fixed = false;  // declared with bounds in Dim: ReDim and Erase refuse
  int locks = 0;       // elements passed by reference or iterated: ReDim refuses

  void addRef() noexcept { ++refs_; }
  void release() noexcept;

  // The element limit of one array ("Out of memory" beyond it).
  static constexpr size_t kMaxElements = size_t(1) << 23;
  // Arrays nested deeper than this are refused when copied ("Out of stack
  // space"): copying is recursive.
  static constexpr int kMaxCopyDepth = 2000;

 private:
  friend class Variant;
  std::vector<int32_t> counts_;
  std::vector<Variant> data_;
  int refs_ = 1;
};

// One argument of a call. Arguments that name a variable (or an array
// element) arrive by reference so that ByRef parameters can write back.
struct Arg {
  Variant* ref = nullptr;
  Variant value;
  bool missing = false;
  const Variant& get() const { return ref ? *ref : value; }
};

enum class CallType { Get, Method };

// Base of everything a Variant of subtype Object can point to: script class
// instances, the built-in objects and the host's objects.
void drainReleases() noexcept;

class Object {
 public:
  virtual ~Object() = default;
  void addRef() noexcept { ++refs_; }
  void release() noexcept;
  int refCount() const { return refs_; }

  virtual QString typeName() const = 0;
  // Reads a property or calls a method; an empty name is the default member.
  virtual Variant invoke(const QString& name, Args args, CallType type);
  // Assigns a property (Let, or Set when isSet).
  virtual void assign(const QString& name, Args args, const Variant& value, bool isSet);
  // For Each support: fills items and returns true for a collection.
  virtual bool enumerate(std::vector<Variant>& items);

 protected:
  // Runs when the last reference goes. The default deletes the object.
  virtual void lastRelease() noexcept { delete this; }

 private:
  friend void drainReleases() noexcept;
  void finishRelease() noexcept;
  int refs_ = 0;
};

// An owning reference to an Object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : p_(p) {
    if (p_) p_->addRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// True when two names are equal apart from letter case.
inline bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}
inline bool sameName(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace qv::vbs
