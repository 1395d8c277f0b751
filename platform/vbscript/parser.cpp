/*
 * Compiles script text into a Unit. compile() lexes the source into a token vector, a
 * recursive-descent Parser walks that vector with one index, and name resolution runs last over
 * the finished tree. Statements and expressions become owned nodes, while declarations go straight
 * into the unit, the open class or the open procedure, picked by the parser's current proc_ and
 * cls_ pointers. Constants and Dim bounds are folded during the parse, so they depend on
 * declaration order. The first syntax error is thrown out of the nested calls, and compile() turns
 * it into a null result plus an error.
 */
#include "platform/vbscript/parser.h"

#include <cmath>

#include "platform/vbscript/convert.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/resolver.h"

namespace qv::vbs {

namespace {

// Carries the error and its position through however many parse calls are open. compile() catches
// it, so it does not leave this translation unit.
struct ParseFail {
  CompileError error;
};

// Looks through parentheses and signs, so (5) and -(5) count as literals while Not 5 does not. The
// answer feeds the literal flags of comparisons and Select Case, where a number meeting a string
// is converted differently for a literal than for a variable.
bool isLiteral(const Expr* e) {
  if (!e) return false;
  if (e->kind == ExprKind::Literal) return true;
  if (e->kind == ExprKind::Paren) return isLiteral(static_cast<const ParenExpr*>(e)->inner.get());
  if (e->kind == ExprKind::Unary) {
    auto* u = static_cast<const UnaryExpr*>(e);
    return u->op != UnaryOp::Not && isLiteral(u->operand.get());
  }
  return false;
}

// Works for a single parse over a token vector it does not own. Methods hold Token references
// across further take() calls, so the vector must not be resized while a Parser uses it. There is
// no error recovery: after a fail() the object is abandoned.
class Parser {
 public:
  Parser(std::vector<Token>& tokens, Unit& unit, const ConstLookup& lookup)
      : t_(tokens), u_(unit), lookup_(lookup) {}

  // Ends because topLevelItem() either consumes at least one token or throws.
  void program() {
    while (true) {
      skipSeparators();
      if (kind() == Tok::End) break;
      topLevelItem();
    }
  }

  // Line breaks are tolerated around the expression, but a colon or a second expression is an
  // error.
  ExprPtr expressionOnly() {
    while (kind() == Tok::Newline) take();
    ExprPtr e = expr();
    while (kind() == Tok::Newline) take();
    if (kind() != Tok::End) fail(CErrExpectedEndOfStatement);
    return e;
  }

 private:
  std::vector<Token>& t_;
  // Index of the current token. assignOrCall() also moves it backwards to parse part of a
  // statement again.
  size_t p_ = 0;
  Unit& u_;
  const ConstLookup& lookup_;
  // Non-null just while a procedure body is parsed. In a method both proc_ and cls_ are set, so
  // code that picks a scope must test proc_ first.
  ProcDecl* proc_ = nullptr;
  ClassDecl* cls_ = nullptr;
  // Count of For loops, and below of Do loops, open around the current statement within the same
  // procedure. exitStmt() uses them to accept or refuse Exit For and Exit Do.
  int forDepth_ = 0;
  int doDepth_ = 0;
  // Nesting shared by blocks, statements and expressions, bounded by kMaxParseDepth so that deeply
  // nested source ends in a compile error rather than a stack overflow.
  int depth_ = 0;
  // Above zero while the body of a single-line If is parsed; in that state Else also ends a
  // statement, see atEos().
  int inlineIf_ = 0;

  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& parser) : p(parser) {
      // If this throws, the destructor of this guard does not run and depth_ stays one too high.
      // That has no effect, since the failure ends the whole parse.
      if (++p.depth_ > kMaxParseDepth) p.fail(CErrTooDeep);
    }
    ~DepthGuard() { --p.depth_; }
  };

  // ------------------------------------------------------------ tokens
  const Token& cur() const { return t_[p_]; }
  // Clamped to the last token, so looking past the end gives that token again. The vector must
  // hold at least one token, or size() - 1 wraps around.
  const Token& peekAt(size_t k) const { return t_[std::min(p_ + k, t_.size() - 1)]; }
  Tok kind() const { return t_[p_].kind; }
  // Stays on the last token instead of running off the vector. The loops in this class stop on
  // Tok::End, so that has to be the last token.
  const Token& take() {
    const Token& t = t_[p_];
    if (p_ + 1 < t_.size()) ++p_;
    return t;
  }
  // For words that have no token kind of their own here, such as Step, Preserve, Default or Error.
  // They arrive as identifiers and remain usable as names elsewhere. The argument must be upper
  // case, as it is compared with the token's upper-cased text.
  bool isWord(const char* upper) const { return kind() == Tok::Identifier && cur().upper == QLatin1String(upper); }
  bool isWordAt(size_t k, const char* upper) const {
    const Token& t = peekAt(k);
    return t.kind == Tok::Identifier && t.upper == QLatin1String(upper);
  }
  [[noreturn]] void fail(int number) { fail(number, cur()); }
  [[noreturn]] void fail(int number, const Token& at) { throw ParseFail{{number, at.line, at.column}}; }
  // On a mismatch nothing is consumed, so the error points at the token found in place of k.
  void expect(Tok k, int number) {
    if (kind() != k) fail(number);
    take();
  }
  bool accept(Tok k) {
    if (kind() != k) return false;
    take();
    return true;
  }
  bool atEos() const {
    Tok k = kind();
    return k == Tok::Newline || k == Tok::Colon || k == Tok::End || (inlineIf_ > 0 && k == Tok::KwElse);
  }
  // Only checks; the separator stays for skipSeparators() or the enclosing loop. That is why a
  // statement method may call this and block() may call it again right after.
  void endStatement() {
    if (!atEos()) fail(CErrExpectedEndOfStatement);
  }
  void skipSeparators() {
    while (kind() == Tok::Newline || kind() == Tok::Colon) take();
  }
  // Accepts a closer of whatever construct, not just the innermost one. block() stops there and
  // the caller's expect() then decides: a Next inside an open Do gives the error for the expected
  // Loop.
  bool isBlockEnd() const {
    switch (kind()) {
      case Tok::KwEnd:
      case Tok::KwElse:
      case Tok::KwElseIf:
      case Tok::KwCase:
      case Tok::KwLoop:
      case Tok::KwNext:
      case Tok::KwWend: return true;
      default: return false;
    }
  }
  const Token& identifier() {
    if (kind() != Tok::Identifier) fail(CErrExpectedIdentifier);
    return take();
  }
  template <typename T>
  std::unique_ptr<T> node(const Token& at) {
    auto n = std::make_unique<T>();
    n->line = at.line;
    n->column = at.column;
    return n;
  }

