/*
 * Gives the blocks of a program new sequence numbers. The options are gathered in a
 * RenumberOptions with the editor's defaults filled in, and RenumberLines then goes from the input
 * path to the output path. Its false return and its VbError become two different exit codes, and
 * the output is committed only when neither occurs.
 */
#include "app/pass_files.h"
#include "app/vb_error.h"
#include "tools/quenvar_tool/tool_common.h"
#include "transforms/renumber.h"

namespace qv::tool {

int runRenumber(const QStringList& args) {
  const Options opt(args,
                    {QStringLiteral("start"), QStringLiteral("step"), QStringLiteral("method"), QStringLiteral("char"),
                     QStringLiteral("skip"), QStringLiteral("comment"), QStringLiteral("scheme"), QStringLiteral("data"),
                     QStringLiteral("lines")},
                    {QStringLiteral("progress")});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool renumber [--start N] [--step N] [--method 0|1|2] [--char C]\n"
        "                             [--skip CHARS] [--comment C | --scheme N] [--data DIR] [--lines A:B]\n"
        "                             [--progress] IN OUT\n"
        "Gives the blocks consecutive sequence numbers, as Renumber in the editor:\n"
        "  --start N    first number (default 100)\n"
        "  --step N     added after each number given out (default 1; 0 repeats it)\n"
        "  --method 0   all lines get a number\n"
        "           1   only existing numbers are replaced\n"
        "           2   all lines without a comment (default); a number before a\n"
        "               comment is removed\n"
        "  --char C     the sequence character (default N; case-sensitive)\n"
        "  --skip CHARS lines whose first non-space character is one of these are\n"
        "               left alone (default %)\n"
        "  --comment C  the comment character (empty: no comments)\n"
        "  --scheme N   without --comment, the comment character of scheme N of\n"
        "               Zolmira.dat, as the editor takes it from the window's scheme\n"
        "               (default 1; the shipped schemes use \"(\")\n"
        "  --data DIR   the folder of Zolmira.dat (default: the tool's own)\n"
        "  --lines A:B  number only lines A to B (from 1); the others are copied\n"
        "  --progress   show the progress on standard error\n"
        "A sequence word alone on its line is removed. A number leaving the 32-bit\n"
        "range fails the run. Every line ends in CR LF.\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};

  RenumberOptions o;
  // Without options the numbers run 100, 101, 102; with --start 10 --step 10 they run 10, 20, 30.
  o.start = opt.intValue(QStringLiteral("start"), 100);
  o.step = opt.intValue(QStringLiteral("step"), 1);
  const int method = opt.intValue(QStringLiteral("method"), 2);
  // The range is tested on the int, before the narrowing to int16_t. Afterwards it would come too
  // late: 65537 would have become 1 and passed as a valid method.
  if (method < 0 || method > 2) throw ToolError{ExitUsage, QStringLiteral("--method is 0, 1 or 2")};
  o.method = int16_t(method);
  o.seqChr = latin1Value(opt, QStringLiteral("char"), QStringLiteral("N"));
  // The sequence character is kept as a string but must be exactly one byte long. Longer texts, an
  // empty one and a blank are refused.
  if (o.seqChr.size() != 1 || o.seqChr == " ") throw ToolError{ExitUsage, QStringLiteral("--char is one character")};
  o.skipChars = latin1Value(opt, QStringLiteral("skip"), QStringLiteral("%"));
  // The comment character comes either from --comment or from the scheme, and passText brings it
  // into the form the pass takes. The other texts go through latin1Value, which takes its default
  // as the third argument.
  o.commentChars = passText(commentOption(opt));
  lineRange(opt, o.firstLine, o.lastLine);

  // All options have been judged by now, so a usage error never gets as far as the files.
  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  try {
    // A false return is a stop by the user and not an error, hence the exit code of its own. Real
    // failures arrive as a VbError in the handler below.
    if (!RenumberLines(in.path(), out.path(), o, progress))
      throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("Unable to renumber file. %1").arg(e.description)};
  }
  // A stopped or failed run has thrown before this point and so does not commit what it had
  // written.
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
