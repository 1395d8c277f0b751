/*
 * Runs the Operate dialog, which applies an operator and a value to the numbers at chosen address
 * letters in an editor's document. RtfFrm must come before OK, because it supplies the text box
 * and the line range. cmdOK_Click checks the fields and stores them in members, and OperateFile
 * turns those into a request, runs the pass from one working file to another and reloads the
 * document from the result. OperateCommand opens the dialog for the user, while MDIForm1::Operate
 * fills it in and presses OK from code.
 */
#include "transforms/frm_operate.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/reload_document.h"
#include "app/settings_store.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "transforms/frm_search.h"
#include "transforms/history.h"
#include "transforms/operate.h"
#include "transforms/pass_window.h"

namespace qv {

namespace {

const QString kOperators = QStringLiteral("+-*/");

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

std::string latin1Bytes(const QString& s) {
  const QByteArray b = s.toLatin1();
  return std::string(b.constData(), size_t(b.size()));
}

}  // namespace

// Skips leading spaces and reads the number the text starts with. A VbError from the reading
// becomes HUGE_VAL, which is neither zero nor finite, so it passes the division test in
// cmdOK_Click and is then refused as an invalid number.
double numberTextValue(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  try {
    return LeadingNumberValue(latin1Bytes(text.mid(i)));
  } catch (const VbError&) {
    return HUGE_VAL;
  }
}

frmOperate::frmOperate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmOperate"));
  setWindowTitle(QStringLiteral("Operate"));
  setModal(true);

  auto combo = [this](const char* name, bool editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    if (editable) {
      // Qt would otherwise add the typed text to the list on Enter. Here the entries come from
      // LoadHistory and SaveHistory.
      c->setInsertPolicy(QComboBox::NoInsert);
      c->lineEdit()->installEventFilter(this);
      // Wide enough for a whole output format such as "##0.0###" and its
      // history entries, not only for the few letters of an address.
      c->setMinimumContentsLength(10);
      c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    return c;
  };
  auto label = [this](const char* name, const char* caption, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(caption), this);
    l->setObjectName(QLatin1String(name));
    // The buddy gets the focus when the label's Alt letter is pressed, which is why each combo box
    // is made before its label.
    l->setBuddy(buddy);
    return l;
  };
  cboAddress = combo("cboAddress", true);
  cboAddress->setToolTip(QStringLiteral("Enter one or more characters XYZ etc..."));
  cboOperators = combo("cboOperators", false);
  cboOperators->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")});
  cboValue = combo("cboValue", true);
  cboFormat = combo("cboFormat", true);
  Label1 = label("Label1", "&Address Characters", cboAddress);
  Label2 = label("Label2", "O&perator", cboOperators);
  Label3 = label("Label3", "&Value", cboValue);
  Label4 = label("Label4", "Output &Format", cboFormat);
  lblRange = new QLabel(this);
  lblRange->setObjectName(QStringLiteral("lblRange"));
  progOperate = new QProgressBar(this);
  progOperate->setObjectName(QStringLiteral("progOperate"));
  progOperate->setTextVisible(false);
  progOperate->setVisible(false);

  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QLatin1String(name));
    // In a dialog, push buttons are auto-default unless told otherwise, and a focused Cancel or
    // Undo would then take the Enter key from OK.
    b->setAutoDefault(false);
    return b;
  };
  cmdOK = button("cmdOK", "&OK");
  cmdOK->setDefault(true);
  cmdCancel = button("cmdCancel", "&Cancel");
  cmdUndo = button("cmdUndo", "&Undo");
  cmdUndo->setEnabled(false);

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(cboAddress, 1, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(cboOperators, 1, 1);
  grid->addWidget(Label3, 0, 2);
  grid->addWidget(cboValue, 1, 2);
  grid->addWidget(Label4, 0, 3);
  grid->addWidget(cboFormat, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblRange, 1);
  for (QPushButton* b : {cmdOK, cmdCancel, cmdUndo}) buttons->addWidget(b);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addWidget(progOperate);
  top->addLayout(buttons);

  // activated fires only on a choice by the user. When setOperator changes the index from code,
  // the division check does not run again.
  connect(cboOperators, &QComboBox::activated, this, &frmOperate::cboOperators_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmOperate::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmOperate::cmdCancel_Click);
  connect(cmdUndo, &QPushButton::clicked, this, &frmOperate::cmdUndo_Click);
  // Loading comes last because it fills the combo boxes made above.
  Form_Load();
}

