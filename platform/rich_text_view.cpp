// The Scintilla view inside the document control: keys, mouse, drops and
// accessibility, turned into the control's events.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDragLeaveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/rich_text_box_impl.h"
#include "platform/rtf_reader.h"

namespace qv {

namespace {
int shiftMaskOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ShiftMask;
  if (m & Qt::ControlModifier) s |= CtrlMask;
  if (m & Qt::AltModifier) s |= AltMask;
  return s;
}

int buttonMaskOf(Qt::MouseButtons b) {
  int m = 0;
  if (b & Qt::LeftButton) m |= LeftButton;
  if (b & Qt::RightButton) m |= RightButton;
  if (b & Qt::MiddleButton) m |= MiddleButton;
  return m;
}


// The component's accessibility layer turns the caret position into a
// character offset by counting from the start of the document on every caret
// move and repaint, about 0.1 s at the end of a million-line program. Unless
// an assistive tool is running, our views get a plain editable-text
// interface instead.
QAccessibleInterface* plainAccessible(const QString&, QObject* o) {
  if (!o || !o->property("qvRichTextView").toBool() || QAccessible::isActive()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::EditableText);
}
}  // namespace

void installPlainAccessibility(QWidget* view) {
  view->setProperty("qvRichTextView", true);
  // Installed after the component's own factory, so it is asked first.
  static const bool installed = [] {
    QAccessible::installFactory(plainAccessible);
    return true;
  }();
  (void)installed;
}

int vbKeyCodeFromQt(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return 48 + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 111;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: break;
  }
  // Shifted digits on a US layout arrive as their symbols.
  static const char shiftedDigits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (k == shiftedDigits[i]) return 48 + i;
  return 0;
}

bool RichTextView::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Menu shortcuts of the window win over the control's own keys, as
    // accelerators do; plain typing always reaches the control.
    auto* ke = static_cast<QKeyEvent*>(e);
    Qt::KeyboardModifiers m = ke->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (m == Qt::NoModifier && !ke->text().isEmpty() && ke->text().at(0).unicode() >= 32) {
      e->accept();
      return true;
    }
    return QAbstractScrollArea::event(e);
  }
  bool r = QsciScintillaBase::event(e);
  d->flush();
  return r;
}

void RichTextView::keyPressEvent(QKeyEvent* e) {
  int code = vbKeyCodeFromQt(e->key());
  int shift = shiftMaskOf(e->modifiers());
  emit d->q->KeyDown(&code, shift);
  if (code == 0) {
    e->accept();
    return;
  }
  // Clipboard keys go through the control's own rich clipboard commands.
  Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
  int k = e->key();
  if ((m == Qt::ControlModifier && k == Qt::Key_X) || (m == Qt::ShiftModifier && k == Qt::Key_Delete)) {
    d->q->Cut();
    e->accept();
    return;
  }
  if ((m == Qt::ControlModifier && k == Qt::Key_C) || (m == Qt::ControlModifier && k == Qt::Key_Insert)) {
    d->q->Copy();
    e->accept();
    return;
  }
  if ((m == Qt::ControlModifier && k == Qt::Key_V) || (m == Qt::ShiftModifier && k == Qt::Key_Insert)) {
    d->q->Paste();
    e->accept();
    return;
  }
  QString text = e->text();
  if (text.size() == 1 && text.at(0).unicode() <= 255 && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
    int ascii = text.at(0).unicode();
    int original = ascii;
    emit d->q->KeyPress(&ascii);
    if (ascii == 0) {
      e->accept();
      return;
    }
    if (ascii != original && ascii > 0 && ascii <= 255) {
      if (SendScintilla(SCI_GETREADONLY)) return;
      // A handler may change the character typed.
      char c = char(ascii);
      if (ascii == 13) {
        SendScintilla(SCI_NEWLINE);
      } else if (ascii == 8) {
        SendScintilla(SCI_DELETEBACK);
      } else {
        SendScintilla(SCI_REPLACESEL, 0UL, QByteArray(1, c).constData());
      }
      d->flush();
      e->accept();
      return;
    }
  }
  QsciScintillaBase::keyPressEvent(e);
  d->flush();
}


