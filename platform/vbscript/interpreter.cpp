// The engine: its entry points, the global module, calls, Execute and Eval.
#include <pthread.h>

#include "platform/vbscript/interpreter.h"

#include <algorithm>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/engine_objects.h"
#include "platform/vbscript/interpreter_internal.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

using namespace internal;

// ---------------------------------------------------------------- ArgList

ArgList::~ArgList() {
  // Each entry in locked stands for one lock and one reference taken on the array. The lock count
  // goes down first, because the array may no longer exist once release() returns.
  for (ArrayData* a : locked) {
    --a->locks;
    a->release();
  }
}

// ---------------------------------------------------------------- engine

Interpreter::Interpreter() : life_(std::make_shared<EngineLife>()) {
  life_->engine = this;
  errObject_ = Variant::object(newErrObject(life_));
}

Interpreter::~Interpreter() {
  // Cut before the values below are released, so an object that goes away here, or one held
  // elsewhere, finds no engine behind the shared pointer. reset() works the other way round: it
  // releases the values first, while the engine can still be reached.
  life_->engine = nullptr;
  errObject_.clear();
  globals_.clear();
  globalStore_.clear();
}

void Interpreter::pauseClock() {
  // Only the outermost pause notes the time; nested ones just raise the depth.
  if (pauseDepth_++ == 0) pauseStart_ = std::chrono::steady_clock::now();
}

void Interpreter::resumeClock() {
  if (pauseDepth_ == 0) return;
  // The whole stretch from the outermost pause is added to the deadline. With a deadline at 10 s,
  // a dialog open from 3 s to 8 s moves it to 15 s.
  if (--pauseDepth_ == 0) deadline_ += std::chrono::steady_clock::now() - pauseStart_;
}

void Interpreter::checkTime() {
  // tick() comes here once its count reaches 256, so the count restarts and the clock is read at
  // most once per 256 ticks.
  ticks_ = 0;
  if (timeoutMs_ <= 0 || entryDepth_ == 0 || pauseDepth_ > 0) return;
  // timedOut_ stays set once the limit is hit, so each later check throws again. This matters when
  // runTerminate() has swallowed the first throw: the script still stops at its next check.
  if (timedOut_ || std::chrono::steady_clock::now() > deadline_) timeoutError();
}

void Interpreter::timeoutError() {
  timedOut_ = true;
  throw ScriptAbort(ErrTimeout);
}

void Interpreter::checkStack(size_t reserve) {
  // The address of a local shows how deep the stack is. The stack grows downwards, so stackBase_
  // minus this address is what has been used since the outermost entry. With a budget of 7 MB and
  // a reserve of 1 MB, the error comes once more than 6 MB are in use. Outside an entry stackBase_
  // is null and nothing is checked.
  char probe = 0;
  if (stackBase_ && size_t(stackBase_ - &probe) + reserve > stackBudget_) raise(ErrOutOfStack);
}

Variant Interpreter::errObject() { return errObject_; }

void Interpreter::setErr(const ScriptError& e) {
  err_.number = e.number();
  err_.description = e.description();
  err_.source = e.source().isEmpty() ? QString::fromLatin1(kRuntimeSource) : e.source();
}

void Interpreter::addObject(const QString& name, HostObject* object, bool membersGlobal) {
  QString upper = name.toUpper();
  GlobalEntry* g = globals_.value(upper);
  if (!g) {
    // globals_ and procOrder_ hold plain pointers into this store. It must stay a container that
    // keeps its elements in place when it grows at the end, as a deque does.
    globalStore_.emplace_back();
    g = &globalStore_.back();
    globals_.insert(upper, g);
  }
  g->kind = GlobalEntry::NamedObject;
  g->name = name;
  g->proc = nullptr;
  g->cls = nullptr;
  g->value = Variant::object(newHostObjectRef(object));
  // Bare member names map to the host's plain pointer, so the object must live until reset() or
  // the engine's end. When two objects list the same member, the one added last wins.
  if (membersGlobal)
    for (const QString& m : object->memberNames()) hostMembers_.insert(m.toUpper(), HostMember{object, m});
  namedObjects_.emplace_back(name, object);
  ++generation_;
}

GlobalEntry* Interpreter::findGlobal(const QString& upper) const { return globals_.value(upper); }

