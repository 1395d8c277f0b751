#pragma once
// A test's program with its main window and macro host: the main window of
// MainWindowWorld, a main macro file of the test's choosing, and helpers that
// drive the Macro menu of a document as the user would.

#include <QMenu>

#include "app/documents.h"
#include "platform/vbscript/convert.h"
#include "scripting/script_host.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {

class ScriptingWorld : public MainWindowWorld {
 public:
  explicit ScriptingWorld(bool withData = true) : MainWindowWorld(withData) {}

  // Replaces the main macro file before the start.
  void mainScript(const QByteArray& code) { world.write(QStringLiteral("Script/main.vbs"), code); }

  ScriptHost& host() { return *main->Script; }
  vbs::ScriptControl& engine() { return main->Script->control(); }
  QString eval(const QString& expression) { return vbs::toStr(engine().Eval(expression)); }

  // Macro > Execute on the document: the captions of the list it shows (the
  // pop-up is closed again).
  QStringList execute(frmEditor* doc) {
    doc->mnuExecuteMacro_Click(1);
    QStringList out;
    for (int i = doc->mnuProcc->lbound(); i <= doc->mnuProcc->ubound(); ++i)
      if (QAction* a = doc->mnuProcc->item(i)) out << a->text();
    doc->mnuProcedures->hide();
    return out;
  }

  // Chooses the listed procedure of that name, as a click in the pop-up does.
  bool choose(frmEditor* doc, const QString& name) {
    execute(doc);
    for (int i = doc->mnuProcc->lbound(); i <= doc->mnuProcc->ubound(); ++i) {
      QAction* a = doc->mnuProcc->item(i);
      if (a && MenuArray::tag(a) == name) {
        doc->mnuProcc_Click(i);
        settle();
        return true;
      }
    }
    return false;
  }

  // The texts of the "Script Error" reports shown so far.
  QStringList scriptErrors() {
    QStringList out;
    for (const Prompt& p : world.dialogs().prompts())
      if (p.title == QLatin1String("Script Error")) out << p.text;
    return out;
  }
};

}  // namespace qv::test
