#include "editor/saving.h"

#include <exception>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

// The main window's file dialog set up as a Save As dialog and shown; "" when
// the user cancels.
QString askSaveAs(const QString& proposed, const QString& title, const QString& filter) {
  FileDialogState& dlg = app().CMDialog1;
  dlg.flags = FileFlags::OverwritePrompt | FileFlags::HideReadOnly | FileFlags::CreatePrompt;
  dlg.filter = filter;
  dlg.filterIndex = 1;
  dlg.title = title;
  dlg.fileName = FileTitle(proposed);
  // A new document has no folder of its own: the dialog stays in the folder
  // of its last use rather than in one named after the document.
  if (proposed.contains(QLatin1Char('/'))) dlg.initDir = FolderOf(proposed);
  const auto chosen = dialogs().saveFile(dlg);
  return chosen ? *chosen : QString();
}

void reportSaveError(int number, const QString& description) {
  dialogs().messageBox(QStringLiteral("Save Error ") + QString::number(number) + QStringLiteral("; ") + description,
                       MsgButtons::OK, MsgIcon::None, app().AppTitle);
}

// A Save As command: the dialog, then the write. Errors other than those of
// the write (which SaveDocument reports itself) end up in "Save Error ".
bool saveAs(frmEditor& window, const QString& proposed, const QString& title, const QString& filter) {
  try {
    const QString path = askSaveAs(proposed, title, filter);
    if (path.isEmpty()) return false;
    return SaveDocument(&window, path);
  } catch (const VbError& e) {
    reportSaveError(e.number, e.description);
  } catch (const std::exception& e) {
    reportSaveError(51, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

}  // namespace

bool SaveCommand(frmEditor& window) {
  const QString name = window.filename();
  if (name.contains(QStringLiteral("Untitled"))) return SaveAsPlainText(window);
  return SaveDocument(&window, name);
}

bool SaveAsPlainText(frmEditor& window) {
  return saveAs(window, window.filename(), QStringLiteral("Save As Plain Text File"),
                QStringLiteral("Text (*.*)|*.*|Text (*.TXT)|*.TXT"));
}

bool SaveAsRichText(frmEditor& window) {
  return saveAs(window, ProposedRtfName(window.filename()), QStringLiteral("Save As Rich Text File"),
                QStringLiteral("Rich Text (*.RTF)|*.RTF"));
}

QString ProposedRtfName(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  const QString folder = fileName.left(slash + 1);
  QString name = fileName.mid(slash + 1);
  ChangeExtension(name, QStringLiteral("RTF"));
  return folder + name;
}

bool QuerySave(frmEditor& window) {
  App& a = app();
  const int n = window.slot();
  if (n <= 0 || size_t(n) >= a.DocSlots.size() || !a.DocSlots[size_t(n)].Modified) return false;
  const MDIForm1* main = MDIForm1::instance();
  const QString text = QStringLiteral("The text in [") + window.Caption() + QStringLiteral("] has changed.\r\n") +
                       QStringLiteral("Do you want to save the changes?");
  const MsgResult r = dialogs().messageBox(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                           main ? main->windowTitle() : a.AppTitle);
  if (r == MsgResult::Cancel) return true;
  if (r != MsgResult::Yes) return false;
  const QString name = window.Caption().left(8) != QLatin1String("Untitled")
                           ? window.filename()
                           : AskSaveName(QStringLiteral("untitled.txt"));
  // The user asked for the text to be kept: without a name, or when the
  // write fails, the window stays open rather than losing it.
  if (name.isEmpty()) return true;
  if (!SaveDocument(&window, name)) return true;
  a.DocSlots.at(size_t(n)).Modified = false;
  return false;
}

}  // namespace qv