  // ------------------------------------------------------------ top level
  void topLevelItem() {
    switch (kind()) {
      case Tok::KwOption: {
        take();
        if (!isWord("EXPLICIT")) fail(CErrSyntax);
        take();
        u_.optionExplicit = true;
        endStatement();
        return;
      }
      case Tok::KwClass: classDecl(); return;
      case Tok::KwSub:
      case Tok::KwFunction: procDecl(true, false); return;
      case Tok::KwProperty: fail(CErrMustBeInClass);
      case Tok::KwPublic:
      case Tok::KwPrivate: {
        bool isPublic = kind() == Tok::KwPublic;
        // Looks one token ahead without consuming, because procDecl() takes the Sub or Function
        // keyword itself and derives the procedure kind from it.
        Tok next = peekAt(1).kind;
        if (next == Tok::KwSub || next == Tok::KwFunction) {
          take();
          procDecl(isPublic, false);
          return;
        }
        if (next == Tok::KwProperty) fail(CErrMustBeInClass, peekAt(1));
        if (isWordAt(1, "DEFAULT")) fail(CErrMustBeInClass, peekAt(1));
        take();
        if (accept(Tok::KwConst)) {
          constList(isPublic);
        } else {
          dimList(isPublic);
        }
        endStatement();
        return;
      }
      default: break;
    }
    // Dim and Const at the top level also come through here. statement() stores the declaration
    // itself and returns null, so nothing is added to the body for them.
    StmtPtr s = statement();
    if (s) u_.body.push_back(std::move(s));
    endStatement();
  }

  // ------------------------------------------------------------ declarations
  void declareVar(VarDecl d, const Token& at) {
    // The innermost scope wins. slotIndex also holds the parameters and local constants, so a Dim
    // that repeats one of those is rejected by the same test.
    if (proc_) {
      if (proc_->slotIndex.contains(d.upper)) fail(CErrNameRedefined, at);
      proc_->slotIndex.insert(d.upper, -1);  // placeholder; the resolver numbers the slots
      proc_->dims.push_back(std::move(d));
    } else if (cls_) {
      if (cls_->fieldIndex.contains(d.upper) || cls_->members.contains(d.upper)) fail(CErrNameRedefined, at);
      cls_->fieldIndex.insert(d.upper, int(cls_->fields.size()));
      cls_->fields.push_back(std::move(d));
    } else {
      for (const VarDecl& g : u_.globals)
        if (g.upper == d.upper) fail(CErrNameRedefined, at);
      for (const ConstDecl& c : u_.consts)
        if (c.upper == d.upper) fail(CErrNameRedefined, at);
      u_.globals.push_back(std::move(d));
    }
  }

  int32_t constBound() {
    const Token& at = cur();
    ExprPtr e = expr();
    Variant v;
    if (!fold(e.get(), v) || !(v.isNumber() || v.isBoolean())) fail(CErrExpectedInteger, at);
    double d = toDouble(v);
    // The range is tested before rounding, so -0.4 is refused although it is close to 0. The upper
    // limit keeps bound + 1, the element count of a zero-based dimension, within int32_t:
    // 2147483646 + 1 = 2147483647.
    if (d < 0 || d > 2147483646.0) fail(CErrExpectedInteger, at);
    return int32_t(roundEven(d));
  }

  void dimList(bool isPublic) {
    do {
      const Token& name = identifier();
      VarDecl d;
      d.name = name.text;
      d.upper = name.upper;
      d.isPublic = isPublic;
      d.line = name.line;
      d.column = name.column;
      if (accept(Tok::LParen)) {
        // "Dim a()" leaves bounds empty with isArray set, while "Dim a(3, 4)" stores the bounds 3
        // and 4. That empty list is what tells an array without fixed dimensions from one that has
        // them.
        d.isArray = true;
        if (!accept(Tok::RParen)) {
          do {
            d.bounds.push_back(constBound());
          } while (accept(Tok::Comma));
          expect(Tok::RParen, CErrExpectedRParen);
        }
        if (d.bounds.size() > 60) fail(CErrSyntax, name);
      }
      declareVar(std::move(d), name);
    } while (accept(Tok::Comma));
  }

  void constList(bool isPublic) {
    do {
      const Token& name = identifier();
      expect(Tok::Eq, CErrExpectedEquals);
      const Token& at = cur();
      ExprPtr e = expr();
      ConstDecl c;
      c.name = name.text;
      c.upper = name.upper;
      c.isPublic = isPublic;
      // Folded before the name is registered, and one entry at a time. "Const A = 2, B = A * 3"
      // therefore gives B the value 6, and a local "Const A = A + 1" reads the A of the enclosing
      // scope.
      if (!fold(e.get(), c.value)) fail(CErrExpectedLiteral, at);
      if (proc_) {
        // Parameters, local variables and local constants share this one map, so a name can be
        // used once among the three.
        if (proc_->slotIndex.contains(c.upper)) fail(CErrNameRedefined, name);
        proc_->slotIndex.insert(c.upper, -1);
        proc_->consts.push_back(std::move(c));
      } else if (cls_) {
        fail(CErrSyntax, name);
      } else {
        for (const VarDecl& g : u_.globals)
          if (g.upper == c.upper) fail(CErrNameRedefined, name);
        for (const ConstDecl& k : u_.consts)
          if (k.upper == c.upper) fail(CErrNameRedefined, name);
        u_.consts.push_back(std::move(c));
      }
    } while (accept(Tok::Comma));
  }

  // Constant folding for Const and array bounds.
  bool fold(const Expr* e, Variant& out) {
    // Evaluates the tree with the same operator functions declared for Variants, so a constant
    // gets the subtype those rules give. False means "not a constant": calls, member access, New
    // and Me end in the default case, and a ScriptError raised by an operator is turned into false
    // as well, leaving the caller to report its own compile error.
    try {
      switch (e->kind) {
        case ExprKind::Literal: out = static_cast<const LiteralExpr*>(e)->value; return true;
        case ExprKind::Paren: return fold(static_cast<const ParenExpr*>(e)->inner.get(), out);
        case ExprKind::Unary: {
          auto* u = static_cast<const UnaryExpr*>(e);
          Variant v;
          if (!fold(u->operand.get(), v)) return false;
          // Unary plus hands the operand through unchanged.
          out = u->op == UnaryOp::Neg ? negate(v) : u->op == UnaryOp::Not ? logicalNot(v) : v;
          return true;
        }
        case ExprKind::Binary: {
          auto* b = static_cast<const BinaryExpr*>(e);
          Variant x, y;
          // Both sides must fold; there is no short circuit, even for And and Or.
          if (!fold(b->lhs.get(), x) || !fold(b->rhs.get(), y)) return false;
          if (b->op == BinaryOp::Is) return false;
          // The literal flags are passed on because a comparison of a number with a string depends
          // on them.
          out = binary(b->op, x, y, b->lhsLiteral, b->rhsLiteral);
          return true;
        }
        case ExprKind::Ident: {
          auto* id = static_cast<const IdentExpr*>(e);
          // Search order is local constants, then those of the unit, then the caller's lookup, so
          // an inner constant hides an outer one. An unset lookup_ counts as "not found".
          if (proc_)
            for (const ConstDecl& c : proc_->consts)
              if (c.upper == id->upper) {
                out = c.value;
                return true;
              }
          for (const ConstDecl& c : u_.consts)
            if (c.upper == id->upper) {
              out = c.value;
              return true;
            }
          return lookup_ && lookup_(id->upper, out);
        }
        default: return false;
      }
    } catch (const ScriptError&) {
      return false;
    }
  }

