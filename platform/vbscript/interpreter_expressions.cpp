// Expressions: names and their lookup, calls, arguments, indexes and members.
#include "platform/vbscript/interpreter.h"

#include <algorithm>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/engine_objects.h"
#include "platform/vbscript/interpreter_internal.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

using namespace internal;

// ---------------------------------------------------------------- names

Interpreter::Lookup Interpreter::lookup(const IdentExpr& id, Frame& f) {
  // The first hit wins: names created at run time in extras, then, in a dynamic unit, the
  // procedure's slots, the object's fields and its members, and last the global names. A slot
  // therefore hides a field of the same name, and both hide a global.
  Lookup L;
  if (f.extras && *f.extras) {
    auto it = (*f.extras)->index.constFind(id.upper);
    if (it != (*f.extras)->index.constEnd()) {
      L.kind = Lookup::Var;
      L.var = it.value();
      return L;
    }
  }
  if (f.unit && f.unit->dynamic) {
    if (f.proc) {
      auto it = f.proc->slotIndex.constFind(id.upper);
      if (it != f.proc->slotIndex.constEnd()) {
        L.kind = Lookup::Var;
        L.var = f.cells[it.value()];
        return L;
      }
    }
    if (f.me) {
      const ClassDecl& cls = f.me->decl();
      auto fi = cls.fieldIndex.constFind(id.upper);
      if (fi != cls.fieldIndex.constEnd()) {
        L.kind = Lookup::Var;
        L.var = &f.me->fields[size_t(fi.value())];
        return L;
      }
      // A member hit carries no pointer. The callers go back to f.me with id.upper, through
      // invokeMember or assignMember.
      if (cls.members.contains(id.upper)) {
        L.kind = Lookup::MeMember;
        return L;
      }
    }
  }
  // Global names are cached on the node until the module changes. Kind
  // 100 marks a built-in constant, whose target is the value itself.
  if (id.cacheGeneration == generation_) {
    if (id.cacheKind == 100) {
      L.kind = Lookup::Const;
      L.var = static_cast<Variant*>(id.cacheTarget);
      return L;
    }
    // The stored kind is the only record of the type behind cacheTarget, so these casts must
    // mirror the ones that fill the cache below.
    L.kind = Lookup::Kind(id.cacheKind);
    switch (L.kind) {
      case Lookup::Builtin: L.builtin = static_cast<const Builtin*>(id.cacheTarget); break;
      case Lookup::Host: L.host = static_cast<const HostMember*>(id.cacheTarget); break;
      default:
        L.entry = static_cast<GlobalEntry*>(id.cacheTarget);
        L.var = &L.entry->value;
        break;
    }
    return L;
  }
  // Only results of lookupName reach the cache. It ignores the frame, so the answer holds for each
  // frame that runs this node; hits in extras, slots and fields depend on the frame and have
  // returned before this point. A miss is not stored and is searched for again at the next use.
  L = lookupName(id.upper, f, false);
  if (L.kind != Lookup::None) {
    id.cacheGeneration = generation_;
    id.cacheKind = int(L.kind);
    switch (L.kind) {
      case Lookup::Builtin: id.cacheTarget = const_cast<Builtin*>(L.builtin); break;
      case Lookup::Host: id.cacheTarget = const_cast<HostMember*>(L.host); break;
      default:
        // Each global hit sets entry. A constant found by findConstant comes with var alone, and
        // that is what selects kind 100.
        if (L.entry) {
          id.cacheTarget = L.entry;
        } else {
          id.cacheKind = 100;
          id.cacheTarget = L.var;
        }
        break;
    }
  }
  return L;
}

