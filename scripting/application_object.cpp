/*
 * Resolves a member name a macro uses to an enum value, then switches on it to read, write or run
 * something on the main window, the script host or the active editor. Property reads take the same
 * path as calls, with an empty argument list; writes have a switch of their own. In both, a false
 * return means only that the name is unknown, while missing arguments, no active document and
 * exceptions all end in true. The active document is looked up afresh for each request, so no
 * editor pointer is kept between them.
 */
#include "scripting/application_object.h"

#include <QApplication>
#include <algorithm>

#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"
#include "platform/rich_text_box.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/format.h"
#include "scripting/key_press.h"
#include "scripting/like_string.h"
#include "scripting/script_host.h"

namespace qv {

using vbs::Variant;

namespace {

// A new member needs a value here, a row in kMembers to be found by name, and a case in call() or
// setProperty() to have an effect.
enum class Member {
  Fmt, KeyPress, SelText, SelLength, SelStart, Text, LineCount, LineNumber, LineText, filename, Save, Scheme,
  Colorize, AddSpaces, JunkFilter, Operate, LikeString, LoadScriptFile, DlgOpen, ToolButtonsVisible, LoadMenuArray,
};

struct MemberName {
  const char* name;
  Member member;
};

// Searched from the top without regard to case, so "seltext" finds SelText. memberNames() lists
// the names in this order and spelling.
const MemberName kMembers[] = {
    {"Fmt", Member::Fmt},
    {"KeyPress", Member::KeyPress},
    {"SelText", Member::SelText},
    {"SelLength", Member::SelLength},
    {"SelStart", Member::SelStart},
    {"Text", Member::Text},
    {"LineCount", Member::LineCount},
    {"LineNumber", Member::LineNumber},
    {"LineText", Member::LineText},
    {"filename", Member::filename},
    {"Save", Member::Save},
    {"Scheme", Member::Scheme},
    {"Colorize", Member::Colorize},
    {"AddSpaces", Member::AddSpaces},
    {"JunkFilter", Member::JunkFilter},
    {"Operate", Member::Operate},
    {"LikeString", Member::LikeString},
    {"LoadScriptFile", Member::LoadScriptFile},
    {"DlgOpen", Member::DlgOpen},
    {"ToolButtonsVisible", Member::ToolButtonsVisible},
    {"LoadMenuArray", Member::LoadMenuArray},
};

// On false, m is left unset, so callers must return before they read it.
bool lookup(const QString& name, Member& m) {
  for (const MemberName& e : kMembers) {
    if (vbs::sameName(name, e.name)) {
      m = e.member;
      return true;
    }
  }
  return false;
}

// An index past the end gives a shared Empty value, which lets optional arguments be read without
// a size check. The result refers into args, so it must not outlive them.
const Variant& arg(const std::vector<Variant>& args, size_t i) {
  static const Variant empty;
  return i < args.size() ? args[i] : empty;
}

QString text(const std::vector<Variant>& args, size_t i) { return vbs::toStr(vbs::valueOf(arg(args, i))); }

// A position or length: a whole number from 0; anything else is refused, as
// the control refuses an invalid property value.
bool position(const Variant& v, int& out) {
  // For -1 the function returns false with out untouched, and the caller then skips the setter.
  const int32_t n = vbs::toLong(vbs::valueOf(v));
  if (n < 0) return false;
  out = n;
  return true;
}

}  // namespace

Variant Fmt(const Variant& value, const QString& format) {
  try {
    return Variant::string(vbs::formatValue(vbs::valueOf(value), format, 1, 1));
  } catch (...) {
    return Variant();
  }
}

ApplicationObject::ApplicationObject(MDIForm1* main, ScriptHost* host) : main_(main), host_(host) {}

QStringList ApplicationObject::memberNames() const {
  QStringList names;
  for (const MemberName& e : kMembers) names << QString::fromLatin1(e.name);
  return names;
}

// main_ clears itself when the window is destroyed, but host_ is a plain pointer, so this must run
// before the host is deleted.
void ApplicationObject::detach() {
  main_ = nullptr;
  host_ = nullptr;
}

frmEditor* ApplicationObject::activeDocument() const {
  frmEditor* w = main_ ? main_->ActiveEditor() : nullptr;
  // A window without its text control counts as no document, which is why callers dereference
  // rtfTextBox without a test.
  return w && w->rtfTextBox ? w : nullptr;
}

// Reading a member that is an action runs it: a read of Save saves the document.
bool ApplicationObject::getProperty(const QString& name, Variant& result) { return call(name, {}, result); }

bool ApplicationObject::setProperty(const QString& name, const Variant& value) {
  Member m;
  if (!lookup(name, m)) return false;
  try {
    frmEditor* w = activeDocument();
    if (!w) return true;
    RichTextBox& box = *w->rtfTextBox;
    int n = 0;
    switch (m) {
      case Member::SelText: box.setSelText(vbs::toStr(vbs::valueOf(value))); break;
      case Member::SelLength:
        if (position(value, n)) box.setSelLength(n);
        break;
      case Member::SelStart:
        // A start beyond the text is moved to its end: 500 in a text of length 120 becomes 120.
        if (position(value, n)) box.setSelStart(std::min(n, box.TextLength()));
        break;
      case Member::Text: box.setText(vbs::toStr(vbs::valueOf(value))); break;
      case Member::Scheme: w->setScheme(vbs::toStr(vbs::valueOf(value))); break;
      default: break;  // not a property that can be written: nothing happens
    }
  } catch (...) {
  }
  return true;
}

bool ApplicationObject::call(const QString& name, const std::vector<Variant>& args, Variant& result) {
  Member m;
  if (!lookup(name, m)) return false;
  // Clears whatever the caller's variable held, so each early return below yields Empty.
  result = Variant();
  // A call without the arguments it needs does nothing.
  size_t needed = 0;
  // These are minimum counts: Fmt can do without its format, and surplus arguments are ignored.
  switch (m) {
    case Member::Fmt: case Member::KeyPress: case Member::Colorize: case Member::LoadScriptFile:
    case Member::ToolButtonsVisible: needed = 1; break;
    case Member::LikeString: needed = 2; break;
    case Member::Operate: needed = 4; break;
    default: break;
  }
  if (args.size() < needed) return true;
  try {
    // The members that need no document.
    switch (m) {
      case Member::Fmt: result = Fmt(arg(args, 0), text(args, 1)); return true;
      case Member::KeyPress: {
        // The whole text is parsed before a key is posted, so a syntax error anywhere sends none
        // of it.
        if (const auto keys = ParseKeys(text(args, 0))) {
          // The lambda runs after this call has returned, so it holds its own guarded pointer
          // instead of this object, which may be gone by then.
          QPointer<MDIForm1> main = main_;
          PostKeys(*keys, [main]() -> QWidget* {
            // Asked anew for each key that finds no focus widget, so if an earlier key switched
            // documents, later ones go to the new editor.
            frmEditor* w = main ? main->ActiveEditor() : nullptr;
            return w && w->rtfTextBox ? w->rtfTextBox->editorWidget() : nullptr;
          });
        }
        return true;
      }
      case Member::LikeString: {
        // Without a number from LikeString the result stays Empty, which a script can tell from 0.
        if (const auto n = LikeString(text(args, 0), text(args, 1))) result = Variant::longValue(*n);
        return true;
      }
      case Member::LoadScriptFile:
        if (host_) host_->LoadScriptFile(text(args, 0));
        return true;
      case Member::DlgOpen:
        if (main_) main_->DlgOpen();
        return true;
      case Member::ToolButtonsVisible:
        if (main_) main_->ToolButtonsVisible(vbs::toBool(vbs::valueOf(arg(args, 0))));
        return true;
      case Member::Operate:
        if (main_) main_->Operate(text(args, 0), text(args, 1), text(args, 2), text(args, 3));
        return true;
      default: break;
    }
    // Everything below acts on the document; the members handled above have already returned.
    frmEditor* w = activeDocument();
    if (!w) return true;
    RichTextBox& box = *w->rtfTextBox;
    switch (m) {
      case Member::SelText: result = Variant::string(box.SelText()); break;
      case Member::SelLength: result = Variant::longValue(box.SelLength()); break;
      case Member::SelStart: result = Variant::longValue(box.SelStart()); break;
      case Member::Text: result = Variant::string(box.Text()); break;
      case Member::LineCount: result = Variant::longValue(w->LineCount()); break;
      case Member::LineNumber: result = Variant::longValue(box.GetLineFromChar(box.SelStart())); break;
      case Member::LineText: {
        // Goes from the selection start to its line, then to that line's first position. With a
        // line starting at 40 and 12 long, TextRange gets 40 and 52, an end position and not a
        // length.
        const int start = box.LineIndex(box.GetLineFromChar(box.SelStart()));
        if (start < 0) break;
        result = Variant::string(box.TextRange(start, start + box.LineLength(start)));
        break;
      }
      case Member::filename: result = Variant::string(w->filename()); break;
      case Member::Save: w->Save(); break;
      case Member::Scheme: result = Variant::string(w->Scheme()); break;
      case Member::Colorize: w->Colorize(vbs::toInteger(vbs::valueOf(arg(args, 0)))); break;
      case Member::AddSpaces: w->AddSpaces(); break;
      case Member::JunkFilter: w->JunkFilter(); break;
      case Member::LoadMenuArray:
        if (main_) main_->LoadMenuArray(w);
        break;
      default: break;
    }
  } catch (...) {
    result = Variant();
  }
  return true;
}

}  // namespace qv