  void classDecl() {
    const Token& kw = take();  // Class
    if (proc_ || cls_) fail(CErrSyntax, kw);
    const Token& name = identifier();
    // Classes and procedures of a unit share one set of names; registerProc() makes the matching
    // check from the other side.
    for (const auto& c : u_.classes)
      if (c->upper == name.upper) fail(CErrNameRedefined, name);
    for (const auto& p : u_.procs)
      if (p->upper == name.upper) fail(CErrNameRedefined, name);
    endStatement();
    auto cls = std::make_unique<ClassDecl>();
    cls->name = name.text;
    cls->upper = name.upper;
    cls->unit = &u_;
    cls->line = kw.line;
    // From here until it is cleared, dimList() fills this class's fields and registerProc() its
    // members. The raw pointer is enough because cls keeps ownership until the push_back, and
    // moving a unique_ptr does not move the object.
    cls_ = cls.get();
    while (true) {
      skipSeparators();
      // procDecl() consumes the End of each member procedure, so an End seen at this level can
      // only be the one that closes the class.
      if (accept(Tok::KwEnd)) {
        expect(Tok::KwClass, CErrExpectedClass);
        endStatement();
        break;
      }
      if (kind() == Tok::End) fail(CErrExpectedEnd);
      classMember();
    }
    cls_ = nullptr;
    u_.classes.push_back(std::move(cls));
  }

  void classMember() {
    // Members without a modifier are public.
    bool isPublic = true;
    bool hasVisibility = false;
    bool isDefault = false;
    // Kept so that a misplaced modifier is reported at the start of the member, not at the token
    // after it.
    const Token& start = cur();
    if (kind() == Tok::KwPublic || kind() == Tok::KwPrivate) {
      isPublic = kind() == Tok::KwPublic;
      hasVisibility = true;
      take();
      if (isWord("DEFAULT")) {
        if (!isPublic) fail(CErrDefaultNeedsPublic);
        isDefault = true;
        take();
      }
    } else if (isWord("DEFAULT")) {
      fail(CErrDefaultNeedsPublic);
    }
    switch (kind()) {
      case Tok::KwSub:
      case Tok::KwFunction:
      case Tok::KwProperty: procDecl(isPublic, isDefault); return;
      case Tok::KwDim:
        if (hasVisibility || isDefault) fail(CErrSyntax);
        take();
        // Dim inside a class declares public fields; Private needs its own keyword.
        dimList(true);
        endStatement();
        return;
      case Tok::Identifier:
        // A bare name is a field only after Public or Private. Default in front of a field gets an
        // error of its own, because it belongs to procedures.
        if (!hasVisibility || isDefault) fail(isDefault ? CErrDefaultPlacement : CErrSyntax, start);
        dimList(isPublic);
        endStatement();
        return;
      default: fail(hasVisibility ? CErrExpectedIdentifier : CErrSyntax);
    }
  }

  void procDecl(bool isPublic, bool isDefault) {
    const Token& kw = take();
    if (proc_) fail(CErrSyntax, kw);
    auto p = std::make_unique<ProcDecl>();
    p->isPublic = isPublic;
    p->isDefault = isDefault;
    p->line = kw.line;
    p->column = kw.column;
    p->unit = &u_;
    // Null for a procedure outside a class. target() later uses the owner to decide whether Me is
    // allowed.
    p->owner = cls_;
    if (kw.kind == Tok::KwSub) {
      p->kind = ProcKind::Sub;
    } else if (kw.kind == Tok::KwFunction) {
      p->kind = ProcKind::Function;
    } else {
      // Get and Let arrive as plain identifiers, but Set has its own token kind because it also
      // starts a statement.
      if (isWord("GET")) p->kind = ProcKind::PropertyGet;
      else if (isWord("LET")) p->kind = ProcKind::PropertyLet;
      else if (kind() == Tok::KwSet) p->kind = ProcKind::PropertySet;
      else fail(CErrExpectedLetSetGet);
      take();
      if (isDefault && p->kind != ProcKind::PropertyGet) fail(CErrDefaultOnlyGet, kw);
    }
    const Token& name = identifier();
    p->name = name.text;
    p->upper = name.upper;
    if (accept(Tok::LParen)) {
      if (!accept(Tok::RParen)) {
        do {
          Param prm;
          // Without ByVal a parameter is by reference. Writing ByRef changes nothing, so the
          // result of that accept() is ignored.
          if (accept(Tok::KwByVal)) prm.byVal = true;
          else accept(Tok::KwByRef);
          const Token& pn = identifier();
          prm.name = pn.text;
          prm.upper = pn.upper;
          // "x()" is accepted for a parameter; the empty parentheses are consumed and leave no
          // trace in Param.
          if (accept(Tok::LParen)) expect(Tok::RParen, CErrExpectedRParen);
          for (const Param& q : p->params)
            if (q.upper == prm.upper) fail(CErrNameRedefined, pn);
          p->params.push_back(std::move(prm));
        } while (accept(Tok::Comma));
        expect(Tok::RParen, CErrExpectedRParen);
      }
    }
    endStatement();
    // The two class event names must take no parameters, whatever kind of procedure bears them.
    if (cls_ && (p->upper == QLatin1String("CLASS_INITIALIZE") || p->upper == QLatin1String("CLASS_TERMINATE")) &&
        !p->params.empty())
      fail(CErrInitTermArgs, name);
    // The last parameter of Let and Set receives the assigned value, so there must be at least
    // one.
    if ((p->kind == ProcKind::PropertyLet || p->kind == ProcKind::PropertySet) && p->params.empty())
      fail(CErrPropertyNeedsArg, name);

    // Registered before the body is parsed, so a Dim or Const in the body that reuses a parameter
    // name fails. The value -1 is the same placeholder declareVar() uses.
    for (const Param& prm : p->params) p->slotIndex.insert(prm.upper, -1);
    proc_ = p.get();
    int savedFor = forDepth_, savedDo = doDepth_;
    // Loops are counted per procedure: an Exit For is valid only inside a For of this body.
    forDepth_ = doDepth_ = 0;
    block(p->body);
    forDepth_ = savedFor;
    doDepth_ = savedDo;
    proc_ = nullptr;
    // block() returns at any closer or at the end of the text, so a stray Loop or Next is caught
    // here. The word after End must then match the kind that opened the procedure.
    expect(Tok::KwEnd, CErrExpectedEnd);
    switch (p->kind) {
      case ProcKind::Sub: expect(Tok::KwSub, CErrExpectedSub); break;
      case ProcKind::Function: expect(Tok::KwFunction, CErrExpectedFunction); break;
      default: expect(Tok::KwProperty, CErrExpectedProperty); break;
    }
    endStatement();
    registerProc(std::move(p), name);
  }

