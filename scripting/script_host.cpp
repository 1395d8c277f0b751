#include "scripting/script_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <typeinfo>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

using vbs::Variant;

namespace {

const QString kScriptError = QStringLiteral("Script Error");

}  // namespace

// The program's dialogs as a macro reaches them: each one stops the macro's
// time-out while it waits for the user.
class PausingDialogs : public Dialogs {
 public:
  explicit PausingDialogs(vbs::ScriptControl& control) : control_(control) {}
  Dialogs* inner = nullptr;

  MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                       int defaultButton) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->messageBox(text, buttons, icon, title, defaultButton);
  }
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->inputBox(prompt, title, defaultText);
  }
  std::optional<QString> openFile(FileDialogState& state) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->openFile(state);
  }
  std::optional<QString> saveFile(FileDialogState& state) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->saveFile(state);
  }
  std::optional<QFont> chooseFont(const QFont& initial, const QString& title) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->chooseFont(initial, title);
  }
  std::optional<QColor> chooseColor(const QColor& initial, const QString& title) override {
    vbs::ScriptControl::TimeoutPause pause(control_);
    return inner->chooseColor(initial, title);
  }

 private:
  vbs::ScriptControl& control_;
};

QString ReadScriptText(const QString& path, bool* missing) {
  if (missing) *missing = false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (missing) *missing = !QFileInfo::exists(path);
    return {};
  }
  const QByteArray bytes = f.readAll();
  // Files written by the editor are Latin-1; one saved elsewhere with the
  // UTF-8 mark would otherwise fail on its first line.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  return QString::fromLatin1(bytes);
}

ScriptHost::ScriptHost(MDIForm1* main)
    : QObject(main), main_(main), application_(main, this), pausing_(std::make_unique<PausingDialogs>(control_)) {
  control_.setTimeout(kTimeout);
  control_.setUiHost(this);
  // The program's hooks from here on, unless hooks of another kind were put
  // in place first (a test that watches the calls keeps its own).
  ScriptHooks& current = scriptHooks();
  if (typeid(current) == typeid(ScriptHooks) || dynamic_cast<ScriptHost*>(&current)) setScriptHooks(this);
}

ScriptHost::~ScriptHost() {
  // The main window is being destroyed around us: whatever the engine's
  // last values still do reaches nothing.
  application_.detach();
  control_.setUiHost(nullptr);
  if (&scriptHooks() == static_cast<ScriptHooks*>(this)) setScriptHooks(nullptr);
}

QString ScriptHost::macroFolder() { return app().AppPath + QStringLiteral("Script/"); }
QString ScriptHost::mainScriptPath() { return macroFolder() + QStringLiteral("main.vbs"); }

template <typename F>
void ScriptHost::enter(F&& f) {
  // The outermost call puts the pausing dialogs in front of the program's
  // own, and takes them away again when it is done.
  Dialogs& current = dialogs();
  const bool outermost = &current != pausing_.get();
  if (outermost) {
    pausing_->inner = &current;
    setDialogs(pausing_.get());
  }
  try {
    f();
  } catch (...) {
  }
  if (outermost && &dialogs() == pausing_.get()) setDialogs(pausing_->inner);
  if (!control_.running() && reloadPending_) {
    reloadPending_ = false;
    ResetCode();
  }
}

bool ScriptHost::hasProcedure(const QString& name) const {
  for (const QString& p : control_.Procedures())
    if (vbs::sameName(p, name)) return true;
  return false;
}

void ScriptHost::LoadMainScript() {
  enter([&] {
    const QString path = mainScriptPath();
    bool missing = false;
    QString code = ReadScriptText(path, &missing);
    // A missing main macro file is created empty when its folder exists, so
    // that the user finds where macros go; it is not reported.
    if (missing && QFileInfo(macroFolder()).isDir()) {
      QFile f(path);
      if (f.open(QIODevice::WriteOnly)) f.close();
    }
    control_.AddObject(QStringLiteral("Application"), &application_, true);
    if (!code.isEmpty()) control_.AddCode(code);
    ReportScriptError(ShortenPath(path, 25));
  });
}

void ScriptHost::ReportScriptError(const QString& fileName) {
  const vbs::ScriptControlError& e = control_.Error();
  if (e.Description().isEmpty()) return;
  const QString crlf = QStringLiteral("\r\n");
  const QString message = e.Source() + crlf + QString(53, QLatin1Char('-')) + crlf + QStringLiteral("File =  ") +
                          fileName + crlf + QStringLiteral("Line = ") + QString::number(e.Line()) + crlf +
                          QStringLiteral("Column = ") + QString::number(e.Column()) + crlf +
                          QStringLiteral("Text =  ") + e.Text() + crlf + QStringLiteral("Discription =  ") +
                          e.Description() + crlf;
  dialogs().messageBox(message, MsgButtons::OK, MsgIcon::None, kScriptError);
  control_.Reset();
  control_.Error().Clear();
}

void ScriptHost::ResetCode() {
  if (control_.running()) {
    reloadPending_ = true;
    return;
  }
  control_.Reset();
  control_.Error().Clear();
  LoadMainScript();
}

void ScriptHost::ReloadMainScript() { ResetCode(); }

void ScriptHost::addFile(const QString& path, const QString& reportName) {
  enter([&] {
    const QString code = ReadScriptText(path);
    control_.AddCode(code);
    ReportScriptError(reportName);
  });
}

