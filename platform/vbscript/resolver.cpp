/*
 * Walks the procedure bodies of a parsed unit and marks identifier nodes as a frame slot, a field
 * of the enclosing class or one of its members. A procedure's slots are numbered before its body
 * is walked, because the walk looks names up in that table, and proc_ says whose table applies. A
 * name clash is thrown as a CompileError, which the entry point turns into a false return; the
 * unit may then be partly resolved.
 */
#include "platform/vbscript/resolver.h"

#include "platform/vbscript/errors.h"

namespace qv::vbs {

namespace {

class Resolver {
 public:
  explicit Resolver(Unit& unit) : u_(unit) {}

  // Only procedures are walked, both free ones and those of classes. Names elsewhere in the unit
  // keep the scope they came with.
  void run() {
    for (auto& p : u_.procs) resolveProc(*p);
    for (auto& c : u_.classes)
      for (auto& p : c->procs) resolveProc(*p);
  }

 private:
  Unit& u_;
  ProcDecl* proc_ = nullptr;

  // Numbers the frame in the order parameters, Dims, Consts, result. For Function F(a, b) with one
  // Dim c, a gets 0, b 1, c 2 and the result 3, so slotCount is 4.
  void resolveProc(ProcDecl& p) {
    proc_ = &p;
    p.slotIndex.clear();
    int n = 0;
    for (const Param& prm : p.params) p.slotIndex.insert(prm.upper, n++);
    for (const VarDecl& d : p.dims) p.slotIndex.insert(d.upper, n++);
    for (const ConstDecl& c : p.consts) p.slotIndex.insert(c.upper, n++);
    if (p.hasResult()) {
      // The result is stored under the function's own name, so a parameter, Dim or Const of that
      // name would compete with it for one table entry.
      if (p.slotIndex.contains(p.upper)) throw CompileError{CErrNameRedefined, p.line, p.column};
      p.returnSlot = n;
      p.slotIndex.insert(p.upper, n++);
    }
    p.slotCount = n;
    block(p.body);
    proc_ = nullptr;
  }

  void block(Block& b) {
    for (auto& s : b) stmt(*s);
  }

  // Tries locals, then fields, then class members, so a local hides a field of the same name. A
  // name that matches none is left unchanged.
  void ident(IdentExpr& id, bool callee) {
    if (!proc_) return;
    auto it = proc_->slotIndex.constFind(id.upper);
    // In Fact = n * Fact(n - 1), the left Fact takes the result slot. The right one skips it and,
    // outside a class, stays unresolved.
    if (it != proc_->slotIndex.constEnd()) {
      // The function's own name called with arguments (or as a statement)
      // is a recursive call, not its result.
      if (!(callee && it.value() == proc_->returnSlot)) {
        id.scope = NameScope::Local;
        id.index = it.value();
        return;
      }
    }
    if (ClassDecl* cls = proc_->owner) {
      auto f = cls->fieldIndex.constFind(id.upper);
      if (f != cls->fieldIndex.constEnd()) {
        id.scope = NameScope::Field;
        id.index = f.value();
        return;
      }
      if (cls->members.contains(id.upper)) {
        id.scope = NameScope::MeMember;
        return;
      }
    }
  }

  void expr(Expr* e, bool callee = false) {
    if (!e) return;
    switch (e->kind) {
      case ExprKind::Ident: ident(*static_cast<IdentExpr*>(e), callee); break;
      // The name after the dot is not resolved, only the object before it. The callee flag is not
      // passed on, so in F.Add(1) inside Function F, F means the result.
      case ExprKind::Member: expr(static_cast<MemberExpr*>(e)->object.get()); break;
      case ExprKind::Call: {
        auto* c = static_cast<CallExpr*>(e);
        expr(c->callee.get(), true);
        for (auto& a : c->args) expr(a.get());
        break;
      }
      case ExprKind::Paren: expr(static_cast<ParenExpr*>(e)->inner.get()); break;
      case ExprKind::Unary: expr(static_cast<UnaryExpr*>(e)->operand.get()); break;
      case ExprKind::Binary: {
        auto* b = static_cast<BinaryExpr*>(e);
        expr(b->lhs.get());
        expr(b->rhs.get());
        break;
      }
      default: break;
    }
  }

  void stmt(Stmt& s) {
    switch (s.kind) {
      case StmtKind::Assign: {
        auto& a = static_cast<AssignStmt&>(s);
        expr(a.target.get());
        expr(a.value.get());
        break;
      }
      case StmtKind::Call: {
        auto& c = static_cast<CallStmt&>(s);
        expr(c.callee.get(), true);
        for (auto& a : c.args) expr(a.get());
        break;
      }
      case StmtKind::ReDim:
        for (auto& item : static_cast<ReDimStmt&>(s).items) {
          // ReDim writes to the variable, so the function's own name means its result slot here.
          ident(*item.var, false);
          for (auto& b : item.bounds) expr(b.get());
        }
        break;
      case StmtKind::Erase:
        for (auto& v : static_cast<EraseStmt&>(s).vars) ident(*v, false);
        break;
      case StmtKind::If:
        for (auto& br : static_cast<IfStmt&>(s).branches) {
          expr(br.cond.get());
          block(br.body);
        }
        block(static_cast<IfStmt&>(s).elseBody);
        break;
      case StmtKind::Select: {
        auto& sel = static_cast<SelectStmt&>(s);
        expr(sel.subject.get());
        for (auto& c : sel.cases) {
          for (auto& v : c.values) expr(v.get());
          block(c.body);
        }
        break;
      }
      case StmtKind::For: {
        auto& f = static_cast<ForStmt&>(s);
        ident(*f.var, false);
        expr(f.from.get());
        expr(f.to.get());
        expr(f.step.get());
        block(f.body);
        break;
      }
      case StmtKind::ForEach: {
        auto& f = static_cast<ForEachStmt&>(s);
        ident(*f.var, false);
        expr(f.collection.get());
        block(f.body);
        break;
      }
      case StmtKind::Do: {
        auto& d = static_cast<DoStmt&>(s);
        expr(d.cond.get());
        block(d.body);
        break;
      }
      case StmtKind::While: {
        auto& w = static_cast<WhileStmt&>(s);
        expr(w.cond.get());
        block(w.body);
        break;
      }
      case StmtKind::With: {
        auto& w = static_cast<WithStmt&>(s);
        expr(w.object.get());
        block(w.body);
        break;
      }
      default: break;
    }
  }
};

}  // namespace

bool resolveNames(Unit& unit, CompileError& error) {
  try {
    Resolver(unit).run();
  } catch (const CompileError& e) {
    error = e;
    return false;
  }
  return true;
}

}  // namespace qv::vbs