  void registerProc(std::unique_ptr<ProcDecl> p, const Token& name) {
    if (cls_) {
      if (cls_->fieldIndex.contains(p->upper)) fail(CErrNameRedefined, name);
      // operator[] creates the entry on first use, so the Get, Let and Set of one name meet in the
      // same Member.
      ClassDecl::Member& m = cls_->members[p->upper];
      ProcDecl** slot = nullptr;
      switch (p->kind) {
        case ProcKind::Sub:
        case ProcKind::Function: slot = &m.method; break;
        case ProcKind::PropertyGet: slot = &m.get; break;
        case ProcKind::PropertyLet: slot = &m.let; break;
        case ProcKind::PropertySet: slot = &m.set; break;
      }
      // Rejects a second procedure of the same kind under one name and a mix of method and
      // property. A Sub and a Function share the method slot, so they exclude each other too.
      if (*slot || (m.method && p->kind != ProcKind::Sub && p->kind != ProcKind::Function) ||
          ((m.get || m.let || m.set) && (p->kind == ProcKind::Sub || p->kind == ProcKind::Function)))
        fail(CErrNameRedefined, name);
      // Get takes one argument fewer than Let and Set.
      auto argCount = [](const ProcDecl* d) {
        // "Get Item(i)" counts 1 and "Let Item(i, v)" counts 2 - 1 = 1, so the pair agrees. "Let
        // Item(v)" counts 0 and would be refused next to that Get.
        return d->kind == ProcKind::PropertyGet ? int(d->params.size()) : int(d->params.size()) - 1;
      };
      // Runs before *slot is filled, so the new procedure is compared just with those registered
      // earlier under this name.
      for (ProcDecl* other : {m.get, m.let, m.set})
        if (other && argCount(other) != argCount(p.get())) fail(CErrInconsistentPropertyArgs, name);
      *slot = p.get();
      if (p->isDefault) {
        if (!cls_->defaultMember.isEmpty() && cls_->defaultMember != p->upper) fail(CErrMultipleDefault, name);
        cls_->defaultMember = p->upper;
      }
      // These, like the Member slots, are non-owning pointers. They stay valid after the push_back
      // below because the vector owns the ProcDecl through a unique_ptr and only that pointer
      // moves.
      if (p->upper == QLatin1String("CLASS_INITIALIZE") && p->kind == ProcKind::Sub) cls_->initialize = p.get();
      if (p->upper == QLatin1String("CLASS_TERMINATE") && p->kind == ProcKind::Sub) cls_->terminate = p.get();
      cls_->procs.push_back(std::move(p));
      return;
    }
    for (const auto& q : u_.procs)
      if (q->upper == p->upper) fail(CErrNameRedefined, name);
    for (const auto& c : u_.classes)
      if (c->upper == p->upper) fail(CErrNameRedefined, name);
    u_.procs.push_back(std::move(p));
  }

  // ------------------------------------------------------------ statements
  void block(Block& out) {
    // Parses statements up to a closer, which is left for the caller to check. Two statements on
    // one line without a colon fail at endStatement().
    DepthGuard guard(*this);
    while (true) {
      skipSeparators();
      if (kind() == Tok::End || isBlockEnd()) return;
      StmtPtr s = statement();
      if (s) out.push_back(std::move(s));
      endStatement();
    }
  }

  // Null is a valid result, not an error: it means the statement was a declaration already stored,
  // or Stop, which produces no node. Callers must test for it before pushing.
  StmtPtr statement() {
    const Token& t = cur();
    switch (t.kind) {
      case Tok::KwDim:
        take();
        dimList(true);
        return nullptr;
      case Tok::KwConst:
        take();
        constList(true);
        return nullptr;
      case Tok::KwReDim: return redimStmt();
      case Tok::KwErase: return eraseStmt();
      case Tok::KwIf: return ifStmt();
      case Tok::KwSelect: return selectStmt();
      case Tok::KwFor: return forStmt();
      case Tok::KwDo: return doStmt();
      case Tok::KwWhile: return whileStmt();
      case Tok::KwWith: return withStmt();
      case Tok::KwExit: return exitStmt();
      case Tok::KwOn: return onErrorStmt();
      case Tok::KwSet: {
        take();
        auto s = node<AssignStmt>(t);
        s->isSet = true;
        s->target = target();
        if (s->target->kind == ExprKind::Me) fail(CErrInvalidMe, t);
        expect(Tok::Eq, CErrExpectedEquals);
        s->value = expr();
        return s;
      }
      case Tok::KwCall: {
        take();
        auto s = node<CallStmt>(t);
        const Token& at = cur();
        if (at.kind != Tok::Identifier && at.kind != Tok::Dot && at.kind != Tok::KwMe) fail(CErrExpectedIdentifier);
        // target() reads the argument list as a call, and the outermost one is split off here:
        // "Call a.b(1)(2)" gets the callee a.b(1) and the argument 2. The arguments stay as
        // written, whereas assignOrCall() wraps the argument of "Foo(x)" in a ParenExpr.
        ExprPtr e = target();
        if (e->kind == ExprKind::Call) {
          auto* c = static_cast<CallExpr*>(e.get());
          s->callee = std::move(c->callee);
          s->args = std::move(c->args);
        } else {
          s->callee = std::move(e);
        }
        return s;
      }
      case Tok::KwStop: take(); return nullptr;
      case Tok::Identifier:
      case Tok::Dot:
      case Tok::KwMe: return assignOrCall();
      // block() stops at Next and Loop before it calls statement(), so these cases serve the top
      // level and the body of a single-line If.
      case Tok::KwNext: fail(CErrUnexpectedNext);
      case Tok::KwLoop: fail(CErrLoopWithoutDo);
      case Tok::KwSub:
      case Tok::KwFunction:
      case Tok::KwClass:
      case Tok::KwProperty:
      case Tok::KwOption:
      case Tok::KwPublic:
      case Tok::KwPrivate: fail(CErrSyntax);
      default: fail(CErrExpectedStatement);
    }
  }

