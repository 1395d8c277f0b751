#pragma once
// What the program offers the engine: named objects whose members scripts
// use (and, when added with global members, use by their bare names), and
// the user interface behind MsgBox and InputBox.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/vbscript/variant.h"

namespace qv::vbs {

// An object of the host program. Member names are case-insensitive: the
// engine finds the member in memberNames() ignoring case and passes the
// name as listed there. A member that returns false is reported to the
// script as error 438; a member may also throw ScriptError.
class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual QString typeName() const { return QStringLiteral("Object"); }
  virtual QStringList memberNames() const = 0;
  virtual bool getProperty(const QString& name, Variant& result) {
    (void)name;
    (void)result;
    return false;
  }
  virtual bool setProperty(const QString& name, const Variant& value) {
    (void)name;
    (void)value;
    return false;
  }
  virtual bool call(const QString& name, const std::vector<Variant>& args, Variant& result) {
    (void)name;
    (void)args;
    (void)result;
    return false;
  }
};

// MsgBox and InputBox. The editor shows dialogs; the script runner writes
// to standard output and reads standard input. The engine's time-out is
// paused while either waits.
class UiHost {
 public:
  virtual ~UiHost() = default;
  // Returns the button chosen (vbOK = 1 ... vbNo = 7). buttons holds the
  // vb... button, icon and default-button flags as the script gave them;
  // an empty title means the host's own default title.
  virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
  // Returns the text entered, or nothing when the user cancels.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                          const QString& defaultText) = 0;
};

}  // namespace qv::vbs
