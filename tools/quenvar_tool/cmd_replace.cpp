/*
 * Replaces or merely marks each hit of a text, with one engine for both jobs. The options become a
 * ReplaceRequest, in which highlighting is a flag and the find text serves as its own replacement.
 * The engine writes the RTF, finishRtfPass settles the output and the exit code, and the count is
 * printed with wording that fits the job.
 */
#include "tools/quenvar_tool/rtf_pass_options.h"
#include "transforms/replace_engine.h"

namespace qv::tool {

int runReplace(const QStringList& args) {
  const Options opt(args, rtfPassValueOptions() << QStringLiteral("find") << QStringLiteral("with"),
                    rtfPassFlags() << QStringLiteral("match-case") << QStringLiteral("whole-word")
                                   << QStringLiteral("exclude-comments") << QStringLiteral("highlight"));
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
                 "Usage: quenvar-tool replace --find TEXT (--with TEXT | --highlight) [--match-case]\n"
                 "                            [--whole-word] [--exclude-comments] [--lines A:B] IN OUT\n"
                 "Replace All and Highlight All of the editor: every occurrence of the find text\n"
                 "is replaced (or, with --highlight, left as it is) and marked in the look of\n"
                 "\"/Block Skip\"; OUT is the whole document as RTF.\n"
                 "  --match-case        letters must match in case\n"
                 "  --whole-word        a hit needs a space or the line's edge on both sides;\n"
                 "                      a line is given up at its first occurrence that fails\n"
                 "  --exclude-comments  no hit between the scheme's comment characters; a line\n"
                 "                      is given up at its first hit inside the comment\n"
                 "%1\n"
                 "The count (\"3 Replacements made.\") goes to standard error.\n"
                 "%2")
                 .arg(rtfPassOptionsHelp(), exitCodesHelp(true)));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  ReplaceRequest rq;
  rq.find = latin1Value(opt, QStringLiteral("find"));
  // An empty text gives the search nothing to look for, so it is refused before a file is opened.
  if (rq.find.empty()) throw ToolError{ExitUsage, QStringLiteral("--find needs a text")};
  rq.highlightOnly = opt.has(QStringLiteral("highlight"));
  // The two jobs exclude each other: --with beside --highlight is an error, and so is having
  // neither. After this block the replacement is set in both cases.
  if (rq.highlightOnly) {
    if (opt.has(QStringLiteral("with"))) throw ToolError{ExitUsage, QStringLiteral("--highlight takes no --with")};
    rq.replacement = rq.find;
  } else {
    // Presence is asked for and not content, so an explicitly empty --with is let through; it
    // replaces each hit with nothing, which deletes it.
    if (!opt.has(QStringLiteral("with"))) throw ToolError{ExitUsage, QStringLiteral("needs --with (or --highlight)")};
    rq.replacement = latin1Value(opt, QStringLiteral("with"));
  }
  // Each option sets its own bit without disturbing the others, so they combine freely, also with
  // --highlight.
  if (opt.has(QStringLiteral("match-case"))) rq.flags |= MatchCaseFlag;
  if (opt.has(QStringLiteral("whole-word"))) rq.flags |= WholeWordFlag;
  if (opt.has(QStringLiteral("exclude-comments"))) rq.flags |= ExcludeCommentsFlag;
  lineRange(opt, rq.firstLine, rq.lastLine);

  ToolWorld world(opt.value(QStringLiteral("data")));
  const RtfPassPieces pieces = schemePieces(opt, world);
  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  // This needs the path from the InputFile, so it is the last part of the request to be set.
  rq.lineCount = progressLineCount(opt, in.path());
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  const PassOutcome r = ReplaceAndFormatFile(in.path(), out.path(), rq, pieces, progress);
  // The outcome and the output go in together, and this function makes no commit of its own. The
  // text is the tail of an error message that names this pass.
  const int exitCode = finishRtfPass(r, out, QStringLiteral("occurred during the replacement of text."));
  // Printed after finishRtfPass, so no count appears if that call throws.
  printErr(QStringLiteral("%1%2").arg(r.count).arg(rq.highlightOnly ? QStringLiteral(" Highlights made.")
                                                                    : QStringLiteral(" Replacements made.")));
  return exitCode;
}

}  // namespace qv::tool
