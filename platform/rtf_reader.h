#pragma once
// Reads RTF into an RtfDocument: the program's own dialect exactly, and what
// other word processors write as far as plain colored text goes (fonts,
// colors, sizes, bold, italic, underline, strike, backgrounds, escapes and
// Unicode characters). Pictures, objects, fields' instructions and unknown
// destinations are skipped. Damaged input loads what can be read: the reader
// is one loop with an explicit group stack, reserves nothing by a number found
// in the input, and always ends.

#include <QByteArray>
#include <functional>

#include "platform/rtf_document.h"

namespace qv {

// True when the bytes start (after white space) with "{\rtf".
bool looksLikeRtf(const char* data, qsizetype size);
inline bool looksLikeRtf(const QByteArray& b) { return looksLikeRtf(b.constData(), b.size()); }

// base: the format of text that the RTF does not format itself (an undeclared
// font keeps base's face, an undeclared color base's color).
RtfDocument readRtf(const char* data, qsizetype size, const CharFormat& base = defaultCharFormat());
inline RtfDocument readRtf(const QByteArray& b, const CharFormat& base = defaultCharFormat()) {
  return readRtf(b.constData(), b.size(), base);
}

// The same on input read block by block: source fills up to capacity bytes
// of buffer and answers how many it gave, 0 at the end (an exception it
// throws ends the reading). The document is the one the whole input in
// memory gives; sizeHint (the input's size, when known) only sizes buffers.
// A colored program's RTF is ten times its text, and this way never sits in
// memory at once.
using RtfSource = std::function<qsizetype(char* buffer, qsizetype capacity)>;
RtfDocument readRtf(const RtfSource& source, qsizetype sizeHint, const CharFormat& base = defaultCharFormat());

}  // namespace qv