bool Interpreter::globalConstant(const QString& upper, Variant& value) const {
  if (GlobalEntry* g = globals_.value(upper)) {
    // A global of another kind hides a built-in constant of the same name, so the search ends here
    // instead of going on to findConstant().
    if (g->kind != GlobalEntry::Constant) return false;
    value = g->value;
    return true;
  }
  const Variant* c = nullptr;
  if (findConstant(upper, c)) {
    value = *c;
    return true;
  }
  return false;
}

std::unique_ptr<Unit> Interpreter::compileText(const QString& text, ParseMode mode, bool dynamic,
                                               CompileError& ce) const {
  // Lets the compiler see the constants of texts added earlier as well as the built-in ones.
  ConstLookup lookup = [this](const QString& upper, Variant& v) { return globalConstant(upper, v); };
  return compile(text, mode, dynamic, lookup, ce);
}

ErrorInfo Interpreter::compileErrorInfo(const CompileError& ce, const QString& source) const {
  ErrorInfo info;
  info.number = ce.number;
  info.source = QString::fromLatin1(kCompileSource);
  info.description = errorText(ce.number);
  info.line = ce.line;
  info.column = ce.column;
  // The line text: find where each line starts (CR LF, CR or LF).
  std::vector<int> starts{0};
  for (int i = 0; i < source.size(); ++i) {
    if (source[i] == QLatin1Char('\r')) {
      // CR LF is one line end: "a", CR, LF, "b" gives the starts 0 and 3. Without the skip the LF
      // would count as a second line end and shift all later line numbers.
      if (i + 1 < source.size() && source[i + 1] == QLatin1Char('\n')) ++i;
      starts.push_back(i + 1);
    } else if (source[i] == QLatin1Char('\n')) {
      starts.push_back(i + 1);
    }
  }
  info.text = sourceLine(source, starts, ce.line);
  return info;
}

ErrorInfo Interpreter::errorFrom(const ScriptError& e) const {
  ErrorInfo info;
  info.number = e.number();
  info.source = e.source().isEmpty() ? QString::fromLatin1(kRuntimeSource) : e.source();
  info.description = e.description();
  info.line = e.line;
  info.column = e.column;
  return info;
}

template <typename F>
bool Interpreter::guardedEntry(F&& body, ErrorInfo& error) {
  // In the outermost entry the address of this local becomes the zero point for checkStack().
  char base = 0;
  // Code that runs while the clock stands still (a hook started from inside
  // a dialog a macro opened) gets a time-out of its own; the paused call's
  // clock is put back as it was when that code returns.
  struct PausedClock {
    Interpreter& in;
    bool saved = false;
    std::chrono::steady_clock::time_point deadline, pauseStart;
    int pauseDepth = 0;
    bool timedOut = false;
    explicit PausedClock(Interpreter& i) : in(i) {
      if (in.entryDepth_ == 0 || in.pauseDepth_ == 0) return;
      saved = true;
      deadline = in.deadline_;
      pauseStart = in.pauseStart_;
      pauseDepth = in.pauseDepth_;
      timedOut = in.timedOut_;
      in.pauseDepth_ = 0;
      in.timedOut_ = false;
      in.ticks_ = 0;
      // With no time-out set the deadline is simply now; checkTime() returns before it looks at
      // it.
      in.deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(in.timeoutMs_ > 0 ? in.timeoutMs_ : 0);
    }
    ~PausedClock() {
      if (!saved) return;
      in.deadline_ = deadline;
      // With the old start restored, the time spent in the nested code counts as part of the
      // pause. If a dialog opens at 3 s, a hook runs inside it and the dialog closes at 9 s, the
      // outer deadline moves by the full 6 s.
      in.pauseStart_ = pauseStart;
      in.pauseDepth_ = pauseDepth;
      in.timedOut_ = timedOut;
    }
  } pausedClock(*this);
  // Only the outermost entry sets the clock and the stack limits. Nested entries share them, so a
  // script cannot gain time or stack by going through the host and back.
  if (entryDepth_ == 0) {
    pauseDepth_ = 0;
    ticks_ = 0;
    timedOut_ = false;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_ > 0 ? timeoutMs_ : 0);
    stackBase_ = &base;
    // Leave a good margin below the thread's real stack.
    stackBudget_ = size_t(4) << 20;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
        // Keep 1 MB below the budget for what runs unchecked under the
        // last check: built-ins, the host's callbacks and its dialogs.
        size_t remaining = size_t(&base - static_cast<char*>(addr));
        // With 8 MB free the budget is 7 MB. At 2 MB or less, taking off a whole megabyte would
        // leave too little, so half is used: 1 MB free gives 512 KB. The next line caps the result
        // at 64 MB.
        size_t budget = remaining > (size_t(2) << 20) ? remaining - (size_t(1) << 20) : remaining / 2;
        stackBudget_ = std::min(budget, size_t(64) << 20);
      }
      pthread_attr_destroy(&attr);
    }
  }
  ++entryDepth_;
  bool ok = true;
  try {
    body();
  } catch (const ScriptError& e) {
    error = errorFrom(e);
    ok = false;
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception too, so this handler has to stay ahead of the general one to
    // report its own number.
    error = ErrorInfo{ErrOutOfMemory, QString::fromLatin1(kRuntimeSource), errorText(ErrOutOfMemory), 0, 0, {}};
    ok = false;
  } catch (const std::exception& e) {
    error = ErrorInfo{507, QString::fromLatin1(kRuntimeSource), errorText(507), 0, 0, {}};
    ok = false;
  }
  --entryDepth_;
  if (entryDepth_ == 0) {
    stackBase_ = nullptr;
    if (resetPending_) {
      // Cleared before the call, because reset() itself goes through guardedEntry(). A flag still
      // set when that inner entry ends would start reset() again without end.
      resetPending_ = false;
      reset();
    }
  }
  return ok;
}

