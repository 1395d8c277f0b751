/*
 * Adapts engine state, a host object and a script procedure to the Object interface, so scripts
 * reach all three through invoke and assign. The Err and procedure objects find the interpreter
 * through their LifePtr on every call and raise an error once its engine pointer is null. The host
 * wrapper instead holds a plain pointer and translates names before it calls the host. An empty
 * member name means the default member throughout: the error number, a call of the procedure, or
 * an error for host objects.
 */
#include "platform/vbscript/engine_objects.h"

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"

namespace qv::vbs {

namespace {


// The Err object: a view of the engine's error state.
class ErrObject : public Object {
 public:
  explicit ErrObject(LifePtr life) : life_(std::move(life)) {}
  QString typeName() const override { return QStringLiteral("ErrObject"); }

  Variant invoke(const QString& name, Args args, CallType) override {
    // A script value can outlast the engine, so the pointer is fetched and tested on each call
    // instead of being kept.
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
      // Without a description the standard text is used, and a number that has none gets a fixed
      // phrase. An empty string passed by the script is filled in by ScriptError's constructor
      // where the number is known.
      if (given(args, 2)) {
        description = argString(args, 2);
      } else {
        description = errorText(number);
        if (description.isEmpty()) description = QStringLiteral("Unknown runtime error");
      }
      ScriptError err(number, description, source);
      // The exception is built from number, description and source only, so the help fields go
      // straight into the error state.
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
      // Setting the number supplies its text only when no description is present; an existing one
      // stays.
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
  // The names are read once here, so members the host adds later are not found. Of two names that
  // differ only in case, the later one wins. The host is not owned and must outlive this object.
  explicit HostObjectRef(HostObject* host) : host_(host) {
    for (const QString& n : host->memberNames()) names_.insert(n.toUpper(), n);
  }
  QString typeName() const override { return host_->typeName(); }

  Variant invoke(const QString& name, Args args, CallType type) override {
    QString canonical = member(name);
    std::vector<Variant> values;
    values.reserve(args.size());
    // An omitted argument becomes a default Variant, so those after it keep their positions.
    for (const Arg& a : args) values.push_back(a.missing ? Variant() : a.get());
    Variant result;
    // A plain read tries the property before the call, a method call the other way round. With
    // arguments only call is tried.
    if (values.empty() && type == CallType::Get && host_->getProperty(canonical, result)) return result;
    if (host_->call(canonical, values, result)) return result;
    if (values.empty() && type == CallType::Method && host_->getProperty(canonical, result)) return result;
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args args, const Variant& value, bool) override {
    QString canonical = member(name);
    if (!args.empty()) raise(ErrWrongArgCount, name);
    // A refusal by the host is reported like an unknown name.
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
    // Only the default member is handled here; named members go to the base class.
    if (!name.isEmpty()) return Object::invoke(name, args, type);
    Interpreter* in = life_->engine;
    if (!in) raise(ErrObjectNotSet);
    return in->callProc(proc_, nullptr, args);
  }

 private:
  LifePtr life_;
  // proc_ is just a reference, so its declaration must stay alive as long as this object. Holding
  // the unit covers a declaration stored inside it.
  std::shared_ptr<Unit> unit_;
  const ProcDecl& proc_;
};


}  // namespace

Object* newErrObject(LifePtr life) { return new ErrObject(std::move(life)); }
Object* newHostObjectRef(HostObject* host) { return new HostObjectRef(host); }
Object* newProcRef(LifePtr life, std::shared_ptr<Unit> unit, const ProcDecl& proc) {
  return new ProcRef(std::move(life), std::move(unit), proc);
}

}  // namespace qv::vbs
