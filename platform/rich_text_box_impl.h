#pragma once
// Inside the document control: the Scintilla view it wraps and the state that
// turns the component's notifications into rich text behaviour. Included by
// the control's own source files only.
//
// Character formats become styles (RichTextStyleTable). The component gives
// inserted text style 0 and keeps no styles in its undo history, so every
// insertion is restyled: typed or pasted text takes the format of the
// character before it, text brought back by undo or redo gets the styles it
// had when it was removed, and format changes are undo steps of their own.
//
// Change events: the component's Qt layer does accessibility bookkeeping from
// the start of the document on every insert/delete notification, which makes
// a keystroke in a big document slow. We therefore ask only for the
// before-insert/before-delete notifications, remember what is coming, and
// finish the work (styles, Change, SelChange) right after the event or call
// that caused it.

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QColor>
#include <QCursor>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/rich_text_box.h"
#include "platform/rich_text_format.h"
#include "platform/rtf_document.h"

class QMimeData;

namespace qv {

using SB = QsciScintillaBase;
constexpr int kStrikeIndicator = 8;
inline const char* const kRtfMime = "text/rtf";
inline const char* const kRtfMimeAlt = "application/rtf";

inline int toBgr(QRgb c) { return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16); }

// Our views answer accessibility queries cheaply (see rich_text_view.cpp).
void installPlainAccessibility(QWidget* view);

class RichTextView;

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
  void writeRtfOf(int start, int end, const std::function<void(const char*, size_t)>& sink) const;
  void setupKeys();
  void setLeftMargin();
};

class RichTextView : public QsciScintillaBase {
 public:
  RichTextView(RichTextBoxImpl* d, QWidget* parent) : QsciScintillaBase(parent), d(d) {}

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  QPoint twips(QMouseEvent* e) const;
  RichTextBoxImpl* d;
};

}  // namespace qv