// Enters a unit's names in the global module, reusing the entry of a name already there so that
// pointers to it stay valid. Procedures and classes are always entered. withVariables is false for
// an Execute inside a procedure, whose variables and constants go to that procedure's frame
// instead.
void Interpreter::install(const std::shared_ptr<Unit>& unit, bool withVariables) {
  // Only procedures and classes outlive the run of their text.
  if (!unit->procs.empty() || !unit->classes.empty()) units_.push_back(unit);
  auto entryFor = [&](const QString& upper) -> GlobalEntry* {
    GlobalEntry* g = globals_.value(upper);
    if (!g) {
      globalStore_.emplace_back();
      g = &globalStore_.back();
      globals_.insert(upper, g);
    }
    return g;
  };
  if (withVariables) {
    for (const VarDecl& d : unit->globals) {
      GlobalEntry* existing = globals_.value(d.upper);
      if (existing && existing->kind == GlobalEntry::Variable) {
        // Declaring an existing variable again keeps its value: after x = 5 in one text, Dim x in
        // a later one leaves 5. Only an array declaration over a value that is not an array
        // replaces it.
        if (d.isArray && !existing->value.isArray()) existing->value = arrayForDecl(d);
        continue;
      }
      // A Dim never hides the host's named objects.
      if (existing && existing->kind == GlobalEntry::NamedObject) continue;
      GlobalEntry* g = entryFor(d.upper);
      g->kind = GlobalEntry::Variable;
      g->name = d.name;
      g->value = arrayForDecl(d);
    }
    for (const ConstDecl& c : unit->consts) {
      GlobalEntry* g = entryFor(c.upper);
      g->kind = GlobalEntry::Constant;
      g->name = c.name;
      g->value = c.value;
    }
  }
  for (const auto& p : unit->procs) {
    GlobalEntry* g = globals_.value(p->upper);
    // Must be read before the kind is set below. A procedure that is defined again keeps its place
    // in procOrder_ and is not listed twice.
    bool isNew = !g || g->kind != GlobalEntry::Procedure;
    g = entryFor(p->upper);
    g->kind = GlobalEntry::Procedure;
    g->name = p->name;
    g->proc = p.get();
    // proc points into the unit, so the entry shares ownership of it.
    g->unit = unit;
    g->value.clear();
    if (isNew) procOrder_.push_back(g);
  }
  for (const auto& c : unit->classes) {
    GlobalEntry* g = entryFor(c->upper);
    g->kind = GlobalEntry::Class;
    g->name = c->name;
    g->cls = c.get();
    g->unit = unit;
    g->value.clear();
  }
  ++generation_;
}

void Interpreter::runUnitBody(const Unit& unit) {
  // f.proc stays null, which is how execute() later tells module-level code from code in a
  // procedure.
  Frame f;
  f.unit = &unit;
  f.explicitNames = unit.optionExplicit;
  FrameScope scope(frames_, &f);
  execBlock(unit.body, f);
}

