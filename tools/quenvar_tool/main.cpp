// quenvar-tool: the editor's whole-document passes on files, for scripts.
#include <QCoreApplication>

#include "quenvar_version.h"
#include "tools/quenvar_tool/tool_common.h"

using namespace qv::tool;

namespace {

// Prints the general help on standard output. The list of commands is built from the same table
// that main() searches, so the two cannot disagree.
void usage() {
  printOut(QStringLiteral("Usage: quenvar-tool COMMAND [OPTIONS] IN OUT\n"
                          "Runs the editor's passes on part-program files, with the code the editor's\n"
                          "windows use, so the bytes are the same. IN and OUT may be \"-\" for standard\n"
                          "input and output. OUT is replaced only when the command succeeds.\n\n"
                          "Commands:"));
  // The width of -10 pads the name on the right: "junk" gets six spaces, which lines up the
  // summaries.
  for (const auto& c : commands()) printOut(QStringLiteral("  %1  %2").arg(c.name, -10).arg(c.summary));
  printOut(QStringLiteral(
      "\n'quenvar-tool COMMAND --help' describes a command and its options.\n"
      "The scheme (comment characters, colors) is record --scheme N of Zolmira.dat\n"
      "in --data DIR, by default the program's own.\n\n"
      "Examples:\n"
      "  quenvar-tool junk cam_output.nc clean.nc\n"
      "  quenvar-tool renumber --start 10 --step 10 clean.nc O1001.nc\n"
      "  quenvar-tool spaces add - - < O1001.nc > O1001_spaced.nc\n"
      "  quenvar-tool colorize --view codes O1001.nc O1001.rtf\n"
      "  quenvar-tool replace --find ' M08' --with ' M07' O1001.nc - | quenvar-tool text - O1001_mist.nc\n\n"
      "Messages and counts go to standard error, the output never mixes with them.\n"
      "Exit codes: 0 done; 1 the pass failed (the message says why; OUT is left as\n"
      "it was, except where a command's --help says otherwise); 2 wrong usage;\n"
      "3 stopped by SIGINT (Ctrl+C), SIGTERM or SIGHUP, OUT left as it was."));
}

}  // namespace

// Deals with the general options, then looks up the command and runs it. The value returned is the
// exit code of the process, whether it comes from the command or from the ToolError it threw.
int main(int argc, char** argv) {
  // First of all, so that a signal can never leave a half-written output
  // behind.
  installStopSignals();
  QCoreApplication application(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  // isEmpty() has to come first, since first() needs a list with at least one entry.
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    usage();
    // The same help is printed in both cases, but a call without arguments is wrong usage while
    // asking for help succeeds.
    return args.isEmpty() ? ExitUsage : ExitOk;
  }
  if (args.first() == QLatin1String("--version")) {
    printOut(QStringLiteral("quenvar-tool %1.%2.%3")
                 .arg(QUENVAR_VERSION_MAJOR)
                 .arg(QUENVAR_VERSION_MINOR)
                 .arg(QUENVAR_VERSION_REVISION));
    return ExitOk;
  }
  // Taking the name off the list leaves the command with its own arguments alone, so the commands
  // count their operands from 0.
  const QString name = args.takeFirst();
  for (const auto& c : commands()) {
    // The comparison is exact and case-sensitive. A match returns from inside the loop, so the
    // code after the loop runs only for an unknown name.
    if (c.name != name) continue;
    try {
      return c.run(args);
    } catch (const ToolError& e) {
      // Both texts go into one arg() call, so a "%1" that happens to be in the message, say from a
      // file name, is not filled in again.
      printErr(QStringLiteral("quenvar-tool %1: %2").arg(name, e.message));
      return e.exitCode;
    }
  }
  printErr(QStringLiteral("quenvar-tool: unknown command '%1' (see --help)").arg(name));
  return ExitUsage;
}
