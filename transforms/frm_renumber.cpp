/*
 * Collects the numbering choices, checks them and runs the renumbering pass over a saved copy of
 * the document, then loads the result back into the editor. The constructor builds the controls
 * and loads the stored settings; RtfCtrlFrm must then bind an editor and fix the line range before
 * OK is pressed. OK copies the boxes into the state fields that RenumberFile hands to the pass.
 * The editor's text is not replaced until the pass has returned, so a failure before that leaves
 * it as it was.
 */
#include "transforms/frm_renumber.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <new>
#include <optional>

#include "app/app_state.h"
#include "app/pass_files.h"
#include "app/progress.h"
#include "app/reload_document.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "editor/document_pass.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "transforms/renumber.h"

namespace qv {

namespace {

const QString kSection = QStringLiteral("Numbering");

// The number boxes take only digits and Backspace from the keyboard. Keys
// that type nothing (arrows, Delete, Home) and the dialog's own keys (Enter,
// Esc, Tab) pass; pasted text is not filtered, its number is read as it stands.
class DigitKeyFilter : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the key, returning false lets the number box handle it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
        // Several of these keys carry a control character as their text, so they must pass here,
        // before the digit test below would discard them.
        return false;
      default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;
    // The comparison admits 0 to 9 alone; QChar::isDigit would also accept the digits of other
    // scripts.
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    return !digit;  // true discards the key
  }
};

QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  // The limit also cuts text set by the program, so a stored start number of 12345 shows as 1234
  // in a box of four.
  e->setMaxLength(maxLength);
  return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QLatin1String(name));
  l->setBuddy(buddy);
  return l;
}

// Option characters and lines go through this one conversion, so that they are compared in the
// same encoding.
std::string latin1(const QString& s) { return passText(s); }

}  // namespace

frmRenumber::frmRenumber(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRenumber"));
  setWindowTitle(QStringLiteral("Renumber File"));
  setModal(true);

  txtStart = box(this, "txtStart", 4);
  txtStart->setText(QStringLiteral("100"));
  txtStep = box(this, "txtStep", 3);
  txtStep->setText(QStringLiteral("1"));
  txtSeqChr = box(this, "txtSeqChr", 1);
  txtSeqChr->setText(QStringLiteral("N"));
  txtSkipLines = box(this, "txtSkipLines", 16);
  // The filter is a child of the dialog and lives as long as the two boxes it watches. The other
  // two boxes accept any character.
  auto* digits = new DigitKeyFilter(this);
  txtStart->installEventFilter(digits);
  txtStep->installEventFilter(digits);

  Label1 = label(this, "Label1", QStringLiteral("&Starting Number:"), txtStart);
  Label2 = label(this, "Label2", QStringLiteral("&Increment:"), txtStep);
  Label3 = label(this, "Label3", QStringLiteral("Sequence &Chr"), txtSeqChr);
  Label4 = label(this, "Label4", QStringLiteral("Skip LInes Starting &With"), txtSkipLines);

  const QString captions[3] = {QStringLiteral("&All lines"), QStringLiteral("&Existing numbers only"),
                               QStringLiteral("All &non-comment lines")};
  for (int i = 0; i < 3; ++i) {
    Option1[size_t(i)] = new QRadioButton(captions[i], this);
    Option1[size_t(i)]->setObjectName(QStringLiteral("Option1"));
    // The three buttons share one object name, so this property tells them apart. The lambda below
    // copies i, since the loop variable is gone by the time of a click.
    Option1[size_t(i)]->setProperty("Index", i);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }

  lblRange = new QLabel(this);
  lblRange->setObjectName(QStringLiteral("lblRange"));

  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // An auto-default button would take over Enter when it gets the focus; this one leaves Enter to
  // OK.
  Command1->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmRenumber::cmdOK_Click);
  connect(Command1, &QPushButton::clicked, this, &frmRenumber::Command1_Click);

  auto* fields = new QGridLayout;
  fields->addWidget(Label1, 0, 0);
  fields->addWidget(txtStart, 0, 1);
  fields->addWidget(Label2, 1, 0);
  fields->addWidget(txtStep, 1, 1);
  fields->addWidget(Label3, 2, 0);
  fields->addWidget(txtSeqChr, 2, 1);
  fields->addWidget(Label4, 3, 0);
  fields->addWidget(txtSkipLines, 3, 1);
  auto* methods = new QVBoxLayout;
  for (QRadioButton* o : Option1) methods->addWidget(o);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(Command1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(fields);
  all->addLayout(methods);
  all->addWidget(lblRange);
  all->addLayout(buttons);

  // Loading comes last because it writes into the boxes and option buttons created above.
  Form_Load();
}

