#pragma once
// Writes a piece of rich text as a complete RTF document in the program's own
// dialect: a font table with families, a color table, "\deflang1033\pard\plain",
// one "\li" paragraph per line, the full format code at each change of format,
// and "\par}" at the end. Characters outside printable ASCII are written as
// \'hh so that every byte comes back unchanged.

#include <QByteArray>
#include <cstddef>
#include <functional>

#include "platform/rich_text_format.h"

namespace qv {

// text and styles have length bytes each; formatOf gives the format of a
// style number. leftIndent is the paragraph indent in twips.
QByteArray writeRtf(const char* text, const char* styles, qsizetype length,
                    const std::function<const CharFormat&(int)>& formatOf, int leftIndent,
                    int emptyStyle = 0);

// The same document handed to sink in blocks of about a megabyte as it is
// written, so that a whole colored program never sits in memory as RTF. An
// exception thrown by the sink ends the writing.
using RtfSink = std::function<void(const char* data, size_t size)>;
void writeRtf(const char* text, const char* styles, qsizetype length,
              const std::function<const CharFormat&(int)>& formatOf, int leftIndent, int emptyStyle,
              const RtfSink& sink);

struct RtfDocument;
QByteArray writeRtf(const RtfDocument& doc);

}  // namespace qv
