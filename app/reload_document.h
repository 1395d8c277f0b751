#pragma once
// The one road by which the result of a whole-document command comes back
// into an editor: the old content is kept as the undo snapshot "UNDO.RTF",
// the file is loaded, and the caret and the scroll position are put back where
// the user had them.
//
// Contract with the callers:
//  * The caller has produced the file; ReloadDocument never writes it.
//  * Every reload of a file other than UndoFile (exact, case-sensitive
//    comparison of the paths) first overwrites UndoFile with the control's
//    content as rich text. Undo reloads UndoFile itself, so it never destroys
//    the snapshot it loads.
//  * The load is a change of the text, so it clears the window's
//    FileUndoable; after a successful reload of a transformation result the
//    caller sets FileUndoable to true. Undo notes the slot's Modified flag
//    before the reload and puts it back afterwards.
//
// Errors in any step are skipped and the rest runs; the most recent one is
// shown once at the end (its description, OK button, default title).

#include <QString>
#include <cstdint>

namespace qv {

class RichTextBox;

// fileType 0 loads rich text, 1 plain text (which takes the scheme's "All
// Other Text" look).
void ReloadDocument(RichTextBox& control, const QString& fileName, int16_t fileType);

}  // namespace qv
