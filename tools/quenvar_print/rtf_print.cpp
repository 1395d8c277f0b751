/*
 * Turns the bytes of a file into a QTextDocument for the printer. RTF goes through the reader, and
 * other bytes are put into the same RtfDocument shape with one format, so one loop serves both.
 * The loop walks text and styles in step and gives the cursor runs of equal format and paragraph
 * breaks.
 */
#include "tools/quenvar_print/rtf_print.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/rtf_reader.h"

namespace qv {

namespace {

QTextCharFormat charFormatOf(const CharFormat& f) {
  QTextCharFormat c;
  c.setFont(f.toFont());
  c.setForeground(QColor::fromRgb(f.color | 0xff000000u));
  if (f.hasBack) c.setBackground(QColor::fromRgb(f.back | 0xff000000u));
  return c;
}

}  // namespace

std::unique_ptr<QTextDocument> printDocumentFrom(const QByteArray& bytes) {
  RtfDocument rtf;
  if (looksLikeRtf(bytes)) {
    rtf = readRtf(bytes);
  } else {
    rtf.text = bytes;
    // One style byte for each text byte: the loop below indexes both arrays with the same
    // position, so their lengths must agree.
    rtf.styles = QByteArray(bytes.size(), '\0');
    rtf.formats = {defaultCharFormat()};
  }
  auto doc = std::make_unique<QTextDocument>();
  doc->setUndoRedoEnabled(false);
  if (!rtf.formats.empty()) doc->setDefaultFont(rtf.formats.front().toFont());
  QTextCursor cursor(doc.get());
  QTextBlockFormat block;
  if (rtf.hasLeftIndent) block.setLeftMargin(rtf.leftIndent / 20.0);  // twips to points
  cursor.setBlockFormat(block);

  // Runs of one format, broken at every line end (CR LF, or a lone CR or LF).
  const QByteArray& text = rtf.text;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair is stepped over as one line end, so "A\r\nB" makes two blocks and not three.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      ++i;
      // i is already past the line end, so i - 1 is its last byte.
      cursor.insertBlock(block, charFormatOf(rtf.formatAt(i - 1)));
      continue;
    }
    qsizetype j = i;
    const char style = rtf.styles[i];
    while (j < n && rtf.styles[j] == style && text[j] != '\r' && text[j] != '\n') ++j;
    cursor.insertText(QString::fromLatin1(text.constData() + i, j - i), charFormatOf(rtf.formatAt(i)));
    i = j;
  }
  return doc;
}

}  // namespace qv
