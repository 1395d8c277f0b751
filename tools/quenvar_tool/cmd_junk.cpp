/*
 * Runs the junk filter from one file to another and translates its result: true leads to the
 * commit, false means the user stopped it, and a VbError becomes a failure with its description.
 */
#include "app/vb_error.h"
#include "editor/junk_filter.h"
#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

int runJunk(const QStringList& args) {
  const Options opt(args, {}, {QStringLiteral("progress")});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool junk [--progress] IN OUT\n"
        "The editor's junk filter: drops every character outside printable ASCII\n"
        "(tabs, control characters, codes 127-255) and everything before the first\n"
        "visible character, and writes every line end as CR LF (the last line too).\n"
        "A CR without an LF after it ends no line and is dropped.\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  try {
    // The filter works on paths and reports no count, so its return value is the one sign of a
    // stopped run.
    if (!FilterFile(in.path(), out.path(), progress))
      throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("Unable to filter file. %1").arg(e.description)};
  }
  // Reached only after a complete run, as both other outcomes throw.
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
