/*
 * Gives the commands that write marked RTF a common set of option names, the matching help text,
 * the scheme's look and one way to end a run. The name lists go to the Options parser, which
 * refuses names outside them, and the parsed result then feeds the other helpers. finishRtfPass
 * comes last, once the pass has written to the path of the OutputFile.
 */
#include "tools/quenvar_tool/rtf_pass_options.h"

#include "app/pass_files.h"
#include "coloring/colorizer.h"

namespace qv::tool {

QStringList rtfPassValueOptions() {
  return {QStringLiteral("data"), QStringLiteral("scheme"), QStringLiteral("lines")};
}

QStringList rtfPassFlags() { return {QStringLiteral("progress")}; }

QString rtfPassOptionsHelp() {
  return QStringLiteral(
      "  --lines A:B  work only on lines A to B (from 1); the others are copied\n"
      "  --scheme N   take the look from scheme N of Zolmira.dat (default 1)\n"
      "  --data DIR   the folder of Zolmira.dat (default: the tool's own)\n"
      "  --progress   show the progress on standard error\n"
      "The scheme's comment characters (a pair such as \"(\" and \")\") bound the\n"
      "comments that --exclude-comments leaves alone.");
}

RtfPassPieces schemePieces(const Options& opt, const ToolWorld& world) {
  return rtfPassPieces(schemeOption(opt, world));
}

int64_t progressLineCount(const Options& opt, const QString& path) {
  if (!opt.has(QStringLiteral("progress"))) return 0;
  // A negative count becomes 0, and with a total of 0 StderrProgress::report prints nothing.
  return std::max<int64_t>(0, CountLines(path).lines);
}

int finishRtfPass(const PassOutcome& outcome, OutputFile& out, const QString& failurePhrase) {
  switch (outcome.status) {
    case PassOutcome::BadLineEnds:
      // Each throw here skips commit, so the target keeps its old content.
      throw ToolError{ExitFailed, QStringLiteral("This file format is not correct for this operation. Please use "
                                                 "the junk filter under Options and try again.")};
    case PassOutcome::Cancelled:
      throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
    case PassOutcome::Failed:
      throw ToolError{ExitFailed, QStringLiteral("The error %1 %2 %3")
                                      .arg(outcome.error->number)
                                      .arg(outcome.error->description, failurePhrase)};
    case PassOutcome::Done:
      break;
  }
  out.commit();
  // A finished pass can still carry an error it skipped. The output is already committed by now,
  // but the exit code 1 tells a calling script about it.
  if (outcome.error) {
    printErr(QStringLiteral("The error %1 %2 %3")
                 .arg(outcome.error->number)
                 .arg(outcome.error->description, failurePhrase));
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace qv::tool
