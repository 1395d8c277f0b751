/*
 * Colors a part program by one of two views and leaves the result as RTF. The arguments and the
 * scheme are settled first, then colorizeFile does the pass and its status is translated into an
 * exit code and message. A second step adjusts the end of the same output, and only then is it
 * committed, so an error in either step leaves by an exception before the commit.
 */
#include "app/vb_error.h"
#include "coloring/colorize_window.h"
#include "coloring/colorizer.h"
#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

int runColorize(const QStringList& args) {
  const Options opt(args, {QStringLiteral("view"), QStringLiteral("scheme"), QStringLiteral("data")},
                    {QStringLiteral("progress")});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool colorize --view modes|codes [--scheme N] [--data DIR] [--progress] IN OUT\n"
        "Colors a part program as the editor's View Modes (F6) and View Codes (F7) do\n"
        "and writes it as an RTF document.\n"
        "  --view modes   every line in the color of the motion mode in force\n"
        "  --view codes   G-codes, X/Y/Z words and the scheme's custom codes in place\n"
        "  --scheme N     the scheme, record N of Zolmira.dat (default 1)\n"
        "  --data DIR     the folder of Zolmira.dat (default: the tool's own)\n"
        "  --progress     show the progress on standard error\n"
        "IN must have CR LF (or CR) line ends; a file with line feeds only is refused.\n"
        "OUT is the RTF the editor loads: a program that ends in a line end reads back\n"
        "with it (one more, empty, paragraph before the closing).\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  const QString view = opt.value(QStringLiteral("view"));
  // The check has to be exact, because further down anything other than modes is taken as codes.
  if (view != QLatin1String("modes") && view != QLatin1String("codes"))
    throw ToolError{ExitUsage, QStringLiteral("--view is modes or codes")};

  const ToolWorld world(opt.value(QStringLiteral("data")));
  // The scheme is looked up before the OutputFile object exists, so a failed lookup ends the
  // command without involving OUT.
  const SchemeRecord scheme = schemeOption(opt, world);

  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  const ColorizeResult r = colorizeFile(in.path(), out.path(), scheme, view == QLatin1String("modes"), progress);
  // Only Done goes on to the code below. r.error is dereferenced in the Failed case alone, and
  // Cancelled has its own exit code so that a script can tell a stop from a failure.
  switch (r.status) {
    case ColorizeResult::Done: break;
    case ColorizeResult::NoInput: throw ToolError{ExitFailed, QStringLiteral("cannot read %1").arg(opt.positional().at(0))};
    case ColorizeResult::LineEndsRefused: throw ToolError{ExitFailed, lineEndsMessage()};
    case ColorizeResult::Cancelled: throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
    case ColorizeResult::Failed: throw ToolError{ExitFailed, colorizeErrorMessage(*r.error)};
  }
  // The final line end as the editor keeps it when it loads the colored
  // program, so that the file reads back as the program it was made from.
  try {
    // It needs the finished RTF at out.path(), so it comes after colorizeFile and before the
    // commit.
    keepFinalLineEnd(in.path(), out.path(), scheme);
  } catch (const VbError& e) {
    // Unlike the pass above, which reports by status, this step can throw a VbError. It is turned
    // into a ToolError here because that is the type the tool's main() catches.
    throw ToolError{ExitFailed, colorizeErrorMessage(e)};
  }
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