// Script globals come first, then host members, built-in functions and built-in constants, so a
// script can hide a built-in by declaring the same name. The keys are upper-case names. An unknown
// name gives kind None and raises nothing, which leaves the choice between creating and failing to
// the caller.
Interpreter::Lookup Interpreter::lookupName(const QString& upper, Frame&, bool) {
  Lookup L;
  if (GlobalEntry* g = globals_.value(upper)) {
    L.entry = g;
    L.var = &g->value;
    switch (g->kind) {
      case GlobalEntry::Variable: L.kind = Lookup::Var; break;
      case GlobalEntry::Constant: L.kind = Lookup::Const; break;
      case GlobalEntry::Procedure: L.kind = Lookup::Proc; break;
      case GlobalEntry::Class: L.kind = Lookup::Class; break;
      case GlobalEntry::NamedObject: L.kind = Lookup::Object; break;
    }
    return L;
  }
  auto h = hostMembers_.constFind(upper);
  if (h != hostMembers_.constEnd()) {
    L.kind = Lookup::Host;
    L.host = &h.value();
    return L;
  }
  if (const Builtin* b = findBuiltin(upper)) {
    L.kind = Lookup::Builtin;
    L.builtin = b;
    return L;
  }
  const Variant* c = nullptr;
  if (findConstant(upper, c)) {
    L.kind = Lookup::Const;
    // The const is cast away only to fit the field. variableRef and elementRef pass on Var hits
    // alone, so a constant is not offered for writing through them.
    L.var = const_cast<Variant*>(c);
    return L;
  }
  return L;
}

// Makes an empty variable in the frame's extras if it has a place for them, otherwise among the
// globals. The index and globals_ hold raw pointers to the new element, so both stores must keep
// their elements in place as they grow.
Variant* Interpreter::createImplicit(const IdentExpr& id, Frame& f) {
  if (f.extras) {
    if (!*f.extras) *f.extras = std::make_unique<Extras>();
    Extras& x = **f.extras;
    x.values.emplace_back();
    x.index.insert(id.upper, &x.values.back());
    return &x.values.back();
  }
  globalStore_.emplace_back();
  GlobalEntry* g = &globalStore_.back();
  g->kind = GlobalEntry::Variable;
  g->name = id.name;
  globals_.insert(id.upper, g);
  // Nodes compare their cacheGeneration with this number, so raising it drops all cached names at
  // once. The branch for extras needs no such step because lookup searches extras before the
  // cache.
  ++generation_;
  return &g->value;
}

// Raises in both cases. It serves names that are called or indexed, where a newly created variable
// would be of no use: it would be empty, and index rejects that with a type mismatch as well.
void Interpreter::undefinedName(const IdentExpr& id, Frame& f, bool) {
  if (f.explicitNames) raise(ErrUndefinedVariable, id.name);
  raise(ErrTypeMismatch, id.name);
}

// Gives the slot to write to, or null when the name is something other than a variable, such as a
// member, a constant or a procedure. An unknown name also gives null unless create is set; then it
// is created, or raises if explicitNames is on.
Variant* Interpreter::variableRef(const IdentExpr& id, Frame& f, bool create) {
  switch (id.scope) {
    case NameScope::Local: return f.cells[id.index];
    case NameScope::Field: return &f.me->fields[size_t(id.index)];
    case NameScope::MeMember: return nullptr;
    case NameScope::Dynamic: break;
  }
  Lookup L = lookup(id, f);
  if (L.kind == Lookup::Var) return L.var;
  if (L.kind == Lookup::None && create) {
    if (f.explicitNames) raise(ErrUndefinedVariable, id.name);
    return createImplicit(id, f);
  }
  return nullptr;
}

// ---------------------------------------------------------------- expressions

Object* Interpreter::objectOf(const Variant& v, const QString& name) {
  // A value that is no object and an object variable that holds nothing are separate errors. The
  // pointer returned is borrowed from v, so callers keep the Variant in a local for as long as
  // they use it.
  if (!v.isObject()) {
    if (name.isEmpty()) raise(ErrObjectRequired);
    raise(ErrObjectRequired, name);
  }
  if (!v.asObject()) raise(ErrObjectNotSet);
  return v.asObject();
}

// Serves a member written with a leading dot: the innermost With block is at the back of the
// stack, where execWith put it.
Variant Interpreter::withObject(Frame& f) {
  if (f.withStack.empty()) raise(ErrUnqualifiedReference);
  return f.withStack.back();
}