bool Interpreter::addCode(const QString& code, ErrorInfo& error) {
  CompileError ce;
  // Compiled before anything is installed, so a text with a syntax error leaves the global module
  // as it was.
  std::unique_ptr<Unit> compiled = compileText(code, ParseMode::Program, false, ce);
  if (!compiled) {
    error = compileErrorInfo(ce, code);
    return false;
  }
  std::shared_ptr<Unit> unit(std::move(compiled));
  return guardedEntry(
      [&] {
        // Installed before the body runs, so the body can call procedures that stand further down
        // in the text.
        install(unit, true);
        runUnitBody(*unit);
      },
      error);
}

bool Interpreter::run(const QString& name, const std::vector<Variant>& args, Variant& result, ErrorInfo& error) {
  GlobalEntry* g = globals_.value(name.toUpper());
  if (!g || g->kind != GlobalEntry::Procedure) {
    error = ErrorInfo{ErrProcNotDefined, QString::fromLatin1(kRuntimeSource),
                      errorText(ErrProcNotDefined) + QStringLiteral(": '") + name + QLatin1Char('\''), 0, 0, {}};
    return false;
  }
  // The call may define the same name again and point the entry at another unit; this keeps the
  // declaration being run alive.
  std::shared_ptr<Unit> keep = g->unit;
  const ProcDecl* proc = g->proc;
  return guardedEntry(
      [&] {
        ArgList al;
        al.args.resize(args.size());
        // Passed as values without a reference, so a ByRef parameter changes only the procedure's
        // own copy and the host's arguments stay as they are.
        for (size_t i = 0; i < args.size(); ++i) al.args[i].value = args[i];
        result = callProc(*proc, nullptr, al.span());
      },
      error);
}

bool Interpreter::evalText(const QString& expression, Variant& result, ErrorInfo& error) {
  CompileError ce;
  std::unique_ptr<Unit> unit = compileText(expression, ParseMode::Expression, true, ce);
  if (!unit) {
    error = compileErrorInfo(ce, expression);
    return false;
  }
  return guardedEntry(
      [&] {
        Frame f;
        f.unit = unit.get();
        FrameScope scope(frames_, &f);
        result = evalExpr(unit->expression.get(), f);
      },
      error);
}

QStringList Interpreter::procedures() const {
  QStringList names;
  // A name taken over by a class, constant or host object stays in procOrder_, so the kind is
  // checked again here.
  for (const GlobalEntry* g : procOrder_)
    if (g->kind == GlobalEntry::Procedure) names << g->name;
  return names;
}

void Interpreter::reset() {
  if (entryDepth_ > 0) {
    // Running code still uses the frames, units and values, so the reset waits until
    // guardedEntry() leaves the outermost entry.
    resetPending_ = true;
    return;
  }
  // Release the script's values first, while their classes can still run
  // Class_Terminate.
  {
    std::vector<Variant> doomed;
    // Only the values move out. The entries stay until all are released, so Class_Terminate code
    // can still find procedures and classes by name, though the globals it reads are already
    // emptied.
    for (GlobalEntry& g : globalStore_) doomed.push_back(std::move(g.value));
    ErrorInfo ignored;
    guardedEntry([&] { doomed.clear(); }, ignored);
  }
  life_->engine = nullptr;
  // Objects that survive the reset keep the old record with its null engine. Using that record
  // again would let them reach into the new epoch.
  life_ = std::make_shared<EngineLife>();
  life_->engine = this;
  errObject_ = Variant::object(newErrObject(life_));
  globals_.clear();
  globalStore_.clear();
  procOrder_.clear();
  // Host objects go as well; they have to be added again after a reset.
  hostMembers_.clear();
  namedObjects_.clear();
  units_.clear();
  err_ = ErrState();
  ++generation_;
}

// ---------------------------------------------------------------- calls

