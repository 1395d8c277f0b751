#pragma once
// The editor window's Edit menu commands that work on the text, the clipboard
// and the selection, and the one-level undo of whole-document changes. The
// window's members and _Click handlers of the same names forward here.
//
// Every change goes through the document control's own editing operations,
// so its undo history records it and rich text keeps its formats.

#include <QString>

namespace qv {

class frmEditor;

// Undo: when the active editor window holds the undo snapshot (FileUndoable),
// the snapshot is loaded back into it, keeping its modified flag, and Undo is
// disabled; otherwise the window's control undoes its own last edit.
void UndoCommand(frmEditor& window);

// Cut, Copy and Paste through the control's rich clipboard commands.
void CutCommand(frmEditor& window);
void CopyCommand(frmEditor& window);
void PasteCommand(frmEditor& window);

// Cut Line (F5): the caret's line goes into the window's m_CutLine as rich
// text and is removed with its line end; on the last line, which has none,
// an empty last line stays.
void CutLine(frmEditor& window);
// Cut To End (Shift+F5): removes the text from the caret to the end of its
// line; at the end of a line its line end goes, joining the next line.
void CutToEnd(frmEditor& window);
// Paste Line (F9): m_CutLine at the caret, then a line end.
void PasteLine(frmEditor& window);

// Append Clipboard (Ctrl+D): the clipboard text becomes the old clipboard
// text, CR LF and the selected text (also when either is empty).
void AppendClipboard(frmEditor& window);
// Empty Clipboard (Ctrl+E).
void EmptyClipboard();

// Select All (Ctrl+A).
void SelectAll(frmEditor& window);
// Get Last Selection (Ctrl+S): selects the history entry SelHistIndex of the
// window and moves the index on (0 to 3, then 0 again); this selection is not
// recorded in the history itself.
void GetLastSelection(frmEditor& window);

// The case commands replace the selection by its upper-, lower- or
// proper-case form as plain text, in the format of the insertion point.
// Nothing happens without a selection.
void UpperCaseSelection(frmEditor& window);
void LowerCaseSelection(frmEditor& window);
void TitleCaseSelection(frmEditor& window);

// Case forms of a Latin-1 text, character for character: a character whose
// other case lies outside Latin-1 (ÿ, µ) or is more than one character (ß)
// stays as it is, so the text's length and bytes stay valid.
QString UpperCaseText(const QString& text);
QString LowerCaseText(const QString& text);
// Proper case: each word's first letter upper case, the rest lower case; a
// word starts the text and follows a space, tab, line end, VT, FF or NUL.
QString ProperCase(const QString& text);

}  // namespace qv
