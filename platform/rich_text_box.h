#pragma once
// The document control: a rich text edit control with the members, events and
// edit messages the editor relies on. Positions are character offsets from 0
// in the plain text, whose lines end in CR LF (a line break counts 2); line
// numbers count from 0. Text is Latin-1: each character holds one byte 0-255.
//
// Failures of LoadFile/SaveFile are thrown as qv::VbError (app/vb_error.h)
// with the program's file error numbers.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

namespace qv {

class RichTextBoxImpl;

// Key state as the editor's handlers see it: 1 Shift, 2 Ctrl, 4 Alt.
enum KeyShift { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
// Mouse buttons: 1 left, 2 right, 4 middle.
enum MouseButtonMask { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// Key codes passed with KeyDown/KeyUp follow the classic virtual-key numbers
// (8 Back, 9 Tab, 13 Return, 27 Esc, 33 PageUp, 34 PageDown, 35 End, 36 Home,
// 37-40 arrows, 45 Insert, 46 Delete, 48-57 digits, 65-90 letters, 112-123
// F1-F12, 144 NumLock, 20 CapsLock).
int vbKeyCodeFromQt(int qtKey);

class RichTextBox : public QWidget {
  Q_OBJECT
 public:
  explicit RichTextBox(QWidget* parent = nullptr);
  ~RichTextBox() override;

  // Whole plain text (CR LF line ends). Writing replaces everything with
  // plain text in the current default format.
  QString Text() const;
  void setText(const QString& text);
  // Length of Text() and a piece of it, without copying the whole document.
  int TextLength() const;
  QString TextRange(int start, int end) const;

  int SelStart() const;
  void setSelStart(int pos);      // caret at pos, nothing selected
  int SelLength() const;          // full length, never negative
  void setSelLength(int length);  // selects from SelStart
  QString SelText() const;
  void setSelText(const QString& text);  // replaces the selection; caret after it
  QByteArray SelRTF() const;             // the selection as a complete RTF document
  void setSelRTF(const QByteArray& rtf); // replaces the selection by the RTF's content
  QColor SelColor() const;
  void setSelColor(const QColor& c);
  // Font of the selection (or of the caret's insertion point).
  QFont SelFont() const;
  void setSelFont(const QFont& f);
  bool SelBold() const; void setSelBold(bool on);
  bool SelItalic() const; void setSelItalic(bool on);
  bool SelUnderline() const; void setSelUnderline(bool on);
  bool SelStrikeThru() const; void setSelStrikeThru(bool on);

  int GetLineFromChar(int pos) const;
  // First hit of text in [start, end) (end -1: to the end), options 2 whole
  // word, 4 match case, 8 leave the selection alone; otherwise the hit is
  // selected. -1 when there is none.
  int Find(const QString& text, int start = 0, int end = -1, int options = 0);

  // type 0 rich text, 1 plain text. Loading replaces the whole content, is not
  // an undoable step, and a plain load takes the format of the first character
  // of the content it replaces.
  void LoadFile(const QString& path, int type);
  void SaveFile(const QString& path, int type) const;
  // The whole content as RTF, and loading RTF from memory.
  QByteArray TextRTF() const;
  void setTextRTF(const QByteArray& rtf);

  QColor BackColor() const;
  void setBackColor(const QColor& c);
  int MousePointer() const;            // 0 default, 99 custom
  void setMousePointer(int pointer);
  void setMouseIcon(const QCursor& cursor);  // the custom pointer (99)

  // Edit-control messages.
  void SetSel(int start, int end);          // EM_SETSEL; end -1 selects to the end
  void LineScroll(int lines);               // EM_LINESCROLL (vertical)
  int GetLineCount() const;                 // EM_GETLINECOUNT; an empty document has 1
  int LineIndex(int line = -1) const;       // EM_LINEINDEX; -1 the caret's line; -1 past the end
  int LineLength(int pos) const;            // EM_LINELENGTH of the line holding pos, without CR LF
  bool CanUndo() const;                     // EM_CANUNDO
  void Undo();                              // EM_UNDO
  bool CanRedo() const;
  void Redo();
  // Left indent of the paragraphs in twips (RTF \li), shown as a blank margin.
  int LeftIndent() const;
  void setLeftIndent(int twips);
  int GetFirstVisibleLine() const;          // EM_GETFIRSTVISIBLELINE
  QPoint CaretPos() const;                  // the caret's pixel position in this widget

  // Clipboard operations of the control itself, recorded in its undo history;
  // rich text travels with them.
  void Cut();
  void Copy() const;
  void Paste();
  void SelectAll();

  bool isReadOnly() const;
  void setReadOnly(bool ro);

  // The widget that has the keyboard focus inside this control.
  QWidget* editorWidget() const;

 signals:
  void Change();
  void SelChange();
  // Set *keyCode to 0 to swallow the key.
  void KeyDown(int* keyCode, int shift);
  void KeyUp(int* keyCode, int shift);
  void KeyPress(int* keyAscii);
  void MouseDown(int button, int shift, int x, int y);
  void MouseMove(int button, int shift, int x, int y);
  void MouseUp(int button, int shift, int x, int y);

 private:
  friend class RichTextBoxImpl;
  std::unique_ptr<RichTextBoxImpl> d;
};

// The selection length wherever a selection's size decides what is done. Our
// control reports full lengths, so this returns them unchanged; a negative
// length from a 16-bit report is widened as the classic control needed.
int TrueSelLength(const RichTextBox& box);
int TrueSelLength(int selStart, int selLength);

}  // namespace qv
