// The document control on top of a Scintilla text component.
//
// Why this component: it keeps text and styles as two flat byte arrays and
// lays out only the lines it paints, so a million-line program loads and
// scrolls at once; in a single-byte code page each Latin-1 byte is one
// position and with CR LF line ends a line break counts 2, exactly the
// positions the editor's commands compute with.
//
// Character formats become styles (RichTextStyleTable). The component gives
// inserted text style 0 and keeps no styles in its undo history, so this file
// restyles every insertion: typed or pasted text takes the format of the
// character before it, text brought back by undo or redo gets the styles it
// had when it was removed, and format changes are undo steps of their own.
//
// Change events: the component's Qt layer does accessibility bookkeeping from
// the start of the document on every insert/delete notification, which makes
// a keystroke in a big document slow. We therefore ask only for the
// before-insert/before-delete notifications, remember what is coming, and
// finish the work (styles, Change, SelChange) right after the event or call
// that caused it.

#include "platform/rich_text_box.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "app/file_helpers.h"
#include "app/vb_error.h"
#include "platform/rich_text_format.h"
#include "platform/rtf_document.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qv {

namespace {
using SB = QsciScintillaBase;
constexpr int kStrikeIndicator = 8;
const char* const kRtfMime = "text/rtf";
const char* const kRtfMimeAlt = "application/rtf";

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

// The errno of a failed file operation, or the nearest one Qt's report allows.
int errnoOf(const QFile& f, const QString& path) {
  if (errno) return errno;
  switch (f.error()) {
    case QFileDevice::OpenError: return QFileInfo::exists(path) ? EACCES : ENOENT;
    case QFileDevice::PermissionsError: return EACCES;
    case QFileDevice::WriteError: case QFileDevice::ResourceError: return ENOSPC;
    default: return EIO;
  }
}

int toBgr(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }
}  // namespace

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

class RichTextView;

namespace {
// The component's accessibility layer turns the caret position into a
// character offset by counting from the start of the document on every caret
// move and repaint, about 0.1 s at the end of a million-line program. Unless
// an assistive tool is running, our views get a plain editable-text
// interface instead.
bool isOurView(QObject* o);
QAccessibleInterface* plainAccessible(const QString&, QObject* o) {
  if (!o || !isOurView(o) || QAccessible::isActive()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::EditableText);
}
}  // namespace

class RichTextBoxImpl {
 public:
  explicit RichTextBoxImpl(RichTextBox* box);

  RichTextBox* q;
  RichTextView* view = nullptr;
  RichTextStyleTable styles;
  QColor backColor = Qt::white;
  int mousePointer = 0;
  QCursor mouseIcon;
  int emptyStyle = 0;      // insertion format of an empty document
  int leftIndent = 0;      // twips
  int caretStyle = -1;     // insertion format chosen while nothing was selected
  int caretStylePos = -1;
  bool anyStrike = false;  // some style shows struck-through text

  // An insertion the component announced and that is restyled once done.
  struct Pending {
    int pos, len;
    QByteArray styles;  // exact styles, when known
    int single = -1;    // one style for all, when chosen by the caller
  };
  std::vector<Pending> pending;
  bool changed = false;
  int lastSelStart = 0, lastSelEnd = 0;
  int quiet = 0;                    // loading: no events, no history
  QByteArray nextStyles;            // styles for the next insertion made by us
  int nextSingle = -1;

  // Styles of removed text, for the undo and redo that bring it back.
  struct Blob { int pos; QByteArray styles; };
  std::vector<Blob> undoBlobs, redoBlobs;
  // Format changes recorded as undo steps of their own.
  struct FormatStep { int pos; QByteArray before, after; };
  std::unordered_map<int, FormatStep> formatSteps;
  int nextToken = 1;

  long send(unsigned msg, unsigned long w = 0, long l = 0) const;
  long sendPtr(unsigned msg, unsigned long w, const char* p) const;

  int length() const { return int(send(SB::SCI_GETLENGTH)); }
  int styleAt(int pos) const { return int(send(SB::SCI_GETSTYLEAT, pos)) & 0xff; }
  int selStart() const { return int(send(SB::SCI_GETSELECTIONSTART)); }
  int selEnd() const { return int(send(SB::SCI_GETSELECTIONEND)); }
  // A copy of part of the text. Copying leaves the component's gap where the
  // user edits; a pointer into the document would move it.
  QByteArray bytes(int pos, int len) const;
  QByteArray stylesOf(int pos, int len) const;
  int insertionStyle() const;
  int neighbourStyle(int pos, int len) const;

  void defineStyle(int style, const CharFormat& f);
  void refreshBackgrounds();
  void applyStyle(int pos, int len, int style);
  void applyStyles(int pos, const QByteArray& st);
  void updateStrike(int pos, int len, const char* st, int single);
  void markStyled();

  void onModified(int pos, int type, int len, int token);
  void flush();
  void applyPending(const Pending& p);
  QByteArray takeBlob(std::vector<Blob>& stack, int pos, int len);

  struct Writable {  // programmatic changes also work on a read-only control
    const RichTextBoxImpl* d;
    bool was;
    explicit Writable(const RichTextBoxImpl* d);
    ~Writable();
  };

  void loadContent(const QByteArray& text, const QByteArray& st, int single);
  void loadDocument(RtfDocument doc);
  void loadPlain(const QByteArray& text);
  void replaceSelection(const QByteArray& text, const QByteArray& st, int single);
  void insertDocument(const RtfDocument& doc);
  std::vector<int> mapFormats(const RtfDocument& doc);
  void restyleSelection(const std::function<void(CharFormat&)>& change);
  QByteArray rtfOf(int start, int end) const;
  void setupKeys();
  void setLeftMargin();
};

