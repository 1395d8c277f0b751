// Statements: On Error handling, control flow, assignment, ReDim and Erase.
#include "platform/vbscript/interpreter.h"

#include <algorithm>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/engine_objects.h"
#include "platform/vbscript/interpreter_internal.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

using namespace internal;

// ---------------------------------------------------------------- statements

void Interpreter::locate(ScriptError& e, int line, int column, const Frame& f) {
  // An error passes through each enclosing block and calling statement on its way out. Only the
  // first call, nearest the cause, sets the position.
  if (e.located) return;
  e.located = true;
  e.line = line;
  e.column = column;
  e.unit = f.unit;
}

// Runs the statements in order and stops at the first flow other than Normal, handing it up until
// a loop or the procedure call takes it. Errors are caught around each single statement, so after
// a failure under resumeNext the next statement of this same block runs.
Flow Interpreter::execBlock(const Block& block, Frame& f) {
  checkStack();
  for (const StmtPtr& sp : block) {
    const Stmt& s = *sp;
    f.stmt = &s;
    tick();
    Flow flow;
    try {
      flow = execStmt(s, f);
    } catch (ScriptError& e) {
      locate(e, s.line, s.column, f);
      // The flag belongs to the frame. A procedure without it lets the error out to the statement
      // that called it, and the caller's frame then decides. An abort passes through in either
      // case.
      if (!f.resumeNext || e.isAbort()) throw;
      setErr(e);
      flow = Flow::Normal;
    } catch (const std::bad_alloc&) {
      // Running out of memory is turned into a script error, so that scripts and callers handle it
      // like the others. It is made here and is no abort, hence the shorter test.
      ScriptError e(ErrOutOfMemory);
      locate(e, s.line, s.column, f);
      if (!f.resumeNext) throw e;
      setErr(e);
      flow = Flow::Normal;
    }
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

// Evaluates a condition for If and the loops. onError is the answer given when evaluation fails
// under resumeNext, and each caller picks the one that leads to the statement that comes next in
// the text.
bool Interpreter::condition(const Expr* e, Frame& f, bool onError) {
  try {
    return toCondition(evalExpr(e, f));
  } catch (ScriptError& err) {
    // The expression's own position is used, before execBlock can set that of the whole statement.
    // An error in the condition of an ElseIf or a closing Loop thus points at that line.
    locate(err, e->line, e->column, f);
    if (!f.resumeNext || err.isAbort()) throw;
    // On Error Resume Next goes on with the next statement, which is the
    // first one the condition guards.
    setErr(err);
    return onError;
  }
}

Flow Interpreter::execStmt(const Stmt& s, Frame& f) {
  switch (s.kind) {
    case StmtKind::Assign: execAssign(static_cast<const AssignStmt&>(s), f); return Flow::Normal;
    case StmtKind::Call: execCall(static_cast<const CallStmt&>(s), f); return Flow::Normal;
    case StmtKind::ReDim: execReDim(static_cast<const ReDimStmt&>(s), f); return Flow::Normal;
    case StmtKind::Erase: execErase(static_cast<const EraseStmt&>(s), f); return Flow::Normal;
    case StmtKind::If: return execIf(static_cast<const IfStmt&>(s), f);
    case StmtKind::Select: return execSelect(static_cast<const SelectStmt&>(s), f);
    case StmtKind::For: return execFor(static_cast<const ForStmt&>(s), f);
    case StmtKind::ForEach: return execForEach(static_cast<const ForEachStmt&>(s), f);
    case StmtKind::Do: return execDo(static_cast<const DoStmt&>(s), f);
    case StmtKind::While: return execWhile(static_cast<const WhileStmt&>(s), f);
    case StmtKind::With: return execWith(static_cast<const WithStmt&>(s), f);
    case StmtKind::Exit:
      switch (static_cast<const ExitStmt&>(s).what) {
        case ExitKind::Do: return Flow::ExitDo;
        case ExitKind::For: return Flow::ExitFor;
        // Leaving a procedure clears the recorded error. ExitProc is consumed by none of the loops
        // here, so it passes through all nesting levels.
        default: clearErr(); return Flow::ExitProc;
      }
    case StmtKind::OnError:
      // Only this frame changes. Switching the mode on or off also clears the recorded error.
      f.resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
      clearErr();
      return Flow::Normal;
  }
  return Flow::Normal;
}

// Conditions are tested in order, and those behind the first true one are not evaluated. One that
// fails under resumeNext counts as true, so its body runs. With no match and an empty Else part,
// execBlock has nothing to do and gives Normal.
Flow Interpreter::execIf(const IfStmt& s, Frame& f) {
  for (const IfStmt::Branch& b : s.branches)
    if (condition(b.cond.get(), f, true)) return execBlock(b.body, f);
  return execBlock(s.elseBody, f);
}

// The subject is evaluated once, and the case values one by one until one equals it. An error in
// either is not caught here: it reaches the block around the Select, so under resumeNext the whole
// statement is left.
Flow Interpreter::execSelect(const SelectStmt& s, Frame& f) {
  Variant subject = evalExpr(s.subject.get(), f);
  for (const SelectStmt::Case& c : s.cases) {
    if (c.isElse) return execBlock(c.body, f);
    for (size_t i = 0; i < c.values.size(); ++i) {
      Variant v = evalExpr(c.values[i].get(), f);
      if (compare(subject, v, s.subjectLiteral, c.literal[i]) == 0) return execBlock(c.body, f);
    }
  }
  return Flow::Normal;
}

// Start, end and step are evaluated once, so changing their variables in the body has no effect,
// while changing the loop variable does. For i = 1 To 5 Step 2 runs with 1, 3 and 5, then i
// becomes 7, which is past the end, and keeps that value after the loop.
Flow Interpreter::execFor(const ForStmt& s, Frame& f) {
  Variant* var = nullptr;
  Variant to, step;
  try {
    var = variableRef(*s.var, f, true);
    if (!var) raise(ErrIllegalAssignment, s.var->name);
    Variant from = toArithmetic(evalExpr(s.from.get(), f));
    to = toArithmetic(evalExpr(s.to.get(), f));
    step = s.step ? toArithmetic(evalExpr(s.step.get(), f)) : Variant::integer(1);
    if (from.isNull() || to.isNull() || step.isNull()) raise(ErrInvalidNull);
    store(*var, from, false);
  } catch (ScriptError& e) {
    locate(e, s.line, s.column, f);
    if (!f.resumeNext || e.isAbort()) throw;
    // Resume Next enters the body, and its Next finds no loop to go on.
    setErr(e);
    // The body runs once with whatever the loop variable holds. The error raised after it goes to
    // the block around the For, which records it if resumeNext is still on and continues behind
    // the loop. Exit For avoids that error.
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitFor) return Flow::Normal;
    if (flow != Flow::Normal) return flow;
    raise(ErrForNotInitialized);
  }
  // A step of zero counts as upward, so 1 To 5 Step 0 repeats until the body leaves the loop or
  // moves the variable itself.
  bool up = compare(step, Variant::integer(0)) >= 0;
  while (true) {
    int c = compare(*var, to);
    // A result of 2 is not an order, and it ends the loop in both directions. Counting down, the
    // test c < 0 alone would miss it and go on.
    if (c == 2 || (up ? c > 0 : c < 0)) break;
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    // execBlock ticks once for each statement, so an empty body would not tick at all. Counting
    // the pass here covers that; the other loops do the same.
    tick();
    *var = add(*var, step);
  }
  return Flow::Normal;
}

Flow Interpreter::execForEach(const ForEachStmt& s, Frame& f) {
  Variant* var = variableRef(*s.var, f, true);
  if (!var) raise(ErrIllegalAssignment, s.var->name);
  Variant coll = evalExpr(s.collection.get(), f);
  // The items are gathered before the first pass, so the body can change or resize the collection
  // without affecting which items are visited.
  std::vector<Variant> items;
  if (coll.isArray()) {
    items = coll.asArray()->data();
  } else if (coll.isObject()) {
    if (!coll.asObject()) raise(ErrObjectRequired);
    if (!coll.asObject()->enumerate(items)) raise(ErrNotCollection);
  } else {
    raise(ErrNotCollection);
  }
  // Items are put into the variable directly, not through store, so an object arrives as an object
  // and is not reduced to its value. An empty collection leaves the variable as it was, and after
  // the loop it keeps the last item.
  for (Variant& item : items) {
    *var = std::move(item);
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    tick();
  }
  return Flow::Normal;
}

Flow Interpreter::execDo(const DoStmt& s, Frame& f) {
  while (true) {
    // If the test fails under resumeNext, the body is entered: While takes the failure as true,
    // Until as false. A loop that has no condition matches none of the four tests and ends only
    // through its body.
    if (s.doKind == DoKind::PreWhile && !condition(s.cond.get(), f, true)) break;
    if (s.doKind == DoKind::PreUntil && condition(s.cond.get(), f, false)) break;
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitDo) break;
    if (flow != Flow::Normal) return flow;
    tick();
    // A failing condition after the body leaves the loop.
    if (s.doKind == DoKind::PostWhile && !condition(s.cond.get(), f, false)) break;
    if (s.doKind == DoKind::PostUntil && condition(s.cond.get(), f, true)) break;
  }
  return Flow::Normal;
}

