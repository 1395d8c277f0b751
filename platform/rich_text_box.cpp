// The document control on top of a Scintilla text component: the public
// members of RichTextBox.
//
// Why this component: it keeps text and styles as two flat byte arrays and
// lays out only the lines it paints, so a million-line program loads and
// scrolls at once; in a single-byte code page each Latin-1 byte is one
// position and with CR LF line ends a line break counts 2, exactly the
// positions the editor's commands compute with.

#include "platform/rich_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/file_helpers.h"
#include "app/vb_error.h"
#include "platform/rich_text_box_impl.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qv {

namespace {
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

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QWidget(parent), d(std::make_unique<RichTextBoxImpl>(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d->view = new RichTextView(d.get(), this);
  d->view->setObjectName(QStringLiteral("richTextView"));
  installPlainAccessibility(d->view);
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
  const auto readOrThrow = [&](char* buffer, qint64 capacity) {
    errno = 0;
    const qint64 n = f.read(buffer, capacity);
    if (n < 0 || f.error() != QFileDevice::NoError) throwFileError(errnoOf(f, path), path);
    return n;
  };
  // The start decides the kind; a file that is rich text is read block by
  // block while it is parsed, since its RTF is far bigger than its text.
  QByteArray data(qsizetype(1) << 16, Qt::Uninitialized);
  data.resize(readOrThrow(data.data(), data.size()));
  qsizetype blank = 0;
  while (blank < data.size() && (data[blank] == ' ' || data[blank] == '\t' || data[blank] == '\r' || data[blank] == '\n'))
    ++blank;
  const bool decided = blank < data.size() || f.atEnd();
  if (type == 0 && decided && looksLikeRtf(data)) {
    const CharFormat base = d->styles.format(d->length() > 0 ? d->styleAt(0) : d->emptyStyle);
    qsizetype given = 0;
    const RtfSource source = [&](char* buffer, qsizetype capacity) -> qsizetype {
      if (given < data.size()) {
        const qsizetype n = std::min(capacity, data.size() - given);
        std::memcpy(buffer, data.constData() + given, size_t(n));
        given += n;
        return n;
      }
      return qsizetype(readOrThrow(buffer, capacity));
    };
    RtfDocument doc = readRtf(source, qsizetype(f.size()), base);
    f.close();
    d->loadDocument(std::move(doc));
    return;
  }
  // Plain text, or a file named as rich text that is not: shown as it is.
  data += f.readAll();
  if (f.error() != QFileDevice::NoError) throwFileError(errnoOf(f, path), path);
  f.close();
  if (type == 0 && looksLikeRtf(data)) {
    // Only blanks in the first block: decided on the whole file.
    d->loadDocument(readRtf(data, d->styles.format(d->length() > 0 ? d->styleAt(0) : d->emptyStyle)));
    return;
  }
  d->loadPlain(data);
}

void RichTextBox::SaveFile(const QString& path, int type) const {
  QFile f(path);
  errno = 0;
  if (QFileInfo(path).isDir()) throwFileError(EISDIR, path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throwFileError(errnoOf(f, path), path);
  const auto put = [&](const char* data, size_t n) {
    errno = 0;
    if (f.write(data, qint64(n)) != qint64(n)) throwFileError(errnoOf(f, path), path);
  };
  if (type == 0) {
    // Written as it is made: the RTF of a colored program is ten times its
    // text and need not be held in memory at once.
    d->writeRtfOf(0, d->length(), put);
  } else {
    const QByteArray data = d->bytes(0, d->length());
    put(data.constData(), size_t(data.size()));
  }
  errno = 0;
  if (!f.flush()) throwFileError(errnoOf(f, path), path);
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