Variant Interpreter::evalExpr(const Expr* e, Frame& f) {
  // Nested expressions, and procedures called from them, recurse through here, so the stack is
  // checked at each level.
  checkStack();
  switch (e->kind) {
    case ExprKind::Literal: return static_cast<const LiteralExpr*>(e)->value;
    case ExprKind::Ident: return evalIdent(*static_cast<const IdentExpr*>(e), f);
    case ExprKind::Member: return evalMember(*static_cast<const MemberExpr*>(e), f);
    case ExprKind::Call: return evalCall(*static_cast<const CallExpr*>(e), f);
    case ExprKind::Paren: return evalExpr(static_cast<const ParenExpr*>(e)->inner.get(), f);
    case ExprKind::Unary: {
      auto* u = static_cast<const UnaryExpr*>(e);
      Variant v = evalExpr(u->operand.get(), f);
      switch (u->op) {
        case UnaryOp::Neg: return negate(v);
        case UnaryOp::Not: return logicalNot(v);
        case UnaryOp::Plus: return v.isObject() ? valueOf(v) : v;
      }
      return v;
    }
    case ExprKind::Binary: {
      auto* b = static_cast<const BinaryExpr*>(e);
      // Both sides are evaluated, left first, whatever the operator. And and Or do not stop early:
      // in "a And g(a)" the call to g happens even when a is False.
      Variant x = evalExpr(b->lhs.get(), f);
      Variant y = evalExpr(b->rhs.get(), f);
      return binary(b->op, x, y, b->lhsLiteral, b->rhsLiteral);
    }
    case ExprKind::New: {
      auto* n = static_cast<const NewExpr*>(e);
      // A class of the script is tried before the built-in name, so a script may define its own
      // RegExp.
      GlobalEntry* g = globals_.value(n->upper);
      if (g && g->kind == GlobalEntry::Class) return newInstance(*g->cls);
      if (n->upper == QLatin1String("REGEXP")) return createObject(QStringLiteral("VBScript.RegExp"));
      raise(ErrClassNotDefined, n->name);
    }
    case ExprKind::Me:
      if (!f.me) raise(ErrObjectRequired, QStringLiteral("Me"));
      return Variant::object(f.me);
  }
  return {};
}

// Reading a bare name also runs it: a procedure, built-in, host member or class member is called
// with no arguments. Local and Field names go straight to their index without a lookup.
Variant Interpreter::evalIdent(const IdentExpr& id, Frame& f) {
  switch (id.scope) {
    case NameScope::Local: return *f.cells[id.index];
    case NameScope::Field: return f.me->fields[size_t(id.index)];
    case NameScope::MeMember: return f.me->invokeMember(id.upper, {}, CallType::Get, true);
    case NameScope::Dynamic: break;
  }
  Lookup L = lookup(id, f);
  switch (L.kind) {
    case Lookup::Var:
    case Lookup::Const:
    case Lookup::Object: return *L.var;
    case Lookup::Proc: return callProc(*L.entry->proc, nullptr, {});
    case Lookup::Builtin: return callBuiltin(*L.builtin, {}, f);
    case Lookup::Host: return hostGet(*L.host, {}, CallType::Get);
    case Lookup::MeMember: return f.me->invokeMember(id.upper, {}, CallType::Get, true);
    case Lookup::Class: raise(ErrTypeMismatch, id.name);
    case Lookup::None:
      if (f.explicitNames) raise(ErrUndefinedVariable, id.name);
      // Reading an unknown name creates it, so later uses find the same variable. The value read
      // is empty.
      createImplicit(id, f);
      return {};
  }
  return {};
}

// Script class instances get the upper-case name and a flag telling whether the access comes from
// the same instance; another instance of the same class counts as outside. Other objects get the
// name as written.
Variant Interpreter::evalMember(const MemberExpr& m, Frame& f) {
  Variant objv = m.object ? evalExpr(m.object.get(), f) : withObject(f);
  Object* o = objectOf(objv, nameOf(m.object.get()));
  if (auto* inst = dynamic_cast<ClassInstance*>(o)) return inst->invokeMember(m.upper, {}, CallType::Get, f.me == inst);
  return o->invoke(m.name, {}, CallType::Get);
}

