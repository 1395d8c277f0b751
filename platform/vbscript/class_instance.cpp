// Instances of script classes.
#include "platform/vbscript/interpreter.h"

#include <algorithm>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/engine_objects.h"
#include "platform/vbscript/interpreter_internal.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

using namespace internal;

// ---------------------------------------------------------------- classes

ClassInstance::ClassInstance(const LifePtr& life, std::shared_ptr<Unit> unit, const ClassDecl& cls)
    : life_(life), unit_(std::move(unit)), cls_(cls) {}

// The instance can outlive its interpreter. life_ is then still there but its engine pointer is
// null, and the call ends in a script error instead of a null dereference.
Interpreter& ClassInstance::engine() const {
  if (!life_->engine) raise(ErrObjectNotSet);
  return *life_->engine;
}

// Private members are open only while the topmost frame runs a procedure of this same instance.
// Another instance of the same class counts as outside.
Variant ClassInstance::invoke(const QString& name, Args args, CallType type) {
  Interpreter& in = engine();
  bool inside = !in.frames_.empty() && in.frames_.back()->me == this;
  return invokeMember(name.toUpper(), args, type, inside);
}

void ClassInstance::assign(const QString& name, Args args, const Variant& value, bool isSet) {
  Interpreter& in = engine();
  bool inside = !in.frames_.empty() && in.frames_.back()->me == this;
  assignMember(name.toUpper(), args, value, isSet, inside);
}

// Fields are searched before procedures, and an empty name stands for the default member. A
// private member reached from outside raises the same error as one that does not exist.
Variant ClassInstance::invokeMember(const QString& upper0, Args args, CallType type, bool inside) {
  Interpreter& in = engine();
  QString upper = upper0.isEmpty() ? cls_.defaultMember : upper0;
  if (upper.isEmpty()) raise(ErrNoSuchMember);
  auto fi = cls_.fieldIndex.constFind(upper);
  if (fi != cls_.fieldIndex.constEnd()) {
    if (!inside && !cls_.fields[size_t(fi.value())].isPublic) raise(ErrNoSuchMember, upper);
    const Variant& v = fields[size_t(fi.value())];
    if (args.empty()) return v;
    return in.index(v, args, type);
  }
  auto mi = cls_.members.constFind(upper);
  if (mi == cls_.members.constEnd()) raise(ErrNoSuchMember, upper);
  const ClassDecl::Member& m = mi.value();
  // A property that has only Let or Set leaves p null here, so reading it fails as an unknown
  // member.
  const ProcDecl* p = m.method ? m.method : m.get;
  if (!p || (!inside && !p->isPublic)) raise(ErrNoSuchMember, upper);
  // The called script may drop the last other reference to this object. Without this one the
  // instance could be deleted while its own procedure runs.
  Ref<ClassInstance> keep(this);
  if (!args.empty() && p->params.empty() && p->hasResult()) {
    // obj.Items(2): the arguments index the property's value.
    Variant value = in.callProc(*p, this, {});
    return in.index(value, args, type);
  }
  return in.callProc(*p, this, args);
}

// Follows the lookup order of invokeMember, but a procedure target must be a Property Let or Set.
void ClassInstance::assignMember(const QString& upper0, Args args, const Variant& value, bool isSet, bool inside) {
  Interpreter& in = engine();
  QString upper = upper0.isEmpty() ? cls_.defaultMember : upper0;
  if (upper.isEmpty()) raise(ErrNoSuchMember);
  auto fi = cls_.fieldIndex.constFind(upper);
  if (fi != cls_.fieldIndex.constEnd()) {
    if (!inside && !cls_.fields[size_t(fi.value())].isPublic) raise(ErrNoSuchMember, upper);
    Variant& slot = fields[size_t(fi.value())];
    if (args.empty()) in.store(slot, value, isSet);
    else in.assignIndexed(slot, args, value, isSet);
    return;
  }
  auto mi = cls_.members.constFind(upper);
  if (mi == cls_.members.constEnd()) raise(ErrNoSuchMember, upper);
  const ClassDecl::Member& m = mi.value();
  if (m.method) raise(ErrWrongArgCount, upper);
  // Set looks only for Property Set and a plain assignment only for Property Let. Neither stands
  // in for the other.
  const ProcDecl* p = isSet ? m.set : m.let;
  if (!p && !isSet && value.isObject() && m.set) p = nullptr;
  if (!p || (!inside && !p->isPublic)) raise(ErrNoSuchMember, upper);
  Ref<ClassInstance> keep(this);
  // The assigned value becomes the last parameter after the indexes: obj.Item(3) = 5 calls the
  // property with (3, 5).
  std::vector<Arg> all(args.begin(), args.end());
  Arg last;
  // A plain assignment passes an object's default value, while Set passes the object itself.
  last.value = isSet ? value : (value.isObject() ? valueOf(value) : value);
  all.push_back(std::move(last));
  in.callProc(*p, this, Args(all.data(), all.size()));
}

// Runs while the last reference is still counted, so the terminate handler can use Me. If the
// handler stored Me somewhere, the count is above 1 afterwards and only this reference is given
// up. With the interpreter gone the handler is skipped.
void ClassInstance::lastRelease() noexcept {
  if (cls_.terminate && life_->engine) life_->engine->runTerminate(*this);
  if (refCount() == 1)
    delete this;
  else
    Object::release();  // kept alive by the terminate handler
}


}  // namespace qv::vbs
