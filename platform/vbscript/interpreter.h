#pragma once
// Runs compiled units: the global module (variables, constants, procedures
// and classes of every text added since the last reset), frames of
// procedure calls, On Error handling, the Err object, the time-out and the
// depth limits.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vbscript/ast.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/host.h"
#include "platform/vbscript/parser.h"
#include "platform/vbscript/variant.h"

namespace qv::vbs {

class Interpreter;
class ClassInstance;
struct Builtin;

// Shared with objects that may outlive a reset: they reach the engine only
// while it still exists in the same epoch.
struct EngineLife {
  Interpreter* engine = nullptr;
};
using LifePtr = std::shared_ptr<EngineLife>;

struct GlobalEntry {
  enum Kind { Variable, Constant, Procedure, Class, NamedObject };
  Kind kind = Variable;
  QString name;
  Variant value;
  ProcDecl* proc = nullptr;
  ClassDecl* cls = nullptr;
  std::shared_ptr<Unit> unit;  // keeps the procedure or class alive
};

struct HostMember {
  HostObject* object = nullptr;
  QString name;  // as the host lists it
};

// Variables created while code runs (Execute's Dim, implicit declaration).
struct Extras {
  std::deque<Variant> values;
  QHash<QString, Variant*> index;
};

struct Frame {
  const ProcDecl* proc = nullptr;
  ClassInstance* me = nullptr;
  Variant** cells = nullptr;
  std::unique_ptr<Extras>* extras = nullptr;  // the procedure's run-time names
  const Unit* unit = nullptr;
  const Stmt* stmt = nullptr;
  bool resumeNext = false;
  bool explicitNames = false;
  std::vector<Variant> withStack;
};

enum class Flow { Normal, ExitDo, ExitFor, ExitProc };

// Arguments built for a call; releases array locks when it goes.
class ArgList {
 public:
  ArgList() = default;
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  ~ArgList();
  std::vector<Arg> args;
  std::vector<ArrayData*> locked;
  Args span() { return Args(args.data(), args.size()); }
};

// The last error as the control reports it.
struct ErrorInfo {
  int number = 0;
  QString source;
  QString description;
  int line = 0;
  int column = 0;
  QString text;
  bool isSet() const { return number != 0 || !description.isEmpty(); }
};

class Interpreter {
 public:
  Interpreter();
  ~Interpreter();

  // -------------------------------------------------------------- control
  void addObject(const QString& name, HostObject* object, bool membersGlobal);
  // Compiles and runs a text; errors are returned, never thrown.
  bool addCode(const QString& code, ErrorInfo& error);
  bool run(const QString& name, const std::vector<Variant>& args, Variant& result, ErrorInfo& error);
  bool evalText(const QString& expression, Variant& result, ErrorInfo& error);
  QStringList procedures() const;
  void reset();
  bool running() const { return entryDepth_ > 0; }

  void setTimeout(int ms) { timeoutMs_ = ms; }
  int timeout() const { return timeoutMs_; }
  void setUiHost(UiHost* ui) { ui_ = ui; }
  UiHost* uiHost() const { return ui_; }
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
  QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
  void setMaxCallDepth(int depth) { maxCallDepth_ = depth; }
  int maxCallDepth() const { return maxCallDepth_; }

  // -------------------------------------------------------------- services
  // The time-out check; built-ins with long loops call it as they go.
  void tick() {
    if (++ticks_ >= 256) checkTime();
  }
  void checkTime();
  // Stops the time-out's clock while the user answers a dialog. Pauses
  // nest: the clock runs again when the outermost one ends, and the time
  // it stood still is added to the deadline once. Outside a running
  // script a pause does nothing.
  void pauseClock();
  void resumeClock();
  bool clockPaused() const { return pauseDepth_ > 0; }
  class PauseClock {
   public:
    explicit PauseClock(Interpreter& in) : in_(in.running() ? &in : nullptr) {
      if (in_) in_->pauseClock();
    }
    ~PauseClock() {
      if (in_) in_->resumeClock();
    }
    PauseClock(const PauseClock&) = delete;
    PauseClock& operator=(const PauseClock&) = delete;

   private:
    Interpreter* in_;
  };

  const LifePtr& life() const { return life_; }
  Frame& currentFrame() { return *frames_.back(); }

  // The Err object's state.
  struct ErrState {
    int number = 0;
    QString description;
    QString source;
    QString helpFile;
    int helpContext = 0;
  };
  ErrState& err() { return err_; }
  void clearErr() { err_ = ErrState(); }
  void setErr(const ScriptError& e);
  Variant errObject();

  // Calls a script procedure; `me` for class members.
  Variant callProc(const ProcDecl& proc, ClassInstance* me, Args args);
  // Script class instances and the objects of CreateObject.
  Variant newInstance(const ClassDecl& cls);
  Variant createObject(const QString& progId);
  Variant getRef(const QString& name);

  // Execute, ExecuteGlobal and Eval from running code.
  void execute(const QString& code, Frame& frame, bool global);
  Variant eval(const QString& expression, Frame& frame);

  GlobalEntry* findGlobal(const QString& upper) const;
  bool globalConstant(const QString& upper, Variant& value) const;

  // The time-out error and others raised from outside statements.
  [[noreturn]] void timeoutError();

 private:
  friend class ClassInstance;

