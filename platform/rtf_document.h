#pragma once
// A piece of rich text as the document control holds it: Latin-1 text whose
// line breaks are CR LF, one format number per character, and the formats.

#include <QByteArray>
#include <vector>

#include "platform/rich_text_format.h"

namespace qv {

struct RtfDocument {
  QByteArray text;                 // one byte per character
  QByteArray styles;               // same length as text: index into formats
  std::vector<CharFormat> formats; // never empty; at most RichTextStyleTable::kCapacity
  int endFormat = 0;               // format of the insertion point after the last character
  int leftIndent = 0;              // paragraph left indent in twips (\li)
  bool hasLeftIndent = false;      // the source set \li at all

  const CharFormat& formatAt(qsizetype i) const { return formats[uchar(styles[i])]; }
};

}  // namespace qv
