/*
 * Implements the editor window: it holds the document's text box and turns menu clicks and text
 * box events into calls to command functions, many of which take the window as argument. The
 * constructor builds controls and connections; Form_Load then creates the viewer link and copies
 * program settings, and Form_Activate brings the shared toolbar and current scheme in line with
 * this window. Closing asks Form_QueryUnload first and then runs Form_Unload once. The window
 * finds its entry in the program's document slots through its Tag, and m_Busy blocks activation
 * work and closing while a whole-document command runs.
 */
#include "editor/frm_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShortcut>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/reload_document.h"
#include "app/vb_error.h"
#include "coloring/frm_setup.h"
#include "coloring/scheme_selection.h"
#include "coloring/scheme_record.h"
#include "editor/caret_display.h"
#include "editor/editing_commands.h"
#include "editor/printing.h"
#include "editor/saving.h"
#include "editor/viewer_link.h"
#include "info/about_box.h"
#include "platform/dialogs.h"
#include "scripting/script_host.h"
#include "easytext/frm_easy_text.h"
#include "sendto/frm_send_to.h"
#include "sendto/send_document.h"
#include "transforms/frm_operate.h"
#include "transforms/frm_search.h"

namespace qv {

namespace {

// The toolbar button of the main window with this key (nullptr without one).
QAction* toolButton(const char* key) {
  MDIForm1* main = MDIForm1::instance();
  return main ? main->Toolbar1->button(QString::fromLatin1(key)) : nullptr;
}

// Does nothing without a main window or such a button, so callers need no check.
void enableToolButton(const char* key, bool on) {
  if (QAction* b = toolButton(key)) b->setEnabled(on);
}

}  // namespace

void frmEditor::applySchemeBackground() {
  const QColor back = schemeColorToQColor(app().SchemeBuffer.BackColor);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, back);
  setPalette(pal);
  rtfTextBox->setBackColor(back);
}

QList<frmEditor*> editorWindows() {
  QList<frmEditor*> out;
  const App& a = app();
  // Slot 0 is not visited, and the shorter of the two lists sets the end. A slot marked Free is
  // skipped even if its window object still exists, as it can between Form_Unload and the
  // deletion.
  for (size_t i = 1; i < a.DocWindows.size() && i < a.DocSlots.size(); ++i) {
    if (a.DocSlots[i].Free) continue;
    if (auto* w = qobject_cast<frmEditor*>(a.DocWindows[i].data())) out.append(w);
  }
  return out;
}

frmEditor::frmEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmEditor"));
  setAttribute(Qt::WA_DeleteOnClose);
  rtfTextBox = new RichTextBox(this);
  rtfTextBox->setObjectName(QStringLiteral("rtfTextBox"));
  RTFTemp = new RichTextBox(this);
  RTFTemp->setObjectName(QStringLiteral("RTFTemp"));
  RTFTemp->hide();
  // Focus given to the window lands in the text box, so typing works at once after activation.
  setFocusProxy(rtfTextBox);
  buildMenus();

  // F1 opens the help from anywhere in the document, as the status bar says;
  // the Help menu only shows the key.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, this, &frmEditor::mnuContents_Click);
  // Limits F1 to focus within this window, so that several open editors do not compete for the
  // same key.
  help->setContext(Qt::WidgetWithChildrenShortcut);

  connect(rtfTextBox, &RichTextBox::Change, this, &frmEditor::rtfTextBox_Change);
  connect(rtfTextBox, &RichTextBox::SelChange, this, &frmEditor::rtfTextBox_SelChange);
  connect(rtfTextBox, &RichTextBox::KeyDown, this, &frmEditor::rtfTextBox_KeyDown);
  connect(rtfTextBox, &RichTextBox::KeyUp, this, &frmEditor::rtfTextBox_KeyUp);
  connect(rtfTextBox, &RichTextBox::MouseDown, this, &frmEditor::rtfTextBox_MouseDown);
  connect(rtfTextBox, &RichTextBox::MouseMove, this, &frmEditor::rtfTextBox_MouseMove);
  connect(rtfTextBox, &RichTextBox::MouseUp, this, &frmEditor::rtfTextBox_MouseUp);
}