  // statements
  Flow execBlock(const Block& block, Frame& f);
  Flow execStmt(const Stmt& s, Frame& f);
  Flow execIf(const IfStmt& s, Frame& f);
  Flow execSelect(const SelectStmt& s, Frame& f);
  Flow execFor(const ForStmt& s, Frame& f);
  Flow execForEach(const ForEachStmt& s, Frame& f);
  Flow execDo(const DoStmt& s, Frame& f);
  Flow execWhile(const WhileStmt& s, Frame& f);
  Flow execWith(const WithStmt& s, Frame& f);
  void execAssign(const AssignStmt& s, Frame& f);
  void execCall(const CallStmt& s, Frame& f);
  void execReDim(const ReDimStmt& s, Frame& f);
  void execErase(const EraseStmt& s, Frame& f);
  bool condition(const Expr* e, Frame& f, bool onError);
  void locate(ScriptError& e, int line, int column, const Frame& f);

  // expressions
  Variant evalExpr(const Expr* e, Frame& f);
  Variant evalIdent(const IdentExpr& id, Frame& f);
  Variant evalCall(const CallExpr& c, Frame& f);
  Variant evalMember(const MemberExpr& m, Frame& f);
  Object* objectOf(const Variant& v, const QString& name);
  Variant withObject(Frame& f);
  const Variant* valuePtr(const Expr* e, Frame& f, Variant& temp);
  Variant* elementRef(const CallExpr& c, Frame& f, ArrayData** array);
  void buildArgs(const std::vector<ExprPtr>& exprs, Frame& f, ArgList& out);
  Variant callTarget(const Expr* callee, ArgList& args, Frame& f, CallType type);

 public:
  Variant index(const Variant& base, Args args, CallType type);
  void assignIndexed(Variant& base, Args args, const Variant& value, bool isSet);
  void store(Variant& slot, Variant value, bool isSet);
  void runTerminate(ClassInstance& instance) noexcept;

 private:
  Variant callBuiltin(const Builtin& b, Args args, Frame& f);
  Variant hostGet(const HostMember& m, Args args, CallType type);
  void hostSet(const HostMember& m, Args args, const Variant& value);

  // names
  struct Lookup {
    enum Kind { None, Var, Const, Proc, Class, Builtin, Host, Object, MeMember } kind = None;
    Variant* var = nullptr;
    GlobalEntry* entry = nullptr;
    const struct Builtin* builtin = nullptr;
    const HostMember* host = nullptr;
  };
  Lookup lookup(const IdentExpr& id, Frame& f);
  Lookup lookupName(const QString& upper, Frame& f, bool useFrame);
  Variant* variableRef(const IdentExpr& id, Frame& f, bool create);
  Variant* createImplicit(const IdentExpr& id, Frame& f);
  [[noreturn]] void undefinedName(const IdentExpr& id, Frame& f, bool asCall);


  // units
  void install(const std::shared_ptr<Unit>& unit, bool withVariables);
  void runUnitBody(const Unit& unit);
  ErrorInfo errorFrom(const ScriptError& e) const;
  ErrorInfo compileErrorInfo(const CompileError& ce, const QString& source) const;
  std::unique_ptr<Unit> compileText(const QString& text, ParseMode mode, bool dynamic, CompileError& ce) const;
  template <typename F>
  bool guardedEntry(F&& body, ErrorInfo& error);
  // Raises "Out of stack space" when less than `reserve` bytes of the
  // stack budget are left.
  void checkStack(size_t reserve = 0);

  LifePtr life_;
  std::vector<std::shared_ptr<Unit>> units_;
  std::deque<GlobalEntry> globalStore_;
  QHash<QString, GlobalEntry*> globals_;
  std::vector<GlobalEntry*> procOrder_;
  QHash<QString, HostMember> hostMembers_;
  std::vector<std::pair<QString, HostObject*>> namedObjects_;
  uint64_t generation_ = 1;

  std::vector<Frame*> frames_;
  int callDepth_ = 0;
  int maxCallDepth_ = 2000;
  int entryDepth_ = 0;
  bool resetPending_ = false;
  const char* stackBase_ = nullptr;
  size_t stackBudget_ = 0;

  ErrState err_;
  Variant errObject_;

  int timeoutMs_ = 10000;
  uint32_t ticks_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  bool timedOut_ = false;
  int pauseDepth_ = 0;
  std::chrono::steady_clock::time_point pauseStart_;
  UiHost* ui_ = nullptr;
  std::function<QDateTime()> clock_;

 public:
  // Random numbers of Rnd and Randomize.
  uint32_t rndSeed = 0x50000;
  double lastRnd = 0;
  bool lastRndValid = false;
};

// Script class instances.
class ClassInstance : public Object {
 public:
  ClassInstance(const LifePtr& life, std::shared_ptr<Unit> unit, const ClassDecl& cls);
  QString typeName() const override { return cls_.name; }
  Variant invoke(const QString& name, Args args, CallType type) override;
  void assign(const QString& name, Args args, const Variant& value, bool isSet) override;

  // Member access from inside the class, where Private members count.
  Variant invokeMember(const QString& upper, Args args, CallType type, bool inside);
  void assignMember(const QString& upper, Args args, const Variant& value, bool isSet, bool inside);

  const ClassDecl& decl() const { return cls_; }
  std::vector<Variant> fields;

 protected:
  void lastRelease() noexcept override;

 private:
  Interpreter& engine() const;
  LifePtr life_;
  std::shared_ptr<Unit> unit_;
  const ClassDecl& cls_;
};

}  // namespace qv::vbs