Variant Interpreter::callProc(const ProcDecl& proc, ClassInstance* me, Args args) {
  checkStack();
  tick();
  // A guard object, so the depth also falls when an error leaves the call.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(callDepth_);
  if (callDepth_ > maxCallDepth_) raise(ErrOutOfStack);
  if (args.size() != proc.params.size()) raise(ErrWrongArgCount, proc.name);

  // Slots run in a fixed order: parameters, then Dim variables, then constants. With two
  // parameters and one Dim, slot 2 is the variable. The order here must match the slot numbers in
  // the declaration. Slots not filled below stay empty.
  std::vector<Variant> storage(size_t(proc.slotCount));
  std::vector<Variant*> cells(size_t(proc.slotCount));
  for (size_t i = 0; i < size_t(proc.slotCount); ++i) cells[i] = &storage[i];
  for (size_t i = 0; i < proc.params.size(); ++i) {
    Arg& a = args[i];
    if (a.missing) raise(ErrArgNotOptional);
    if (!proc.params[i].byVal && a.ref) {
      // A ByRef parameter's cell points straight at the caller's variable, so assignments in the
      // body reach it at once.
      cells[i] = a.ref;
    } else if (a.ref) {
      // Copied, not moved, because the variable still belongs to the caller.
      storage[i] = *a.ref;
    } else {
      storage[i] = std::move(a.value);
    }
  }
  size_t n = proc.params.size();
  for (const VarDecl& d : proc.dims) storage[n++] = arrayForDecl(d);
  for (const ConstDecl& c : proc.consts) storage[n++] = c.value;

  std::unique_ptr<Extras> extras;
  Frame f;
  f.proc = &proc;
  f.me = me;
  f.cells = cells.data();
  f.extras = &extras;
  f.unit = proc.unit;
  f.explicitNames = proc.unit->optionExplicit;
  // The body may drop the last other reference to its own object, for example by setting a global
  // to Nothing; this one keeps it until the call ends.
  Ref<ClassInstance> keepMe(me);
  FrameScope scope(frames_, &f);
  execBlock(proc.body, f);
  if (proc.returnSlot >= 0) return std::move(storage[size_t(proc.returnSlot)]);
  return {};
}

Variant Interpreter::callBuiltin(const Builtin& b, Args args, Frame& f) {
  checkStack();
  // Omitted arguments at the end do not count: one value followed by two gaps counts as one
  // argument. A gap before a given argument does count, and raises an error only where the
  // argument is required.
  size_t n = args.size();
  while (n > 0 && args[n - 1].missing) --n;
  if (int(n) < b.minArgs || int(n) > b.maxArgs) raise(ErrWrongArgCount, QString::fromLatin1(b.name));
  for (size_t i = 0; i < size_t(b.minArgs); ++i)
    if (args[i].missing) raise(ErrArgNotOptional);
  return b.fn(*this, f, args.first(n));
}

Variant Interpreter::hostGet(const HostMember& m, Args args, CallType type) {
  std::vector<Variant> values;
  values.reserve(args.size());
  for (const Arg& a : args) values.push_back(a.missing ? Variant() : a.get());
  Variant result;
  // A plain read asks for the property first and then tries a call. Other uses try the call first
  // and fall back to the property only when there are no arguments. The host's false means "not
  // this way", so error 438 comes only after these attempts.
  if (values.empty() && type == CallType::Get && m.object->getProperty(m.name, result)) return result;
  if (m.object->call(m.name, values, result)) return result;
  if (values.empty() && m.object->getProperty(m.name, result)) return result;
  raise(ErrNoSuchMember, m.name);
}

void Interpreter::hostSet(const HostMember& m, Args args, const Variant& value) {
  if (!args.empty()) raise(ErrWrongArgCount, m.name);
  if (!m.object->setProperty(m.name, value)) raise(ErrNoSuchMember, m.name);
}

Variant Interpreter::newInstance(const ClassDecl& cls) {
  GlobalEntry* g = globals_.value(cls.upper);
  // The instance shares the unit only while the global name still stands for this very
  // declaration; if the name has been defined again, the entry's unit belongs to another class.
  std::shared_ptr<Unit> unit = g && g->cls == &cls ? g->unit : nullptr;
  auto* inst = new ClassInstance(life_, unit, cls);
  // Held by a Variant before any script code runs, so an error in Class_Initialize releases the
  // instance. The fields are set up first, because Class_Initialize may use them.
  Variant v = Variant::object(inst);
  inst->fields.resize(cls.fields.size());
  for (size_t i = 0; i < cls.fields.size(); ++i) inst->fields[i] = arrayForDecl(cls.fields[i]);
  if (cls.initialize) callProc(*cls.initialize, inst, {});
  return v;
}