frmOperate::~frmOperate() { Form_Unload(); }

void frmOperate::Form_Load() {
  LoadHistory(cboValue, QStringLiteral("1"));
  LoadHistory(cboFormat, QStringLiteral("##0.0###"));
  LoadHistory(cboAddress, QStringLiteral("XYZ"));
  setOperator(ReadSetting(QStringLiteral("Operate"), QStringLiteral("Operators"), QStringLiteral("*")));
}

void frmOperate::Form_Unload() {
  Rtf = nullptr;
  EditorForm = nullptr;
}

void frmOperate::setOperator(const QString& op) {
  // A text that is not in the list, such as a damaged setting, leaves the current choice as it is.
  const int i = cboOperators->findText(op);
  if (i >= 0) cboOperators->setCurrentIndex(i);
}

void frmOperate::RtfFrm(frmEditor* window) {
  EditorForm = window;
  Rtf = window ? window->rtfTextBox : nullptr;
  lblRange->setText(QStringLiteral("Range= All Lines"));
  if (!Rtf) return;
  FirstLine = 1;
  // GetLineFromChar counts from 0 and the range counts from 1, hence the added 1. Without a
  // selection the range runs to the line of the end of the text.
  LastLine = Rtf->GetLineFromChar(int(Rtf->Text().size())) + 1;
  const int selLength = TrueSelLength(*Rtf);
  if (selLength < 1) return;
  const int selStart = Rtf->SelStart();
  FirstLine = Rtf->GetLineFromChar(selStart + 1) + 1;
  // The last selected character decides, so a selection that ends just after a line break does not
  // take in the next line. With start 10 and length 5 that is character 14. The range holds whole
  // lines, even where the selection covers only part of one.
  LastLine = Rtf->GetLineFromChar(selStart + selLength - 1) + 1;
  lblRange->setText(QStringLiteral("Range= Line %1 to %2").arg(FirstLine).arg(LastLine));
  // The next F3 must not search an old text in this selection: it opens the
  // search dialog instead.
  if (frmSearch* s = frmSearch::existing()) s->FindWhat.clear();
}

// ---- Key filters -----------------------------------------------------------------------------

bool frmOperate::cboAddress_KeyPress(QChar key) const {
  const QChar upper = key.toUpper();
  // Letters of either case are accepted, but each only once. The comparison is case-sensitive, so
  // x can still be typed beside X.
  return upper >= QLatin1Char('A') && upper <= QLatin1Char('Z') && !cboAddress->currentText().contains(key);
}

bool frmOperate::cboValue_KeyPress(QChar key) const {
  if (key == QLatin1Char('.')) return !cboValue->currentText().contains(key);
  // The key filters see one typed character at a time and not pasted text, so cmdOK_Click has to
  // check the finished value again.
  return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('-');
}

bool frmOperate::cboFormat_KeyPress(QChar key) const {
  if (key == QLatin1Char('.')) return !cboFormat->currentText().contains(key);
  return key == QLatin1Char('0') || key == QLatin1Char('#') || key == QLatin1Char('-');
}

