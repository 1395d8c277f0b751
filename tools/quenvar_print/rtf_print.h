#pragma once
// The document quenvar-print prints: an RTF file read with the program's own
// RTF reader (a plain file as plain text), with its fonts, sizes, colors,
// backgrounds, styles and left indent.

#include <QByteArray>
#include <memory>

class QTextDocument;

namespace qv {

std::unique_ptr<QTextDocument> printDocumentFrom(const QByteArray& bytes);

}  // namespace qv