// Exit Do and Exit For are not consumed here. They end this loop and travel on to the enclosing
// loop of their own kind.
Flow Interpreter::execWhile(const WhileStmt& s, Frame& f) {
  while (condition(s.cond.get(), f, true)) {
    Flow flow = execBlock(s.body, f);
    if (flow != Flow::Normal) return flow;
    tick();
  }
  return Flow::Normal;
}

Flow Interpreter::execWith(const WithStmt& s, Frame& f) {
  Variant object = evalExpr(s.object.get(), f);
  // An object variable that holds nothing passes this test. The error comes only when a member is
  // used, from objectOf.
  if (!object.isObject()) raise(ErrObjectRequired);
  f.withStack.push_back(std::move(object));
  // The destructor pops the entry on each way out, including errors and Exit, so withStack is back
  // to its former depth when the next statement runs.
  struct Pop {
    std::vector<Variant>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{f.withStack};
  return execBlock(s.body, f);
}

// The rules for writing to a slot are gathered here. Set demands an object, though it may be
// Nothing, while a plain assignment of an object stores the object's value instead.
void Interpreter::store(Variant& slot, Variant value, bool isSet) {
  if (isSet) {
    if (!value.isObject()) raise(ErrObjectRequired);
  } else if (value.isObject()) {
    value = valueOf(value);
  }
  // A fixed array must keep its storage, and a locked one has elements that running calls refer
  // to, so neither may be replaced by another value.
  if (slot.isArray() && (slot.asArray()->fixed || slot.asArray()->locks > 0)) raise(ErrArrayLocked);
  slot = std::move(value);
}

// The writing counterpart of index. An array element is written through store, so the rules on Set
// and on locked arrays hold for elements too.
void Interpreter::assignIndexed(Variant& base, Args args, const Variant& value, bool isSet) {
  if (base.isArray()) {
    std::vector<int32_t> subs;
    subs.reserve(args.size());
    for (const Arg& a : args) {
      if (a.missing) raise(ErrSubscript);
      subs.push_back(toLong(a.get()));
    }
    Variant& element = base.asArray()->at(subs);
    store(element, value, isSet);
    return;
  }
  if (base.isObject()) {
    Object* o = base.asObject();
    if (!o) raise(ErrObjectNotSet);
    // The assignment may run code that overwrites the variable behind base, so a copy holds the
    // object meanwhile.
    Variant keep = base;
    o->assign(QString(), args, value, isSet);
    return;
  }
  raise(ErrTypeMismatch);
}

void Interpreter::execAssign(const AssignStmt& s, Frame& f) {
  const Expr* target = s.target.get();
  switch (target->kind) {
    case ExprKind::Ident: {
      const auto& id = static_cast<const IdentExpr&>(*target);
      if (id.scope == NameScope::MeMember) {
        Variant value = evalExpr(s.value.get(), f);
        f.me->assignMember(id.upper, {}, value, s.isSet, true);
        return;
      }
      if (id.scope == NameScope::Dynamic) {
        // This lookup only sorts out targets that are not plain variables. Its pointer is not
        // kept, because evaluating the right side can run script code; variableRef looks the name
        // up again afterwards.
        Lookup L = lookup(id, f);
        switch (L.kind) {
          case Lookup::Var: break;
          case Lookup::None: break;
          case Lookup::Host: {
            Variant value = evalExpr(s.value.get(), f);
            // hostSet has no flag for Set, so the object is reduced to its value here unless Set
            // was written.
            if (!s.isSet && value.isObject()) value = valueOf(value);
            hostSet(*L.host, {}, value);
            return;
          }
          case Lookup::MeMember: {
            Variant value = evalExpr(s.value.get(), f);
            f.me->assignMember(id.upper, {}, value, s.isSet, true);
            return;
          }
          default: raise(ErrIllegalAssignment, id.name);
        }
      }
      // The value comes before the slot. With explicitNames off, x = x + 1 on an unknown x creates
      // it while reading, adds 1 to the empty value, and then finds that same variable and stores
      // 1.
      Variant value = evalExpr(s.value.get(), f);
      Variant* slot = variableRef(id, f, true);
      if (!slot) raise(ErrIllegalAssignment, id.name);
      store(*slot, std::move(value), s.isSet);
      return;
    }
    case ExprKind::Member: {
      const auto& m = static_cast<const MemberExpr&>(*target);
      Variant objv = m.object ? evalExpr(m.object.get(), f) : withObject(f);
      Object* o = objectOf(objv, nameOf(m.object.get()));
      Variant value = evalExpr(s.value.get(), f);
      if (auto* inst = dynamic_cast<ClassInstance*>(o))
        inst->assignMember(m.upper, {}, value, s.isSet, f.me == inst);
      else
        o->assign(m.name, {}, value, s.isSet);
      return;
    }
    case ExprKind::Call: {
      const auto& c = static_cast<const CallExpr&>(*target);
      // In a.b(i) = v the order is i, then a, then v. The order shows when these expressions call
      // functions with side effects.
      ArgList al;
      buildArgs(c.args, f, al);
      const Expr* callee = c.callee.get();
      if (callee->kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(*callee);
        Variant objv = m.object ? evalExpr(m.object.get(), f) : withObject(f);
        Object* o = objectOf(objv, nameOf(m.object.get()));
        Variant value = evalExpr(s.value.get(), f);
        if (auto* inst = dynamic_cast<ClassInstance*>(o))
          inst->assignMember(m.upper, al.span(), value, s.isSet, f.me == inst);
        else
          o->assign(m.name, al.span(), value, s.isSet);
        return;
      }
      if (callee->kind == ExprKind::Ident) {
        const auto& id = static_cast<const IdentExpr&>(*callee);
        if (id.scope == NameScope::MeMember) {
          Variant value = evalExpr(s.value.get(), f);
          f.me->assignMember(id.upper, al.span(), value, s.isSet, true);
          return;
        }
        if (id.scope == NameScope::Dynamic) {
          Lookup L = lookup(id, f);
          if (L.kind == Lookup::MeMember) {
            Variant value = evalExpr(s.value.get(), f);
            f.me->assignMember(id.upper, al.span(), value, s.isSet, true);
            return;
          }
          // A named object cannot be assigned to by name alone, which ends in ErrIllegalAssignment
          // above, but an indexed assignment is passed on to the object.
          if (L.kind == Lookup::Object) {
            Variant value = evalExpr(s.value.get(), f);
            assignIndexed(L.entry->value, al.span(), value, s.isSet);
            return;
          }
          // An indexed assignment does not create the variable, since a new one would have no
          // elements to assign to.
          if (L.kind == Lookup::None) undefinedName(id, f, false);
          if (L.kind != Lookup::Var) raise(ErrIllegalAssignment, id.name);
        }
        Variant value = evalExpr(s.value.get(), f);
        Variant* base = variableRef(id, f, false);
        if (!base) raise(ErrIllegalAssignment, id.name);
        assignIndexed(*base, al.span(), value, s.isSet);
        return;
      }
      if (callee->kind == ExprKind::Call) {
        ArrayData* arr = nullptr;
        Variant* base = elementRef(static_cast<const CallExpr&>(*callee), f, &arr);
        Variant value = evalExpr(s.value.get(), f);
        if (base) {
          assignIndexed(*base, al.span(), value, s.isSet);
          return;
        }
      }
      Variant temp;
      const Variant* base = valuePtr(callee, f, temp);
      Variant value = evalExpr(s.value.get(), f);
      if (base->isObject()) {
        Variant copy = *base;
        assignIndexed(copy, al.span(), value, s.isSet);
        return;
      }
      raise(ErrTypeMismatch);
    }
    default: raise(ErrIllegalAssignment);
  }
}

// Works like evalCall but drops the result. The Method type lets callTarget reject a statement
// that only names a variable.
void Interpreter::execCall(const CallStmt& s, Frame& f) {
  ArgList al;
  buildArgs(s.args, f, al);
  callTarget(s.callee.get(), al, f, CallType::Method);
}

void Interpreter::execReDim(const ReDimStmt& s, Frame& f) {
  for (const ReDimStmt::Item& item : s.items) {
    // All bounds are evaluated before the slot is fetched, so script code run by a bound cannot
    // leave the pointer out of date.
    std::vector<int32_t> bounds;
    for (const ExprPtr& b : item.bounds) {
      int32_t ub = toLong(evalExpr(b.get(), f));
      // A bound of -1 is accepted and stands for a dimension with no elements; anything lower is
      // an error.
      if (ub < -1) raise(ErrSubscript);
      bounds.push_back(ub);
    }
    // ReDim declares the name when it is not known.
    Variant* slot = nullptr;
    const IdentExpr& id = *item.var;
    if (id.scope == NameScope::Dynamic) {
      Lookup L = lookup(id, f);
      if (L.kind == Lookup::Var) slot = L.var;
      else if (L.kind == Lookup::None) slot = createImplicit(id, f);
      else raise(ErrIllegalAssignment, id.name);
    } else {
      slot = variableRef(id, f, false);
      if (!slot) raise(ErrIllegalAssignment, id.name);
    }
    if (slot->isArray() && (slot->asArray()->fixed || slot->asArray()->locks > 0)) raise(ErrArrayLocked);
    ArrayData* fresh = ArrayData::create(bounds);
    // The new array gets its owner at once, so the errors raised below do not leak it.
    Variant next = Variant::array(fresh);
    if (s.preserve && slot->isArray() && slot->asArray()->dimensions() > 0) {
      ArrayData* old = slot->asArray();
      int dims = old->dimensions();
      if (dims != int(bounds.size())) raise(ErrSubscript);
      // Only the last dimension may change its size. Going from (2, 3) to (2, 5), the element (i,
      // j) is at i + 3 * j both before and after, so the 12 old elements keep their places among
      // the 18 new ones.
      for (int d = 0; d + 1 < dims; ++d)
        if (old->count(d) != fresh->count(d)) raise(ErrSubscript);
      // The last dimension varies slowest: a prefix of the old data stays.
      size_t keep = std::min(old->size(), fresh->size());
      // Moving leaves the old elements hollow, which does no harm because the slot gets the new
      // array right after.
      for (size_t i = 0; i < keep; ++i) fresh->data()[i] = std::move(old->data()[i]);
    }
    *slot = std::move(next);
  }
}

void Interpreter::execErase(const EraseStmt& s, Frame& f) {
  for (const auto& id : s.vars) {
    Variant* slot = variableRef(*id, f, false);
    if (!slot) {
      // A null slot means either an unknown name or a name that is no variable. A second lookup
      // tells them apart to choose the error.
      if (f.explicitNames && lookup(*id, f).kind == Lookup::None) raise(ErrUndefinedVariable, id->name);
      raise(ErrTypeMismatch, id->name);
    }
    if (!slot->isArray()) raise(ErrTypeMismatch, id->name);
    ArrayData* a = slot->asArray();
    if (a->locks > 0) raise(ErrArrayLocked);
    // A fixed array keeps its bounds and only has its elements emptied. Another array is replaced
    // by one without dimensions, which needs a ReDim before it can hold elements again.
    if (a->fixed) {
      for (Variant& v : a->data()) v.clear();
    } else {
      *slot = Variant::array(new ArrayData);
    }
  }
}

}  // namespace qv::vbs
