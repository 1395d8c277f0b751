/*
 * Keeps one search dialog whose texts, flags and range serve both the find and replace commands
 * and the whole-range operations. A command binds the dialog to its editor window, then Find
 * either opens the dialog, when there is no find text, or moves to the next hit. Replace All and
 * Highlight All instead save the document to a file, run one shared pass over it and reload the
 * result. Unloading can happen while a pass or the modal loop is still on the stack, so two
 * counters delay the deletion until both have finished.
 */
#include "transforms/frm_search.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/reload_document.h"
#include "app/settings_store.h"
#include "coloring/scheme_record.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "transforms/history.h"
#include "transforms/pass_window.h"
#include "transforms/replace_engine.h"

namespace qv {

namespace {

// A guarded pointer: it turns null by itself if the main window destroys the dialog as its child.
QPointer<frmSearch> g_search;

const QString kReady = QStringLiteral("Press F1 for help.");

// The text as the working files hold it; a character outside Latin-1 cannot
// occur in a document, so a find text holding one finds nothing.
bool toLatin1(const QString& text, std::string& out) {
  out.clear();
  out.reserve(size_t(text.size()));
  bool exact = true;
  for (const QChar ch : text) {
    if (ch.unicode() > 255) {
      exact = false;
      // The placeholder keeps the length, one byte for each QChar; the false result tells the
      // caller that the text was altered. A character such as U+00E9 fits and becomes the single
      // byte E9.
      out += '?';
    } else {
      out += char(ch.unicode());
    }
  }
  return exact;
}

}  // namespace

// Drops what lies outside codes 32 to 126: "G1", a tab, "X2" and a line break come out as "G1X2".
QString PrintableOnly(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text)
    if (ch.unicode() >= 32 && ch.unicode() <= 126) out += ch;
  return out;
}

frmSearch* frmSearch::instance() {
  if (!g_search) {
    g_search = new frmSearch(MDIForm1::instance());
    // Loading is done here and not in the constructor, so a dialog created directly starts without
    // the stored flags.
    g_search->Form_Load();
  }
  return g_search;
}

// Returns null when there is no dialog, unlike instance(), which creates one.
frmSearch* frmSearch::existing() { return g_search; }