Variant Interpreter::evalCall(const CallExpr& c, Frame& f) {
  ArgList al;
  // Arguments are evaluated before the callee, so in a.b(c) the value of c is worked out before a.
  // The list must outlive callTarget, which works on a span of it.
  buildArgs(c.args, f, al);
  return callTarget(c.callee.get(), al, f, CallType::Get);
}

Variant Interpreter::index(const Variant& base, Args args, CallType type) {
  if (base.isArray()) {
    // An array followed by empty parentheses is the array itself.
    if (args.empty()) return base;
    std::vector<int32_t> subs;
    subs.reserve(args.size());
    for (const Arg& a : args) {
      if (a.missing) raise(ErrSubscript);
      subs.push_back(toLong(a.get()));
    }
    return base.asArray()->at(subs);
  }
  if (base.isObject()) {
    Object* o = base.asObject();
    if (!o) raise(ErrObjectNotSet);
    // The call may run code that assigns to the variable behind base, so a copy holds the object
    // until invoke is done.
    Variant keep = base;
    return o->invoke(QString(), args, type);
  }
  raise(ErrTypeMismatch);
}

// Common path of evalCall, which passes Get, and execCall, which passes Method.
Variant Interpreter::callTarget(const Expr* callee, ArgList& al, Frame& f, CallType type) {
  Args args = al.span();
  switch (callee->kind) {
    case ExprKind::Ident: {
      const auto& id = static_cast<const IdentExpr&>(*callee);
      switch (id.scope) {
        case NameScope::Local: return index(*f.cells[id.index], args, type);
        case NameScope::Field: return index(f.me->fields[size_t(id.index)], args, type);
        case NameScope::MeMember: return f.me->invokeMember(id.upper, args, type, true);
        case NameScope::Dynamic: break;
      }
      Lookup L = lookup(id, f);
      switch (L.kind) {
        case Lookup::Var:
        case Lookup::Const:
        case Lookup::Object: {
          // A statement made of nothing but a variable's name is an error unless it holds an
          // object. Without this test an array would pass through index unnoticed, and other
          // values would fail without their name in the message.
          if (type == CallType::Method && args.empty() && !L.var->isObject()) raise(ErrTypeMismatch, id.name);
          return index(*L.var, args, type);
        }
        case Lookup::Proc: {
          // The procedure belongs to this unit. The extra reference keeps it in memory until
          // callProc returns, even if the running code replaces the entry.
          std::shared_ptr<Unit> keep = L.entry->unit;
          return callProc(*L.entry->proc, nullptr, args);
        }
        case Lookup::Builtin: return callBuiltin(*L.builtin, args, f);
        case Lookup::Host: return hostGet(*L.host, args, type);
        case Lookup::MeMember: return f.me->invokeMember(id.upper, args, type, true);
        case Lookup::Class: raise(ErrTypeMismatch, id.name);
        case Lookup::None: undefinedName(id, f, true);
      }
      return {};
    }
    case ExprKind::Member: {
      const auto& m = static_cast<const MemberExpr&>(*callee);
      Variant objv = m.object ? evalExpr(m.object.get(), f) : withObject(f);
      Object* o = objectOf(objv, nameOf(m.object.get()));
      if (auto* inst = dynamic_cast<ClassInstance*>(o)) return inst->invokeMember(m.upper, args, type, f.me == inst);
      return o->invoke(m.name, args, type);
    }
    default: {
      // The callee is itself a call or another expression. For a(1)(2), valuePtr finds the element
      // a(1) in place, and index then takes its element 2 without copying the inner array.
      Variant temp;
      const Variant* base = valuePtr(callee, f, temp);
      return index(*base, args, type);
    }
  }
}