void ScriptHost::ExecuteFile() {
  FileDialogState& dlg = app().CMDialog1;
  dlg.flags = FileFlags::HideReadOnly | FileFlags::PathMustExist | FileFlags::FileMustExist;
  dlg.filter = QStringLiteral("Script Files (*.vbs)|*.vbs");
  dlg.filterIndex = 1;
  dlg.title = QStringLiteral("Run Script File");
  dlg.fileName.clear();
  // The dialog keeps this folder for its next use, until an open of a
  // document sets another.
  dlg.initDir = macroFolder();
  const std::optional<QString> chosen = dialogs().openFile(dlg);
  if (!chosen) return;
  addFile(*chosen, ShortenPath(*chosen, 25));
}

QMenu* ScriptHost::Execute(frmEditor& window) {
  MenuArray* list = window.mnuProcc;
  if (!list || !window.mnuProcedures) return nullptr;
  for (int i = list->ubound(); i >= list->lbound() && i >= 0; --i)
    if (i != 1 && list->isLoaded(i)) list->unload(i);
  int n = 0;
  for (const QString& name : control_.Procedures()) {
    if (!name.contains(QStringLiteral("V_"), Qt::CaseInsensitive)) continue;
    ++n;
    QAction* item = list->load(n);
    // "V_" marks the access key: V_Renumber10 is shown as &Renumber10.
    item->setText(QString(name).replace(QStringLiteral("V_"), QStringLiteral("&")));
    item->setVisible(true);
    MenuArray::setTag(item, name);
  }
  QWidget* box = window.rtfTextBox;
  const QPoint at = box ? box->mapToGlobal(window.rtfTextBox->CaretPos()) : QCursor::pos();
  window.mnuProcedures->popup(at);
  ReportScriptError(ShortenPath(mainScriptPath(), 25));
  return window.mnuProcedures;
}

void ScriptHost::RunListed(frmEditor& window, int index) {
  QAction* item = window.mnuProcc ? window.mnuProcc->item(index) : nullptr;
  const QString name = item ? MenuArray::tag(item) : QString();
  if (name.isEmpty()) return;  // "List" before any procedure was listed
  enter([&] {
    control_.Run(name);
    ReportScriptError(ShortenPath(mainScriptPath(), 25));
  });
}

void ScriptHost::LoadScriptFile(const QString& name) {
  QString file = name;
  if (!file.isEmpty() && !file.contains(QStringLiteral("VBS"), Qt::CaseInsensitive)) file += QStringLiteral(".vbs");
  const QString path = macroFolder() + file;
  if (!FileExists(path)) {
    dialogs().messageBox(path + QStringLiteral(" does not exist"), MsgButtons::OK, MsgIcon::None, kScriptError);
    return;
  }
  addFile(path, ShortenPath(path, 25));
}

bool ScriptHost::RunLoadDoc(const QString& fileName) {
  // An engine without the hook (no main macro file, or one emptied by an
  // error) has nothing to run; that is no error of the document.
  if (!hasProcedure(QStringLiteral("LoadDoc"))) return true;
  enter([&] {
    control_.Run(QStringLiteral("LoadDoc"), {Variant::string(fileName)});
    ReportScriptError(ShortenPath(mainScriptPath(), 25));
  });
  return true;
}

void ScriptHost::RunSendTo(const QString& program, const QString& fileName) {
  if (!hasProcedure(QStringLiteral("SendTo"))) return;
  enter([&] {
    // One argument: the program and the file as a list of two texts.
    Variant list = Variant::array(vbs::ArrayData::fromValues({Variant::string(program), Variant::string(fileName)}));
    control_.Run(QStringLiteral("SendTo"), {list});
    ReportScriptError(ShortenPath(mainScriptPath(), 25));
  });
}

int ScriptHost::msgBox(const QString& prompt, int buttons, const QString& title) {
  const int set = buttons & 7;
  const MsgButtons b = set <= 5 ? MsgButtons(set) : MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  switch (buttons & 0x70) {
    case 16: icon = MsgIcon::Critical; break;
    case 32: icon = MsgIcon::Question; break;
    case 48: icon = MsgIcon::Exclamation; break;
    case 64: icon = MsgIcon::Information; break;
    default: break;
  }
  const int defaultButton = ((buttons >> 8) & 3) + 1;
  return int(dialogs().messageBox(prompt, b, icon, title, defaultButton));
}

std::optional<QString> ScriptHost::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return dialogs().inputBox(prompt, title, defaultText);
}

// ---- The main window's member and the editor window's Macro menu ---------------------------

void MDIForm1::LoadScriptFile(const QString& name) {
  if (Script) Script->LoadScriptFile(name);
}

namespace {
ScriptHost* hostOf() {
  MDIForm1* main = MDIForm1::instance();
  return main ? main->Script : nullptr;
}
}  // namespace

void MacroExecuteClick(frmEditor& window, int index) {
  ScriptHost* host = hostOf();
  if (!host) return;
  if (index == 0) host->ExecuteFile();
  else if (index == 1) host->Execute(window);
}

void MacroResetClick() {
  if (ScriptHost* host = hostOf()) host->ResetCode();
}

void MacroProcedureClick(frmEditor& window, int index) {
  if (ScriptHost* host = hostOf()) host->RunListed(window, index);
}

}  // namespace qv
