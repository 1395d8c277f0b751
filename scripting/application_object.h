#pragma once
// "Application", the main window as macros see it. Almost every member acts
// on the active document (the main window's active editor window and its
// document control); with no document active a getter gives an empty value
// and an action does nothing. No member ever reports an error: a call that
// fails (a value that does not convert, a command that fails) is skipped.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/vbscript/host.h"
#include "platform/vbscript/variant.h"

namespace qv {

class MDIForm1;
class frmEditor;
class ScriptHost;

class ApplicationObject : public vbs::HostObject {
 public:
  ApplicationObject(MDIForm1* main, ScriptHost* host);

  QString typeName() const override { return QStringLiteral("MDIForm1"); }
  QStringList memberNames() const override;
  bool getProperty(const QString& name, vbs::Variant& result) override;
  bool setProperty(const QString& name, const vbs::Variant& value) override;
  bool call(const QString& name, const std::vector<vbs::Variant>& args, vbs::Variant& result) override;

  // The document the members act on; nullptr when none is active.
  frmEditor* activeDocument() const;
  // From here on every member does nothing (the host is going away).
  void detach();

 private:
  QPointer<MDIForm1> main_;
  ScriptHost* host_;
};

// Fmt: the engine's Format with weeks that start on Sunday and a first week
// that holds 1 January. Empty for a value the format cannot take.
vbs::Variant Fmt(const vbs::Variant& value, const QString& format);

}  // namespace qv
