#pragma once
// The window half of the colorizer: what the user sees around the pass of
// colorizer.h. The wait cursor while it runs; above 200 lines the status
// text "Processing... [Esc] to cancel" and the progress window; the refusal
// of a file with LF-only line ends; the cancel message; the colored result
// loaded back into the control through ReloadDocument (with its undo copy
// and the caret and top line put back); the error message of a failed run.
//
// A cancelled, refused or failed run leaves the control as it was.

#include <QString>

namespace qv {

class RichTextBox;
struct SchemeRecord;

// Colors the plain program in inputPath into "TEMP3.TXT" with the scheme
// buffer and loads it into control. True when the control was reloaded.
// An empty path or a missing file does nothing.
bool ColorizeFile(RichTextBox& control, bool viewByModes, const QString& inputPath);

// The document control takes the closing "\par}" as the end of the last line,
// so a colored program whose input ended in a line end gets one more, empty,
// paragraph before the closing (output as the colorizer pass wrote it from
// input). quenvar-tool does the same, so that its RTF is the window's.
void keepFinalLineEnd(const QString& input, const QString& output, const SchemeRecord& scheme);

// The status text while the colorizer runs.
QString colorizeStatusText();

}  // namespace qv
