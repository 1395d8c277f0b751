#pragma once
// The syntax tree the parser builds and the interpreter walks. Names are
// resolved once after parsing: locals and parameters to frame slots, class
// fields to instance slots; everything else is looked up when it runs.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/vbscript/operators.h"
#include "platform/vbscript/variant.h"

namespace qv::vbs {

struct ProcDecl;
struct ClassDecl;
struct Unit;

enum class ExprKind { Literal, Ident, Member, Call, Paren, Unary, Binary, New, Me };

struct Expr {
  explicit Expr(ExprKind k) : kind(k) {}
  virtual ~Expr() = default;
  ExprKind kind;
  int line = 1;
  int column = 0;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
  LiteralExpr() : Expr(ExprKind::Literal) {}
  Variant value;
};

// Where a name refers to, when that is known before the code runs.
enum class NameScope : uint8_t {
  Dynamic,   // looked up at run time (globals, host members, built-ins)
  Local,     // a slot of the procedure's frame (parameter, Dim, Const, result)
  Field,     // a field of Me
  MeMember,  // a method or property of Me, called by its bare name
};

struct IdentExpr : Expr {
  IdentExpr() : Expr(ExprKind::Ident) {}
  QString name;
  QString upper;
  NameScope scope = NameScope::Dynamic;
  int index = -1;
  // Run-time lookup cache for Dynamic names (see Interpreter::lookup).
  mutable uint64_t cacheGeneration = 0;
  mutable int cacheKind = 0;
  mutable void* cacheTarget = nullptr;
};

struct MemberExpr : Expr {
  MemberExpr() : Expr(ExprKind::Member) {}
  ExprPtr object;  // null for ".Name" inside With
  QString name;
  QString upper;
};

// name(args): a call, an array index or an object's default member.
struct CallExpr : Expr {
  CallExpr() : Expr(ExprKind::Call) {}
  ExprPtr callee;
  std::vector<ExprPtr> args;  // null entries are omitted arguments
};

// (expr): also marks an argument passed by value.
struct ParenExpr : Expr {
  ParenExpr() : Expr(ExprKind::Paren) {}
  ExprPtr inner;
};

enum class UnaryOp { Neg, Plus, Not };

struct UnaryExpr : Expr {
  UnaryExpr() : Expr(ExprKind::Unary) {}
  UnaryOp op = UnaryOp::Neg;
  ExprPtr operand;
};

struct BinaryExpr : Expr {
  BinaryExpr() : Expr(ExprKind::Binary) {}
  BinaryOp op = BinaryOp::Add;
  ExprPtr lhs, rhs;
  bool lhsLiteral = false, rhsLiteral = false;
};

struct NewExpr : Expr {
  NewExpr() : Expr(ExprKind::New) {}
  QString name;
  QString upper;
};

struct MeExpr : Expr {
  MeExpr() : Expr(ExprKind::Me) {}
};

// ---------------------------------------------------------------- statements

enum class StmtKind { Assign, Call, ReDim, Erase, If, Select, For, ForEach, Do, While, With, Exit, OnError };

struct Stmt {
  explicit Stmt(StmtKind k) : kind(k) {}
  virtual ~Stmt() = default;
  StmtKind kind;
  int line = 1;
  int column = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct AssignStmt : Stmt {
  AssignStmt() : Stmt(StmtKind::Assign) {}
  ExprPtr target;
  ExprPtr value;
  bool isSet = false;
};

struct CallStmt : Stmt {
  CallStmt() : Stmt(StmtKind::Call) {}
  ExprPtr callee;
  std::vector<ExprPtr> args;
};

struct ReDimStmt : Stmt {
  ReDimStmt() : Stmt(StmtKind::ReDim) {}
  struct Item {
    std::unique_ptr<IdentExpr> var;
    std::vector<ExprPtr> bounds;
  };
  bool preserve = false;
  std::vector<Item> items;
};

struct EraseStmt : Stmt {
  EraseStmt() : Stmt(StmtKind::Erase) {}
  std::vector<std::unique_ptr<IdentExpr>> vars;
};

struct IfStmt : Stmt {
  IfStmt() : Stmt(StmtKind::If) {}
  struct Branch {
    ExprPtr cond;
    Block body;
  };
  std::vector<Branch> branches;
  Block elseBody;
};

struct SelectStmt : Stmt {
  SelectStmt() : Stmt(StmtKind::Select) {}
  struct Case {
    std::vector<ExprPtr> values;  // empty for Case Else
    std::vector<bool> literal;
    Block body;
    bool isElse = false;
  };
  ExprPtr subject;
  bool subjectLiteral = false;
  std::vector<Case> cases;
};

struct ForStmt : Stmt {
  ForStmt() : Stmt(StmtKind::For) {}
  std::unique_ptr<IdentExpr> var;
  ExprPtr from, to, step;
  Block body;
};

struct ForEachStmt : Stmt {
  ForEachStmt() : Stmt(StmtKind::ForEach) {}
  std::unique_ptr<IdentExpr> var;
  ExprPtr collection;
  Block body;
};

enum class DoKind { Plain, PreWhile, PreUntil, PostWhile, PostUntil };

struct DoStmt : Stmt {
  DoStmt() : Stmt(StmtKind::Do) {}
  DoKind doKind = DoKind::Plain;
  ExprPtr cond;
  Block body;
  int loopLine = 1;
};

struct WhileStmt : Stmt {
  WhileStmt() : Stmt(StmtKind::While) {}
  ExprPtr cond;
  Block body;
};

struct WithStmt : Stmt {
  WithStmt() : Stmt(StmtKind::With) {}
  ExprPtr object;
  Block body;
};

enum class ExitKind { Do, For, Sub, Function, Property };

struct ExitStmt : Stmt {
  ExitStmt() : Stmt(StmtKind::Exit) {}
  ExitKind what = ExitKind::Sub;
};

struct OnErrorStmt : Stmt {
  OnErrorStmt() : Stmt(StmtKind::OnError) {}
  bool resumeNext = true;
};

// ---------------------------------------------------------------- declarations

struct VarDecl {
  QString name;
  QString upper;
  bool isArray = false;         // Dim a() or Dim a(3)
  std::vector<int32_t> bounds;  // upper bounds of a fixed array
  bool isPublic = true;
  int line = 1, column = 0;
};

struct ConstDecl {
  QString name;
  QString upper;
  Variant value;
  bool isPublic = true;
};

enum class ProcKind { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Param {
  QString name;
  QString upper;
  bool byVal = false;
};

struct ProcDecl {
  QString name;
  QString upper;
  ProcKind kind = ProcKind::Sub;
  bool isPublic = true;
  bool isDefault = false;
  std::vector<Param> params;
  Block body;
  std::vector<VarDecl> dims;
  std::vector<ConstDecl> consts;
  // Frame layout: parameters, then Dims, then Consts, then the result.
  QHash<QString, int> slotIndex;
  int slotCount = 0;
  int returnSlot = -1;
  int line = 1, column = 0;
  ClassDecl* owner = nullptr;
  Unit* unit = nullptr;
  bool hasResult() const { return kind == ProcKind::Function || kind == ProcKind::PropertyGet; }
};

struct ClassDecl {
  QString name;
  QString upper;
  std::vector<VarDecl> fields;
  QHash<QString, int> fieldIndex;
  std::vector<std::unique_ptr<ProcDecl>> procs;
  struct Member {
    ProcDecl* method = nullptr;  // Sub or Function
    ProcDecl* get = nullptr;
    ProcDecl* let = nullptr;
    ProcDecl* set = nullptr;
  };
  QHash<QString, Member> members;
  QString defaultMember;  // upper-case name, empty for none
  ProcDecl* initialize = nullptr;
  ProcDecl* terminate = nullptr;
  Unit* unit = nullptr;
  int line = 1;
};

// One compiled text: the code of one AddCode, Execute or Eval.
struct Unit {
  QString source;
  std::vector<int> lineStarts;
  Block body;
  ExprPtr expression;  // for Eval
  std::vector<std::unique_ptr<ProcDecl>> procs;
  std::vector<std::unique_ptr<ClassDecl>> classes;
  std::vector<VarDecl> globals;
  std::vector<ConstDecl> consts;
  bool optionExplicit = false;
  bool dynamic = false;  // Execute / Eval text: names looked up at run time
};

}  // namespace qv::vbs