frmSearch::frmSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral("Search And Replace"));
  setModal(true);

  auto* grid = new QGridLayout;
  Label1 = new QLabel(QStringLiteral("&Find What :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cboFind = new QComboBox(this);
  cboFind->setObjectName(QStringLiteral("cboFind"));
  Label2 = new QLabel(QStringLiteral("&Replace With :"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  cboReplace = new QComboBox(this);
  cboReplace->setObjectName(QStringLiteral("cboReplace"));
  for (QComboBox* box : {cboFind, cboReplace}) {
    box->setEditable(true);
    // The list entries come from the history functions, so the combo box must not add typed text
    // by itself on Enter.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(28);
  }
  Label1->setBuddy(cboFind);
  Label2->setBuddy(cboReplace);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(cboFind, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(cboReplace, 1, 1);

  const char* captions[3] = {"Match &Case", "Match &Whole Word", "&Exclude Comments From Global Operations."};
  const char* tips[3] = {"Matches upper or lower case only", "Word position is marked by a space",
                         "No replacements or operations made within comments when checked"};
  auto* checks = new QVBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* c = new QCheckBox(QString::fromLatin1(captions[i]), this);
    c->setObjectName(QStringLiteral("chkSearchMethod"));
    c->setProperty("Index", i);
    c->setToolTip(QString::fromLatin1(tips[i]));
    connect(c, &QCheckBox::clicked, this, [this, i] { chkSearchMethod_Click(i); });
    chkSearchMethod[size_t(i)] = c;
    checks->addWidget(c);
  }

  Label3 = new QLabel(
      QStringLiteral("Enter the text and press OK. Then use the F3 key to find the text and the F4 key to replace it."),
      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  lblRange = new QLabel(this);
  lblRange->setObjectName(QStringLiteral("lblRange"));
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAlignment(Qt::AlignCenter);
  progReplace = new QProgressBar(this);
  progReplace->setObjectName(QStringLiteral("progReplace"));
  progReplace->setTextVisible(false);
  progReplace->setVisible(false);

  auto button = [this](const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QLatin1String(name));
    if (tip) b->setToolTip(QString::fromLatin1(tip));
    // With no auto-default button, Enter presses nothing by itself; eventFilter gives it a meaning
    // in the find box.
    b->setAutoDefault(false);
    return b;
  };
  cmdOK = button("cmdOK", "&OK", "Accepts entries for use with F3 and F4 keys.");
  cmdReplaceAll = button("cmdReplaceAll", "Replace &All", "Makes all replacements within current range.");
  cmdHighlight = button("cmdHighlight", "&Highlight All", "Highlights text within current range.");
  cmdUndo = button("cmdUndo", "&Undo", nullptr);
  cmdCancel = button("cmdCancel", "&Cancel", nullptr);
  cmdReplaceAll->setEnabled(false);
  cmdUndo->setEnabled(false);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {cmdOK, cmdReplaceAll, cmdHighlight, cmdUndo, cmdCancel}) buttons->addWidget(b);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(grid);
  left->addLayout(checks);
  left->addWidget(Label3);
  left->addWidget(lblRange);
  left->addWidget(lblStatus);
  left->addWidget(progReplace);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left, 1);
  top->addLayout(buttons);

  // editTextChanged also fires when the program changes the text, so setEditText in
  // ShowSearchDialog updates FindWhat and ReplaceWith through these slots.
  connect(cboFind, &QComboBox::editTextChanged, this, &frmSearch::cboFind_Change);
  connect(cboFind, &QComboBox::activated, this, &frmSearch::cboFind_Click);
  connect(cboReplace, &QComboBox::editTextChanged, this, &frmSearch::cboReplace_Change);
  connect(cboReplace, &QComboBox::activated, this, &frmSearch::cboReplace_Click);
  cboFind->lineEdit()->installEventFilter(this);
  connect(cmdOK, &QPushButton::clicked, this, &frmSearch::cmdOK_Click);
  connect(cmdReplaceAll, &QPushButton::clicked, this, &frmSearch::cmdReplaceAll_Click);
  connect(cmdHighlight, &QPushButton::clicked, this, &frmSearch::cmdHighlight_Click);
  connect(cmdUndo, &QPushButton::clicked, this, &frmSearch::cmdUndo_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSearch::cmdCancel_Click);
}

frmSearch::~frmSearch() {
  if (g_search == this) g_search = nullptr;
}

// ---- Events ------------------------------------------------------------------------------

void frmSearch::Form_Load() {
  // Stays 0 if the setting holds no number. A stored 5 checks boxes 2 and 0, from bits 1 and 4.
  // Form_Unload writes SearchFlags unchanged, so these bits have to agree with the flag constants.
  int flags = 0;
  settingToInt(ReadSetting(QStringLiteral("Startup"), QStringLiteral("search"), 0), flags);
  for (QCheckBox* c : chkSearchMethod) c->setChecked(false);
  if (flags & 1) chkSearchMethod[2]->setChecked(true);
  if (flags & 2) chkSearchMethod[1]->setChecked(true);
  if (flags & 4) chkSearchMethod[0]->setChecked(true);
  // setChecked does not emit clicked, so SearchFlags has to be computed by this direct call.
  chkSearchMethod_Click(0);
}

void frmSearch::chkSearchMethod_Click(int) {
  // The value is rebuilt from all three boxes, which is why the index of the clicked one is not
  // needed.
  SearchFlags = int16_t((chkSearchMethod[0]->isChecked() ? MatchCaseFlag : 0) |
                        (chkSearchMethod[1]->isChecked() ? WholeWordFlag : 0) |
                        (chkSearchMethod[2]->isChecked() ? ExcludeCommentsFlag : 0));
}

void frmSearch::updateButtons() {
  const QString find = cboFind->currentText();
  // Equal texts are refused because ReplaceAndFormat takes them as a request to highlight. The
  // comparison minds case, so "g1" to "G1" is a valid replacement.
  cmdReplaceAll->setEnabled(!find.isEmpty() && find != cboReplace->currentText());
  cmdHighlight->setEnabled(!find.isEmpty());
}

void frmSearch::cboFind_Change() {
  updateButtons();
  // Makes the next Find start again at RangeStart instead of going on behind the last hit.
  NewSearch = true;
  FindWhat = cboFind->currentText();
}

void frmSearch::cboFind_Click() { cboFind_Change(); }

void frmSearch::cboReplace_Change() {
  updateButtons();
  NewSearch = true;
  ReplaceWith = cboReplace->currentText();
}

void frmSearch::cboReplace_Click() { cboReplace_Change(); }

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboFind->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Returning true afterwards keeps the key from also reaching the line edit.
      cmdOK->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Hiding ends the modal loop but keeps the object, so FindWhat and the range remain for F3 and F4.
void frmSearch::cmdOK_Click() {
  SaveHistory(cboFind, 10);
  SaveHistory(cboReplace, 10);
  hide();
}

void frmSearch::cmdReplaceAll_Click() {
  SaveHistory(cboFind, 10);
  SaveHistory(cboReplace, 10);
  cmdUndo->setEnabled(true);
  lblStatus->clear();
  ReplaceAll();
  progReplace->setVisible(false);
}

void frmSearch::cmdHighlight_Click() {
  SaveHistory(cboFind, 10);
  SaveHistory(cboReplace, 10);
  lblStatus->clear();
  HighlightAll();
  progReplace->setVisible(false);
}

void frmSearch::cmdUndo_Click() {
  MDIForm1* main = MDIForm1::instance();
  if (frmEditor* w = main ? main->ActiveEditor() : nullptr) w->Undo();
  // One undo is offered for a Replace All; the next run enables the button again.
  cmdUndo->setEnabled(false);
}

void frmSearch::cmdCancel_Click() {
  // A running pass is asked to stop this way. ReplaceAndFormat clears the flag when it starts, so
  // a cancel from before a run does not stop it.
  app().CancelRequested = true;
  unload();
}

void frmSearch::reject() { cmdCancel_Click(); }

void frmSearch::closeEvent(QCloseEvent* e) {
  unload();
  e->accept();
}

void frmSearch::Form_Unload() {
  WriteSetting(QStringLiteral("Startup"), QStringLiteral("search"), int(SearchFlags));
}

// Retires the dialog once, however often it is called. The shared pointer is cleared so that the
// next command creates a new dialog, even while this one still waits for its deletion.
void frmSearch::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  try {
    Form_Unload();
  } catch (...) {
  }
  if (g_search == this) g_search = nullptr;
  hide();
  releaseIfUnloaded();
}