  // A primary with its suffixes, as written at the start of a statement.
  // lastParen is set to the token index of the last "(" suffix when the
  // chain ends with an argument list.
  ExprPtr target(size_t* lastParen = nullptr, size_t* spacedParen = nullptr, size_t stopAt = 0) {
    const Token& t = cur();
    ExprPtr e;
    if (t.kind == Tok::Identifier) {
      take();
      auto id = node<IdentExpr>(t);
      id->name = t.text;
      id->upper = t.upper;
      e = std::move(id);
    } else if (t.kind == Tok::Dot) {
      take();
      const Token& name = memberName();
      // The object stays null, which marks a member of the enclosing With object.
      auto m = node<MemberExpr>(name);
      m->name = name.text;
      m->upper = name.upper;
      e = std::move(m);
    } else if (t.kind == Tok::KwMe) {
      take();
      // Me needs a method of a class around it. A dynamic unit is exempt, since its text can run
      // inside a procedure that this parse does not see.
      if (!proc_ || !proc_->owner) {
        if (!u_.dynamic) fail(CErrInvalidMe, t);
      }
      e = node<MeExpr>(t);
    } else {
      fail(CErrExpectedIdentifier);
    }
    return suffixes(std::move(e), lastParen, spacedParen, stopAt);
  }

  const Token& memberName() {
    if (kind() != Tok::Identifier) fail(CErrExpectedIdentifier);
    return take();
  }

  ExprPtr suffixes(ExprPtr e, size_t* lastParen, size_t* spacedParen = nullptr, size_t stopAt = 0) {
    while (true) {
      // Index 0 means "no limit", and lastParen and spacedParen use 0 for "none" in the same way.
      // That is unambiguous because a suffix always follows a primary and so cannot sit at index
      // 0.
      if (stopAt && p_ == stopAt) return e;
      if (kind() == Tok::LParen) {
        if (lastParen) *lastParen = p_;
        // Keeps the first spaced parenthesis of the chain, while lastParen is overwritten by each
        // later one. assignOrCall() compares the two.
        if (spacedParen && !*spacedParen && cur().spaceBefore) *spacedParen = p_;
        const Token& at = take();
        auto c = node<CallExpr>(at);
        // The call is placed at the start of its callee, not at the parenthesis that node() was
        // given.
        c->line = e->line;
        c->column = e->column;
        c->callee = std::move(e);
        c->args = argList(Tok::RParen);
        expect(Tok::RParen, CErrExpectedRParen);
        e = std::move(c);
      } else if (kind() == Tok::Dot && !cur().spaceBefore) {
        // "MsgBox .Count" inside With: a blank before the dot starts a
        // With member, not a member of what comes before.
        take();
        const Token& name = memberName();
        auto m = node<MemberExpr>(name);
        m->object = std::move(e);
        m->name = name.text;
        m->upper = name.upper;
        e = std::move(m);
        // The chain no longer ends with an argument list: "a(1).b" leaves 0 here, "a(1).b(2)" the
        // index of the second parenthesis.
        if (lastParen) *lastParen = 0;
      } else {
        return e;
      }
    }
  }

  std::vector<ExprPtr> argList(Tok closer) {
    std::vector<ExprPtr> args;
    // With Tok::RParen the list is the inside of a parenthesis; any other closer means the list of
    // a call without parentheses, which runs to the end of the statement. The closer itself is not
    // consumed.
    auto atCloser = [&] { return closer == Tok::RParen ? kind() == Tok::RParen : atEos(); };
    if (atCloser()) return args;
    while (true) {
      // An omitted argument becomes a null entry that keeps its position: "f(1,,3)" gives 1, null,
      // 3 and "f(1,)" gives 1, null. An empty list gives no entries at all.
      if (kind() == Tok::Comma || atCloser())
        args.push_back(nullptr);
      else
        args.push_back(expr());
      if (!accept(Tok::Comma)) break;
    }
    return args;
  }

  StmtPtr assignOrCall() {
    const Token& start = cur();
    size_t startAt = p_;
    size_t lastParen = 0, spacedParen = 0;
    // A first reading that takes every parenthesis as a suffix. What follows decides whether it
    // stands or part of the statement is parsed again.
    ExprPtr e = target(&lastParen, &spacedParen);
    if (kind() == Tok::Eq) {
      take();
      if (e->kind == ExprKind::Me) fail(CErrInvalidMe, start);
      auto s = node<AssignStmt>(start);
      s->target = std::move(e);
      // Only the first "=" assigns. In "a = b = c" the rest is one expression, so a receives the
      // result of comparing b with c.
      s->value = expr();
      return s;
    }
    auto s = node<CallStmt>(start);
    if (e->kind == ExprKind::Me) fail(CErrInvalidMe, start);
    // "MsgBox (x).Name" or "Foo (a) + 1, b": a blank before the
    // parenthesis that is not the whole argument list opens the first
    // argument.
    if (spacedParen && !(atEos() && spacedParen == lastParen)) {
      // Drops the first reading and starts over. If "MsgBox (x).Name" begins at index 0,
      // spacedParen is 1 and lastParen is 0; the second target() stops at 1 with the callee
      // MsgBox, and argList() reads (x).Name as one argument.
      p_ = startAt;
      s->callee = target(nullptr, nullptr, spacedParen);
      s->args = argList(Tok::End);
      endStatement();
      return s;
    }
    if (atEos()) {
      if (e->kind == ExprKind::Call && lastParen) {
        auto* c = static_cast<CallExpr*>(e.get());
        // "Foo(1, 2)" as a statement needs Call. The error is placed at the parenthesis, not at
        // the name.
        if (c->args.size() >= 2) fail(CErrParensOnSubCall, t_[lastParen]);
        s->callee = std::move(c->callee);
        // "Foo()" has no arguments and falls through with an empty list.
        if (c->args.size() == 1 && c->args[0]) {
          // name(x) as a statement: x is an expression in parentheses,
          // passed by value.
          auto paren = node<ParenExpr>(t_[lastParen]);
          paren->inner = std::move(c->args[0]);
          s->args.push_back(std::move(paren));
        }
      } else {
        s->callee = std::move(e);
      }
      return s;
    }
    if (e->kind == ExprKind::Call && lastParen) {
      // name (a) + 1, b: the parenthesis opened the first argument.
      auto* c = static_cast<CallExpr*>(e.get());
      s->callee = std::move(c->callee);
      // Goes back to the parenthesis only: the callee read so far is kept and its argument list is
      // read again as the start of an expression. "Foo(a) + 1, b" thus gets the two arguments (a)
      // + 1 and b.
      p_ = lastParen;
    } else {
      s->callee = std::move(e);
    }
    s->args = argList(Tok::End);
    endStatement();
    return s;
  }