Variant Interpreter::createObject(const QString& progId) {
  Object* o = createLibraryObject(progId, *this);
  if (!o) raise(ErrCantCreateObject, progId);
  return Variant::object(o);
}

Variant Interpreter::getRef(const QString& name) {
  GlobalEntry* g = globals_.value(name.toUpper());
  if (!g || g->kind != GlobalEntry::Procedure) raise(ErrInvalidCall);
  return Variant::object(newProcRef(life_, g->unit, *g->proc));
}

void Interpreter::runTerminate(ClassInstance& instance) noexcept {
  const ProcDecl* term = instance.decl().terminate;
  if (!term) return;
  auto callIt = [&] { callProc(*term, &instance, {}); };
  try {
    // The host may drop the last reference while no script runs. The call then needs an entry of
    // its own for the clock, the stack limits and error handling.
    if (entryDepth_ == 0) {
      ErrorInfo ignored;
      guardedEntry(callIt, ignored);
    } else {
      callIt();
    }
  } catch (...) {
    // An error in Class_Terminate goes nowhere: the object is going away.
  }
}

// ---------------------------------------------------------------- Execute / Eval

// Room the parser's recursion may take, checked before Execute and Eval
// compile their text in a deep call.
constexpr size_t kCompileReserve = size_t(1) << 20;

void Interpreter::execute(const QString& code, Frame& frame, bool global) {
  checkStack(kCompileReserve);
  CompileError ce;
  std::unique_ptr<Unit> compiled = compileText(code, ParseMode::Program, true, ce);
  if (!compiled) throw ScriptError(ce.number, errorText(ce.number), QString::fromLatin1(kCompileSource));
  // The text inherits Option Explicit from the code that runs it and may also turn it on for
  // itself.
  compiled->optionExplicit = compiled->optionExplicit || frame.explicitNames;
  std::shared_ptr<Unit> unit(std::move(compiled));
  // Execute in a procedure works on that procedure's names; ExecuteGlobal, and Execute at module
  // level, work on the global module.
  bool local = !global && frame.proc;
  install(unit, !local);
  Frame f;
  f.unit = unit.get();
  f.explicitNames = unit->optionExplicit;
  if (local) {
    f.proc = frame.proc;
    f.me = frame.me;
    // The cells are shared, not copied, so the text reads and assigns the procedure's own
    // variables. extras points at the procedure's holder, so names added here remain for the rest
    // of that call.
    f.cells = frame.cells;
    f.extras = frame.extras;
    for (const VarDecl& d : unit->globals) {
      // A Dim for a name the procedure already has, or one an earlier Execute added, leaves the
      // variable and its value alone.
      if (f.proc->slotIndex.contains(d.upper)) continue;
      if (!*f.extras) *f.extras = std::make_unique<Extras>();
      Extras& x = **f.extras;
      if (x.index.contains(d.upper)) continue;
      x.values.push_back(arrayForDecl(d));
      // The index points into the deque, whose elements stay in place as more are appended.
      x.index.insert(d.upper, &x.values.back());
    }
    for (const ConstDecl& c : unit->consts) {
      if (!*f.extras) *f.extras = std::make_unique<Extras>();
      Extras& x = **f.extras;
      x.values.push_back(c.value);
      x.index.insert(c.upper, &x.values.back());
    }
  }
  FrameScope scope(frames_, &f);
  try {
    execBlock(unit->body, f);
  } catch (ScriptError& e) {
    // Report the error at the Execute statement of the calling code.
    e.located = false;
    throw;
  }
}

Variant Interpreter::eval(const QString& expression, Frame& frame) {
  checkStack(kCompileReserve);
  CompileError ce;
  std::unique_ptr<Unit> unit = compileText(expression, ParseMode::Expression, true, ce);
  if (!unit) throw ScriptError(ce.number, errorText(ce.number), QString::fromLatin1(kCompileSource));
  Frame f;
  f.unit = unit.get();
  f.explicitNames = frame.explicitNames;
  // The expression runs with the caller's procedure, object and variables, so a function it calls
  // with a ByRef argument can change them.
  f.proc = frame.proc;
  f.me = frame.me;
  f.cells = frame.cells;
  f.extras = frame.extras;
  FrameScope scope(frames_, &f);
  return evalExpr(unit->expression.get(), f);
}


}  // namespace qv::vbs