// Points at the value where it lives, if it is a variable, a constant or an array element, and so
// avoids copying whole arrays. Anything else is evaluated into temp, which the caller must keep as
// long as the pointer.
const Variant* Interpreter::valuePtr(const Expr* e, Frame& f, Variant& temp) {
  if (e->kind == ExprKind::Ident) {
    const auto& id = static_cast<const IdentExpr&>(*e);
    if (id.scope == NameScope::Local) return f.cells[id.index];
    if (id.scope == NameScope::Field) return &f.me->fields[size_t(id.index)];
    if (id.scope == NameScope::Dynamic) {
      Lookup L = lookup(id, f);
      if (L.kind == Lookup::Var || L.kind == Lookup::Const) return L.var;
    }
  } else if (e->kind == ExprKind::Call) {
    ArrayData* arr = nullptr;
    if (Variant* r = elementRef(static_cast<const CallExpr&>(*e), f, &arr)) return r;
  }
  temp = evalExpr(e, f);
  return &temp;
}

Variant* Interpreter::elementRef(const CallExpr& c, Frame& f, ArrayData** array) {
  const Expr* callee = c.callee.get();
  Variant* base = nullptr;
  if (callee->kind == ExprKind::Ident) {
    const auto& id = static_cast<const IdentExpr&>(*callee);
    if (id.scope == NameScope::Local) base = f.cells[id.index];
    else if (id.scope == NameScope::Field) base = &f.me->fields[size_t(id.index)];
    else if (id.scope == NameScope::Dynamic) {
      Lookup L = lookup(id, f);
      if (L.kind == Lookup::Var) base = L.var;
    }
  } else if (callee->kind == ExprKind::Call) {
    ArrayData* inner = nullptr;
    base = elementRef(static_cast<const CallExpr&>(*callee), f, &inner);
  }
  // This test comes before the subscripts of c are evaluated. If f is a function, f(x) returns
  // null here with x untouched, and the caller can evaluate the whole call normally.
  if (!base || !base->isArray()) return nullptr;
  std::vector<int32_t> subs;
  subs.reserve(c.args.size());
  for (const ExprPtr& a : c.args) {
    if (!a) raise(ErrSubscript);
    subs.push_back(toLong(evalExpr(a.get(), f)));
  }
  // Evaluating a subscript can run script code that assigns something else to the base variable,
  // so its type is tested again.
  if (!base->isArray()) return nullptr;
  *array = base->asArray();
  return &base->asArray()->at(subs);
}

// Each argument becomes a reference, a value or a missing mark. For (a, , b + 1) with a variable
// a, that is a reference to a, a gap and a computed value. A name inside its own parentheses is a
// different kind of expression, so it goes by value and the callee cannot change it.
void Interpreter::buildArgs(const std::vector<ExprPtr>& exprs, Frame& f, ArgList& out) {
  out.args.resize(exprs.size());
  for (size_t i = 0; i < exprs.size(); ++i) {
    const Expr* e = exprs[i].get();
    Arg& a = out.args[i];
    if (!e) {
      a.missing = true;
      continue;
    }
    if (e->kind == ExprKind::Ident) {
      const auto& id = static_cast<const IdentExpr&>(*e);
      if (id.scope == NameScope::Local || id.scope == NameScope::Field) {
        a.ref = variableRef(id, f, false);
        continue;
      }
      if (id.scope == NameScope::Dynamic) {
        Lookup L = lookup(id, f);
        if (L.kind == Lookup::Var) {
          a.ref = L.var;
          continue;
        }
        if (L.kind == Lookup::None) {
          if (f.explicitNames) raise(ErrUndefinedVariable, id.name);
          // Passing an unknown name creates it, so the callee has a variable to write its result
          // into.
          a.ref = createImplicit(id, f);
          continue;
        }
      }
    } else if (e->kind == ExprKind::Call) {
      ArrayData* arr = nullptr;
      if (Variant* r = elementRef(static_cast<const CallExpr&>(*e), f, &arr)) {
        a.ref = r;
        // The reference points into the array's storage. While locks is above zero, store,
        // execReDim and execErase raise ErrArrayLocked instead of replacing the array, and the
        // added reference keeps it in memory. The locked list remembers what has to be undone.
        arr->addRef();
        ++arr->locks;
        out.locked.push_back(arr);
        continue;
      }
    }
    a.value = evalExpr(e, f);
  }
}

}  // namespace qv::vbs