// The child controls still exist while this body runs, as QWidget deletes them later; the settings
// can therefore still be read from the boxes.
frmRenumber::~frmRenumber() { Form_Unload(); }

void frmRenumber::Form_Load() {
  StepRunner steps;
  steps.step([&] { txtStart->setText(ReadSetting(kSection, QStringLiteral("Start"), QStringLiteral("100"))); });
  steps.step([&] { txtStep->setText(ReadSetting(kSection, QStringLiteral("Increment"), QStringLiteral("1"))); });
  steps.step([&] {
    int method = 2;
    // A stored value that is no method falls back to the default.
    if (!settingToInt(ReadSetting(kSection, QStringLiteral("Method"), 2), method) || method < 0 || method > 2)
      method = 2;
    // setChecked does not emit clicked, so Option1_Click does not run and Method must be set here.
    // The check above also keeps the array index within 0 to 2.
    Method = int16_t(method);
    Option1[size_t(method)]->setChecked(true);
  });
  steps.step([&] { txtSeqChr->setText(ReadSetting(kSection, QStringLiteral("Character"), QStringLiteral("N"))); });
  steps.step([&] { txtSkipLines->setText(ReadSetting(kSection, QStringLiteral("SkipLines"), QStringLiteral("%"))); });
}

void frmRenumber::Form_Unload() {
  // The slot can be called before the destructor calls it again; the flag keeps the settings from
  // being written twice.
  if (unloaded_) return;
  unloaded_ = true;
  StepRunner steps;
  steps.step([&] { WriteSetting(kSection, QStringLiteral("Start"), txtStart->text().trimmed()); });
  steps.step([&] { WriteSetting(kSection, QStringLiteral("Increment"), txtStep->text().trimmed()); });
  steps.step([&] { WriteSetting(kSection, QStringLiteral("Method"), QString::number(Method)); });
  steps.step([&] { WriteSetting(kSection, QStringLiteral("Character"), txtSeqChr->text().trimmed()); });
  steps.step([&] { WriteSetting(kSection, QStringLiteral("SkipLines"), txtSkipLines->text().trimmed()); });
  Rtf = nullptr;
  EditorForm = nullptr;
}

// Works out FirstLine and LastLine, counted from 1, from an editor whose line lookup counts from
// 0. With a null editor the range stays 1 to 1 and RenumberFile does nothing.
void frmRenumber::RtfCtrlFrm(frmEditor* editor) {
  EditorForm = editor;
  Rtf = editor ? editor->rtfTextBox : nullptr;
  FirstLine = 1;
  LastLine = 1;
  if (!Rtf) return;
  const QString text = Rtf->Text();
  // The position behind the last character gives the last line, which is the end of the range when
  // nothing is selected.
  LastLine = Rtf->GetLineFromChar(int(text.size())) + 1;
  const int length = TrueSelLength(*Rtf);
  if (length < 1) {
    lblRange->setText(QStringLiteral("Range= All Lines"));
    return;
  }
  const int start = Rtf->SelStart();
  RangeStartChar = start + 1;
  FirstLine = Rtf->GetLineFromChar(RangeStartChar) + 1;
  // For a selection at offset 10 with length 5, RangeStartChar is 11 and RangeEndChar is 15. The
  // last line is looked up at offset 14, the last selected character, so the position behind the
  // selection does not extend the range.
  RangeEndChar = start + length;
  LastLine = Rtf->GetLineFromChar(RangeEndChar - 1) + 1;
  lblRange->setText(QStringLiteral("Range= Line %1 to %2").arg(FirstLine).arg(LastLine));
}

