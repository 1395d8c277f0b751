#pragma once
// Saving an editor window's document: Save under its name, the two Save As
// dialogs of the File menu and the prompt that offers to save a changed
// document when its window closes. The file itself is written by
// SaveDocument (app/documents.h), which picks rich text or plain text by the
// name and replaces the old file only once the new one is safely on disk.

#include <QString>

namespace qv {

class frmEditor;

// Save: a new document (or one whose path contains "Untitled") goes through
// Save As plain text; any other is written under its name. True when the
// document was written.
bool SaveCommand(frmEditor& window);

// The Save As dialogs. Plain text: title "Save As Plain Text File", every
// file or *.TXT, the current name proposed. Rich text: title "Save As Rich
// Text File", *.RTF, the current name with the extension RTF proposed. The
// format written follows the chosen name, not the dialog. Cancelling ends the
// command silently; any other failure of the command shows "Save Error ".
// True when the document was written.
bool SaveAsPlainText(frmEditor& window);
bool SaveAsRichText(frmEditor& window);

// The name Save As RTF proposes: PART.TXT gives PART.RTF, PART.NC gives
// PART.NC.RTF. Only the file's own name changes, never a folder of the path.
QString ProposedRtfName(const QString& fileName);

// The save prompt of a changed document, asked when its window closes. True
// refuses the close: Cancel, or Yes when the document could not be saved
// (the file dialog cancelled or the write failed), so nothing is lost.
bool QuerySave(frmEditor& window);

}  // namespace qv