frmEditor::~frmEditor() = default;

int frmEditor::slot() const { return SlotOfTag(Tag); }

QMdiSubWindow* frmEditor::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// ---- Lifecycle ------------------------------------------------------------------------

void frmEditor::Form_Load() {
  const App& a = app();
  StepRunner steps;
  steps.step([&] {
    // The name is passed as a function, not a string, so the link can get the current one after a
    // save under another name. Until this step has run there is no link, hence the checks wherever
    // viewerLink is used.
    viewerLink = std::make_unique<ViewerLink>(this, rtfTextBox, [this] { return filename(); });
    viewerLink->create();
  });
  steps.step([&] { m_FirstActivate = true; });
  steps.step([&] { RTFTemp->setGeometry(0, 0, 0, 0); });
  steps.step([&] {
    // Text after the tab is shown as the key in the menu; by itself it binds no key.
    mnuCut->setText(QStringLiteral("Cu&t\tCtrl+X"));
    mnuCopy->setText(QStringLiteral("&Copy\tCtrl+C"));
    mnuPaste->setText(QStringLiteral("&Paste\tCtrl+V"));
    mnuUndo->setText(QStringLiteral("&Undo\tCtrl+Z"));
    mnuContents->setText(QStringLiteral("&Contents\tF1"));
  });
  steps.step([&] {
    mnuStatus->setChecked(a.StatusBarOn);
    mnuAuto->setChecked(a.AutoFormat);
  });
  steps.step([&] {
    if (!a.ToolbarOn) return;
    mnuToolbar->setChecked(true);
    if (MDIForm1* main = MDIForm1::instance()) {
      main->Toolbar1->setVisible(true);
      main->ToolButtonsVisible(true);
    }
  });
  steps.step([&] { applySchemeBackground(); });
  // The Send-To items of the window come from the Send-To list.
  steps.step([&] { LoadSendToMenus(); });
  // Looked at only after the steps are done, so loading shows at most one message from here.
  if (const auto& e = steps.lastError())
    dialogs().messageBox(QStringLiteral("Error in frmEditor\r\n") + e->description, MsgButtons::OK);
}

void frmEditor::Form_Activate() {
  App& a = app();
  StepRunner steps;
  // The search dialog starts its next Find from the start of its range.
  if (m_Busy) return;
  // The toolbar is shared by the editor windows, so its Undo button has to be set again for the
  // one coming forward.
  steps.step([&] { applyUndoState(); });
  steps.step([&] { ShowLineNum(); });
  steps.step([&] {
    // The window's own scheme becomes the current one, unless that scheme
    // has been deleted since: then the window takes the current one.
    const int n = slot();
    if (n <= 0) return;
    DocSlot& s = a.DocSlots.at(size_t(n));
    // With 5 schemes, number 4 becomes CurrentRecord; number 7 lies past the end, so the window
    // takes over CurrentRecord instead.
    if (s.SchemeNumber <= a.RecordCount) a.CurrentRecord = s.SchemeNumber;
    else s.SchemeNumber = a.CurrentRecord;
  });
  steps.step([&] {
    if (MDIForm1* main = MDIForm1::instance()) main->LoadMenuArray(this);
  });
  steps.step([&] { applySchemeBackground(); });
  steps.step([&] { applySelectionState(); });
  steps.step([&] {
    if (m_FirstActivate && a.AutoFormat) mnuModal_Click(1);
  });
  // Cleared even when AutoFormat is off, so switching it on later does not trigger the click at
  // the next activation. The early return for m_Busy leaves the flag set for the next try.
  m_FirstActivate = false;
}

