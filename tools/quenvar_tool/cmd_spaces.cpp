/*
 * Adds or removes the spaces between the words of a program. The first argument picks one of two
 * passes that take the same paths, comment string and progress display. Both answer with a flag
 * for a finished run or throw a VbError, so one block deals with stops, failures and the commit
 * for both.
 */
#include "app/vb_error.h"
#include "editor/spacing.h"
#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

int runSpaces(const QStringList& args) {
  const Options opt(args, {QStringLiteral("comment"), QStringLiteral("scheme"), QStringLiteral("data")},
                    {QStringLiteral("progress")});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool spaces add|remove [--comment C | --scheme N] [--data DIR] [--progress] IN OUT\n"
        "add:    one space before every address letter that follows a number\n"
        "        (G01X1.5Y2 becomes G01 X1.5 Y2)\n"
        "remove: every space goes\n"
        "Each line is changed only up to and including the first character of its\n"
        "first comment string; the rest stays as it is. Spaces at both ends of the\n"
        "changed part go; every line ends in CR LF.\n"
        "  --comment C  the comment string (an empty C: the lines carry no comment)\n"
        "  --scheme N   without --comment, the comment character of scheme N of\n"
        "               Zolmira.dat, as the editor takes it from the window's scheme\n"
        "               (default 1; the shipped schemes use \"(\")\n"
        "  --data DIR   the folder of Zolmira.dat (default: the tool's own)\n"
        "  --progress   show the progress on standard error\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 3) throw ToolError{ExitUsage, QStringLiteral("needs add|remove, IN and OUT (see --help)")};
  const QString mode = opt.positional().at(0);
  // An unknown word must stop here: the flag set further down is true for add and false for
  // anything else, which would then be treated as remove.
  if (mode != QLatin1String("add") && mode != QLatin1String("remove"))
    throw ToolError{ExitUsage, QStringLiteral("the first argument is add or remove, not '%1'").arg(mode)};
  const QString comment = commentOption(opt);
  const InputFile in(opt.positional().at(1));
  OutputFile out(opt.positional().at(2));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  // Set outside the try block because the handler needs it too, to choose the message.
  const bool add = mode == QLatin1String("add");
  try {
    const bool done = add ? ExpandFile(in.path(), out.path(), comment, progress)
                          : CondenseFile(in.path(), out.path(), comment, progress);
    // The flag tells whether the pass ran to its end. A stop by the user gets its own exit code,
    // apart from failures.
    if (!done) throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, (add ? QStringLiteral("Unable to expand file. ") : QStringLiteral("Unable to remove spaces. ")) +
                                    e.description};
  }
  // Comes last, so only a finished pass is committed.
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
