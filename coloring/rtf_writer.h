#pragma once
// Every piece of RTF the program writes. A colored document is a text file of
// CR LF lines:
//
//   RtfPrologue()                       the scheme's RtfHeader without trailing spaces
//   ParagraphPrefix(true)  + line 1     "\li<indent> " then the text with format codes
//   ParagraphPrefix(false) + line 2...  "\par\li<indent> " ...
//   RtfClosing()                        "\par}"
//
// with CategoryFormat(set, category) before each colored stretch,
// NormalTextFormat() back to the "All Other Text" look, and every character of
// program text through EscapeRtfText. The prologue (font table, color table,
// paragraph defaults) is computed once by BuildRtfHeader when a scheme is
// saved and stored in the scheme record.
//
// Each function comes in two forms: one on an explicit record (for passes that
// are handed their scheme) and one on the program's scheme buffer.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "coloring/scheme_record.h"

namespace qv {

class RichTextBox;

// The longest prologue a scheme record can hold.
constexpr int kMaxRtfHeader = 512;

// "\redR\greenG\blueB" of a 0x00BBGGRR value.
QString ColorToRtf(uint32_t color);

// "\f<FontIndex>\fs<2 x FontSize>\cf<ColorIndex>" then "\b"/"\b0", "\i"/"\i0",
// "\strike"/"\strike0", "\ul"/"\ul0" and one space, from the category's
// current indices and style flags.
QString BuildFormatCode(const SchemeRecord& r, int set, int category);
QString BuildFormatCode(int set, int category);

// The opening and closing comment delimiters from the comment character:
// "(" -> "()", "[" -> "[]", "{" -> "{}", a double quote and "~" pair with
// themselves, anything else gives its first character twice. An empty comment
// character gives an empty result: callers then find no comment at all.
QString CommentPair(const SchemeRecord& r);
QString CommentPair();

// Recomputes the font and color tables, all FontIndex and ColorIndex values,
// RtfHeader, every FormatCode and RtfTrailer. A prologue longer than 512
// characters cannot be stored without cutting it, so such a scheme is refused
// as a whole: the record is left untouched and the reason is returned. An
// empty result means success.
QString buildRtfHeader(SchemeRecord& r);
// The same on the scheme buffer, with the wait cursor; a refusal is shown to
// the user and gives false, and the caller must then not save the record.
bool BuildRtfHeader();

// Backslash and braces escaped, and LF and CR as \'0a and \'0d (a reader
// drops them bare); every other character, control characters and
// characters up to 255 included, unchanged; a character above 255 as \uN?.
QString EscapeRtfText(const QString& text);
// The same on Latin-1 bytes, appended to out (for the streaming passes).
void appendEscapedRtf(std::string& out, std::string_view latin1);

// The stored FormatCode of a category trimmed, followed by one space.
QString CategoryFormat(const SchemeRecord& r, int set, int category);
QString CategoryFormat(int set, int category);

// "\plain" followed by the format code of "All Other Text".
QString NormalTextFormat(const SchemeRecord& r);
QString NormalTextFormat();

// "\li<twips> " for the first program line, "\par\li<twips> " for every
// later one; twips = Indent x 200 in 16-bit arithmetic.
QString ParagraphPrefix(const SchemeRecord& r, bool firstLine);
QString ParagraphPrefix(bool firstLine);

// The indent in twips. The product is 16-bit: a damaged record's step count
// is brought into 0..163, the range whose product fits, instead of wrapping
// into a negative indent.
int indentTwips(int16_t steps);

// The first and last line of a document: RtfHeader and RtfTrailer without
// their trailing spaces.
QString RtfPrologue(const SchemeRecord& r);
QString RtfPrologue();
QString RtfClosing(const SchemeRecord& r);
QString RtfClosing();

// Latin-1 bytes of RTF text built by the functions above (they never hold a
// character above 255).
std::string toRtfBytes(const QString& rtf);

// The one-word sample document of a category ("SampleText" in the category's
// font, size, color and styles, on the scheme's indent), with its final CR LF.
QString SampleRtf(const SchemeRecord& r, int set, int category);

// Writes the sample of the category of the scheme buffer to "sampletext.rtf"
// in the program folder, gives the control the scheme's background and loads
// the sample into it. Errors are skipped step by step.
void BuildSample(RichTextBox& control, int set, int category);

}  // namespace qv