  StmtPtr redimStmt() {
    const Token& kw = take();
    auto s = node<ReDimStmt>(kw);
    if (isWord("PRESERVE")) {
      take();
      s->preserve = true;
    }
    do {
      const Token& name = identifier();
      ReDimStmt::Item item;
      item.var = node<IdentExpr>(name);
      item.var->name = name.text;
      item.var->upper = name.upper;
      expect(Tok::LParen, CErrExpectedLParen);
      do {
        // Unlike the bounds of Dim, these are kept as expressions and not folded, so they may use
        // variables. At least one is required, because expr() fails on ")".
        item.bounds.push_back(expr());
      } while (accept(Tok::Comma));
      expect(Tok::RParen, CErrExpectedRParen);
      s->items.push_back(std::move(item));
    } while (accept(Tok::Comma));
    return s;
  }

  StmtPtr eraseStmt() {
    const Token& kw = take();
    auto s = node<EraseStmt>(kw);
    do {
      const Token& name = identifier();
      auto id = node<IdentExpr>(name);
      id->name = name.text;
      id->upper = name.upper;
      s->vars.push_back(std::move(id));
    } while (accept(Tok::Comma));
    return s;
  }

  void inlineStatements(Block& out) {
    // Reads statements up to the line's end or an Else, without consuming either. The body may be
    // empty, as in "If a Then Else b".
    while (true) {
      if (kind() == Tok::Colon) {
        take();
        continue;
      }
      if (kind() == Tok::Newline || kind() == Tok::End || kind() == Tok::KwElse) return;
      StmtPtr s = statement();
      if (s) out.push_back(std::move(s));
      if (!atEos()) fail(CErrExpectedEndOfStatement);
    }
  }

