#include "platform/vbscript/interpreter.h"

#include <pthread.h>

#include <algorithm>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/operators.h"

namespace qv::vbs {

namespace {

// The Err object: a view of the engine's error state.
class ErrObject : public Object {
 public:
  explicit ErrObject(LifePtr life) : life_(std::move(life)) {}
  QString typeName() const override { return QStringLiteral("ErrObject"); }

  Variant invoke(const QString& name, Args args, CallType) override {
    Interpreter* in = life_->engine;
    if (!in) raise(ErrObjectNotSet);
    Interpreter::ErrState& e = in->err();
    if (name.isEmpty() || sameName(name, "Number")) return Variant::longValue(e.number);
    if (sameName(name, "Description")) return Variant::string(e.description);
    if (sameName(name, "Source")) return Variant::string(e.source);
    if (sameName(name, "HelpFile")) return Variant::string(e.helpFile);
    if (sameName(name, "HelpContext")) return Variant::longValue(e.helpContext);
    if (sameName(name, "Clear")) {
      in->clearErr();
      return {};
    }
    if (sameName(name, "Raise")) {
      if (!given(args, 0)) raise(ErrArgNotOptional);
      int32_t number = argLong(args, 0);
      if (number == 0) raise(ErrInvalidCall);
      QString source = given(args, 1) ? argString(args, 1) : QString::fromLatin1(kRuntimeSource);
      QString description;
      if (given(args, 2)) {
        description = argString(args, 2);
      } else {
        description = errorText(number);
        if (description.isEmpty()) description = QStringLiteral("Unknown runtime error");
      }
      ScriptError err(number, description, source);
      if (given(args, 3)) e.helpFile = argString(args, 3);
      if (given(args, 4)) e.helpContext = argLong(args, 4);
      throw err;
    }
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args, const Variant& value, bool) override {
    Interpreter* in = life_->engine;
    if (!in) raise(ErrObjectNotSet);
    Interpreter::ErrState& e = in->err();
    if (name.isEmpty() || sameName(name, "Number")) {
      e.number = toLong(value);
      if (e.description.isEmpty()) e.description = errorText(e.number);
    } else if (sameName(name, "Description")) {
      e.description = toStr(value);
    } else if (sameName(name, "Source")) {
      e.source = toStr(value);
    } else if (sameName(name, "HelpFile")) {
      e.helpFile = toStr(value);
    } else if (sameName(name, "HelpContext")) {
      e.helpContext = toLong(value);
    } else {
      raise(ErrNoSuchMember, name);
    }
  }

 private:
  LifePtr life_;
};

// A host object as a script value ("Application").
class HostObjectRef : public Object {
 public:
  explicit HostObjectRef(HostObject* host) : host_(host) {
    for (const QString& n : host->memberNames()) names_.insert(n.toUpper(), n);
  }
  QString typeName() const override { return host_->typeName(); }

  Variant invoke(const QString& name, Args args, CallType type) override {
    QString canonical = member(name);
    std::vector<Variant> values;
    values.reserve(args.size());
    for (const Arg& a : args) values.push_back(a.missing ? Variant() : a.get());
    Variant result;
    if (values.empty() && type == CallType::Get && host_->getProperty(canonical, result)) return result;
    if (host_->call(canonical, values, result)) return result;
    if (values.empty() && type == CallType::Method && host_->getProperty(canonical, result)) return result;
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args args, const Variant& value, bool) override {
    QString canonical = member(name);
    if (!args.empty()) raise(ErrWrongArgCount, name);
    if (!host_->setProperty(canonical, value)) raise(ErrNoSuchMember, name);
  }

 private:
  QString member(const QString& name) const {
    if (name.isEmpty()) raise(ErrNoSuchMember);
    auto it = names_.constFind(name.toUpper());
    if (it == names_.constEnd()) raise(ErrNoSuchMember, name);
    return it.value();
  }
  HostObject* host_;
  QHash<QString, QString> names_;
};

// What GetRef returns: calling its default member calls the procedure.
class ProcRef : public Object {
 public:
  ProcRef(LifePtr life, std::shared_ptr<Unit> unit, const ProcDecl& proc)
      : life_(std::move(life)), unit_(std::move(unit)), proc_(proc) {}
  QString typeName() const override { return QStringLiteral("Object"); }
  Variant invoke(const QString& name, Args args, CallType type) override {
    if (!name.isEmpty()) return Object::invoke(name, args, type);
    Interpreter* in = life_->engine;
    if (!in) raise(ErrObjectNotSet);
    return in->callProc(proc_, nullptr, args);
  }

