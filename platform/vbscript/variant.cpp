/*
 * Implements the tagged value that scripts compute with, the arrays it can hold and the release of
 * counted objects. The type tag decides which part of the union is live, so strings are built and
 * destroyed by hand and the tag must match at each step. Copying a value shares an object but
 * duplicates an array. Freeing is flattened: releases that happen inside another release are
 * queued per thread and finished by the outermost one.
 */
#include "platform/vbscript/variant.h"

#include <new>
#include <utility>

#include "platform/vbscript/errors.h"

namespace qv::vbs {

// Expects type_ to be set to the source's type already and the storage to hold nothing live, since
// it is overwritten without cleanup.
void Variant::copyFrom(const Variant& other) {
  switch (type_) {
    case VarType::String:
      new (u_.str) QString(other.asString());
      break;
    case VarType::Object:
      u_.obj = other.u_.obj;
      if (u_.obj) u_.obj->addRef();
      break;
    case VarType::Array: {
      thread_local int depth = 0;
      // An array element may itself be an array, so copying recurses. The limit turns very deep
      // nesting into a script error; the type becomes Empty first so that nobody frees the unset
      // pointer.
      if (depth >= ArrayData::kMaxCopyDepth) {
        type_ = VarType::Empty;
        raise(ErrOutOfStack);
      }
      ++depth;
      try {
        u_.arr = new ArrayData(*other.u_.arr);
      } catch (...) {
        --depth;
        type_ = VarType::Empty;
        throw;
      }
      --depth;
      break;
    }
    default:
      u_ = other.u_;
  }
}

// Ends the life of the source string as well, so the caller must see to it that other no longer
// counts as a String.
void Variant::moveString(Variant& other) noexcept {
  new (u_.str) QString(std::move(other.asString()));
  other.asString().~QString();
}

void Variant::swap(Variant& other) noexcept {
  Variant tmp;
  // Move through raw storage: QString is trivially relocatable in practice,
  // but keep the moves explicit for the string case.
  auto moveOut = [](Variant& from, Variant& to) {
    to.type_ = from.type_;
    if (from.type_ == VarType::String) {
      new (to.u_.str) QString(std::move(from.asString()));
      from.asString().~QString();
    } else {
      to.u_ = from.u_;
    }
    from.type_ = VarType::Empty;
    from.u_.i64 = 0;
  };
  // Each move needs a target with nothing live in it, and the move before it has just emptied that
  // target. This also holds when a value is swapped with itself.
  moveOut(*this, tmp);
  moveOut(other, *this);
  moveOut(tmp, other);
}

void Variant::clear() noexcept {
  VarType t = type_;
  // The value is made Empty before anything is released, because a release can run code that
  // reaches this same Variant again.
  type_ = VarType::Empty;
  switch (t) {
    case VarType::String:
      asString().~QString();
      break;
    case VarType::Object:
      if (Object* o = u_.obj) {
        u_.i64 = 0;
        o->release();
      }
      break;
    case VarType::Array:
      if (ArrayData* a = u_.arr) {
        u_.i64 = 0;
        a->release();
      }
      break;
    default:
      break;
  }
  u_.i64 = 0;
}

// Booleans and dates do not count as numbers here, nor does a string, whatever its text.
bool Variant::isNumber() const {
  switch (type_) {
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
      return true;
    default:
      return false;
  }
}

Variant Variant::null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}
Variant Variant::boolean(bool b) {
  Variant v;
  v.type_ = VarType::Boolean;
  v.u_.b = b;
  return v;
}
Variant Variant::byte(uint8_t x) {
  Variant v;
  v.type_ = VarType::Byte;
  v.u_.u8 = x;
  return v;
}
Variant Variant::integer(int16_t x) {
  Variant v;
  v.type_ = VarType::Integer;
  v.u_.i16 = x;
  return v;
}
Variant Variant::longValue(int32_t x) {
  Variant v;
  v.type_ = VarType::Long;
  v.u_.i32 = x;
  return v;
}
Variant Variant::single(float x) {
  Variant v;
  v.type_ = VarType::Single;
  v.u_.f = x;
  return v;
}
Variant Variant::dbl(double x) {
  Variant v;
  v.type_ = VarType::Double;
  v.u_.d = x;
  return v;
}
// The integer is stored as given, so the caller must have scaled it already.
Variant Variant::currency(int64_t scaled) {
  Variant v;
  v.type_ = VarType::Currency;
  v.u_.i64 = scaled;
  return v;
}
Variant Variant::date(double oleDate) {
  Variant v;
  v.type_ = VarType::Date;
  v.u_.d = oleDate;
  return v;
}
Variant Variant::string(const QString& s) {
  Variant v;
  v.type_ = VarType::String;
  new (v.u_.str) QString(s);
  return v;
}
Variant Variant::string(QString&& s) {
  Variant v;
  v.type_ = VarType::String;
  new (v.u_.str) QString(std::move(s));
  return v;
}
// Adds a reference of its own, so the caller keeps the one it had.
Variant Variant::object(Object* o) {
  Variant v;
  v.type_ = VarType::Object;
  v.u_.obj = o;
  if (o) o->addRef();
  return v;
}
Variant Variant::error(int32_t code) {
  Variant v;
  v.type_ = VarType::Error;
  v.u_.i32 = code;
  return v;
}
// Takes over the caller's reference without adding one, unlike object(); clear() later releases
// it.
Variant Variant::array(ArrayData* a) {
  Variant v;
  v.type_ = VarType::Array;
  v.u_.arr = a;
  return v;
}