  StmtPtr ifStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    auto s = node<IfStmt>(kw);
    IfStmt::Branch first;
    first.cond = expr();
    expect(Tok::KwThen, CErrExpectedThen);
    // What follows Then decides the form: a line break means the block form with End If, anything
    // else on the line the single-line form.
    if (kind() != Tok::Newline && kind() != Tok::End) {
      // Single-line form.
      ++inlineIf_;
      inlineStatements(first.body);
      s->branches.push_back(std::move(first));
      // The innermost open If takes the Else, as in "If a Then If b Then x Else y", where y
      // belongs to "If b". A second Else on that line would then go to "If a", because inlineIf_
      // is still above zero there.
      if (accept(Tok::KwElse)) inlineStatements(s->elseBody);
      --inlineIf_;
      return s;
    }
    // A block form starts its own lines, so an Else in it must not end a statement for the sake of
    // an outer single-line If. The other block statements save, clear and restore the count for
    // the same reason.
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    block(first.body);
    s->branches.push_back(std::move(first));
    // ElseIf is one token. "Else If" written as two words enters the Else block and opens a nested
    // If that needs an End If of its own.
    while (kind() == Tok::KwElseIf) {
      take();
      IfStmt::Branch b;
      b.cond = expr();
      expect(Tok::KwThen, CErrExpectedThen);
      block(b.body);
      s->branches.push_back(std::move(b));
    }
    // Nothing but End If may follow the Else block; a later ElseIf or Else fails at the expect()
    // below.
    if (accept(Tok::KwElse)) block(s->elseBody);
    expect(Tok::KwEnd, CErrExpectedEnd);
    expect(Tok::KwIf, CErrExpectedIf);
    inlineIf_ = savedInline;
    return s;
  }

  StmtPtr selectStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    auto s = node<SelectStmt>(kw);
    expect(Tok::KwCase, CErrExpectedCase);
    s->subject = expr();
    // Stored because matching the subject against a value needs to know which side was a literal
    // when a number meets a string.
    s->subjectLiteral = isLiteral(s->subject.get());
    endStatement();
    skipSeparators();
    while (kind() == Tok::KwCase) {
      take();
      SelectStmt::Case c;
      if (accept(Tok::KwElse)) {
        c.isElse = true;
      } else {
        do {
          ExprPtr v = expr();
          // Must be read before v is moved away. literal[i] describes values[i], so the two lists
          // have to grow together.
          c.literal.push_back(isLiteral(v.get()));
          c.values.push_back(std::move(v));
        } while (accept(Tok::Comma));
      }
      endStatement();
      block(c.body);
      bool wasElse = c.isElse;
      s->cases.push_back(std::move(c));
      // Case Else must be the last one; another Case after it is an error.
      if (wasElse && kind() == Tok::KwCase) fail(CErrExpectedEnd);
    }
    // A Select that closes without any Case is accepted. The error depends on whether a Case has
    // been seen yet.
    if (kind() != Tok::KwEnd) fail(s->cases.empty() ? CErrExpectedCase : CErrExpectedEnd);
    take();
    expect(Tok::KwSelect, CErrExpectedSelect);
    inlineIf_ = savedInline;
    return s;
  }

  // Takes a bare name only, so an array element or an object member cannot be a loop variable.
  std::unique_ptr<IdentExpr> loopVariable() {
    if (kind() != Tok::Identifier) fail(CErrInvalidForVariable);
    const Token& name = take();
    auto id = node<IdentExpr>(name);
    id->name = name.text;
    id->upper = name.upper;
    return id;
  }

  StmtPtr forStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    StmtPtr result;
    if (accept(Tok::KwEach)) {
      auto s = node<ForEachStmt>(kw);
      s->var = loopVariable();
      expect(Tok::KwIn, CErrExpectedIn);
      s->collection = expr();
      endStatement();
      ++forDepth_;
      block(s->body);
      --forDepth_;
      result = std::move(s);
    } else {
      auto s = node<ForStmt>(kw);
      s->var = loopVariable();
      expect(Tok::Eq, CErrExpectedEquals);
      s->from = expr();
      expect(Tok::KwTo, CErrExpectedTo);
      s->to = expr();
      // Step is an ordinary identifier, and the expression before it stops there because no
      // operator or suffix begins with a name. Without it s->step stays null.
      if (isWord("STEP")) {
        take();
        s->step = expr();
      }
      endStatement();
      ++forDepth_;
      block(s->body);
      --forDepth_;
      result = std::move(s);
    }
    expect(Tok::KwNext, CErrExpectedNext);
    // The name after Next is optional and is consumed without being compared with the loop
    // variable.
    if (kind() == Tok::Identifier) take();
    inlineIf_ = savedInline;
    return result;
  }

  StmtPtr doStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    auto s = node<DoStmt>(kw);
    if (kind() == Tok::KwWhile || kind() == Tok::KwUntil) {
      s->doKind = take().kind == Tok::KwWhile ? DoKind::PreWhile : DoKind::PreUntil;
      s->cond = expr();
    }
    // Reports its own error, since While, Until or the end of the statement are all acceptable
    // after Do.
    if (!atEos()) fail(CErrExpectedWhileUntilEos);
    ++doDepth_;
    block(s->body);
    --doDepth_;
    // Read before expect() moves past Loop, so a multi-line loop keeps the line of its end as well
    // as that of its start.
    s->loopLine = cur().line;
    expect(Tok::KwLoop, CErrExpectedLoop);
    if (kind() == Tok::KwWhile || kind() == Tok::KwUntil) {
      // A condition may stand at Do or at Loop, not at both; a kind other than Plain shows that Do
      // already had one.
      if (s->doKind != DoKind::Plain) fail(CErrExpectedEndOfStatement);
      s->doKind = take().kind == Tok::KwWhile ? DoKind::PostWhile : DoKind::PostUntil;
      s->cond = expr();
    }
    inlineIf_ = savedInline;
    return s;
  }

  StmtPtr whileStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    auto s = node<WhileStmt>(kw);
    s->cond = expr();
    endStatement();
    // No loop counter is raised, because exitStmt() has no form that leaves a While. An Exit Do in
    // this body needs a Do further out.
    block(s->body);
    expect(Tok::KwWend, CErrExpectedWend);
    inlineIf_ = savedInline;
    return s;
  }

  StmtPtr withStmt() {
    const Token& kw = take();
    DepthGuard guard(*this);
    int savedInline = inlineIf_;
    inlineIf_ = 0;
    auto s = node<WithStmt>(kw);
    s->object = expr();
    endStatement();
    block(s->body);
    expect(Tok::KwEnd, CErrExpectedEnd);
    expect(Tok::KwWith, CErrExpectedWith);
    inlineIf_ = savedInline;
    return s;
  }

  StmtPtr exitStmt() {
    const Token& kw = take();
    auto s = node<ExitStmt>(kw);
    const Token& what = cur();
    bool ok = false;
    switch (what.kind) {
      // The counters span nested loops, so Exit Do is valid inside a For that itself stands in a
      // Do. The procedure forms must match the kind of the enclosing procedure, with one form for
      // all three property kinds.
      case Tok::KwDo: s->what = ExitKind::Do; ok = doDepth_ > 0; break;
      case Tok::KwFor: s->what = ExitKind::For; ok = forDepth_ > 0; break;
      case Tok::KwSub: s->what = ExitKind::Sub; ok = proc_ && proc_->kind == ProcKind::Sub; break;
      case Tok::KwFunction: s->what = ExitKind::Function; ok = proc_ && proc_->kind == ProcKind::Function; break;
      case Tok::KwProperty:
        s->what = ExitKind::Property;
        ok = proc_ && proc_->kind != ProcKind::Sub && proc_->kind != ProcKind::Function;
        break;
      default: fail(CErrSyntax);
    }
    // Executed text may leave the procedure it runs in.
    if (!ok && !(u_.dynamic && !proc_ && (s->what == ExitKind::Sub || s->what == ExitKind::Function ||
                                            s->what == ExitKind::Property)))
      fail(CErrInvalidExit, kw);
    take();
    return s;
  }

  StmtPtr onErrorStmt() {
    const Token& kw = take();
    if (!isWord("ERROR")) fail(CErrSyntax);
    take();
    auto s = node<OnErrorStmt>(kw);
    if (isWord("RESUME")) {
      take();
      expect(Tok::KwNext, CErrExpectedNext);
      s->resumeNext = true;
    } else if (isWord("GOTO")) {
      take();
      // The only target accepted after GoTo is the number 0.
      if (kind() != Tok::Number || toDouble(cur().value) != 0) fail(CErrSyntax);
      take();
      s->resumeNext = false;
    } else {
      fail(CErrSyntax);
    }
    return s;
  }

  // ------------------------------------------------------------ expressions
  ExprPtr expr() {
    // Every bracketed or nested expression comes back through here, which makes this the main
    // place where expression depth is counted.
    DepthGuard guard(*this);
    return impExpr();
  }

  ExprPtr makeBinary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, const Token& at) {
    auto b = node<BinaryExpr>(at);
    b->op = op;
    // Must be evaluated before lhs and rhs are moved into the node, as they are null afterwards.
    b->lhsLiteral = isLiteral(lhs.get());
    b->rhsLiteral = isLiteral(rhs.get());
    b->lhs = std::move(lhs);
    b->rhs = std::move(rhs);
    return b;
  }

  template <typename Next>
  ExprPtr leftAssoc(Next next, std::initializer_list<std::pair<Tok, BinaryOp>> ops) {
    // One precedence level: next parses the operands, which belong to the tighter level. Looping
    // instead of recursing groups to the left, so "10 - 4 - 3" becomes (10 - 4) - 3 = 3. After a
    // match all of ops is tried again, so operators of one level can be mixed.
    ExprPtr lhs = (this->*next)();
    while (true) {
      bool matched = false;
      for (auto [tok, op] : ops) {
        if (kind() == tok) {
          const Token& at = take();
          ExprPtr rhs = (this->*next)();
          lhs = makeBinary(op, std::move(lhs), std::move(rhs), at);
          matched = true;
          break;
        }
      }
      if (!matched) return lhs;
    }
  }

  // The chain from here to powExpr() is the precedence table, loosest first, and each method names
  // the next tighter one. Changing a link changes how existing scripts group.
  ExprPtr impExpr() { return leftAssoc(&Parser::eqvExpr, {{Tok::KwImp, BinaryOp::Imp}}); }
  ExprPtr eqvExpr() { return leftAssoc(&Parser::xorExpr, {{Tok::KwEqv, BinaryOp::Eqv}}); }
  ExprPtr xorExpr() { return leftAssoc(&Parser::orExpr, {{Tok::KwXor, BinaryOp::Xor}}); }
  ExprPtr orExpr() { return leftAssoc(&Parser::andExpr, {{Tok::KwOr, BinaryOp::Or}}); }
  ExprPtr andExpr() { return leftAssoc(&Parser::notExpr, {{Tok::KwAnd, BinaryOp::And}}); }
  ExprPtr notExpr() {
    // Binds looser than comparison, so "Not a = b" means Not (a = b). The recursion into itself
    // allows "Not Not a", and the guard bounds it.
    if (kind() == Tok::KwNot) {
      const Token& at = take();
      DepthGuard guard(*this);
      auto u = node<UnaryExpr>(at);
      u->op = UnaryOp::Not;
      u->operand = notExpr();
      return u;
    }
    return compareExpr();
  }
  ExprPtr compareExpr() {
    // All comparisons and Is share one level, so "a < b = c" compares the result of a < b with c.
    return leftAssoc(&Parser::concatExpr, {{Tok::Eq, BinaryOp::Eq},
                                           {Tok::Ne, BinaryOp::Ne},
                                           {Tok::Lt, BinaryOp::Lt},
                                           {Tok::Gt, BinaryOp::Gt},
                                           {Tok::Le, BinaryOp::Le},
                                           {Tok::Ge, BinaryOp::Ge},
                                           {Tok::KwIs, BinaryOp::Is}});
  }
  ExprPtr concatExpr() { return leftAssoc(&Parser::addExpr, {{Tok::Amp, BinaryOp::Concat}}); }
  ExprPtr addExpr() { return leftAssoc(&Parser::modExpr, {{Tok::Plus, BinaryOp::Add}, {Tok::Minus, BinaryOp::Sub}}); }
  ExprPtr modExpr() { return leftAssoc(&Parser::intDivExpr, {{Tok::KwMod, BinaryOp::Mod}}); }
  ExprPtr intDivExpr() { return leftAssoc(&Parser::mulExpr, {{Tok::Backslash, BinaryOp::IntDiv}}); }
  ExprPtr mulExpr() { return leftAssoc(&Parser::powExpr, {{Tok::Star, BinaryOp::Mul}, {Tok::Slash, BinaryOp::Div}}); }
  // Groups to the left like the others: "2 ^ 3 ^ 2" is 8 ^ 2 = 64. The operands come from
  // unaryExpr(), so "2 ^ -1" needs no parentheses.
  ExprPtr powExpr() { return leftAssoc(&Parser::unaryExpr, {{Tok::Caret, BinaryOp::Pow}}); }

  ExprPtr unaryExpr() {
    if (kind() == Tok::Minus || kind() == Tok::Plus) {
      const Token& at = take();
      DepthGuard guard(*this);
      auto u = node<UnaryExpr>(at);
      u->op = at.kind == Tok::Minus ? UnaryOp::Neg : UnaryOp::Plus;
      u->operand = unaryExpr();
      // Fold a negative literal so that -32768 stays an Integer.
      if (u->op == UnaryOp::Neg && u->operand->kind == ExprKind::Literal) {
        // Since the result is again a literal, repeated signs fold from the inside out: "- -5"
        // becomes -5 and then 5. A parenthesized operand is a ParenExpr and is not folded.
        auto* lit = static_cast<LiteralExpr*>(u->operand.get());
        if (lit->value.isNumber()) {
          auto folded = node<LiteralExpr>(at);
          // 32768 is too large for an Integer and arrives as a Long, though its negative is the
          // smallest Integer. The next branch does the same one size up: 2147483648 arrives as a
          // Double, and its negative is the smallest Long.
          if (lit->value.type() == VarType::Long && lit->value.asLong() == 32768)
            folded->value = Variant::integer(-32768);
          else if (lit->value.type() == VarType::Double && lit->value.asDouble() == 2147483648.0)
            folded->value = Variant::longValue(INT32_MIN);
          else
            folded->value = negate(lit->value);
          return folded;
        }
      }
      return u;
    }
    return primary();
  }

  ExprPtr primary() {
    const Token& t = cur();
    switch (t.kind) {
      case Tok::Number:
      case Tok::Date: {
        take();
        auto l = node<LiteralExpr>(t);
        l->value = t.value;
        return l;
      }
      case Tok::String: {
        take();
        auto l = node<LiteralExpr>(t);
        l->value = Variant::string(t.text);
        return l;
      }
      case Tok::KwTrue:
      case Tok::KwFalse: {
        take();
        auto l = node<LiteralExpr>(t);
        l->value = Variant::boolean(t.kind == Tok::KwTrue);
        return l;
      }
      // The value is left at its default, which has to represent Empty.
      case Tok::KwEmpty: take(); return node<LiteralExpr>(t);
      case Tok::KwNull: {
        take();
        auto l = node<LiteralExpr>(t);
        l->value = Variant::null();
        return l;
      }
      case Tok::KwNothing: {
        take();
        auto l = node<LiteralExpr>(t);
        l->value = Variant::nothing();
        return l;
      }
      case Tok::LParen: {
        take();
        // Together with the guard in expr() a pair of parentheses counts twice toward
        // kMaxParseDepth.
        DepthGuard guard(*this);
        // The parentheses stay in the tree instead of being dropped, so later stages can tell (x)
        // from x. Suffixes may follow, as in "(a).Name".
        auto p = node<ParenExpr>(t);
        p->inner = expr();
        expect(Tok::RParen, CErrExpectedRParen);
        return suffixes(std::move(p), nullptr);
      }
      case Tok::KwNew: {
        take();
        const Token& name = identifier();
        // Only a plain class name is read; no suffixes are parsed after it.
        auto n = node<NewExpr>(t);
        n->name = name.text;
        n->upper = name.upper;
        return n;
      }
      case Tok::Identifier:
      case Tok::Dot:
      case Tok::KwMe: return target(nullptr);
      default: fail(CErrExpectedExpression);
    }
  }
};

}  // namespace

