#pragma once
// What an editor window does when its document control reports typing,
// caret moves, keys and the mouse: the line display in the main window's
// status bar, marking the document changed, the commands that need a
// selection, the history of recent selections, scrolling all documents
// together with Alt, the right-click menus and the pointer over the margin.
// The window's event handlers of the same names forward here.

#include <QCursor>
#include <QString>

class QMenu;

namespace qv {

class frmEditor;

// The recent selections of all editor windows, entry 0 the newest; Get Last
// Selection walks through them.
struct SelectionHistory {
  int SelHistStart[4] = {0, 0, 0, 0};
  int SelHistLength[4] = {0, 0, 0, 0};
};
SelectionHistory& selectionHistory();
// Puts a selection at entry 0; the others move down and the oldest goes.
void RecordSelection(int start, int length);

// "Line 5 of 120 ": the caret's line from 1 and the line count.
QString LineDisplayText(int caretLine, int lineCount);
// Writes the line display of the window into the status panel "Range".
void ShowLineNum(frmEditor& window);

// The text changed: the document is marked modified, Undo goes to the
// control from now on and is enabled, and the caption shows proper case.
void TextChanged(frmEditor& window);
// The selection or the caret moved: a selection is recorded (unless Get Last
// Selection made it) and the items that need one follow its presence.
void SelectionChanged(frmEditor& window);
// Enables the eight selection items (the three case items, Cut, Copy, Append
// Clipboard, and the Cut and Copy buttons of the toolbar), or disables them.
void setSelectionItemsEnabled(frmEditor& window, bool on);

// Alt+Up/Down scroll every editor window by one line; Alt+Page Up/Down line
// every window up with this one's first visible line. Sets *keyCode to 0 for
// the keys it handles.
void AltKeyScroll(frmEditor& window, int* keyCode, int shift);
// Right button: the Edit menu, or with Ctrl the Send To menu, as a pop-up
// centred on the mouse (x, y in twips from the control's top left). Returns
// the menu opened (nullptr for none).
QMenu* ShowPopupMenu(frmEditor& window, int button, int shift, int x, int y);
// The custom pointer over the scheme's left margin (x in twips), the default
// one elsewhere.
void UpdateMarginPointer(frmEditor& window, int x);
// The pointer over the left margin: a 32 x 32 arrow pointing up and to the
// right, hot spot at its tip (column 12, row 0).
QCursor marginCursor();

// Enables or disables a toolbar button of the main window by its key
// (nothing without a main window).
void setToolButtonEnabled(const char* key, bool on);

}  // namespace qv
