/*
 * Reduces an RTF document to its bare text and passes other files through as they are. The input
 * is read whole and closed before the output is set up, and the result is written in one piece and
 * then committed.
 */
#include <QFile>

#include "platform/rtf_reader.h"
#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

// The document control reads a rich text file whole, and so does this: the
// text is what File > Save As TXT writes after opening the file in the editor.
int runText(const QStringList& args) {
  const Options opt(args, {}, {});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool text IN OUT\n"
        "Writes the plain text of an RTF document, as the editor's File > Save As TXT\n"
        "writes it once the document is open: the characters in Latin-1, a CR LF for\n"
        "every paragraph, the formats dropped. This turns the RTF that colorize,\n"
        "replace and operate write back into a part program:\n"
        "  quenvar-tool operate --address XYZ --op '*' --value 25.4 --format '##0.0###' \\\n"
        "      part.nc - | quenvar-tool text - part_mm.nc\n"
        "An IN that is not RTF is copied unchanged, as the editor shows it.\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  const InputFile in(opt.positional().at(0));
  QFile f(in.path());
  if (!f.open(QIODevice::ReadOnly))
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(opt.positional().at(0), f.errorString())};
  QByteArray data = f.readAll();
  // An error in the middle of reading still yields the bytes read so far. They must not go on, or
  // a shortened program would be written as a success.
  if (f.error() != QFileDevice::NoError)
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(opt.positional().at(0), f.errorString())};
  f.close();
  // Bytes that do not look like RTF skip this block and are written exactly as read. For RTF only
  // the text is taken; the styles and formats end with doc.
  if (looksLikeRtf(data)) {
    RtfDocument doc = readRtf(data);
    data = std::move(doc.text);
  }
  OutputFile out(opt.positional().at(1));
  QFile o(out.path());
  // A short write counts as a failure, and so does a failed flush, as buffered bytes may fail only
  // then.
  if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(data) != data.size() || !o.flush())
    throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(opt.positional().at(1), o.errorString())};
  o.close();
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
