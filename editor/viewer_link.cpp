#include "editor/viewer_link.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "app/app_state.h"
#include "app/safe_file.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"

namespace qv {

ViewerLink::ViewerLink(QWidget* window, RichTextBox* box, std::function<QString()> fileName)
    : window_(window), box_(box), fileName_(std::move(fileName)) {}

ViewerLink::~ViewerLink() { release(); }

void ViewerLink::create() {
  release();
  cView_ = CreateGraphicsViewer(window_);
  if (!cView_) throw VbError(429, QStringLiteral("ActiveX component can't create object"));
  picked_ = QObject::connect(cView_.get(), &GraphicsViewer::CurrentLine,
                             [this](qint32& line) { cView_CurrentLine(line); });
}

void ViewerLink::release() {
  QObject::disconnect(picked_);
  cView_.reset();
}

GraphicsViewer& ViewerLink::viewer() const {
  // The classic message of a call through an object that was never made.
  if (!cView_) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
  return *cView_;
}

int ViewerLink::startLineForSelection() const {
  // Only a selection that is plotted on its own starts the plot further down
  // the document; a short one sends the whole text, which starts at line 0.
  const int length = box_->SelLength();
  if (length < kMinSelection) return 0;
  return box_->GetLineFromChar(box_->SelStart());
}

void ViewerLink::mnuShow_Click() {
  StepRunner steps;
  RichTextBox& box = *box_;
  const QString data = app().GrafxFile;
  const int selLength = box.SelLength();
  steps.step([&] {
    if (selLength >= kMinSelection)
      safeWriteFile(data, (box.SelText() + QStringLiteral("\r\n")).toLatin1());
    else
      box.SaveFile(data, 1);
  });
  const int start = startLineForSelection();
  const int lines = box.GetLineCount();
  steps.step([&] {
    GraphicsViewer& v = viewer();
    if (v.StartLine() != start || selLength != lastSelLength_ || lines != lastLineCount_) v.ClearGraphics();
  });
  steps.step([&] { viewer().setTitle(window_ ? window_->windowTitle() : QString()); });
  steps.step([&] { viewer().setStartLine(start); });
  steps.step([&] { viewer().setDataFile(data); });
  steps.step([&] {
    QString name = fileName_ ? fileName_() : QString();
    viewer().ProgramName(name);
  });
  steps.step([&] { viewer().ShowGraphics(); });
  lastSelLength_ = selLength;
  lastLineCount_ = lines;
  if (const auto& e = steps.lastError())
    dialogs().messageBox(e->description, MsgButtons::OK, MsgIcon::None, QStringLiteral("Error"));
}

void ViewerLink::mnuGraphicsSetup_Click() {
  StepRunner steps;
  steps.step([&] {
    QString name = fileName_ ? fileName_() : QString();
    viewer().ProgramName(name);
  });
  steps.step([&] { viewer().ShowSetup(); });
  if (const auto& e = steps.lastError())
    dialogs().messageBox(e->description, MsgButtons::OK, MsgIcon::None, QStringLiteral("Error"));
}

void ViewerLink::cView_CurrentLine(int n) {
  StepRunner steps;  // errors are ignored
  steps.step([&] {
    if (!window_) return;
    // An editor window lives in a child window of the main window's work
    // area: that child comes to the front there, and the main window with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) {
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
      sub->raise();
    }
    QWidget* top = window_->window();
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
  });
  if (n <= 0 || !box_) return;
  steps.step([&] {
    const int pos = box_->LineIndex(n - 1);
    if (pos < 0) return;  // past the end of the document
    const int length = box_->LineLength(pos);
    box_->SetSel(pos, pos + length);
    box_->setFocus();
    // The line display follows the caret on keys and clicks in the text; a
    // pick in the plot moves the caret without either, so it is shown here.
    if (auto* editor = qobject_cast<frmEditor*>(window_.data())) editor->ShowLineNum();
  });
}

void ViewerLink::caretMoved() {
  if (!cView_ || !box_) return;
  StepRunner steps;
  steps.step([&] { cView_->HighlightLine(box_->GetLineFromChar(box_->SelStart()) + 1); });
}

}  // namespace qv
