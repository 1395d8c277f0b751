#include "sendto/send_document.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/script_hooks.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "sendto/sendto_file.h"

namespace qv {

namespace {

// The program an entry's path names: a bare name is looked up on the search
// path as the launcher will; "" when there is no such program.
QString findProgram(const QString& path) {
  if (path.isEmpty()) return {};
  if (!path.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(path);
  const QFileInfo fi(path);
  return fi.isFile() ? path : QString();
}

}  // namespace

QStringList SendToArguments(const QString& parameters, const QString& fileName) {
  QStringList args = splitArguments(parameters);
  args << fileName;
  return args;
}

void SendToProgram(frmEditor& window, int index) {
  if (window.rtfTextBox->TextLength() == 0) return;
  if (window.QuerySave()) return;

  // The list as it is on disk now; an entry that cannot be read has no program.
  const SendToReadResult list = readSendToFile(app().AppPath + QStringLiteral("SendTo.dat"));
  const auto entry = [&](const QStringList& l) {
    return index >= 0 && index < list.entries.EntryCount && index < l.size() ? l.at(index).trimmed() : QString();
  };
  const QString program = entry(list.entries.Programs);
  const QString parameters = entry(list.entries.Parameters);
  const QString fileName = window.filename();

  try {
    scriptHooks().RunSendTo(program, fileName);
  } catch (const std::exception&) {
    // The hook reports its own script errors; its failure does not stop the send.
  }

  // A document that has never been saved has only its "Untitled n" name, which
  // the program would take for a file of its own working folder.
  if (!FileExists(fileName)) {
    dialogs().messageBox(QStringLiteral("Please save the document to a file before sending it."), MsgButtons::OK,
                         MsgIcon::Information);
    return;
  }

  StepRunner steps;
  steps.step([&] {
    if (findProgram(program).isEmpty()) throw VbError(53, vbErrorDescription(53));
    QString reason;
    if (!launcher().startDetached(program, SendToArguments(parameters, fileName), &reason))
      throw VbError(5, reason.isEmpty() ? vbErrorDescription(5) : reason);
  });
  if (const auto& e = steps.lastError())
    dialogs().messageBox(e->description + QStringLiteral("\r\nUnable to shell this file.\r\n") +
                             QStringLiteral("Please check path and parameters in send-to list."),
                         MsgButtons::OK, MsgIcon::Information);
}

}  // namespace qv