void frmSearch::releaseIfUnloaded() {
  // running_ counts active passes and modal_ active exec() calls; whichever ends last triggers the
  // deletion. If Cancel is pressed during a Replace All, the pass ends first with modal_ still 1,
  // and ShowSearchDialog releases the object after exec() returns. deleteLater leaves it valid for
  // the member functions still on the stack.
  if (unloaded_ && running_ == 0 && modal_ == 0) deleteLater();
}

// ---- Binding, F3 and F4 -----------------------------------------------------------------

void frmSearch::setRtfForm(frmEditor* window) {
  EditorForm = window;
  Rtf = window ? window->rtfTextBox : nullptr;
}

// Sets the range before the dialog opens: the selected lines if the selection spans several,
// otherwise the whole document.
void frmSearch::ShowSearchDialog() {
  if (!Rtf) {
    // Nothing to search in: the dialog is not shown.
    lblRange->setText(QStringLiteral("Range= All Lines"));
    FindWhat.clear();
    RangeStart = RangeEnd = 0;
    return;
  }
  LoadHistory(cboFind, QString());
  LoadHistory(cboReplace, QString());
  const int length = int(Rtf->Text().size());
  FirstLine = 1;
  LastLine = Rtf->GetLineFromChar(length) + 1;
  // An earlier find text is cleared from the box, and through the change slot from FindWhat as
  // well.
  cboFind->setEditText(QString());
  const int selLength = TrueSelLength(*Rtf);
  if (selLength < 1) {
    lblRange->setText(QStringLiteral("Range= All Lines"));
    RangeStart = 0;
    RangeEnd = length;
  } else {
    const int selStart = Rtf->SelStart();
    RangeStart = selStart;
    FirstLine = Rtf->GetLineFromChar(selStart + 1) + 1;
    // With a selection at 20 of length 30, RangeEnd is 50, one behind the last selected character,
    // so the last line is looked up at 49.
    RangeEnd = selStart + selLength;
    LastLine = Rtf->GetLineFromChar(RangeEnd - 1) + 1;
    lblRange->setText(QStringLiteral("Range= Line %1 to %2").arg(FirstLine).arg(LastLine));
    if (FirstLine == LastLine) {
      // A selection within one line is the text to find, in the whole document.
      lblRange->setText(QStringLiteral("Range= All Lines"));
      FindWhat = PrintableOnly(Rtf->SelText());
      cboFind->setEditText(FindWhat);
      RangeStart = 0;
      RangeEnd = length;
      FirstLine = 1;
      LastLine = Rtf->GetLineFromChar(RangeEnd) + 1;
    }
  }
  cboReplace->setEditText(QString());
  // Held during exec() so that an unload from inside the dialog does not delete it before this
  // function has finished.
  ++modal_;
  exec();
  --modal_;
  // The editor may have gone while the dialog was open, so the guarded pointer is tested again.
  if (Rtf) Rtf->editorWidget()->setFocus();
  releaseIfUnloaded();
}