 private:
  LifePtr life_;
  std::shared_ptr<Unit> unit_;
  const ProcDecl& proc_;
};

// The name an error message gives an expression: a variable's own name.
QString nameOf(const Expr* e) {
  if (e && e->kind == ExprKind::Ident) return static_cast<const IdentExpr*>(e)->name;
  if (e && e->kind == ExprKind::Member) return static_cast<const MemberExpr*>(e)->name;
  return {};
}

// Pushes a frame for the time it runs.
struct FrameScope {
  std::vector<Frame*>& frames;
  FrameScope(std::vector<Frame*>& fs, Frame* f) : frames(fs) { frames.push_back(f); }
  ~FrameScope() { frames.pop_back(); }
};

Variant arrayForDecl(const VarDecl& d) {
  if (!d.isArray) return {};
  if (d.bounds.empty()) return Variant::array(new ArrayData);
  ArrayData* a = ArrayData::create(d.bounds);
  a->fixed = true;
  return Variant::array(a);
}

}  // namespace

// ---------------------------------------------------------------- ArgList

ArgList::~ArgList() {
  for (ArrayData* a : locked) {
    --a->locks;
    a->release();
  }
}

// ---------------------------------------------------------------- engine

Interpreter::Interpreter() : life_(std::make_shared<EngineLife>()) {
  life_->engine = this;
  errObject_ = Variant::object(new ErrObject(life_));
}

Interpreter::~Interpreter() {
  life_->engine = nullptr;
  errObject_.clear();
  globals_.clear();
  globalStore_.clear();
}

Interpreter::PauseClock::PauseClock(Interpreter& in) : in_(in), start_(std::chrono::steady_clock::now()) {}
Interpreter::PauseClock::~PauseClock() { in_.deadline_ += std::chrono::steady_clock::now() - start_; }

void Interpreter::checkTime() {
  ticks_ = 0;
  if (timeoutMs_ <= 0 || entryDepth_ == 0) return;
  if (timedOut_ || std::chrono::steady_clock::now() > deadline_) timeoutError();
}

void Interpreter::timeoutError() {
  timedOut_ = true;
  throw ScriptAbort(ErrTimeout);
}

void Interpreter::checkStack(size_t reserve) {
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
    globalStore_.emplace_back();
    g = &globalStore_.back();
    globals_.insert(upper, g);
  }
  g->kind = GlobalEntry::NamedObject;
  g->name = name;
  g->proc = nullptr;
  g->cls = nullptr;
  g->value = Variant::object(new HostObjectRef(object));
  if (membersGlobal)
    for (const QString& m : object->memberNames()) hostMembers_.insert(m.toUpper(), HostMember{object, m});
  namedObjects_.emplace_back(name, object);
  ++generation_;
}

GlobalEntry* Interpreter::findGlobal(const QString& upper) const { return globals_.value(upper); }

bool Interpreter::globalConstant(const QString& upper, Variant& value) const {
  if (GlobalEntry* g = globals_.value(upper)) {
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
  char base = 0;
  if (entryDepth_ == 0) {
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
      resetPending_ = false;
      reset();
    }
  }
  return ok;
}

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
    bool isNew = !g || g->kind != GlobalEntry::Procedure;
    g = entryFor(p->upper);
    g->kind = GlobalEntry::Procedure;
    g->name = p->name;
    g->proc = p.get();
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
  Frame f;
  f.unit = &unit;
  f.explicitNames = unit.optionExplicit;
  FrameScope scope(frames_, &f);
  execBlock(unit.body, f);
}

