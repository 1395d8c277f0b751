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
#include "coloring/scheme_record.h"
#include "editor/printing.h"
#include "editor/viewer_link.h"
#include "info/about_box.h"
#include "platform/dialogs.h"
#include "transforms/frm_operate.h"
#include "transforms/frm_search.h"

namespace qv {

namespace {

// The toolbar button of the main window with this key (nullptr without one).
QAction* toolButton(const char* key) {
  MDIForm1* main = MDIForm1::instance();
  return main ? main->Toolbar1->button(QString::fromLatin1(key)) : nullptr;
}

void enableToolButton(const char* key, bool on) {
  if (QAction* b = toolButton(key)) b->setEnabled(on);
}

}  // namespace

QCursor marginCursor() {
  // A 32 x 32 arrow mirrored to point up and to the right; its tip, the hot
  // spot, at column 12 of row 0.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const QPolygon arrow({QPoint(12, 0), QPoint(12, 16), QPoint(9, 13), QPoint(6, 19), QPoint(4, 18), QPoint(7, 12),
                        QPoint(0, 12)});
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  p.drawPolygon(arrow);
  p.end();
  return QCursor(pm, 12, 0);
}

void frmEditor::applySchemeBackground() {
  const QColor back = schemeColorToQColor(app().SchemeBuffer.BackColor);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, back);
  setPalette(pal);
  rtfTextBox->setBackColor(back);
}

QString ProperCase(const QString& text) {
  QString out = text;
  bool wordStart = true;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const QChar c = out.at(i);
    const ushort u = c.unicode();
    if (u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0) {
      wordStart = true;
      continue;
    }
    out[i] = wordStart ? c.toUpper() : c.toLower();
    wordStart = false;
  }
  return out;
}

SelectionHistory& selectionHistory() {
  static SelectionHistory history;
  return history;
}

void frmEditor::recordSelection(int start, int length) {
  SelectionHistory& h = selectionHistory();
  for (int i = 3; i > 0; --i) {
    h.SelHistStart[i] = h.SelHistStart[i - 1];
    h.SelHistLength[i] = h.SelHistLength[i - 1];
  }
  h.SelHistStart[0] = start;
  h.SelHistLength[0] = length;
}