class RichTextView : public QsciScintillaBase {
 public:
  RichTextView(RichTextBoxImpl* d, QWidget* parent) : QsciScintillaBase(parent), d(d) {}

 protected:
  bool event(QEvent* e) override {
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
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override {
    int code = vbKeyCodeFromQt(e->key());
    int shift = shiftMaskOf(e->modifiers());
    emit d->q->KeyUp(&code, shift);
    if (code == 0) {
      e->accept();
      return;
    }
    QsciScintillaBase::keyReleaseEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QsciScintillaBase::mousePressEvent(e);
    d->flush();
    QPoint p = twips(e);
    emit d->q->MouseDown(buttonMaskOf(e->button()), shiftMaskOf(e->modifiers()), p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QsciScintillaBase::mouseMoveEvent(e);
    d->flush();
    QPoint p = twips(e);
    emit d->q->MouseMove(buttonMaskOf(e->buttons()), shiftMaskOf(e->modifiers()), p.x(), p.y());
    // The component sets its own pointer as the mouse moves; a custom
    // pointer chosen by the program stays.
    if (d->mousePointer == 99) viewport()->setCursor(d->mouseIcon);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QsciScintillaBase::mouseReleaseEvent(e);
    d->flush();
    QPoint p = twips(e);
    emit d->q->MouseUp(buttonMaskOf(e->button()), shiftMaskOf(e->modifiers()), p.x(), p.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QsciScintillaBase::mouseDoubleClickEvent(e);
    d->flush();
  }
  void dropEvent(QDropEvent* e) override;
  // Text dragged out of the control carries its formats along.
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override {
    QMimeData* mime = QsciScintillaBase::toMimeData(text, rectangular);
    int s = d->selStart(), e = d->selEnd();
    if (!rectangular && e - s == text.size() && d->bytes(s, e - s) == text) {
      QByteArray rtf = d->rtfOf(s, e);
      mime->setData(QString::fromLatin1(kRtfMime), rtf);
    }
    return mime;
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    QsciScintillaBase::inputMethodEvent(e);
    d->flush();
  }
  void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

 private:
  // Mouse positions are reported in twips from the control's top left.
  QPoint twips(QMouseEvent* e) const {
    QPoint p = viewport()->mapTo(d->q, e->position().toPoint());
    return p * 15;
  }
  RichTextBoxImpl* d;
};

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

namespace {
bool isOurView(QObject* o) { return o->property("qvRichTextView").toBool(); }
}  // namespace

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

// ---------------------------------------------------------------------------

RichTextBoxImpl::RichTextBoxImpl(RichTextBox* box) : q(box) {}

long RichTextBoxImpl::send(unsigned msg, unsigned long w, long l) const { return view->SendScintilla(msg, w, l); }
long RichTextBoxImpl::sendPtr(unsigned msg, unsigned long w, const char* p) const {
  return view->SendScintilla(msg, uintptr_t(w), p);
}

RichTextBoxImpl::Writable::Writable(const RichTextBoxImpl* d) : d(d), was(d->send(SB::SCI_GETREADONLY) != 0) {
  if (was) d->send(SB::SCI_SETREADONLY, 0);
}
RichTextBoxImpl::Writable::~Writable() {
  if (was) d->send(SB::SCI_SETREADONLY, 1);
}

QByteArray RichTextBoxImpl::bytes(int pos, int len) const {
  QByteArray out;
  if (len <= 0) return out;
  out.resize(qsizetype(len) + 1);
  struct TextRange { struct { long cpMin, cpMax; } chrg; char* lpstrText; } tr{{pos, pos + len}, out.data()};
  view->SendScintilla(SB::SCI_GETTEXTRANGE, 0UL, &tr);
  out.resize(len);
  return out;
}

QByteArray RichTextBoxImpl::stylesOf(int pos, int len) const {
  QByteArray out;
  if (len <= 0) return out;
  // The component hands out text and styles interleaved.
  QByteArray cells(qsizetype(len) * 2 + 2, '\0');
  struct TextRange { struct { long cpMin, cpMax; } chrg; char* lpstrText; } tr{{pos, pos + len}, cells.data()};
  view->SendScintilla(SB::SCI_GETSTYLEDTEXT, 0UL, &tr);
  out.resize(len);
  for (int i = 0; i < len; ++i) out[i] = cells[2 * i + 1];
  return out;
}

int RichTextBoxImpl::insertionStyle() const {
  int s = selStart();
  if (selEnd() == s && caretStyle >= 0 && caretStylePos == s) return caretStyle;
  if (length() == 0) return emptyStyle;
  if (selEnd() > s) return styleAt(s);
  return s > 0 ? styleAt(s - 1) : styleAt(0);
}

int RichTextBoxImpl::neighbourStyle(int pos, int len) const {
  if (pos > 0) return styleAt(pos - 1);
  if (pos + len < length()) return styleAt(pos + len);
  return emptyStyle;
}

void RichTextBoxImpl::defineStyle(int s, const CharFormat& f) {
  if (!view) return;
  sendPtr(SB::SCI_STYLESETFONT, s, f.font.isEmpty() ? styles.format(0).font.constData() : f.font.constData());
  send(SB::SCI_STYLESETSIZEFRACTIONAL, s, f.halfPoints * 50);
  send(SB::SCI_STYLESETFORE, s, toBgr(f.color));
  send(SB::SCI_STYLESETBACK, s, toBgr(f.hasBack ? f.back : backColor.rgb()));
  send(SB::SCI_STYLESETBOLD, s, f.bold);
  send(SB::SCI_STYLESETITALIC, s, f.italic);
  send(SB::SCI_STYLESETUNDERLINE, s, f.underline);
  if (f.strike) anyStrike = true;
}

void RichTextBoxImpl::refreshBackgrounds() {
  send(SB::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, toBgr(backColor.rgb()));
  // A caret that shows on dark schemes as well as on light ones.
  send(SB::SCI_SETCARETFORE, qGray(backColor.rgb()) < 128 ? 0xffffff : 0);
  for (int s = 0; s < 256; ++s)
    if (styles.used(s) && !styles.format(s).hasBack) send(SB::SCI_STYLESETBACK, s, toBgr(backColor.rgb()));
}

void RichTextBoxImpl::markStyled() {
  // Tell the component that everything is styled, so it never restyles.
  send(SB::SCI_STARTSTYLING, length(), 0);
}

void RichTextBoxImpl::updateStrike(int pos, int len, const char* st, int single) {
  // The component has no struck-through style: an indicator draws the line.
  if (!anyStrike || len <= 0) return;
  send(SB::SCI_SETINDICATORCURRENT, kStrikeIndicator);
  send(SB::SCI_INDICATORCLEARRANGE, pos, len);
  if (!st) {
    if (styles.format(single).strike) send(SB::SCI_INDICATORFILLRANGE, pos, len);
    return;
  }
  bool struck[256];
  for (int s = 0; s < 256; ++s) struck[s] = styles.used(s) && styles.format(s).strike;
  int runStart = -1;
  for (int i = 0; i <= len; ++i) {
    bool on = i < len && struck[uchar(st[i])];
    if (on && runStart < 0) runStart = i;
    if (!on && runStart >= 0) {
      send(SB::SCI_INDICATORFILLRANGE, pos + runStart, i - runStart);
      runStart = -1;
    }
  }
}

void RichTextBoxImpl::applyStyle(int pos, int len, int style) {
  if (len <= 0) return;
  send(SB::SCI_STARTSTYLING, pos, 0);
  send(SB::SCI_SETSTYLING, len, style);
  updateStrike(pos, len, nullptr, style);
  markStyled();
}

void RichTextBoxImpl::applyStyles(int pos, const QByteArray& st) {
  if (st.isEmpty()) return;
  send(SB::SCI_STARTSTYLING, pos, 0);
  sendPtr(SB::SCI_SETSTYLINGEX, st.size(), st.constData());
  updateStrike(pos, int(st.size()), st.constData(), 0);
  markStyled();
}

QByteArray RichTextBoxImpl::takeBlob(std::vector<Blob>& stack, int pos, int len) {
  if (stack.empty()) return {};
  Blob cur = std::move(stack.back());
  stack.pop_back();
  // Removals the component merged into one undo step (Backspace or Delete
  // held down) come back as one insertion: join their styles in text order.
  while (cur.styles.size() < len && !stack.empty()) {
    Blob& b = stack.back();
    if (b.pos == cur.pos + cur.styles.size()) cur.styles += b.styles;
    else if (b.pos == cur.pos) cur.styles = b.styles + cur.styles;
    else break;
    stack.pop_back();
  }
  if (cur.pos == pos && cur.styles.size() == len) return cur.styles;
  stack.clear();  // out of step: the rest would only mislead
  return {};
}

void RichTextBoxImpl::onModified(int pos, int type, int len, int token) {
  if (!view) return;
  if (type & SB::SC_MOD_CONTAINER) {
    auto it = formatSteps.find(token);
    if (it == formatSteps.end()) return;
    const FormatStep& st = it->second;
    applyStyles(st.pos, (type & SB::SC_PERFORMED_UNDO) ? st.before : st.after);
    changed = true;
    return;
  }
  if (quiet) return;
  bool collecting = send(SB::SCI_GETUNDOCOLLECTION) != 0;
  if (type & SB::SC_MOD_BEFOREINSERT) {
    changed = true;
    Pending p{pos, len, {}, -1};
    if (type & SB::SC_PERFORMED_UNDO) {
      p.styles = takeBlob(undoBlobs, pos, len);
    } else if (type & SB::SC_PERFORMED_REDO) {
      p.styles = takeBlob(redoBlobs, pos, len);
    } else {
      redoBlobs.clear();
      if (nextStyles.size() == len) p.styles = nextStyles;
      else if (nextSingle >= 0) p.single = nextSingle;
      nextStyles.clear();
      nextSingle = -1;
    }
    for (Pending& o : pending) {
      if (o.pos >= pos) o.pos += len;
      else if (o.pos + o.len > pos) o.len += len, o.styles.clear();
    }
    pending.push_back(std::move(p));
  } else if (type & SB::SC_MOD_BEFOREDELETE) {
    changed = true;
    if (pos == 0 && len == length() && len > 0) emptyStyle = styleAt(0);
    if (collecting) {
      Blob b{pos, stylesOf(pos, len)};
      if (type & SB::SC_PERFORMED_UNDO) {
        redoBlobs.push_back(std::move(b));
      } else {
        if (!(type & SB::SC_PERFORMED_REDO)) redoBlobs.clear();
        undoBlobs.push_back(std::move(b));
      }
    }
    for (auto it = pending.begin(); it != pending.end();) {
      Pending& o = *it;
      int end = pos + len;
      if (o.pos >= end) {
        o.pos -= len;
      } else if (o.pos + o.len > pos) {
        int keepBefore = std::max(0, pos - o.pos);
        int keepAfter = std::max(0, o.pos + o.len - end);
        o.pos = std::min(o.pos, pos);
        o.len = keepBefore + keepAfter;
        o.styles.clear();
      }
      if (o.len <= 0) it = pending.erase(it);
      else ++it;
    }
  }
}

void RichTextBoxImpl::applyPending(const Pending& p) {
  int n = length();
  int pos = std::clamp(p.pos, 0, n);
  int len = std::min(p.len, n - pos);
  if (len <= 0) return;
  if (p.styles.size() == len) {
    applyStyles(pos, p.styles);
    return;
  }
  int style = p.single;
  if (style < 0) {
    if (caretStyle >= 0 && caretStylePos == pos) style = caretStyle;
    else style = neighbourStyle(pos, len);
  }
  applyStyle(pos, len, style);
}

void RichTextBoxImpl::flush() {
  if (quiet || !view) return;
  if (!pending.empty()) {
    std::vector<Pending> ps;
    ps.swap(pending);
    for (const Pending& p : ps) applyPending(p);
    caretStyle = -1;
  }
  if (changed) {
    changed = false;
    emit q->Change();
  }
  int s = selStart(), e = selEnd();
  if (s != lastSelStart || e != lastSelEnd) {
    lastSelStart = s;
    lastSelEnd = e;
    if (caretStyle >= 0 && (s != caretStylePos || e != caretStylePos)) caretStyle = -1;
    emit q->SelChange();
  }
}

void RichTextBoxImpl::loadContent(const QByteArray& text, const QByteArray& st, int single) {
  Writable w(this);
  ++quiet;
  send(SB::SCI_SETUNDOCOLLECTION, 0);
  send(SB::SCI_CLEARALL);
  send(SB::SCI_SETINDICATORCURRENT, kStrikeIndicator);
  send(SB::SCI_INDICATORCLEARRANGE, 0, length());
  if (!text.isEmpty()) sendPtr(SB::SCI_ADDTEXT, text.size(), text.constData());
  if (st.size() == text.size() && !st.isEmpty()) applyStyles(0, st);
  else applyStyle(0, int(text.size()), single < 0 ? 0 : single);
  send(SB::SCI_EMPTYUNDOBUFFER);
  send(SB::SCI_SETUNDOCOLLECTION, 1);
  undoBlobs.clear();
  redoBlobs.clear();
  formatSteps.clear();
  pending.clear();
  nextStyles.clear();
  nextSingle = -1;
  caretStyle = -1;
  send(SB::SCI_SETEMPTYSELECTION, 0);
  send(SB::SCI_SCROLLCARET);
  --quiet;
  changed = true;
  flush();
}

std::vector<int> RichTextBoxImpl::mapFormats(const RtfDocument& doc) {
  std::vector<int> map(doc.formats.size());
  for (size_t i = 0; i < doc.formats.size(); ++i) map[i] = styles.styleFor(doc.formats[i]);
  return map;
}

void RichTextBoxImpl::loadDocument(RtfDocument doc) {
  anyStrike = false;
  styles.reset(doc.formats.empty() ? styles.format(insertionStyle()) : doc.formats[0]);
  std::vector<int> map = mapFormats(doc);
  bool identity = true;
  for (size_t i = 0; i < map.size(); ++i) identity = identity && map[i] == int(i);
  QByteArray& st = doc.styles;
  if (!identity) {
    uchar lut[256] = {};
    for (size_t i = 0; i < map.size() && i < 256; ++i) lut[i] = uchar(map[i]);
    char* p = st.data();
    for (qsizetype i = 0, n = st.size(); i < n; ++i) p[i] = char(lut[uchar(p[i])]);
  }
  if (doc.hasLeftIndent) {
    leftIndent = doc.leftIndent;
    setLeftMargin();
  }
  emptyStyle = doc.endFormat >= 0 && size_t(doc.endFormat) < map.size() ? map[doc.endFormat] : 0;
  loadContent(doc.text, st, 0);
}

void RichTextBoxImpl::loadPlain(const QByteArray& text) {
  // Plain text takes the format of the first character of what it replaces.
  CharFormat f = styles.format(length() > 0 ? styleAt(0) : emptyStyle);
  anyStrike = false;
  styles.reset(f);
  emptyStyle = 0;
  loadContent(text, {}, 0);
}

void RichTextBoxImpl::replaceSelection(const QByteArray& text, const QByteArray& st, int single) {
  Writable w(this);
  int s = selStart(), e = selEnd();
  if (single < 0 && st.size() != text.size()) single = insertionStyle();
  send(SB::SCI_BEGINUNDOACTION);
  send(SB::SCI_SETTARGETRANGE, s, e);
  nextStyles = st.size() == text.size() ? st : QByteArray();
  nextSingle = single;
  if (text.isEmpty()) {
    if (e > s) send(SB::SCI_REPLACETARGET, 0, reinterpret_cast<long>(""));
  } else {
    sendPtr(SB::SCI_REPLACETARGET, text.size(), text.constData());
  }
  nextStyles.clear();
  nextSingle = -1;
  send(SB::SCI_ENDUNDOACTION);
  int caret = s + int(text.size());
  send(SB::SCI_SETEMPTYSELECTION, caret);
  send(SB::SCI_SCROLLCARET);
  flush();
}

void RichTextBoxImpl::insertDocument(const RtfDocument& doc) {
  std::vector<int> map = mapFormats(doc);
  QByteArray st = doc.styles;
  char* p = st.data();
  for (qsizetype i = 0, n = st.size(); i < n; ++i) p[i] = char(map[uchar(p[i])]);
  replaceSelection(doc.text, st, -1);
}

void RichTextBoxImpl::restyleSelection(const std::function<void(CharFormat&)>& change) {
  int s = selStart(), e = selEnd();
  if (e <= s) {
    // Nothing selected: the change applies to what is typed next here.
    CharFormat f = styles.format(insertionStyle());
    change(f);
    caretStyle = styles.styleFor(f);
    caretStylePos = s;
    if (length() == 0) emptyStyle = caretStyle;
    return;
  }
  QByteArray before = stylesOf(s, e - s);
  int lut[256];
  std::fill(std::begin(lut), std::end(lut), -1);
  QByteArray after = before;
  char* p = after.data();
  for (qsizetype i = 0; i < after.size(); ++i) {
    int old = uchar(p[i]);
    if (lut[old] < 0) {
      CharFormat f = styles.format(old);
      change(f);
      lut[old] = styles.styleFor(f);
    }
    p[i] = char(lut[old]);
  }
  if (after == before) return;
  applyStyles(s, after);
  if (send(SB::SCI_GETUNDOCOLLECTION)) {
    int token = nextToken++;
    formatSteps[token] = FormatStep{s, std::move(before), std::move(after)};
    send(SB::SCI_ADDUNDOACTION, token, 0);
  }
  changed = true;
  flush();
}

QByteArray RichTextBoxImpl::rtfOf(int start, int end) const {
  int len = std::max(0, end - start);
  QByteArray st = stylesOf(start, len);
  QByteArray copy = bytes(start, len);
  return writeRtf(copy.constData(), st.constData(), len, [this](int s) -> const CharFormat& { return styles.format(s); },
                  leftIndent, len == 0 ? insertionStyle() : 0);
}

void RichTextBoxImpl::setLeftMargin() {
  int px = leftIndent > 0 ? (leftIndent + 14) / 15 : 0;
  send(SB::SCI_SETMARGINLEFT, 0, 2 + px);
}

void RichTextBoxImpl::setupKeys() {
  // The keys of a rich edit control, nothing of a programmer's editor.
  send(SB::SCI_CLEARALLCMDKEYS);
  auto bind = [this](int key, int mods, int cmd) { send(SB::SCI_ASSIGNCMDKEY, key | (mods << 16), cmd); };
  const int S = SB::SCMOD_SHIFT, C = SB::SCMOD_CTRL, A = SB::SCMOD_ALT;
  struct Move { int key, plain, extend, ctrl, ctrlExtend; } moves[] = {
      {SB::SCK_DOWN, SB::SCI_LINEDOWN, SB::SCI_LINEDOWNEXTEND, SB::SCI_PARADOWN, SB::SCI_PARADOWNEXTEND},
      {SB::SCK_UP, SB::SCI_LINEUP, SB::SCI_LINEUPEXTEND, SB::SCI_PARAUP, SB::SCI_PARAUPEXTEND},
      {SB::SCK_LEFT, SB::SCI_CHARLEFT, SB::SCI_CHARLEFTEXTEND, SB::SCI_WORDLEFT, SB::SCI_WORDLEFTEXTEND},
      {SB::SCK_RIGHT, SB::SCI_CHARRIGHT, SB::SCI_CHARRIGHTEXTEND, SB::SCI_WORDRIGHT, SB::SCI_WORDRIGHTEXTEND},
      {SB::SCK_HOME, SB::SCI_HOME, SB::SCI_HOMEEXTEND, SB::SCI_DOCUMENTSTART, SB::SCI_DOCUMENTSTARTEXTEND},
      {SB::SCK_END, SB::SCI_LINEEND, SB::SCI_LINEENDEXTEND, SB::SCI_DOCUMENTEND, SB::SCI_DOCUMENTENDEXTEND},
      {SB::SCK_PRIOR, SB::SCI_PAGEUP, SB::SCI_PAGEUPEXTEND, SB::SCI_PAGEUP, SB::SCI_PAGEUPEXTEND},
      {SB::SCK_NEXT, SB::SCI_PAGEDOWN, SB::SCI_PAGEDOWNEXTEND, SB::SCI_PAGEDOWN, SB::SCI_PAGEDOWNEXTEND},
  };
  for (const Move& m : moves) {
    bind(m.key, 0, m.plain);
    bind(m.key, S, m.extend);
    bind(m.key, C, m.ctrl);
    bind(m.key, C | S, m.ctrlExtend);
  }
  bind(SB::SCK_DELETE, 0, SB::SCI_CLEAR);
  bind(SB::SCK_DELETE, C, SB::SCI_DELWORDRIGHT);
  bind(SB::SCK_BACK, 0, SB::SCI_DELETEBACK);
  bind(SB::SCK_BACK, S, SB::SCI_DELETEBACK);
  bind(SB::SCK_BACK, C, SB::SCI_DELWORDLEFT);
  bind(SB::SCK_BACK, A, SB::SCI_UNDO);
  bind(SB::SCK_INSERT, 0, SB::SCI_EDITTOGGLEOVERTYPE);
  bind(SB::SCK_ESCAPE, 0, SB::SCI_CANCEL);
  bind(SB::SCK_RETURN, 0, SB::SCI_NEWLINE);
  bind(SB::SCK_RETURN, S, SB::SCI_NEWLINE);
  bind(SB::SCK_TAB, 0, SB::SCI_TAB);
  bind('Z', C, SB::SCI_UNDO);
  bind('Y', C, SB::SCI_REDO);
  bind('A', C, SB::SCI_SELECTALL);
}

// ---------------------------------------------------------------------------

RichTextBox::RichTextBox(QWidget* parent) : QWidget(parent), d(std::make_unique<RichTextBoxImpl>(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d->view = new RichTextView(d.get(), this);
  d->view->setObjectName(QStringLiteral("richTextView"));
  d->view->setProperty("qvRichTextView", true);
  // Installed after the component's own factory, so it is asked first.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(plainAccessible);
    return true;
  }();
  (void)factoryInstalled;
  layout->addWidget(d->view);
  setFocusProxy(d->view);

  d->send(SB::SCI_SETCODEPAGE, 0);
  d->send(SB::SCI_SETEOLMODE, SB::SC_EOL_CRLF);
  d->send(SB::SCI_SETPASTECONVERTENDINGS, 1);
  d->send(SB::SCI_SETLEXER, SB::SCLEX_CONTAINER);
  d->send(SB::SCI_SETMODEVENTMASK, SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE | SB::SC_MOD_CONTAINER);
  d->send(SB::SCI_USEPOPUP, 0);
  d->send(SB::SCI_SETMULTIPLESELECTION, 0);
  d->send(SB::SCI_SETRECTANGULARSELECTIONMODIFIER, SB::SCMOD_SUPER);
  d->send(SB::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
  d->send(SB::SCI_SETWRAPMODE, 0);
  // Like a rich edit control, the view scrolls on until the last line is
  // at the top, so any line can be brought to the top again after a reload.
  d->send(SB::SCI_SETENDATLASTLINE, 0);
  d->send(SB::SCI_SETSCROLLWIDTH, 1);
  d->send(SB::SCI_SETSCROLLWIDTHTRACKING, 1);
  d->send(SB::SCI_SETMARGINWIDTHN, 0, 0);
  d->send(SB::SCI_SETMARGINWIDTHN, 1, 0);
  d->send(SB::SCI_SETMARGINWIDTHN, 2, 0);
  d->send(SB::SCI_SETTABWIDTH, 8);
  // Keep the layout of every shown line: a very long line is measured once,
  // not again on every keystroke elsewhere.
  d->send(SB::SCI_SETLAYOUTCACHE, SB::SC_CACHE_PAGE);
  d->view->viewport()->setMouseTracking(true);
  d->send(SB::SCI_INDICSETSTYLE, kStrikeIndicator, SB::INDIC_STRIKE);
  d->send(SB::SCI_INDICSETFORE, kStrikeIndicator, 0);
  d->setupKeys();

  d->styles.onDefine = [this](int s, const CharFormat& f) { d->defineStyle(s, f); };
  CharFormat base = defaultCharFormat();
  d->sendPtr(SB::SCI_STYLESETFONT, SB::STYLE_DEFAULT, base.font.constData());
  d->send(SB::SCI_STYLESETSIZEFRACTIONAL, SB::STYLE_DEFAULT, base.halfPoints * 50);
  d->styles.reset(base);
  d->refreshBackgrounds();
  d->setLeftMargin();

  QObject::connect(d->view, &QsciScintillaBase::SCN_MODIFIED, this,
                   [this](int pos, int type, const char*, int len, int, int, int, int, int token, int) {
                     d->onModified(pos, type, len, token);
                   });
  QObject::connect(d->view, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int) { d->markStyled(); });
  // Selection moved by the component's own timers (drag scrolling): report
  // it once the current event is over.
  QObject::connect(d->view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if (updated & SB::SC_UPDATE_SELECTION) QTimer::singleShot(0, this, [this] { d->flush(); });
  });
}

RichTextBox::~RichTextBox() {
  // The view calls back into d while Qt takes it down; take it down first.
  RichTextView* view = d->view;
  d->view = nullptr;
  delete view;
}

QString RichTextBox::Text() const {
  int n = d->length();
  return QString::fromLatin1(d->bytes(0, n));
}

void RichTextBox::setText(const QString& text) {
  CharFormat f = d->styles.format(d->length() > 0 ? d->styleAt(0) : d->emptyStyle);
  d->anyStrike = false;
  d->styles.reset(f);
  d->emptyStyle = 0;
  d->loadContent(text.toLatin1(), {}, 0);
}

int RichTextBox::TextLength() const { return d->length(); }

QString RichTextBox::TextRange(int start, int end) const {
  int n = d->length();
  start = std::clamp(start, 0, n);
  end = std::clamp(end, start, n);
  return QString::fromLatin1(d->bytes(start, end - start));
}

int RichTextBox::SelStart() const { return d->selStart(); }

void RichTextBox::setSelStart(int pos) {
  pos = std::clamp(pos, 0, d->length());
  d->send(SB::SCI_SETEMPTYSELECTION, pos);
  d->send(SB::SCI_SCROLLCARET);
  d->flush();
}

int RichTextBox::SelLength() const { return d->selEnd() - d->selStart(); }

void RichTextBox::setSelLength(int length) {
  int s = d->selStart();
  int e = std::clamp(s + std::max(0, length), s, d->length());
  d->send(SB::SCI_SETSEL, s, e);
  d->send(SB::SCI_SCROLLCARET);
  d->flush();
}

QString RichTextBox::SelText() const { return TextRange(d->selStart(), d->selEnd()); }

void RichTextBox::setSelText(const QString& text) {
  QByteArray bytes = text.toLatin1();
  d->replaceSelection(bytes, {}, -1);
}

QByteArray RichTextBox::SelRTF() const { return d->rtfOf(d->selStart(), d->selEnd()); }

void RichTextBox::setSelRTF(const QByteArray& rtf) {
  if (!looksLikeRtf(rtf)) {
    setSelText(QString::fromLatin1(rtf));
    return;
  }
  RtfDocument doc = readRtf(rtf, d->styles.format(d->insertionStyle()));
  d->insertDocument(doc);
}

QColor RichTextBox::SelColor() const { return QColor(d->styles.format(d->insertionStyle()).color); }
void RichTextBox::setSelColor(const QColor& c) {
  QRgb rgb = c.rgb();
  d->restyleSelection([rgb](CharFormat& f) { f.color = rgb; });
}
QFont RichTextBox::SelFont() const { return d->styles.format(d->insertionStyle()).toFont(); }
void RichTextBox::setSelFont(const QFont& font) {
  d->restyleSelection([&font](CharFormat& f) { f.setFromFont(font); });
}
bool RichTextBox::SelBold() const { return d->styles.format(d->insertionStyle()).bold; }
void RichTextBox::setSelBold(bool on) {
  d->restyleSelection([on](CharFormat& f) { f.bold = on; });
}
bool RichTextBox::SelItalic() const { return d->styles.format(d->insertionStyle()).italic; }
void RichTextBox::setSelItalic(bool on) {
  d->restyleSelection([on](CharFormat& f) { f.italic = on; });
}
bool RichTextBox::SelUnderline() const { return d->styles.format(d->insertionStyle()).underline; }
void RichTextBox::setSelUnderline(bool on) {
  d->restyleSelection([on](CharFormat& f) { f.underline = on; });
}
bool RichTextBox::SelStrikeThru() const { return d->styles.format(d->insertionStyle()).strike; }
void RichTextBox::setSelStrikeThru(bool on) {
  d->restyleSelection([on](CharFormat& f) { f.strike = on; });
}

int RichTextBox::GetLineFromChar(int pos) const {
  pos = std::clamp(pos, 0, d->length());
  return int(d->send(SB::SCI_LINEFROMPOSITION, pos));
}

int RichTextBox::Find(const QString& text, int start, int end, int options) {
  int n = d->length();
  if (text.isEmpty() || start < 0 || start > n) return -1;
  if (end < 0 || end > n) end = n;
  if (end < start) return -1;
  QByteArray needle = text.toLatin1();
  int flags = 0;
  if (options & 2) flags |= SB::SCFIND_WHOLEWORD;
  if (options & 4) flags |= SB::SCFIND_MATCHCASE;
  d->send(SB::SCI_SETSEARCHFLAGS, flags);
  d->send(SB::SCI_SETTARGETRANGE, start, end);
  int hit = int(d->sendPtr(SB::SCI_SEARCHINTARGET, needle.size(), needle.constData()));
  if (hit < 0) return -1;
  if (options & 8) return hit;  // "no highlight": leave the selection alone
  int hitEnd = int(d->send(SB::SCI_GETTARGETEND));
  d->send(SB::SCI_SETSEL, hit, hitEnd);
  d->send(SB::SCI_SCROLLCARET);
  d->flush();
  return hit;
}

void RichTextBox::LoadFile(const QString& path, int type) {
  QFile f(path);
  errno = 0;
  if (QFileInfo(path).isDir()) throwFileError(EISDIR, path);
  if (!f.open(QIODevice::ReadOnly)) throwFileError(errnoOf(f, path), path);
  QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) throwFileError(errnoOf(f, path), path);
  f.close();
  if (type == 0 && looksLikeRtf(data)) {
    RtfDocument doc = readRtf(data, d->styles.format(d->length() > 0 ? d->styleAt(0) : d->emptyStyle));
    data = QByteArray();  // the RTF is far bigger than its text: let it go before loading
    d->loadDocument(std::move(doc));
  } else {
    // Plain text, or a file named as rich text that is not: shown as it is.
    d->loadPlain(data);
  }
}

void RichTextBox::SaveFile(const QString& path, int type) const {
  QByteArray data;
  if (type == 0) {
    data = TextRTF();
  } else {
    int n = d->length();
    data = d->bytes(0, n);
  }
  QFile f(path);
  errno = 0;
  if (QFileInfo(path).isDir()) throwFileError(EISDIR, path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throwFileError(errnoOf(f, path), path);
  if (f.write(data) != data.size() || !f.flush()) throwFileError(errnoOf(f, path), path);
  f.close();
  if (f.error() != QFileDevice::NoError) throwFileError(errnoOf(f, path), path);
}

QByteArray RichTextBox::TextRTF() const { return d->rtfOf(0, d->length()); }

void RichTextBox::setTextRTF(const QByteArray& rtf) {
  CharFormat base = d->styles.format(d->length() > 0 ? d->styleAt(0) : d->emptyStyle);
  if (!looksLikeRtf(rtf)) {
    // Not rich text after all: show it as it is rather than nothing.
    d->loadPlain(rtf);
    return;
  }
  d->loadDocument(readRtf(rtf, base));  // moved in: no copy of text or styles
}

QColor RichTextBox::BackColor() const { return d->backColor; }
void RichTextBox::setBackColor(const QColor& c) {
  d->backColor = c.isValid() ? QColor(c.rgb()) : QColor(Qt::white);
  d->refreshBackgrounds();
}

int RichTextBox::MousePointer() const { return d->mousePointer; }
void RichTextBox::setMousePointer(int pointer) {
  d->mousePointer = pointer;
  if (pointer == 99) d->view->viewport()->setCursor(d->mouseIcon);
  else d->view->viewport()->setCursor(Qt::IBeamCursor);
}
void RichTextBox::setMouseIcon(const QCursor& cursor) {
  d->mouseIcon = cursor;
  if (d->mousePointer == 99) d->view->viewport()->setCursor(cursor);
}

void RichTextBox::SetSel(int start, int end) {
  int n = d->length();
  if (start < 0) {
    // A negative start removes the selection and keeps the caret.
    d->send(SB::SCI_SETEMPTYSELECTION, d->send(SB::SCI_GETCURRENTPOS));
    d->flush();
    return;
  }
  if (end < 0 || end > n) end = n;
  start = std::min(start, n);
  d->send(SB::SCI_SETSEL, start, end);
  d->send(SB::SCI_SCROLLCARET);
  d->flush();
}

void RichTextBox::LineScroll(int lines) {
  d->send(SB::SCI_LINESCROLL, 0, lines);
  d->flush();
}

int RichTextBox::GetLineCount() const { return int(d->send(SB::SCI_GETLINECOUNT)); }

int RichTextBox::LineIndex(int line) const {
  int count = GetLineCount();
  if (line < 0) line = int(d->send(SB::SCI_LINEFROMPOSITION, d->send(SB::SCI_GETCURRENTPOS)));
  if (line >= count) return -1;
  return int(d->send(SB::SCI_POSITIONFROMLINE, line));
}

int RichTextBox::LineLength(int pos) const {
  int n = d->length();
  if (pos > n) return 0;
  auto lineLen = [this](int line) {
    return int(d->send(SB::SCI_GETLINEENDPOSITION, line) - d->send(SB::SCI_POSITIONFROMLINE, line));
  };
  if (pos < 0) {
    // The characters of the selected lines that are not selected.
    int s = d->selStart(), e = d->selEnd();
    int first = int(d->send(SB::SCI_LINEFROMPOSITION, s)), last = int(d->send(SB::SCI_LINEFROMPOSITION, e));
    if (s == e) return lineLen(first);
    int before = s - int(d->send(SB::SCI_POSITIONFROMLINE, first));
    int after = int(d->send(SB::SCI_GETLINEENDPOSITION, last)) - e;
    return std::max(0, before) + std::max(0, after);
  }
  return lineLen(int(d->send(SB::SCI_LINEFROMPOSITION, pos)));
}

bool RichTextBox::CanUndo() const { return d->send(SB::SCI_CANUNDO) != 0; }
void RichTextBox::Undo() {
  RichTextBoxImpl::Writable w(d.get());
  d->send(SB::SCI_UNDO);
  d->flush();
}
bool RichTextBox::CanRedo() const { return d->send(SB::SCI_CANREDO) != 0; }
void RichTextBox::Redo() {
  RichTextBoxImpl::Writable w(d.get());
  d->send(SB::SCI_REDO);
  d->flush();
}

int RichTextBox::LeftIndent() const { return d->leftIndent; }
void RichTextBox::setLeftIndent(int twips) {
  d->leftIndent = std::clamp(twips, 0, 31680);
  d->setLeftMargin();
}

int RichTextBox::GetFirstVisibleLine() const {
  int visible = int(d->send(SB::SCI_GETFIRSTVISIBLELINE));
  return int(d->send(SB::SCI_DOCLINEFROMVISIBLE, visible));
}

QPoint RichTextBox::CaretPos() const {
  int pos = int(d->send(SB::SCI_GETCURRENTPOS));
  int x = int(d->send(SB::SCI_POINTXFROMPOSITION, 0, pos));
  int y = int(d->send(SB::SCI_POINTYFROMPOSITION, 0, pos));
  return d->view->viewport()->mapTo(const_cast<RichTextBox*>(this), QPoint(x, y));
}

void RichTextBox::Copy() const {
  int s = d->selStart(), e = d->selEnd();
  if (e <= s) return;
  auto* mime = new QMimeData;
  mime->setText(TextRange(s, e));
  QByteArray rtf = d->rtfOf(s, e);
  mime->setData(QString::fromLatin1(kRtfMime), rtf);
  mime->setData(QString::fromLatin1(kRtfMimeAlt), rtf);
  QApplication::clipboard()->setMimeData(mime);
}

void RichTextBox::Cut() {
  if (isReadOnly() || SelLength() == 0) return;
  Copy();
  d->replaceSelection({}, {}, -1);
}

void RichTextBox::Paste() {
  if (isReadOnly()) return;
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime) return;
  for (const char* type : {kRtfMime, kRtfMimeAlt}) {
    QByteArray rtf = mime->data(QString::fromLatin1(type));
    if (looksLikeRtf(rtf)) {
      setSelRTF(rtf);
      return;
    }
  }
  if (!mime->hasText()) return;
  QString text = mime->text();
  // Pasted line ends become the document's CR LF.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar c : text) bytes.append(c.unicode() <= 255 ? char(c.unicode()) : '?');
  d->replaceSelection(bytes, {}, -1);
}

void RichTextBox::SelectAll() {
  d->send(SB::SCI_SETSEL, 0, d->length());
  d->flush();
}

bool RichTextBox::isReadOnly() const { return d->send(SB::SCI_GETREADONLY) != 0; }
void RichTextBox::setReadOnly(bool ro) { d->send(SB::SCI_SETREADONLY, ro ? 1 : 0); }

QWidget* RichTextBox::editorWidget() const { return d->view; }

int TrueSelLength(const RichTextBox& box) { return TrueSelLength(box.SelStart(), box.SelLength()); }

int TrueSelLength(int selStart, int selLength) {
  if (selLength >= 0) return selLength;
  // A 16-bit report wrapped the length: add back the 64K blocks it lost.
  long long full = (static_cast<long long>(selStart / 65536) + 1) * 65536 + selLength;
  return int(full);
}

}  // namespace qv
