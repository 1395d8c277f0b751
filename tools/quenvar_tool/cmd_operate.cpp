/*
 * Does arithmetic on the numbers behind chosen address letters. Most of the code turns text
 * options into an OperateRequest and refuses bad ones, so that OperateFile starts with checked
 * values. The scheme's pieces, the files and the progress display are then set up, and
 * finishRtfPass receives the outcome together with the output. The count is reported last.
 */
#include <QRegularExpression>

#include "tools/quenvar_tool/rtf_pass_options.h"
#include "transforms/operate.h"

namespace qv::tool {

int runOperate(const QStringList& args) {
  const Options opt(args,
                    rtfPassValueOptions() << QStringLiteral("address") << QStringLiteral("op")
                                          << QStringLiteral("value") << QStringLiteral("format"),
                    rtfPassFlags() << QStringLiteral("exclude-comments"));
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
                 "Usage: quenvar-tool operate --address LETTERS --op +|-|*|/ --value V --format PICTURE\n"
                 "                            [--exclude-comments] [--lines A:B] IN OUT\n"
                 "Operate of the editor: the number after each of the address letters (letter\n"
                 "case counts) becomes the result of the operation, written by the picture, and\n"
                 "is marked in the look of \"/Block Skip\"; OUT is the whole document as RTF.\n"
                 "  --address     one or more letters, for example XYZ\n"
                 "  --value       a decimal number such as 0.5 or -2\n"
                 "  --format      a picture of 0 # . - such as ##0.0###: \"0\" places are always\n"
                 "                filled, \"#\" places show significant digits, the decimals are\n"
                 "                rounded halves away from zero\n"
                 "  --exclude-comments  no operation between the scheme's comment characters\n"
                 "%1\n"
                 "The count (\"12 Operations made.\") goes to standard error. A value that\n"
                 "overflows is left as it was.\n"
                 "%2")
                 .arg(rtfPassOptionsHelp(), exitCodesHelp(true)));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  // Presence is tested here and content further down, so a forgotten option is reported by its
  // name and not as a malformed value.
  for (const char* name : {"address", "op", "value", "format"})
    if (!opt.has(QLatin1String(name))) throw ToolError{ExitUsage, QStringLiteral("needs --%1").arg(QLatin1String(name))};

  OperateRequest rq;
  const QString address = opt.value(QStringLiteral("address"));
  // XYZ passes as three addresses; X1 and an empty text do not.
  if (!QRegularExpression(QStringLiteral("^[A-Za-z]+$")).match(address).hasMatch())
    throw ToolError{ExitUsage, QStringLiteral("Address must be a letter.")};
  rq.addresses = passText(address);
  const QString op = opt.value(QStringLiteral("op"));
  // The length is tested first because contains() looks for a substring: it would also accept an
  // empty text or "+-".
  if (op.size() != 1 || !QStringLiteral("+-*/").contains(op))
    throw ToolError{ExitUsage, QStringLiteral("Operator must be +-*/ ")};
  rq.spec.op = char(op.at(0).toLatin1());
  const QString value = opt.value(QStringLiteral("value"));
  if (!QRegularExpression(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$")).match(value).hasMatch())
    throw ToolError{ExitUsage, QStringLiteral("Value must be a valid number.")};
  rq.spec.value = value.toDouble();
  // The comparison is made on the number and not on the text, so 0.0 and -0 are refused as well.
  // Zero stays valid for the other three operators.
  if (rq.spec.op == '/' && rq.spec.value == 0)
    throw ToolError{ExitUsage, QStringLiteral("Division by zero not allowed")};
  std::string picture = latin1Value(opt, QStringLiteral("format"));
  // Trims blanks at both ends. With "  0.0 " this line erases two characters and leaves "0.0 ";
  // the next finds the last non-blank at 2 and erases from 3. A picture of blanks only becomes
  // empty here, and then npos + 1 wraps to 0, which is a valid position even in an empty string.
  picture.erase(0, std::min(picture.size(), picture.find_first_not_of(' ')));
  picture.erase(picture.find_last_not_of(' ') + 1);
  if (picture.empty()) throw ToolError{ExitUsage, QStringLiteral("Format is required.")};
  rq.spec.picture = NumberPicture(picture);
  rq.excludeComments = opt.has(QStringLiteral("exclude-comments"));
  lineRange(opt, rq.firstLine, rq.lastLine);

  ToolWorld world(opt.value(QStringLiteral("data")));
  const RtfPassPieces pieces = schemePieces(opt, world);
  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  rq.lineCount = progressLineCount(opt, in.path());
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  const PassOutcome r = OperateFile(in.path(), out.path(), rq, pieces, progress);
  // There is no commit in this function: out is handed over along with the outcome of the pass,
  // and the exit code comes back.
  const int exitCode = finishRtfPass(r, out, QStringLiteral("occurred during the operation."));
  printErr(QStringLiteral("%1 Operations made.").arg(r.count));
  return exitCode;
}

}  // namespace qv::tool