// Returns the finished unit, or null with error filled in. A partly built unit is not handed out,
// as it is destroyed on the failing paths.
std::unique_ptr<Unit> compile(const QString& source, ParseMode mode, bool dynamic, const ConstLookup& lookup,
                              CompileError& error) {
  auto unit = std::make_unique<Unit>();
  unit->source = source;
  unit->dynamic = dynamic;
  std::vector<Token> tokens;
  {
    // Reads the unit's own string rather than the parameter, so the line starts describe the text
    // that the unit keeps.
    Lexer lexer(unit->source);
    LexError le;
    bool ok = lexer.run(tokens, le);
    unit->lineStarts = lexer.lineStarts();
    if (!ok) {
      error = {le.number, le.line, le.column};
      return nullptr;
    }
  }
  try {
    Parser parser(tokens, *unit, lookup);
    if (mode == ParseMode::Expression)
      unit->expression = parser.expressionOnly();
    else
      parser.program();
  } catch (const ParseFail& f) {
    error = f.error;
    return nullptr;
  } catch (const std::bad_alloc&) {
    error = {CErrOutOfMemory, 1, 0};
    return nullptr;
  }
  // Runs after the whole text is parsed, because a procedure may use globals, classes and
  // procedures declared further down. The -1 slot placeholders are replaced at this stage.
  if (!resolveNames(*unit, error)) return nullptr;
  return unit;
}

}  // namespace qv::vbs