bool Interpreter::addCode(const QString& code, ErrorInfo& error) {
  CompileError ce;
  std::unique_ptr<Unit> compiled = compileText(code, ParseMode::Program, false, ce);
  if (!compiled) {
    error = compileErrorInfo(ce, code);
    return false;
  }
  std::shared_ptr<Unit> unit(std::move(compiled));
  return guardedEntry(
      [&] {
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
  std::shared_ptr<Unit> keep = g->unit;
  const ProcDecl* proc = g->proc;
  return guardedEntry(
      [&] {
        ArgList al;
        al.args.resize(args.size());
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
  for (const GlobalEntry* g : procOrder_)
    if (g->kind == GlobalEntry::Procedure) names << g->name;
  return names;
}

void Interpreter::reset() {
  if (entryDepth_ > 0) {
    resetPending_ = true;
    return;
  }
  // Release the script's values first, while their classes can still run
  // Class_Terminate.
  {
    std::vector<Variant> doomed;
    for (GlobalEntry& g : globalStore_) doomed.push_back(std::move(g.value));
    ErrorInfo ignored;
    guardedEntry([&] { doomed.clear(); }, ignored);
  }
  life_->engine = nullptr;
  life_ = std::make_shared<EngineLife>();
  life_->engine = this;
  errObject_ = Variant::object(new ErrObject(life_));
  globals_.clear();
  globalStore_.clear();
  procOrder_.clear();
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
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(callDepth_);
  if (callDepth_ > maxCallDepth_) raise(ErrOutOfStack);
  if (args.size() != proc.params.size()) raise(ErrWrongArgCount, proc.name);

  std::vector<Variant> storage(size_t(proc.slotCount));
  std::vector<Variant*> cells(size_t(proc.slotCount));
  for (size_t i = 0; i < size_t(proc.slotCount); ++i) cells[i] = &storage[i];
  for (size_t i = 0; i < proc.params.size(); ++i) {
    Arg& a = args[i];
    if (a.missing) raise(ErrArgNotOptional);
    if (!proc.params[i].byVal && a.ref) {
      cells[i] = a.ref;
    } else if (a.ref) {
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
  Ref<ClassInstance> keepMe(me);
  FrameScope scope(frames_, &f);
  execBlock(proc.body, f);
  if (proc.returnSlot >= 0) return std::move(storage[size_t(proc.returnSlot)]);
  return {};
}

Variant Interpreter::callBuiltin(const Builtin& b, Args args, Frame& f) {
  checkStack();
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
  std::shared_ptr<Unit> unit = g && g->cls == &cls ? g->unit : nullptr;
  auto* inst = new ClassInstance(life_, unit, cls);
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
  return Variant::object(new ProcRef(life_, g->unit, *g->proc));
}

void Interpreter::runTerminate(ClassInstance& instance) noexcept {
  const ProcDecl* term = instance.decl().terminate;
  if (!term) return;
  auto callIt = [&] { callProc(*term, &instance, {}); };
  try {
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
  compiled->optionExplicit = compiled->optionExplicit || frame.explicitNames;
  std::shared_ptr<Unit> unit(std::move(compiled));
  bool local = !global && frame.proc;
  install(unit, !local);
  Frame f;
  f.unit = unit.get();
  f.explicitNames = unit->optionExplicit;
  if (local) {
    f.proc = frame.proc;
    f.me = frame.me;
    f.cells = frame.cells;
    f.extras = frame.extras;
    for (const VarDecl& d : unit->globals) {
      if (f.proc->slotIndex.contains(d.upper)) continue;
      if (!*f.extras) *f.extras = std::make_unique<Extras>();
      Extras& x = **f.extras;
      if (x.index.contains(d.upper)) continue;
      x.values.push_back(arrayForDecl(d));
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
  f.proc = frame.proc;
  f.me = frame.me;
  f.cells = frame.cells;
  f.extras = frame.extras;
  FrameScope scope(frames_, &f);
  return evalExpr(unit->expression.get(), f);
}

// ---------------------------------------------------------------- names

Interpreter::Lookup Interpreter::lookup(const IdentExpr& id, Frame& f) {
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
  L = lookupName(id.upper, f, false);
  if (L.kind != Lookup::None) {
    id.cacheGeneration = generation_;
    id.cacheKind = int(L.kind);
    switch (L.kind) {
      case Lookup::Builtin: id.cacheTarget = const_cast<Builtin*>(L.builtin); break;
      case Lookup::Host: id.cacheTarget = const_cast<HostMember*>(L.host); break;
      default:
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
    L.var = const_cast<Variant*>(c);
    return L;
  }
  return L;
}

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
  ++generation_;
  return &g->value;
}

void Interpreter::undefinedName(const IdentExpr& id, Frame& f, bool) {
  if (f.explicitNames) raise(ErrUndefinedVariable, id.name);
  raise(ErrTypeMismatch, id.name);
}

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

// ---------------------------------------------------------------- statements

void Interpreter::locate(ScriptError& e, int line, int column, const Frame& f) {
  if (e.located) return;
  e.located = true;
  e.line = line;
  e.column = column;
  e.unit = f.unit;
}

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
      if (!f.resumeNext || e.isAbort()) throw;
      setErr(e);
      flow = Flow::Normal;
    } catch (const std::bad_alloc&) {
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

bool Interpreter::condition(const Expr* e, Frame& f, bool onError) {
  try {
    return toCondition(evalExpr(e, f));
  } catch (ScriptError& err) {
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
        default: clearErr(); return Flow::ExitProc;
      }
    case StmtKind::OnError:
      f.resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
      clearErr();
      return Flow::Normal;
  }
  return Flow::Normal;
}

Flow Interpreter::execIf(const IfStmt& s, Frame& f) {
  for (const IfStmt::Branch& b : s.branches)
    if (condition(b.cond.get(), f, true)) return execBlock(b.body, f);
  return execBlock(s.elseBody, f);
}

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
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitFor) return Flow::Normal;
    if (flow != Flow::Normal) return flow;
    raise(ErrForNotInitialized);
  }
  bool up = compare(step, Variant::integer(0)) >= 0;
  while (true) {
    int c = compare(*var, to);
    if (c == 2 || (up ? c > 0 : c < 0)) break;
    Flow flow = execBlock(s.body, f);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    tick();
    *var = add(*var, step);
  }
  return Flow::Normal;
}

Flow Interpreter::execForEach(const ForEachStmt& s, Frame& f) {
  Variant* var = variableRef(*s.var, f, true);
  if (!var) raise(ErrIllegalAssignment, s.var->name);
  Variant coll = evalExpr(s.collection.get(), f);
  std::vector<Variant> items;
  if (coll.isArray()) {
    items = coll.asArray()->data();
  } else if (coll.isObject()) {
    if (!coll.asObject()) raise(ErrObjectRequired);
    if (!coll.asObject()->enumerate(items)) raise(ErrNotCollection);
  } else {
    raise(ErrNotCollection);
  }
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
  if (!object.isObject()) raise(ErrObjectRequired);
  f.withStack.push_back(std::move(object));
  struct Pop {
    std::vector<Variant>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{f.withStack};
  return execBlock(s.body, f);
}

void Interpreter::store(Variant& slot, Variant value, bool isSet) {
  if (isSet) {
    if (!value.isObject()) raise(ErrObjectRequired);
  } else if (value.isObject()) {
    value = valueOf(value);
  }
  if (slot.isArray() && (slot.asArray()->fixed || slot.asArray()->locks > 0)) raise(ErrArrayLocked);
  slot = std::move(value);
}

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
        Lookup L = lookup(id, f);
        switch (L.kind) {
          case Lookup::Var: break;
          case Lookup::None: break;
          case Lookup::Host: {
            Variant value = evalExpr(s.value.get(), f);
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
          if (L.kind == Lookup::Object) {
            Variant value = evalExpr(s.value.get(), f);
            assignIndexed(L.entry->value, al.span(), value, s.isSet);
            return;
          }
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

void Interpreter::execCall(const CallStmt& s, Frame& f) {
  ArgList al;
  buildArgs(s.args, f, al);
  callTarget(s.callee.get(), al, f, CallType::Method);
}

void Interpreter::execReDim(const ReDimStmt& s, Frame& f) {
  for (const ReDimStmt::Item& item : s.items) {
    std::vector<int32_t> bounds;
    for (const ExprPtr& b : item.bounds) {
      int32_t ub = toLong(evalExpr(b.get(), f));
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
    Variant next = Variant::array(fresh);
    if (s.preserve && slot->isArray() && slot->asArray()->dimensions() > 0) {
      ArrayData* old = slot->asArray();
      int dims = old->dimensions();
      if (dims != int(bounds.size())) raise(ErrSubscript);
      for (int d = 0; d + 1 < dims; ++d)
        if (old->count(d) != fresh->count(d)) raise(ErrSubscript);
      // The last dimension varies slowest: a prefix of the old data stays.
      size_t keep = std::min(old->size(), fresh->size());
      for (size_t i = 0; i < keep; ++i) fresh->data()[i] = std::move(old->data()[i]);
    }
    *slot = std::move(next);
  }
}

void Interpreter::execErase(const EraseStmt& s, Frame& f) {
  for (const auto& id : s.vars) {
    Variant* slot = variableRef(*id, f, false);
    if (!slot) {
      if (f.explicitNames && lookup(*id, f).kind == Lookup::None) raise(ErrUndefinedVariable, id->name);
      raise(ErrTypeMismatch, id->name);
    }
    if (!slot->isArray()) raise(ErrTypeMismatch, id->name);
    ArrayData* a = slot->asArray();
    if (a->locks > 0) raise(ErrArrayLocked);
    if (a->fixed) {
      for (Variant& v : a->data()) v.clear();
    } else {
      *slot = Variant::array(new ArrayData);
    }
  }
}

// ---------------------------------------------------------------- expressions

Object* Interpreter::objectOf(const Variant& v, const QString& name) {
  if (!v.isObject()) {
    if (name.isEmpty()) raise(ErrObjectRequired);
    raise(ErrObjectRequired, name);
  }
  if (!v.asObject()) raise(ErrObjectNotSet);
  return v.asObject();
}

Variant Interpreter::withObject(Frame& f) {
  if (f.withStack.empty()) raise(ErrUnqualifiedReference);
  return f.withStack.back();
}

Variant Interpreter::evalExpr(const Expr* e, Frame& f) {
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
      Variant x = evalExpr(b->lhs.get(), f);
      Variant y = evalExpr(b->rhs.get(), f);
      return binary(b->op, x, y, b->lhsLiteral, b->rhsLiteral);
    }
    case ExprKind::New: {
      auto* n = static_cast<const NewExpr*>(e);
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
      createImplicit(id, f);
      return {};
  }
  return {};
}

Variant Interpreter::evalMember(const MemberExpr& m, Frame& f) {
  Variant objv = m.object ? evalExpr(m.object.get(), f) : withObject(f);
  Object* o = objectOf(objv, nameOf(m.object.get()));
  if (auto* inst = dynamic_cast<ClassInstance*>(o)) return inst->invokeMember(m.upper, {}, CallType::Get, f.me == inst);
  return o->invoke(m.name, {}, CallType::Get);
}

Variant Interpreter::evalCall(const CallExpr& c, Frame& f) {
  ArgList al;
  buildArgs(c.args, f, al);
  return callTarget(c.callee.get(), al, f, CallType::Get);
}

Variant Interpreter::index(const Variant& base, Args args, CallType type) {
  if (base.isArray()) {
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
    Variant keep = base;
    return o->invoke(QString(), args, type);
  }
  raise(ErrTypeMismatch);
}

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
          if (type == CallType::Method && args.empty() && !L.var->isObject()) raise(ErrTypeMismatch, id.name);
          return index(*L.var, args, type);
        }
        case Lookup::Proc: {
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
      Variant temp;
      const Variant* base = valuePtr(callee, f, temp);
      return index(*base, args, type);
    }
  }
}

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
  if (!base || !base->isArray()) return nullptr;
  std::vector<int32_t> subs;
  subs.reserve(c.args.size());
  for (const ExprPtr& a : c.args) {
    if (!a) raise(ErrSubscript);
    subs.push_back(toLong(evalExpr(a.get(), f)));
  }
  if (!base->isArray()) return nullptr;
  *array = base->asArray();
  return &base->asArray()->at(subs);
}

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
          a.ref = createImplicit(id, f);
          continue;
        }
      }
    } else if (e->kind == ExprKind::Call) {
      ArrayData* arr = nullptr;
      if (Variant* r = elementRef(static_cast<const CallExpr&>(*e), f, &arr)) {
        a.ref = r;
        arr->addRef();
        ++arr->locks;
        out.locked.push_back(arr);
        continue;
      }
    }
    a.value = evalExpr(e, f);
  }
}

