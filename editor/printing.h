#pragma once
// The editor's two print commands.
//
// Print Plain Text prints the document's text itself on the default printer
// in character units: a header on the first page (the title, "Page #" with
// the page number, the date and the time), "Page #" lines on later pages,
// L - 4 text lines on the first page and L - 3 on the others, L being the
// page's lines less ten.
//
// Print Rich Text writes the colored document (with a header in the format
// of its first character) to "PrintRTF.RTF" and starts the print program of
// the setting "PrintProgram" with the file and "/p". On this system that is
// quenvar-print, built beside the program.

#include <QString>

namespace qv {

class RichTextBox;

struct PrintSources {
  RichTextBox* box = nullptr;      // the document (rtfTextBox)
  RichTextBox* scratch = nullptr;  // the window's hidden RTFTemp
  QString title;                   // the document's file name
};

void PrintPlain(const PrintSources& s);
void PrintFile(const PrintSources& s);

// The print program by default, and how the setting names it.
QString defaultPrintProgram();
// The program to start for a "PrintProgram" value: a path as it stands, a bare
// name found beside the program or on the search path; "" when there is none.
QString findPrintProgram(const QString& program);

// The short form of a path: this system has none, so the path unchanged.
QString ShortPath(const QString& path);
// The text up to its first NUL character, all of it without one.
QString CutAtNul(const QString& text);

// Lines per page for the printer's page and font (L above).
int PlainLinesPerPage(double pageHeightChars, double textHeightChars);

}  // namespace qv