// With a find text it selects the next hit between SearchPos and RangeEnd; without one it opens
// the dialog and does not search.
void frmSearch::Find() {
  if (FindWhat.isEmpty()) {
    ShowSearchDialog();
    return;
  }
  if (!Rtf) return;
  if (NewSearch) {
    NewSearch = false;
    SearchPos = RangeStart;
  }
  // The mask passes on case and whole word alone, so the comment exclusion has no effect on this
  // step-by-step search.
  const int hit = Rtf->Find(FindWhat, SearchPos, RangeEnd, SearchFlags & (WholeWordFlag | MatchCaseFlag));
  // After a hit at 40 for "G01" the next search starts at 43, behind the hit. After a miss the
  // value is reset below.
  SearchPos = Rtf->SelStart() + int(FindWhat.size());
  if (hit == -1) {
    dialogs().messageBox(QStringLiteral("Search complete."), MsgButtons::OK);
    // With the find text cleared, the next F3 opens a dialog again instead of repeating the
    // finished search.
    FindWhat.clear();
    ReplaceWith.clear();
    NewSearch = true;
    SearchPos = 0;
    unload();
  }
}

void frmSearch::ReplaceText() {
  // The length change of one replacement: "G1" to "G01" gives 1, "G01" to "G1" gives -1.
  const int d = int(ReplaceWith.size() - FindWhat.size());
  RangeEnd += d;
  // Without a find text there is nothing to replace: F4 then only opens the
  // dialog, rather than wiping out whatever happens to be selected.
  if (Rtf && !FindWhat.isEmpty() && TrueSelLength(*Rtf) > 0) {
    // SearchPos stands behind the hit. For "G1" found at 40 it is 42 and moves to 43 with "G01",
    // so the search goes on behind the inserted text and does not find a match within it.
    SearchPos += d;
    // Colour and underline are applied while the found text is still selected, before setSelText
    // replaces it.
    Rtf->setSelColor(schemeColorToQColor(app().SchemeBuffer.Sets[0].Color[CatBlockSkip]));
    Rtf->setSelUnderline(true);
    Rtf->setSelText(ReplaceWith);
  }
  // Moves on to the next hit, so repeated F4 replaces one hit after another; with nothing
  // selected, the first F4 just finds.
  Find();
}

// ---- Replace All and Highlight All ---------------------------------------------------------

void frmSearch::ReplaceAll() {
  if (!Rtf) return;
  try {
    // The undo copy has to be written before the pass can reload the document with changed text.
    Rtf->SaveFile(app().UndoFile, 0);
  } catch (const VbError& e) {
    // Without the undo copy the change could not be taken back: stop here.
    dialogs().messageBox(QStringLiteral("Search/Replace Error %1; %2").arg(e.number).arg(e.description),
                         MsgButtons::OK);
    return;
  }
  setStatusText(QStringLiteral("Replacing... [Esc] to cancel"));
  ReplaceAndFormat(Rtf, cboFind->currentText(), cboReplace->currentText(), FirstLine, LastLine, SearchFlags);
  setStatusText(kReady);
  if (EditorForm) EditorForm->setFileUndoable(true);
}

void frmSearch::HighlightAll() {
  if (!Rtf) return;
  setStatusText(QStringLiteral("Highlighting... [Esc] to cancel"));
  const QString find = cboFind->currentText();
  // Passing the find text as its own replacement selects highlight mode in ReplaceAndFormat.
  ReplaceAndFormat(Rtf, find, find, FirstLine, LastLine, SearchFlags);
  setStatusText(kReady);
}

