// quenvar-tool: the editor's whole-document passes on files, for scripts.
#include <QCoreApplication>

#include "tools/quenvar_tool/tool_common.h"

using namespace qv::tool;

namespace {

void usage() {
  printOut(QStringLiteral("Usage: quenvar-tool COMMAND [OPTIONS] IN OUT\n"
                          "Runs the editor's passes on part-program files. IN and OUT may be \"-\" for\n"
                          "standard input and output. OUT is replaced only when the command succeeds.\n\n"
                          "Commands:"));
  for (const auto& c : commands()) printOut(QStringLiteral("  %1  %2").arg(c.name, -10).arg(c.summary));
  printOut(QStringLiteral("\n'quenvar-tool COMMAND --help' describes a command.\n\n"
                          "Exit codes: 0 success, 1 the pass failed (message on standard error),\n"
                          "2 wrong usage, 3 cancelled."));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    usage();
    return args.isEmpty() ? ExitUsage : ExitOk;
  }
  const QString name = args.takeFirst();
  for (const auto& c : commands()) {
    if (c.name != name) continue;
    try {
      return c.run(args);
    } catch (const ToolError& e) {
      printErr(QStringLiteral("quenvar-tool %1: %2").arg(name, e.message));
      return e.exitCode;
    }
  }
  printErr(QStringLiteral("quenvar-tool: unknown command '%1' (see --help)").arg(name));
  return ExitUsage;
}