void RichTextView::keyReleaseEvent(QKeyEvent* e) {
  int code = vbKeyCodeFromQt(e->key());
  int shift = shiftMaskOf(e->modifiers());
  emit d->q->KeyUp(&code, shift);
  if (code == 0) {
    e->accept();
    return;
  }
  QsciScintillaBase::keyReleaseEvent(e);
}

// Mouse positions are reported in twips from the control's top left.
QPoint RichTextView::twips(QMouseEvent* e) const {
  QPoint p = viewport()->mapTo(d->q, e->position().toPoint());
  return p * 15;
}

void RichTextView::mousePressEvent(QMouseEvent* e) {
  QsciScintillaBase::mousePressEvent(e);
  d->flush();
  QPoint p = twips(e);
  emit d->q->MouseDown(buttonMaskOf(e->button()), shiftMaskOf(e->modifiers()), p.x(), p.y());
}

void RichTextView::mouseMoveEvent(QMouseEvent* e) {
  QsciScintillaBase::mouseMoveEvent(e);
  d->flush();
  QPoint p = twips(e);
  emit d->q->MouseMove(buttonMaskOf(e->buttons()), shiftMaskOf(e->modifiers()), p.x(), p.y());
  // The component sets its own pointer as the mouse moves; a custom
  // pointer chosen by the program stays.
  if (d->mousePointer == 99) viewport()->setCursor(d->mouseIcon);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* e) {
  QsciScintillaBase::mouseReleaseEvent(e);
  d->flush();
  QPoint p = twips(e);
  emit d->q->MouseUp(buttonMaskOf(e->button()), shiftMaskOf(e->modifiers()), p.x(), p.y());
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent* e) {
  QsciScintillaBase::mouseDoubleClickEvent(e);
  d->flush();
}

void RichTextView::inputMethodEvent(QInputMethodEvent* e) {
  QsciScintillaBase::inputMethodEvent(e);
  d->flush();
}

// The editor window opens its own menus on the right button.
void RichTextView::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

// Text dragged out of the control carries its formats along.
QMimeData* RichTextView::toMimeData(const QByteArray& text, bool rectangular) const {
  QMimeData* mime = QsciScintillaBase::toMimeData(text, rectangular);
  int s = d->selStart(), e = d->selEnd();
  if (!rectangular && e - s == text.size() && d->bytes(s, e - s) == text)
    mime->setData(QString::fromLatin1(kRtfMime), d->rtfOf(s, e));
  return mime;
}

void RichTextView::dropEvent(QDropEvent* e) {
  QByteArray rtf = e->mimeData()->data(QString::fromLatin1(kRtfMime));
  if (!looksLikeRtf(rtf) || SendScintilla(SCI_GETREADONLY)) {
    QsciScintillaBase::dropEvent(e);
    d->flush();
    return;
  }
  // Rich text dropped: insert it with its formats; a move within the
  // control takes the original away in the same undo step.
  QDragLeaveEvent leave;
  QsciScintillaBase::dragLeaveEvent(&leave);  // takes the drop caret away
  QPoint at = e->position().toPoint();
  int pos = int(SendScintilla(SCI_POSITIONFROMPOINT, (unsigned long)at.x(), (long)at.y()));
  bool move = e->source() == this && e->dropAction() == Qt::MoveAction;
  int s = d->selStart(), end = d->selEnd();
  e->acceptProposedAction();
  if (move && pos >= s && pos <= end) return;  // dropped onto itself
  RtfDocument doc = readRtf(rtf, d->styles.format(d->insertionStyle()));
  SendScintilla(SCI_BEGINUNDOACTION);
  if (move) {
    SendScintilla(SCI_DELETERANGE, (unsigned long)s, (long)(end - s));
    if (pos > end) pos -= end - s;
  }
  SendScintilla(SCI_SETEMPTYSELECTION, (unsigned long)pos);
  d->insertDocument(doc);
  SendScintilla(SCI_ENDUNDOACTION);
  d->flush();
}

}  // namespace qv