void frmEditor::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void frmEditor::Form_Resize() {
  const QMdiSubWindow* s = subWindow();
  if ((s && s->isMinimized()) || isMinimized()) return;
  rtfTextBox->setGeometry(0, 0, width(), height());
}

void frmEditor::closeEvent(QCloseEvent* e) {
  // A close that comes after Form_Unload passes straight through; otherwise the user could be
  // asked again and the slot, perhaps reused by then, freed a second time.
  if (unloaded_) {
    e->accept();
    return;
  }
  if (!Form_QueryUnload()) {
    e->ignore();
    return;
  }
  Form_Unload();
  e->accept();
}

bool frmEditor::Form_QueryUnload() {
  // A whole-document command between its steps must not lose its window.
  if (m_Busy) return false;
  // QuerySave returns true when the window must stay open, the reverse of this method's result.
  return !QuerySave();
}

void frmEditor::Form_Unload() {
  App& a = app();
  StepRunner steps;
  // Set before the steps and outside them, so that closeEvent sees it whatever they do.
  unloaded_ = true;
  steps.step([&] {
    const int n = slot();
    // From here on editorWindows() leaves this window out, so scrolling together and the undo
    // bookkeeping no longer reach it.
    if (n > 0) a.DocSlots.at(size_t(n)).Free = true;
  });
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    const int editors = int(main->mdiArea()->subWindowList().size());
    // The window being closed is still in the list, so a count of 1 means it is the last one and
    // the buttons go.
    if (editors <= 1 && a.ToolbarOn) main->ToolButtonsVisible(false);
  });
  steps.step([&] {
    if (MDIForm1* main = MDIForm1::instance()) {
      main->mnuToolbar->setChecked(a.ToolbarOn);
      main->mnuStatus->setChecked(a.StatusBarOn);
      main->mnuAuto->setChecked(a.AutoFormat);
    }
  });
  // The search dialog bound to this window and the viewer object go with it.
  steps.step([&] {
    // This is the link's own release(), not the smart pointer's: the object stays until the window
    // is deleted.
    if (viewerLink) viewerLink->release();
  });
}

// ---- Properties -------------------------------------------------------------------------

void frmEditor::setFileUndoable(bool on) {
  StepRunner steps;
  if (on) {
    // All windows share the one undo file: only one can hold its snapshot.
    for (frmEditor* w : editorWindows()) steps.step([&] { w->m_FileUndoable = false; });
  }
  // Has to follow the loop, which clears the flag of this window too. Switching off touches this
  // window alone.
  m_FileUndoable = on;
}

int frmEditor::LineCount() const { return rtfTextBox->GetLineCount(); }

QString frmEditor::filename() const {
  const int n = slot();
  // Slot 0 is accepted here, unlike elsewhere in this window's code, where a slot must be above 0;
  // a negative one gives an empty name.
  return n >= 0 ? app().DocSlots.at(size_t(n)).FileName : QString();
}

void frmEditor::En_Dis_able(bool state) {
  for (QMenu* m : {mnuFile, mnuEdit, mnuView, mnuColorSchemes, mnuOptions, mnuSettings, mnuWindow})
    m->menuAction()->setEnabled(state);
  mnuRead->setEnabled(state);
  for (const char* k : {"New", "Open", "Save", "Print", "Find", "Paste", "Undo", "Codes", "Modes", "Expand", "Renumber",
                        "Comm"})
    enableToolButton(k, state);
  // Cut and Copy come back only with a selection.
  enableToolButton("Cut", false);
  enableToolButton("Copy", false);
}

void frmEditor::applyUndoState() {
  // Two sources count: the snapshot of a whole-document change and the control's own edit history.
  // Either is enough.
  const bool on = FileUndoable() || rtfTextBox->CanUndo();
  enableToolButton("Undo", on);
  mnuUndo->setEnabled(on);
}

