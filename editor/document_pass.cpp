/*
 * Runs a whole-document text pass through two temporary files and shows its progress in the main
 * window. RunPlainPass drives the rest: it marks the editor busy, saves, runs the pass, reloads
 * the result and reports a failure last.
 */
#include "editor/document_pass.h"

#include <QApplication>
#include <new>
#include <optional>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/main_window/status_bar.h"
#include "app/reload_document.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

QString readyStatusText() { return QStringLiteral("Press F1 for help."); }

void showPassStatus(const QString& text) {
  MDIForm1* main = MDIForm1::instance();
  StatusPanel* panel = main && main->SBar ? main->SBar->panel(1) : nullptr;
  if (!panel) return;
  panel->setText(text);
  // The pass blocks the event loop, so without an immediate repaint the text would show only
  // afterwards.
  panel->repaint();
}

PassWaitCursor::PassWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
PassWaitCursor::~PassWaitCursor() { restore(); }
void PassWaitCursor::restore() {
  // Override cursors stack in Qt; the flag makes an early restore and the destructor together pop
  // just one.
  if (!on_) return;
  on_ = false;
  QApplication::restoreOverrideCursor();
}

void showPassFailure(const QString& reason, const VbError& error) {
  dialogs().messageBox(reason + QStringLiteral("\r\n") + error.description, MsgButtons::OK, MsgIcon::Information,
                       QStringLiteral("File error. "));
}

void RunPlainPass(frmEditor& editor, const PlainPass& pass) {
  RichTextBox& box = *editor.rtfTextBox;
  if (box.Text().isEmpty()) return;
  editor.m_Busy = true;
  const App& a = app();
  std::optional<VbError> failure;
  {
    PassWaitCursor wait;
    showPassStatus(pass.statusText);
    try {
      // A document that cannot be saved is never replaced by the result of
      // an older TEMP2.TXT.
      box.SaveFile(a.Temp2File, 1);
      // A false result leaves the document as it is, without a message.
      if (pass.run(a.Temp2File, a.Temp3File)) {
        ReloadDocument(box, a.Temp3File, 1);
        // Set after the reload, which clears this flag.
        editor.setFileUndoable(true);
        editor.applyUndoState();
      }
    } catch (const VbError& e) {
      failure = e;
    } catch (const std::bad_alloc&) {
      failure = VbError(7, vbErrorDescription(7));
    }
    if (failure) wait.restore();
    showPassStatus(readyStatusText());
  }
  if (failure) showPassFailure(pass.failureText, *failure);
  // Held until the message is answered, so the window refuses to close under it.
  editor.m_Busy = false;
}

}  // namespace qv
