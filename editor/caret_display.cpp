#include "editor/caret_display.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/vb_error.h"
#include "coloring/scheme_record.h"
#include "editor/editing_commands.h"
#include "editor/frm_editor.h"

namespace qv {

namespace {

constexpr int kPageUp = 33, kPageDown = 34, kUp = 38, kDown = 40;
constexpr int kTwipsPerPixel = 15;

}  // namespace

void setToolButtonEnabled(const char* key, bool on) {
  MDIForm1* main = MDIForm1::instance();
  if (!main) return;
  if (QAction* b = main->Toolbar1->button(QString::fromLatin1(key))) b->setEnabled(on);
}

SelectionHistory& selectionHistory() {
  static SelectionHistory history;
  return history;
}

void RecordSelection(int start, int length) {
  SelectionHistory& h = selectionHistory();
  for (int i = 3; i > 0; --i) {
    h.SelHistStart[i] = h.SelHistStart[i - 1];
    h.SelHistLength[i] = h.SelHistLength[i - 1];
  }
  h.SelHistStart[0] = start;
  h.SelHistLength[0] = length;
}

QString LineDisplayText(int caretLine, int lineCount) {
  return QStringLiteral("Line ") + QString::number(caretLine) + QStringLiteral(" of ") + QString::number(lineCount) +
         QLatin1Char(' ');
}

void ShowLineNum(frmEditor& window) {
  StepRunner steps;
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    const RichTextBox& box = *window.rtfTextBox;
    const int line = box.GetLineFromChar(box.SelStart());
    if (StatusPanel* p = main->SBar->panel(QStringLiteral("Range")))
      p->setText(LineDisplayText(line + 1, window.LineCount()));
  });
}

void TextChanged(frmEditor& window) {
  App& a = app();
  StepRunner steps;
  steps.step([&] {
    const int n = window.slot();
    if (n > 0) a.DocSlots.at(size_t(n)).Modified = true;
  });
  steps.step([&] { window.setFileUndoable(false); });
  steps.step([&] { setToolButtonEnabled("Undo", true); });
  // A loaded or saved document shows its name as given; proper case tells
  // that the text has changed since.
  steps.step([&] { window.setCaption(ProperCase(window.Caption())); });
  steps.step([&] { window.mnuUndo->setEnabled(true); });
}

void setSelectionItemsEnabled(frmEditor& window, bool on) {
  for (QAction* item :
       {window.mnuLcase, window.mnuUcase, window.mnuTitlecase, window.mnuCut, window.mnuCopy, window.mnuAppend})
    if (item) item->setEnabled(on);
  setToolButtonEnabled("Cut", on);
  setToolButtonEnabled("Copy", on);
}

void SelectionChanged(frmEditor& window) {
  const RichTextBox& box = *window.rtfTextBox;
  const int length = TrueSelLength(box);
  const bool selected = length >= 1;
  if (selected && !window.m_SelRestore) RecordSelection(box.SelStart(), length);
  setSelectionItemsEnabled(window, selected);
}

void AltKeyScroll(frmEditor& window, int* keyCode, int shift) {
  if (!keyCode || shift != AltMask) return;
  const int key = *keyCode;
  if (key == kUp || key == kDown) {
    // Every document, this one included, moves by one line. The key ends
    // here: the control has nothing of its own to do with it.
    for (frmEditor* w : editorWindows()) w->rtfTextBox->LineScroll(key == kUp ? -1 : 1);
    *keyCode = 0;
  } else if (key == kPageUp || key == kPageDown) {
    // Every document is brought to this one's first visible line, which
    // itself does not page.
    *keyCode = 0;
    const int first = window.rtfTextBox->GetFirstVisibleLine();
    for (frmEditor* w : editorWindows()) w->rtfTextBox->LineScroll(first - w->rtfTextBox->GetFirstVisibleLine());
  }
}

QMenu* ShowPopupMenu(frmEditor& window, int button, int shift, int x, int y) {
  if (button != RightButton) return nullptr;
  QMenu* menu = (shift & CtrlMask) ? window.mnuSend : window.mnuEdit;
  if (!menu) return nullptr;
  // Centred on the mouse position (x and y come in twips).
  const QPoint at = window.rtfTextBox->mapToGlobal(QPoint(x / kTwipsPerPixel, y / kTwipsPerPixel));
  const QSize hint = menu->sizeHint();
  menu->popup(at - QPoint(hint.width() / 2, hint.height() / 2));
  return menu;
}

void UpdateMarginPointer(frmEditor& window, int x) {
  // Over the left margin of the scheme (its indent in 200-twip steps) the
  // pointer turns into an arrow pointing into the text.
  const int limit = indentSteps(app().SchemeBuffer) * 200 + 1;
  RichTextBox& box = *window.rtfTextBox;
  if (x < limit) {
    static const QCursor margin = marginCursor();
    box.setMouseIcon(margin);
    box.setMousePointer(99);
  } else {
    box.setMousePointer(0);
  }
}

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

}  // namespace qv
