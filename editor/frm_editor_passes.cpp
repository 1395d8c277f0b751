// The editor window's whole-document commands of the Options menu: the junk
// filter, Add Spaces, Remove Spaces and Renumber. Each only wires a pass to
// the window; the passes live in junk_filter, spacing and renumber.
#include <QApplication>
#include <QWidget>
#include <memory>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/progress.h"
#include "coloring/scheme_record.h"
#include "editor/document_pass.h"
#include "editor/frm_editor.h"
#include "editor/junk_filter.h"
#include "editor/spacing.h"
#include "transforms/frm_renumber.h"

namespace qv {

namespace {

// The comment string of the current scheme (trimmed).
QString schemeComment() { return commentCharacter(app().SchemeBuffer); }

// The Easy-Text window would insert into the document while the dialog has
// it: it is closed first. It is found by its name wherever it floats.
void closeEasyTextWindow() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->isWindow() && w->objectName() == QLatin1String("frmEasyText") && w->isVisible()) w->close();
}

}  // namespace

void frmEditor::JunkFilter() {
  RunPlainPass(*this, {QStringLiteral("Filtering file..."), QStringLiteral("Unable to filter file."),
                       [](const QString& in, const QString& out) {
                         NoProgress none;
                         return FilterFile(in, out, none);
                       }});
}

void frmEditor::AddSpaces() {
  const QString comment = schemeComment();
  RunPlainPass(*this, {QStringLiteral("Adding spaces..."), QStringLiteral("Unable to expand file."),
                       [&](const QString& in, const QString& out) {
                         NoProgress none;
                         return ExpandFile(in, out, comment, none);
                       }});
}

void frmEditor::RemoveSpaces() {
  const QString comment = schemeComment();
  RunPlainPass(*this, {QStringLiteral("Removing spaces..."), QStringLiteral("Unable to remove spaces."),
                       [&](const QString& in, const QString& out) {
                         NoProgress none;
                         return CondenseFile(in, out, comment, none);
                       }});
}

void frmEditor::ReNumber() {
  closeEasyTextWindow();
  if (rtfTextBox->Text().isEmpty()) return;
  m_Busy = true;
  {
    // A fresh dialog for every call, released when it closes.
    const std::unique_ptr<frmRenumber> dialog = std::make_unique<frmRenumber>(MDIForm1::instance());
    dialog->RtfCtrlFrm(this);
    dialog->Comment(schemeComment());
    dialog->exec();
  }
  if (MDIForm1* main = MDIForm1::instance())
    if (frmEditor* active = main->ActiveEditor()) active->rtfTextBox->setFocus();
  m_Busy = false;
}

}  // namespace qv