void frmRenumber::Comment(const QString& commentChars) { CommentChars = commentChars; }

// Asks a temporary Renumberer, so the answer follows the same rule as the pass. SkipChars is
// filled when OK is pressed; until then the text in txtSkipLines has no effect here.
bool frmRenumber::IsSkipLine(const QString& line) const {
  RenumberOptions o;
  o.skipChars = latin1(SkipChars);
  return Renumberer(o).IsSkipLine(latin1(line));
}

void frmRenumber::Option1_Click(int index) { Method = int16_t(index); }

void frmRenumber::cmdOK_Click() {
  // Trimming makes a lone space count as no character, which the test below refuses.
  SeqChr = txtSeqChr->text().trimmed();
  if (SeqChr.isEmpty()) {
    dialogs().messageBox(QStringLiteral("Sequence character must be specified."), MsgButtons::OK, MsgIcon::None,
                         QStringLiteral("Error"));
    return;
  }
  SkipChars = txtSkipLines->text();
  try {
    // Both numbers are read before any file is written. If either raises a VbError, the dialog
    // stays open with the entries intact.
    SeqNumber = BoxNumber(txtStart->text());
    SeqStep = BoxNumber(txtStep->text());
  } catch (const VbError& e) {
    showPassFailure(QStringLiteral("Unable to renumber file."), e);
    return;
  }
  RenumberFile();
  // RenumberFile reports its own failures and returns nothing, so the dialog closes after a failed
  // pass too.
  accept();
}

void frmRenumber::Command1_Click() {
  app().CancelRequested = true;
  // The base class is called by name because this class's reject() leads back here and would
  // recurse without end.
  QDialog::reject();
}

void frmRenumber::reject() { Command1_Click(); }

void frmRenumber::RenumberFile() {
  // Both are guarded pointers, which turn null if the editor is destroyed while the dialog is
  // open.
  if (!Rtf || !EditorForm) return;
  const App& a = app();
  // The error is kept until the block below has ended, so that the wait cursor object is gone
  // before the message box opens.
  std::optional<VbError> failure;
  {
    showPassStatus(QStringLiteral("Renumbering file..."));
    PassWaitCursor wait;
    try {
      Rtf->SaveFile(a.Temp2File, 1);
      RenumberOptions o;
      o.start = SeqNumber;
      o.step = SeqStep;
      o.method = Method;
      o.seqChr = latin1(SeqChr);
      o.skipChars = latin1(SkipChars);
      o.commentChars = latin1(CommentChars);
      o.firstLine = FirstLine;
      o.lastLine = LastLine;
      NoProgress none;
      RenumberLines(a.Temp2File, a.Temp3File, o, none);
      // Reached only if the pass did not throw; up to here the work has been on the temporary
      // files.
      ReloadDocument(*Rtf, a.Temp3File, 1);
      wait.restore();
      showPassStatus(readyStatusText());
      EditorForm->setFileUndoable(true);
      EditorForm->applyUndoState();
    } catch (const VbError& e) {
      failure = e;
    } catch (const std::bad_alloc&) {
      // Running out of memory becomes error 7, so that it is reported along the same path as the
      // other failures.
      failure = VbError(7, vbErrorDescription(7));
    }
  }
  if (!failure) return;
  showPassStatus(readyStatusText());
  if (EditorForm) EditorForm->setFileUndoable(false);
  showPassFailure(QStringLiteral("Unable to renumber file."), *failure);
}

}  // namespace qv
