#include "editor/editing_commands.h"

#include <QApplication>
#include <QClipboard>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/reload_document.h"
#include "app/vb_error.h"
#include "editor/caret_display.h"
#include "editor/frm_editor.h"

namespace qv {

namespace {

// The other case of one character, when it is a single Latin-1 character
// too; otherwise the character itself (the document holds bytes 0-255 only).
QChar upperOf(QChar c) {
  const QChar u = c.toUpper();
  return c.unicode() <= 255 && u.unicode() > 255 ? c : u;
}
QChar lowerOf(QChar c) {
  const QChar l = c.toLower();
  return c.unicode() <= 255 && l.unicode() > 255 ? c : l;
}

// The caret's line: its first position, its length without the line end, and
// the length of its line end (2 for CR LF, 1 for a lone CR or LF, 0 on the
// last line).
struct CaretLine {
  int first = 0;
  int length = 0;
  int endLength = 0;
  int end() const { return first + length; }
};

CaretLine caretLine(const RichTextBox& box) {
  CaretLine l;
  const int line = box.GetLineFromChar(box.SelStart());
  l.first = qMax(0, box.LineIndex(line));
  l.length = box.LineLength(l.first);
  const QString eol = box.TextRange(l.end(), l.end() + 2);
  if (eol == QLatin1String("\r\n")) l.endLength = 2;
  else if (!eol.isEmpty() && (eol[0] == QLatin1Char('\r') || eol[0] == QLatin1Char('\n'))) l.endLength = 1;
  return l;
}

// Removes [start, end) as the Delete key would, as one step of the control's
// undo history. The selection made for it is not one of the user's, so it is
// kept out of the selection history.
void removeRange(frmEditor& w, int start, int end) {
  if (end <= start) return;
  const bool was = w.m_SelRestore;
  w.m_SelRestore = true;
  w.rtfTextBox->SetSel(start, end);
  w.rtfTextBox->setSelText(QString());
  w.m_SelRestore = was;
}

// Replaces the selection by a case form of it, as plain text.
void replaceSelectionCase(frmEditor& w, QString (*form)(const QString&)) {
  RichTextBox& box = *w.rtfTextBox;
  if (TrueSelLength(box) <= 0) return;
  const QString text = box.SelText();
  box.setSelText(form(text));
}

}  // namespace

QString UpperCaseText(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = upperOf(c);
  return out;
}

QString LowerCaseText(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = lowerOf(c);
  return out;
}

QString ProperCase(const QString& text) {
  QString out = text;
  bool wordStart = true;
  for (QChar& c : out) {
    const ushort u = c.unicode();
    if (u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0) {
      wordStart = true;
      continue;
    }
    c = wordStart ? upperOf(c) : lowerOf(c);
    wordStart = false;
  }
  return out;
}

void UndoCommand(frmEditor& window) {
  App& a = app();
  MDIForm1* main = MDIForm1::instance();
  frmEditor* active = main && main->ActiveEditor() ? main->ActiveEditor() : &window;
  if (!active->FileUndoable()) {
    // An edit of the user's: the control's own history.
    StepRunner steps;
    steps.step([&] { window.rtfTextBox->Undo(); });
    return;
  }
  // A whole-document change: the snapshot taken before it comes back. Putting
  // it back is not an edit, so the modified flag stays as it was. The reload
  // itself clears FileUndoable, so the next Undo goes to the control.
  StepRunner steps;
  const int n = active->slot();
  bool modified = false;
  steps.step([&] { modified = a.DocSlots.at(size_t(n)).Modified; });
  steps.step([&] { ReloadDocument(*active->rtfTextBox, a.UndoFile, 0); });
  steps.step([&] { a.DocSlots.at(size_t(n)).Modified = modified; });
  steps.step([&] { setToolButtonEnabled("Undo", false); });
  steps.step([&] { active->mnuUndo->setEnabled(false); });
}

void CutCommand(frmEditor& window) {
  StepRunner steps;
  steps.step([&] { window.rtfTextBox->Cut(); });
}

void CopyCommand(frmEditor& window) { window.rtfTextBox->Copy(); }

void PasteCommand(frmEditor& window) { window.rtfTextBox->Paste(); }

void CutLine(frmEditor& window) {
  RichTextBox& box = *window.rtfTextBox;
  const CaretLine l = caretLine(box);
  // The line's text is selected as the user would select it, and kept with
  // its formats.
  box.SetSel(l.first, l.end());
  window.m_CutLine = box.SelRTF();
  // Text and line end go in one step, so one Undo brings the line back.
  removeRange(window, l.first, l.end() + l.endLength);
}

void CutToEnd(frmEditor& window) {
  RichTextBox& box = *window.rtfTextBox;
  const int start = box.SelStart();
  const CaretLine l = caretLine(box);
  if (start < l.end()) {
    box.SetSel(start, l.end());
    box.setSelText(QString());
  } else {
    // At the end of the line the Delete key takes the line end.
    removeRange(window, l.end(), l.end() + l.endLength);
  }
}

void PasteLine(frmEditor& window) {
  RichTextBox& box = *window.rtfTextBox;
  if (window.m_CutLine.isEmpty()) box.setSelText(QString());
  else box.setSelRTF(window.m_CutLine);
  box.setSelText(QStringLiteral("\r\n"));
}

void AppendClipboard(frmEditor& window) {
  QClipboard* clip = QApplication::clipboard();
  const QString old = clip->text();
  clip->setText(old + QStringLiteral("\r\n") + window.rtfTextBox->SelText());
}

void EmptyClipboard() { QApplication::clipboard()->clear(); }

void SelectAll(frmEditor& window) {
  RichTextBox& box = *window.rtfTextBox;
  box.setSelStart(0);
  box.setSelLength(box.TextLength());
}

void GetLastSelection(frmEditor& window) {
  const SelectionHistory& h = selectionHistory();
  const int i = qBound(0, int(window.SelHistIndex), 3);
  window.m_SelRestore = true;
  window.rtfTextBox->setSelStart(h.SelHistStart[i]);
  window.rtfTextBox->setSelLength(h.SelHistLength[i]);
  window.SelHistIndex = int16_t(i >= 3 ? 0 : i + 1);
  window.m_SelRestore = false;
}

void UpperCaseSelection(frmEditor& window) { replaceSelectionCase(window, &UpperCaseText); }
void LowerCaseSelection(frmEditor& window) { replaceSelectionCase(window, &LowerCaseText); }
void TitleCaseSelection(frmEditor& window) { replaceSelectionCase(window, &ProperCase); }

}  // namespace qv