// ---------------------------------------------------------------- classes

ClassInstance::ClassInstance(const LifePtr& life, std::shared_ptr<Unit> unit, const ClassDecl& cls)
    : life_(life), unit_(std::move(unit)), cls_(cls) {}

Interpreter& ClassInstance::engine() const {
  if (!life_->engine) raise(ErrObjectNotSet);
  return *life_->engine;
}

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
  const ProcDecl* p = m.method ? m.method : m.get;
  if (!p || (!inside && !p->isPublic)) raise(ErrNoSuchMember, upper);
  Ref<ClassInstance> keep(this);
  if (!args.empty() && p->params.empty() && p->hasResult()) {
    // obj.Items(2): the arguments index the property's value.
    Variant value = in.callProc(*p, this, {});
    return in.index(value, args, type);
  }
  return in.callProc(*p, this, args);
}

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
  const ProcDecl* p = isSet ? m.set : m.let;
  if (!p && !isSet && value.isObject() && m.set) p = nullptr;
  if (!p || (!inside && !p->isPublic)) raise(ErrNoSuchMember, upper);
  Ref<ClassInstance> keep(this);
  std::vector<Arg> all(args.begin(), args.end());
  Arg last;
  last.value = isSet ? value : (value.isObject() ? valueOf(value) : value);
  all.push_back(std::move(last));
  in.callProc(*p, this, Args(all.data(), all.size()));
}

void ClassInstance::lastRelease() noexcept {
  if (cls_.terminate && life_->engine) life_->engine->runTerminate(*this);
  if (refCount() == 1)
    delete this;
  else
    Object::release();  // kept alive by the terminate handler
}

}  // namespace qv::vbs