void frmSearch::ReplaceAndFormat(RichTextBox* rtf, const QString& find, const QString& replacement,
                                 int32_t firstLine, int32_t lastLine, int16_t flags) {
  if (!rtf) return;
  App& a = app();
  a.CancelRequested = false;
  // Keeps this object alive during the run, in case the dialog is unloaded while events are
  // processed.
  ++running_;
  // The window whose document this is: it may not close while the run lets
  // events through, and its modified flag survives a highlight.
  QPointer<frmEditor> editor = EditorForm && EditorForm->rtfTextBox == rtf ? EditorForm.data() : nullptr;
  // When the text box is not that of the bound window, the active editor is used.
  if (!editor) {
    MDIForm1* main = MDIForm1::instance();
    editor = main ? main->ActiveEditor() : nullptr;
  }
  // The earlier state is saved and put back, so a window that was already busy stays so after the
  // run.
  const bool wasBusy = editor ? editor->m_Busy : false;
  if (editor) editor->m_Busy = true;
  const int slot = editor ? editor->slot() : -1;
  // A slot outside the list, or -1 without an editor, means that there is no modified flag to
  // save.
  const bool haveSlot = slot >= 0 && size_t(slot) < a.DocSlots.size();
  const bool savedModified = haveSlot ? a.DocSlots[size_t(slot)].Modified : false;
  // Runs on every return below, so the early exits need no cleanup of their own. The release comes
  // last, after running_ has been lowered.
  const auto done = qScopeGuard([&] {
    if (editor) editor->m_Busy = wasBusy;
    --running_;
    releaseIfUnloaded();
  });
  const auto reportError = [](const VbError& e) {
    dialogs().messageBox(QStringLiteral("The error %1 %2 occurred during the replacement of text.")
                             .arg(e.number)
                             .arg(e.description),
                         MsgButtons::OK, MsgIcon::Exclamation);
  };

  const bool highlight = replacement == find;
  ReplaceRequest rq;
  // The '?' placeholders would match real question marks in the document, so the find text is
  // emptied instead. In the replacement they are kept.
  if (!toLatin1(find, rq.find)) rq.find.clear();
  toLatin1(replacement, rq.replacement);
  rq.highlightOnly = highlight;
  rq.firstLine = firstLine;
  rq.lastLine = lastLine;
  rq.flags = flags;
  rq.lineCount = rtf->GetLineCount();

  try {
    rtf->SaveFile(a.Temp2File, 1);
  } catch (const VbError& e) {
    reportError(e);
    return;
  }
  if (!FileExists(a.Temp2File) || !CheckLineEnds(a.Temp2File)) return;

  // Declared outside the block so that the result outlives the wait cursor, which is gone before a
  // message box opens.
  PassOutcome r;
  {
    WaitCursor wait;
    BarProgress progress(progReplace);
    r = ReplaceAndFormatFile(a.Temp2File, a.Temp3File, rq, rtfPassPieces(a.SchemeBuffer), progress);
  }
  switch (r.status) {
    // Leaves before the reload, so a cancelled run does not change the document.
    case PassOutcome::Cancelled:
      dialogs().messageBox(QStringLiteral("Operation canceled by user."), MsgButtons::OK, MsgIcon::Information,
                           QStringLiteral("Operation Incomplete."));
      return;
    case PassOutcome::BadLineEnds:
      return;
    case PassOutcome::Failed:
      // Relies on the pass setting error whenever it returns Failed, as the value is read without
      // a test.
      reportError(*r.error);
      return;
    case PassOutcome::Done:
      break;
  }
  if (QFileInfo(a.Temp3File).size() > 0) {
    // With no hits the document is not reloaded, yet the count of 0 is still shown.
    if (r.count > 0) ReloadDocument(*rtf, a.Temp3File, 0);
    if (!highlight) lblStatus->setText(QStringLiteral("%1 Replacements made.").arg(r.count));
  }
  if (highlight) {
    // Highlighting changes no text: the reload's change mark is taken back.
    if (haveSlot) a.DocSlots[size_t(slot)].Modified = savedModified;
    lblStatus->setText(QStringLiteral("%1 Highlights made.").arg(r.count));
  }
  // A pass that is Done may still carry an error; it is shown after the result has been loaded.
  if (r.error) reportError(*r.error);
}

// ---- The editor window's commands -------------------------------------------------------------

void FindCommand(frmEditor* window) {
  frmSearch* s = frmSearch::instance();
  // Binding comes before the search because a newly created dialog has no editor, and the active
  // window may have changed since the last command.
  s->setRtfForm(window);
  s->Find();
}

void ReplaceCommand(frmEditor* window) {
  frmSearch* s = frmSearch::instance();
  s->setRtfForm(window);
  s->ReplaceText();
}

void SetReplaceCommand(frmEditor* window) {
  frmSearch* s = frmSearch::instance();
  s->setRtfForm(window);
  // Emptying the find text makes Find open the dialog instead of continuing an earlier search.
  s->FindWhat.clear();
  s->Find();
}

}  // namespace qv
