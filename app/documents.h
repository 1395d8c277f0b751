#pragma once
// Documents: the slot table through which each editor window finds its file
// name, modified flag and scheme; opening, creating and saving documents; and
// the recent-file list kept in the settings and shown in every File menu.
//
// Slot 0 belongs to the main window and is never given to a document. Tables
// only grow: a closed window's slot is marked Free and given out again.

#include <QString>
#include <cstdint>

class QWidget;

namespace qv {

class frmEditor;

// Entries of the recent-file list (section "RecentFiles", "RecentFile1" the
// most recent); the number of file entries of the recent menus.
constexpr int RecentFileCapacity = 8;

// Both tables with slot 0 only (the main window's load).
void CreateDocumentSlots();
// The first free slot from 1 up, or a new one at the end; marked not free.
int16_t FindFreeSlot();
// The slot a window's tag names; -1 when it names none.
int SlotOfTag(const QString& tag);

// A new, empty document window ("Untitled n"). Returns the window (nullptr
// when it could not be made).
frmEditor* NewDocument();
// Opens a file in a new document window. The caller's name comes back trimmed.
// Returns the window, or nullptr when nothing was opened.
frmEditor* OpenDocument(QString& fileName);
frmEditor* OpenDocument(const QString& fileName);
// Writes the window's text to the file: rich text when the name ends in
// ".RTF", plain text otherwise. False (with the message shown) on failure.
bool SaveDocument(frmEditor* window, const QString& fileName);

// Moves the file to the top of the stored list (nothing for a missing file).
void AddRecentFile(const QString& fileName);
// Writes the stored list into the File menus of all windows.
void RefreshRecentMenus();
// Drops the entries whose files no longer exist.
void PruneRecentFiles();
// "C:\ ...\tail": the path cut to about maxLength characters for display.
QString ShortenPath(const QString& path, int maxLength);
// The caption of recent entry number (from 1): "&n", separator, short path.
QString RecentFileCaption(int number, const QString& separator, const QString& path);

}  // namespace qv