QList<frmEditor*> editorWindows() {
  QList<frmEditor*> out;
  const App& a = app();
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
  setFocusProxy(rtfTextBox);
  buildMenus();

  // F1 opens the help from anywhere in the document, as the status bar says;
  // the Help menu only shows the key.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this, this, &frmEditor::mnuContents_Click);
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
    viewerLink = std::make_unique<ViewerLink>(this, rtfTextBox, [this] { return filename(); });
    viewerLink->create();
  });
  steps.step([&] { m_FirstActivate = true; });
  steps.step([&] { RTFTemp->setGeometry(0, 0, 0, 0); });
  steps.step([&] {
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
  if (const auto& e = steps.lastError())
    dialogs().messageBox(QStringLiteral("Error in frmEditor\r\n") + e->description, MsgButtons::OK);
}

void frmEditor::Form_Activate() {
  App& a = app();
  StepRunner steps;
  // The search dialog starts its next Find from the start of its range.
  if (m_Busy) return;
  steps.step([&] { applyUndoState(); });
  steps.step([&] { ShowLineNum(); });
  steps.step([&] {
    // The window's own scheme becomes the current one, unless that scheme
    // has been deleted since: then the window takes the current one.
    const int n = slot();
    if (n <= 0) return;
    DocSlot& s = a.DocSlots.at(size_t(n));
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
  return !QuerySave();
}

void frmEditor::Form_Unload() {
  App& a = app();
  StepRunner steps;
  unloaded_ = true;
  steps.step([&] {
    const int n = slot();
    if (n > 0) a.DocSlots.at(size_t(n)).Free = true;
  });
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    const int editors = int(main->mdiArea()->subWindowList().size());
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
  m_FileUndoable = on;
}

int frmEditor::LineCount() const { return rtfTextBox->GetLineCount(); }

QString frmEditor::filename() const {
  const int n = slot();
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
  const bool on = FileUndoable() || rtfTextBox->CanUndo();
  enableToolButton("Undo", on);
  mnuUndo->setEnabled(on);
}

void frmEditor::applySelectionState() {
  const bool sel = TrueSelLength(*rtfTextBox) > 0;
  if (!sel) {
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
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    const int line = rtfTextBox->GetLineFromChar(rtfTextBox->SelStart());
    if (StatusPanel* p = main->SBar->panel(QStringLiteral("Range")))
      p->setText(QStringLiteral("Line ") + QString::number(line + 1) + QStringLiteral(" of ") +
                 QString::number(LineCount()) + QLatin1Char(' '));
  });
}

void frmEditor::rtfTextBox_Change() {
  App& a = app();
  StepRunner steps;
  steps.step([&] {
    const int n = slot();
    if (n > 0) a.DocSlots.at(size_t(n)).Modified = true;
  });
  steps.step([&] { setFileUndoable(false); });
  steps.step([&] { enableToolButton("Undo", true); });
  // A loaded or saved document shows its name as given; proper case tells
  // that the text has changed since.
  steps.step([&] { setCaption(ProperCase(Caption())); });
  steps.step([&] { mnuUndo->setEnabled(true); });
}

void frmEditor::rtfTextBox_SelChange() {
  const bool sel = TrueSelLength(*rtfTextBox) > 0;
  if (sel && !m_SelRestore) recordSelection(rtfTextBox->SelStart(), TrueSelLength(*rtfTextBox));
  for (QAction* a : {mnuLcase, mnuUcase, mnuTitlecase, mnuCut, mnuCopy, mnuAppend}) a->setEnabled(sel);
  enableToolButton("Cut", sel);
  enableToolButton("Copy", sel);
}

void frmEditor::rtfTextBox_KeyDown(int* keyCode, int shift) {
  if (!keyCode || shift != AltMask) return;
  const int key = *keyCode;
  if (key == 38 || key == 40) {
    // Alt+Up and Alt+Down scroll every document by one line together. The
    // control would scroll its own view once more, so the key ends here.
    for (frmEditor* w : editorWindows()) w->rtfTextBox->LineScroll(key == 38 ? -1 : 1);
    *keyCode = 0;
  } else if (key == 33 || key == 34) {
    // Alt+Page Up/Down lines every document up with this one's first line.
    *keyCode = 0;
    const int first = rtfTextBox->GetFirstVisibleLine();
    for (frmEditor* w : editorWindows()) w->rtfTextBox->LineScroll(first - w->rtfTextBox->GetFirstVisibleLine());
  }
}

void frmEditor::rtfTextBox_KeyUp(int*, int) { ShowLineNum(); }

void frmEditor::rtfTextBox_MouseDown(int button, int shift, int, int) {
  if (button != RightButton) return;
  QMenu* menu = (shift & CtrlMask) ? mnuSend : mnuEdit;
  if (!menu) return;
  // Centred on the mouse position.
  const QSize hint = menu->sizeHint();
  menu->popup(QCursor::pos() - QPoint(hint.width() / 2, hint.height() / 2));
}

void frmEditor::rtfTextBox_MouseMove(int, int, int x, int) {
  // Over the left margin of the scheme (its indent in 200-twip steps) the
  // pointer turns into an arrow pointing into the text.
  const int limit = indentSteps(app().SchemeBuffer) * 200 + 1;
  if (x < limit) {
    static const QCursor margin = marginCursor();
    rtfTextBox->setMouseIcon(margin);
    rtfTextBox->setMousePointer(99);
  } else {
    rtfTextBox->setMousePointer(0);
  }
}

void frmEditor::rtfTextBox_MouseUp(int, int, int, int) { ShowLineNum(); }

// ---- Editing commands that go to the control -------------------------------------------

void frmEditor::Cut() { rtfTextBox->Cut(); }
void frmEditor::Copy() { rtfTextBox->Copy(); }
void frmEditor::Paste() { rtfTextBox->Paste(); }

void frmEditor::Undo() {
  App& a = app();
  MDIForm1* main = MDIForm1::instance();
  frmEditor* active = main && main->ActiveEditor() ? main->ActiveEditor() : this;
  if (!active->FileUndoable()) {
    rtfTextBox->Undo();  // an edit of the user's: the control's own history
    return;
  }
  // A whole-document change: the snapshot taken before it comes back. Putting
  // it back is not an edit, so the modified flag stays as it was.
  StepRunner steps;
  const int n = active->slot();
  bool modified = false;
  steps.step([&] { modified = a.DocSlots.at(size_t(n)).Modified; });
  steps.step([&] { ReloadDocument(*active->rtfTextBox, a.UndoFile, 0); });
  steps.step([&] { a.DocSlots.at(size_t(n)).Modified = modified; });
  enableToolButton("Undo", false);
  active->mnuUndo->setEnabled(false);
}

void frmEditor::mnuUndo_Click() { Undo(); }
void frmEditor::mnuCut_Click() { Cut(); }
void frmEditor::mnuCopy_Click() { Copy(); }
void frmEditor::mnuPaste_Click() { Paste(); }
void frmEditor::mnuSelectAll_Click() {
  rtfTextBox->setSelStart(0);
  rtfTextBox->setSelLength(int(rtfTextBox->Text().size()));
}

// ---- Saving --------------------------------------------------------------------------------

void frmEditor::Save() {
  if (filename().contains(QStringLiteral("Untitled"))) mnuSaveAsTXT_Click();
  else SaveDocument(this, filename());
}

void frmEditor::mnuSave_Click() { Save(); }

namespace {

// The save-as dialog of either flavour; "" when the user cancels.
QString askSaveAs(const QString& proposed, const QString& title, const QString& filter) {
  FileDialogState& dlg = app().CMDialog1;
  dlg.flags = FileFlags::OverwritePrompt | FileFlags::HideReadOnly | FileFlags::CreatePrompt;
  dlg.filter = filter;
  dlg.filterIndex = 1;
  dlg.title = title;
  dlg.fileName = FileTitle(proposed);
  dlg.initDir = FolderOf(proposed);
  const auto chosen = dialogs().saveFile(dlg);
  return chosen ? *chosen : QString();
}

void saveAsReport(const VbError& e) {
  dialogs().messageBox(QStringLiteral("Save Error ") + QString::number(e.number) + QStringLiteral("; ") + e.description,
                       MsgButtons::OK, MsgIcon::None, app().AppTitle);
}

}  // namespace

void frmEditor::mnuSaveAsTXT_Click() {
  try {
    const QString path = askSaveAs(filename(), QStringLiteral("Save As Plain Text File"),
                                   QStringLiteral("Text (*.*)|*.*|Text (*.TXT)|*.TXT"));
    if (path.isEmpty()) return;
    SaveDocument(this, path);
  } catch (const VbError& e) {
    saveAsReport(e);
  }
}

void frmEditor::mnuSaveRTF_Click() {
  try {
    QString proposed = filename();
    ChangeExtension(proposed, QStringLiteral("RTF"));
    const QString path =
        askSaveAs(proposed, QStringLiteral("Save As Rich Text File"), QStringLiteral("Rich Text (*.RTF)|*.RTF"));
    if (path.isEmpty()) return;
    SaveDocument(this, path);
  } catch (const VbError& e) {
    saveAsReport(e);
  }
}

bool frmEditor::QuerySave() {
  App& a = app();
  const int n = slot();
  if (n <= 0 || !a.DocSlots.at(size_t(n)).Modified) return false;
  const MDIForm1* main = MDIForm1::instance();
  const QString text = QStringLiteral("The text in [") + Caption() + QStringLiteral("] has changed.\r\n") +
                       QStringLiteral("Do you want to save the changes?");
  const MsgResult r = dialogs().messageBox(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                           main ? main->windowTitle() : a.AppTitle);
  if (r == MsgResult::Cancel) return true;
  if (r == MsgResult::Yes) {
    const QString name = Caption().left(8) != QLatin1String("Untitled") ? filename()
                                                                         : AskSaveName(QStringLiteral("untitled.txt"));
    if (!name.isEmpty()) {
      // A save that fails keeps the window open: closing would lose the text.
      if (!SaveDocument(this, name)) return true;
      a.DocSlots.at(size_t(n)).Modified = false;
    }
  }
  return false;
}

// ---- Handlers whose commands live elsewhere ------------------------------------------------
// Each of these reaches a command of its own part of the program; until that
// command is built into this window, the handler does nothing.

// AddSpaces, RemoveSpaces, JunkFilter and ReNumber: frm_editor_passes.cpp.
void frmEditor::PrintFile() { qv::PrintFile({rtfTextBox, RTFTemp, filename()}); }
void frmEditor::PrintPlain() { qv::PrintPlain({rtfTextBox, RTFTemp, filename()}); }
void frmEditor::Colorize(int16_t mode) { (void)mode; }  // view by modes, by codes, reload
void frmEditor::SetDefaultColor() {}                     // apply the current scheme, shown plain
QString frmEditor::Scheme() const { return QString(); }  // caption of the current scheme item
void frmEditor::setScheme(const QString& name) { (void)name; }
void frmEditor::cView_CurrentLine(int line) {
  if (viewerLink) viewerLink->cView_CurrentLine(line);
}

void frmEditor::mnuPrintPlain_Click() { PrintPlain(); }
void frmEditor::mnuPrintAsRtf_Click() { PrintFile(); }
void frmEditor::mnuShell_Click(int index) { (void)index; }  // send to a program of the Send-To list

void frmEditor::mnuCutLine_Click() {}    // Cut Line
void frmEditor::mnuCutToEnd_Click() {}   // Cut To End
void frmEditor::mnuPasteLine_Click() {}  // Paste Line
void frmEditor::mnuAppend_Click() {}     // Append Clipboard
void frmEditor::mnuCleaeClip_Click() {}  // Empty Clipboard
void frmEditor::mnuGetLast_Click() {}    // Get Last Selection
void frmEditor::mnuFind_Click() { FindCommand(this); }
void frmEditor::mnuReplace_Click() { ReplaceCommand(this); }
void frmEditor::mnuSetReplace_Click() { SetReplaceCommand(this); }
void frmEditor::mnuUcase_Click() {}      // Upper Case
void frmEditor::mnuLcase_Click() {}      // Lower Case
void frmEditor::mnuTitlecase_Click() {}  // Title Case

void frmEditor::mnuModal_Click(int index) { (void)index; }  // View Modes, View Codes, Reload
void frmEditor::mnuGraphicsSetup_Click() {
  if (viewerLink) viewerLink->mnuGraphicsSetup_Click();
}
void frmEditor::mnuShow_Click() {
  if (viewerLink) viewerLink->mnuShow_Click();
}
void frmEditor::mnuScheme_Click(int index) { (void)index; } // pick a scheme

void frmEditor::mnuResequence_Click() { ReNumber(); }
void frmEditor::mnuAddSpaces_Click() { AddSpaces(); }
void frmEditor::mnuRemove_Click() { RemoveSpaces(); }
void frmEditor::mnuOperate_Click() { OperateCommand(this); }
void frmEditor::mnuJunkFilter_Click() { JunkFilter(); }
void frmEditor::mnueasytext_Click() {}  // Easy-Text window

void frmEditor::mnuEditSchemes_Click() { frmSetup::ShowSchemeEditor(MDIForm1::instance()); }
void frmEditor::mnuSendto_Click() {}       // Send-To list editor

void frmEditor::mnuExecuteMacro_Click(int index) { (void)index; }  // Execute File, Execute
void frmEditor::mnuReset_Click() {}                                // reset the macro engine
void frmEditor::mnuProcc_Click(int index) { (void)index; }         // run a listed macro

void frmEditor::mnuAbout_Click() {
  // The box belongs to the main window; afterwards the typing goes on in the
  // active document.
  ShowAboutBox(MDIForm1::instance(), [] {
    MDIForm1* main = MDIForm1::instance();
    frmEditor* active = main ? main->ActiveEditor() : nullptr;
    return active ? active->rtfTextBox->editorWidget() : nullptr;
  });
}

}  // namespace qv