void frmEditor::applySelectionState() {
  const bool sel = TrueSelLength(*rtfTextBox) > 0;
  if (!sel) {
    // The case items are only switched off here; they come on in setSelectionItemsEnabled when the
    // selection changes. The toolbar buttons below are shared by the windows, so they are set both
    // ways.
    for (QAction* a : {mnuUcase, mnuLcase, mnuTitlecase}) a->setEnabled(false);
  }
  for (QAction* a : {mnuCut, mnuCopy, mnuAppend}) a->setEnabled(sel);
  enableToolButton("Cut", sel);
  enableToolButton("Copy", sel);
}

// ---- Line display and the events of the document control ---------------------------

void frmEditor::ShowLineNum() {
  StepRunner steps;
  // The caret's line stands out in the tool-path plot.
  steps.step([&] {
    if (viewerLink) viewerLink->caretMoved();
  });
  // The qualifier is needed: the bare name would find this member, which hides the free function.
  steps.step([&] { qv::ShowLineNum(*this); });
}

// Typing, caret moves, keys and the mouse: editor/caret_display.cpp.
void frmEditor::rtfTextBox_Change() { TextChanged(*this); }
void frmEditor::rtfTextBox_SelChange() { SelectionChanged(*this); }
// The key code travels by pointer, so AltKeyScroll can set it to 0 and keep the key from the
// control.
void frmEditor::rtfTextBox_KeyDown(int* keyCode, int shift) { AltKeyScroll(*this, keyCode, shift); }
// The line display is refreshed on key and mouse release, not in SelChange, so a caret moved by
// code alone does not update it.
void frmEditor::rtfTextBox_KeyUp(int*, int) { ShowLineNum(); }
void frmEditor::rtfTextBox_MouseDown(int button, int shift, int x, int y) { ShowPopupMenu(*this, button, shift, x, y); }
void frmEditor::rtfTextBox_MouseMove(int, int, int x, int) { UpdateMarginPointer(*this, x); }
void frmEditor::rtfTextBox_MouseUp(int, int, int, int) { ShowLineNum(); }

// ---- Editing commands and saving: editor/editing_commands.cpp, editor/saving.cpp ----

void frmEditor::Cut() { CutCommand(*this); }
void frmEditor::Copy() { CopyCommand(*this); }
void frmEditor::Paste() { PasteCommand(*this); }
void frmEditor::Undo() { UndoCommand(*this); }

void frmEditor::mnuUndo_Click() { Undo(); }
void frmEditor::mnuCut_Click() { Cut(); }
void frmEditor::mnuCopy_Click() { Copy(); }
void frmEditor::mnuPaste_Click() { Paste(); }
void frmEditor::mnuSelectAll_Click() { SelectAll(*this); }
void frmEditor::mnuCutLine_Click() { CutLine(*this); }
void frmEditor::mnuCutToEnd_Click() { CutToEnd(*this); }
void frmEditor::mnuPasteLine_Click() { PasteLine(*this); }
void frmEditor::mnuAppend_Click() { AppendClipboard(*this); }
void frmEditor::mnuCleaeClip_Click() { EmptyClipboard(); }
void frmEditor::mnuGetLast_Click() { GetLastSelection(*this); }
void frmEditor::mnuUcase_Click() { UpperCaseSelection(*this); }
void frmEditor::mnuLcase_Click() { LowerCaseSelection(*this); }
void frmEditor::mnuTitlecase_Click() { TitleCaseSelection(*this); }

void frmEditor::Save() { SaveCommand(*this); }
void frmEditor::mnuSave_Click() { Save(); }
void frmEditor::mnuSaveAsTXT_Click() { SaveAsPlainText(*this); }
void frmEditor::mnuSaveRTF_Click() { SaveAsRichText(*this); }
bool frmEditor::QuerySave() { return qv::QuerySave(*this); }

// ---- Handlers whose commands live elsewhere ------------------------------------------------
// Each of these reaches a command of its own part of the program; until that
// command is built into this window, the handler does nothing.