bool frmOperate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    const QString text = k->text();
    // Only typed characters are filtered; Backspace and the editing keys pass.
    if (text.size() == 1 && text.at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const QChar c = text.at(0);
      bool ok = true;
      if (watched == cboAddress->lineEdit()) ok = cboAddress_KeyPress(c);
      else if (watched == cboValue->lineEdit()) ok = cboValue_KeyPress(c);
      else if (watched == cboFormat->lineEdit()) ok = cboFormat_KeyPress(c);
      // Returning true swallows the key before the field sees it.
      if (!ok) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Buttons ---------------------------------------------------------------------------------

void frmOperate::cboOperators_Click() {
  // This check runs only when an operator is picked. A zero typed afterwards is caught by
  // cmdOK_Click.
  if (cboOperators->currentText() == QLatin1String("/") && numberTextValue(cboValue->currentText()) == 0) {
    dialogs().messageBox(QStringLiteral("Division by zero not allowed."), MsgButtons::OK, MsgIcon::Information);
    setOperator(QStringLiteral("+"));
  }
}

void frmOperate::cmdOK_Click() {
  const auto info = [](const QString& text) { dialogs().messageBox(text, MsgButtons::OK, MsgIcon::Information); };
  const double value = numberTextValue(cboValue->currentText());
  // A zero divisor also resets the operator to + before returning, so pressing OK again runs an
  // addition unless the user picks another operator.
  if (cboOperators->currentText() == QLatin1String("/") && value == 0) {
    info(QStringLiteral("Division by zero not allowed"));
    setOperator(QStringLiteral("+"));
    return;
  }
  if (blank(cboValue->currentText())) return info(QStringLiteral("Value is required."));
  if (blank(cboAddress->currentText())) return info(QStringLiteral("Address is required."));
  if (blank(cboFormat->currentText())) return info(QStringLiteral("Format is required."));
  if (!std::isfinite(value)) return info(QStringLiteral("Value must be a valid number."));
  // The histories are saved only after every check has passed, so refused entries do not get into
  // the lists.
  SaveHistory(cboValue, 10);
  SaveHistory(cboFormat, 10);
  SaveHistory(cboAddress, 10);

  Addresses.clear();
  // Each character is an address of its own: "XYZ" gives three entries.
  for (const QChar c : cboAddress->currentText()) Addresses << QString(c);
  OutFormat = cboFormat->currentText().trimmed();
  Operator = cboOperators->currentText();
  // The pass takes the operator as a character code, so "*" becomes 42.
  OpCode = Operator.isEmpty() ? int16_t(0) : int16_t(Operator.at(0).unicode());
  OpValue = value;

  setStatusText(QStringLiteral("Operating... [Esc] to cancel"));
  OperateFile();
  setStatusText(QStringLiteral("Press F1 for help."));
  WriteSetting(QStringLiteral("Operate"), QStringLiteral("Address"), cboAddress->currentText());
  WriteSetting(QStringLiteral("Operate"), QStringLiteral("Operators"), Operator);
  progOperate->setVisible(false);
  cmdUndo->setEnabled(true);
}

void frmOperate::cmdCancel_Click() {
  app().CancelRequested = true;
  done(QDialog::Rejected);
  hide();
}

// QDialog calls reject for the Esc key, so Esc does the same as the Cancel button.
void frmOperate::reject() { cmdCancel_Click(); }

void frmOperate::cmdUndo_Click() {
  MDIForm1* main = MDIForm1::instance();
  if (frmEditor* w = main ? main->ActiveEditor() : nullptr) w->Undo();
  // One run can be undone once from here; the button comes back with the next OK.
  cmdUndo->setEnabled(false);
}

// ---- The run ---------------------------------------------------------------------------------

void frmOperate::OperateFile() {
  App& a = app();
  int flags = 0;
  settingToInt(ReadSetting(QStringLiteral("Startup"), QStringLiteral("search"), 0), flags);
  // A cancel left over from earlier must not count against this run.
  a.CancelRequested = false;
  if (!Rtf) return;
  // QPointer turns null if the editor window is destroyed during the run, so each later use tests
  // it first.
  QPointer<frmEditor> editor = EditorForm;
  // OperateCommand has already set m_Busy for as long as the dialog is open. Restoring the earlier
  // value, instead of clearing it, keeps the window busy after the first OK.
  const bool wasBusy = editor ? editor->m_Busy : false;
  if (editor) editor->m_Busy = true;
  // The guard restores the flag on each of the early returns below as well as at the end.
  const auto restore = qScopeGuard([&] {
    if (editor) editor->m_Busy = wasBusy;
  });
  const auto reportError = [](const VbError& e) {
    dialogs().messageBox(
        QStringLiteral("The error %1 %2 occurred during the operation.").arg(e.number).arg(e.description),
        MsgButtons::OK, MsgIcon::Exclamation);
  };

  OperateRequest rq;
  for (const QString& c : Addresses) rq.addresses += latin1Bytes(c);
  rq.spec.op = char(OpCode);
  rq.spec.value = OpValue;
  rq.spec.picture = NumberPicture(latin1Bytes(OutFormat));
  // Only the lowest bit of the setting counts here: 3 leaves comments out of the operation, 2 does
  // not.
  rq.excludeComments = flags & 1;
  rq.firstLine = FirstLine;
  rq.lastLine = LastLine;
  rq.lineCount = Rtf->GetLineCount();

  try {
    // The pass works from file to file, so the current text, with any unsaved edits, is written
    // out first.
    Rtf->SaveFile(a.Temp2File, 1);
  } catch (const VbError& e) {
    reportError(e);
    return;
  }
  if (!FileExists(a.Temp2File) || !CheckLineEnds(a.Temp2File)) return;

  PassOutcome r;
  {
    // The block ends the wait cursor and the progress object before any of the message boxes below
    // can open.
    WaitCursor wait;
    BarProgress progress(progOperate);
    // The qualifier is needed: inside this class the plain name means the member function, which
    // hides the free one.
    r = qv::OperateFile(a.Temp2File, a.Temp3File, rq, rtfPassPieces(a.SchemeBuffer), progress);
  }
  switch (r.status) {
    case PassOutcome::Cancelled:
      a.CancelRequested = false;
      dialogs().messageBox(QStringLiteral("Operation canceled by user."), MsgButtons::OK, MsgIcon::Information,
                           QStringLiteral("Operation Incomplete."));
      return;
    case PassOutcome::BadLineEnds:
      return;
    case PassOutcome::Failed:
      reportError(*r.error);
      return;
    case PassOutcome::Done:
      break;
  }
  bool reloaded = false;
  if (QFileInfo(a.Temp3File).size() > 0) {
    // With no operation made the document is not reloaded, so it stays as it is and only the title
    // reports 0.
    if (r.count > 0 && Rtf) {
      ReloadDocument(*Rtf, a.Temp3File, 0);
      reloaded = true;
    }
    setWindowTitle(QStringLiteral("Operate  %1 Operations made.").arg(r.count));
  }
  // The undo copy holds the document as it was only when the reload wrote it;
  // without a reload it may belong to an older change.
  if (reloaded && editor) editor->setFileUndoable(true);
  // A pass that is Done may still hold an error it met on the way. It is shown last, after the
  // other results are in place.
  if (r.error) reportError(*r.error);
}

// ---- The editor's command and the macro entry --------------------------------------------------

void OperateCommand(frmEditor* window) {
  if (!window || window->rtfTextBox->Text().isEmpty()) return;
  // The flag stays set for as long as the dialog is open, not just during a run.
  window->m_Busy = true;
  {
    // The inner block destroys the dialog before the focus is handed back to the active editor,
    // which need not be the window the dialog worked on.
    frmOperate dialog(MDIForm1::instance());
    dialog.RtfFrm(window);
    dialog.exec();
  }
  MDIForm1* main = MDIForm1::instance();
  if (frmEditor* active = main ? main->ActiveEditor() : nullptr) active->rtfTextBox->editorWidget()->setFocus();
  window->m_Busy = false;
}

void MDIForm1::Operate(const QString& address, const QString& op, const QString& value, const QString& format) {
  const auto refuse = [](const QString& text) {
    dialogs().messageBox(text, MsgButtons::OK, MsgIcon::None, QStringLiteral("Operate Error"));
  };
  // An empty address passes this loop and is refused later by cmdOK_Click, with its own message.
  for (const QChar c : address) {
    const QChar u = c.toUpper();
    if (u < QLatin1Char('A') || u > QLatin1Char('Z')) return refuse(QStringLiteral("Address must be a letter."));
  }
  // The length test is needed because contains looks for a substring: "+-" and an empty text would
  // both be found in the operator list.
  if (op.size() != 1 || !kOperators.contains(op)) return refuse(QStringLiteral("Operator must be +-*/ "));
  // Only digits and points pass, so "-5" is refused here although the dialog's own field accepts a
  // minus sign.
  for (const QChar c : value)
    if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
      return refuse(QStringLiteral("Value must be a valid number."));
  frmEditor* window = ActiveEditor();
  if (!window) return;
  frmOperate dialog(this);
  dialog.RtfFrm(window);
  dialog.cboAddress->setEditText(address);
  const int i = dialog.cboOperators->findText(op);
  if (i >= 0) dialog.cboOperators->setCurrentIndex(i);
  dialog.cboValue->setEditText(value);
  dialog.cboFormat->setEditText(format);
  dialog.show();
  // click runs cmdOK_Click before it returns, so the whole operation is over when the dialog is
  // hidden. No exec is needed, as nobody has to answer the dialog itself.
  dialog.cmdOK->click();
  dialog.hide();
}

}  // namespace qv