// ---------------------------------------------------------------- arrays

ArrayData::ArrayData(const ArrayData& other) : counts_(other.counts_), data_(other.data_) {}

// Turns upper bounds into element counts: bounds 2 and 3 give counts 3 and 4 and 12 elements. A
// bound of -1 gives an empty dimension, and no bounds at all give a single element.
ArrayData* ArrayData::create(const std::vector<int32_t>& upperBounds) {
  size_t total = 1;
  std::vector<int32_t> counts;
  counts.reserve(upperBounds.size());
  for (int32_t ub : upperBounds) {
    if (ub < -1) raise(ErrSubscript);
    // Widened before adding 1, since the largest int32_t bound would overflow.
    size_t n = size_t(int64_t(ub) + 1);
    counts.push_back(int32_t(n));
    // Dividing the limit tests the product before it is formed, so total cannot wrap around. The
    // test for 0 avoids a division by zero.
    if (n != 0 && total > kMaxElements / n) raise(ErrOutOfMemory);
    total *= n;
  }
  if (total > kMaxElements) raise(ErrOutOfMemory);
  auto* a = new ArrayData;
  a->counts_ = std::move(counts);
  try {
    a->data_.resize(total);
  } catch (const std::bad_alloc&) {
    delete a;
    raise(ErrOutOfMemory);
  }
  return a;
}

ArrayData* ArrayData::fromValues(std::vector<Variant> values) {
  if (values.size() > kMaxElements) raise(ErrOutOfMemory);
  auto* a = new ArrayData;
  a->counts_ = {int32_t(values.size())};
  a->data_ = std::move(values);
  return a;
}

// The first subscript varies fastest. With counts 3 and 4, subscripts (1, 2) give 1 + 2 * 3 = 7.
Variant& ArrayData::at(std::span<const int32_t> subscripts) {
  if (subscripts.size() != counts_.size()) raise(ErrSubscript);
  size_t index = 0;
  size_t stride = 1;
  for (size_t i = 0; i < subscripts.size(); ++i) {
    int32_t s = subscripts[i];
    // Each subscript is checked against its own dimension, as a bad one could otherwise still land
    // on another valid element.
    if (s < 0 || s >= counts_[i]) raise(ErrSubscript);
    index += size_t(s) * stride;
    stride *= size_t(counts_[i]);
  }
  return data_[index];
}

// ---------------------------------------------------------------- objects

namespace {

// Objects whose last reference went while another object was being freed.
// They are finished one after another by the outermost release, so that a
// chain of a million linked objects does not become a million nested calls.
thread_local int releaseDepth = 0;
// Created on first use, so both pointers may be null.
thread_local std::vector<Object*>* pendingReleases = nullptr;
thread_local std::vector<ArrayData*>* pendingArrays = nullptr;

}  // namespace

void Object::release() noexcept {
  if (--refs_ != 0) return;
  // A release is already under way further up the stack, so this object only joins the queue and
  // the outermost call finishes it.
  if (releaseDepth > 0) {
    if (!pendingReleases) pendingReleases = new std::vector<Object*>;
    pendingReleases->push_back(this);
    return;
  }
  ++releaseDepth;
  // Hold a reference while the object winds down so that a terminate
  // handler that copies Me cannot free it under our feet.
  refs_ = 1;
  lastRelease();
  drainReleases();
  --releaseDepth;
}

// Called from the drain loop while releaseDepth is above 0, so whatever this object lets go of is
// queued too. It gets the same temporary reference as in release().
void Object::finishRelease() noexcept {
  refs_ = 1;
  lastRelease();
}

void ArrayData::release() noexcept {
  if (--refs_ != 0) return;
  if (releaseDepth > 0) {
    if (!pendingArrays) pendingArrays = new std::vector<ArrayData*>;
    pendingArrays->push_back(this);
    return;
  }
  ++releaseDepth;
  // Destroying the elements may drop last references to objects or inner arrays; with the depth
  // raised they are queued, then drained below.
  delete this;
  drainReleases();
  --releaseDepth;
}

// Finishing one entry can add more, so both queues are looked at again each time round. Arrays
// wait until no object is pending.
void drainReleases() noexcept {
  while (true) {
    if (pendingReleases && !pendingReleases->empty()) {
      Object* next = pendingReleases->back();
      pendingReleases->pop_back();
      next->finishRelease();
    } else if (pendingArrays && !pendingArrays->empty()) {
      ArrayData* next = pendingArrays->back();
      pendingArrays->pop_back();
      delete next;
    } else {
      return;
    }
  }
}

// The default for an object without members: reading or calling any name fails, and the error
// carries the name if there is one.
Variant Object::invoke(const QString& name, Args, CallType) {
  if (name.isEmpty()) raise(ErrNoSuchMember);
  raise(ErrNoSuchMember, name);
}

void Object::assign(const QString& name, Args, const Variant&, bool) {
  if (name.isEmpty()) raise(ErrNoSuchMember);
  raise(ErrNoSuchMember, name);
}

// By default nothing is added to the list.
bool Object::enumerate(std::vector<Variant>&) { return false; }

}  // namespace qv::vbs