// AddSpaces, RemoveSpaces, JunkFilter and ReNumber: frm_editor_passes.cpp.
void frmEditor::PrintFile() { qv::PrintFile({rtfTextBox, RTFTemp, filename()}); }
void frmEditor::PrintPlain() { qv::PrintPlain({rtfTextBox, RTFTemp, filename()}); }
// Views and schemes: coloring/scheme_selection.cpp.
void frmEditor::Colorize(int16_t mode) { qv::Colorize(*this, mode); }
void frmEditor::SetDefaultColor() { qv::SetDefaultColor(*this); }
QString frmEditor::Scheme() const { return qv::Scheme(*this); }
void frmEditor::setScheme(const QString& name) { qv::setScheme(*this, name); }
void frmEditor::cView_CurrentLine(int line) {
  if (viewerLink) viewerLink->cView_CurrentLine(line);
}

void frmEditor::mnuPrintPlain_Click() { PrintPlain(); }
void frmEditor::mnuPrintAsRtf_Click() { PrintFile(); }
void frmEditor::mnuShell_Click(int index) { SendToProgram(*this, index); }

void frmEditor::mnuFind_Click() { FindCommand(this); }
void frmEditor::mnuReplace_Click() { ReplaceCommand(this); }
void frmEditor::mnuSetReplace_Click() {
  CloseEasyText();
  SetReplaceCommand(this);
}

void frmEditor::mnuModal_Click(int index) { qv::mnuModal_Click(*this, index); }
void frmEditor::mnuGraphicsSetup_Click() {
  if (viewerLink) viewerLink->mnuGraphicsSetup_Click();
}
void frmEditor::mnuShow_Click() {
  if (viewerLink) viewerLink->mnuShow_Click();
}
void frmEditor::mnuScheme_Click(int index) { qv::mnuScheme_Click(*this, index); }

void frmEditor::mnuResequence_Click() { ReNumber(); }
void frmEditor::mnuAddSpaces_Click() { AddSpaces(); }
void frmEditor::mnuRemove_Click() { RemoveSpaces(); }
void frmEditor::mnuOperate_Click() {
  // With an empty document the Easy-Text window is left alone; OperateCommand is called either
  // way.
  if (rtfTextBox->TextLength() > 0) CloseEasyText();
  OperateCommand(this);
}
void frmEditor::mnuJunkFilter_Click() { JunkFilter(); }
void frmEditor::mnueasytext_Click() { ShowEasyText(); }

void frmEditor::mnuEditSchemes_Click() {
  CloseEasyText();
  frmSetup::ShowSchemeEditor(MDIForm1::instance());
}
void frmEditor::mnuSendto_Click() {
  CloseEasyText();
  ShowSendToList(MDIForm1::instance());
  MDIForm1* main = MDIForm1::instance();
  // The active editor is looked up after ShowSendToList has returned, and it need not be this
  // window.
  if (frmEditor* active = main ? main->ActiveEditor() : nullptr) active->rtfTextBox->setFocus();
}

// The Macro menu: scripting/script_host.cpp.
void frmEditor::mnuExecuteMacro_Click(int index) { MacroExecuteClick(*this, index); }
void frmEditor::mnuReset_Click() { MacroResetClick(); }
void frmEditor::mnuProcc_Click(int index) { MacroProcedureClick(*this, index); }

void frmEditor::mnuAbout_Click() {
  // The box belongs to the main window; afterwards the typing goes on in the
  // active document.
  ShowAboutBox(MDIForm1::instance(), [] {
    // Looked up when ShowAboutBox calls the function; it captures nothing, so it does not depend
    // on this window still existing.
    MDIForm1* main = MDIForm1::instance();
    frmEditor* active = main ? main->ActiveEditor() : nullptr;
    return active ? active->rtfTextBox->editorWidget() : nullptr;
  });
}

}  // namespace qv
