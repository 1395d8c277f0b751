#include <QDir>

#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"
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
        "IN must have CR LF (or CR) line ends; a file with line feeds only is refused."));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};
  const QString view = opt.value(QStringLiteral("view"));
  if (view != QLatin1String("modes") && view != QLatin1String("codes"))
    throw ToolError{ExitUsage, QStringLiteral("--view is modes or codes")};

  ToolWorld world(opt.value(QStringLiteral("data")));
  const int n = opt.intValue(QStringLiteral("scheme"), 1);
  const QString datPath = QDir(world.dataDir()).filePath(QStringLiteral("Zolmira.dat"));
  std::vector<SchemeRecord> records;
  try {
    records = readSchemeFile(datPath);
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(datPath, e.description)};
  }
  if (n < 1 || size_t(n) > records.size())
    throw ToolError{ExitUsage, QStringLiteral("--scheme is 1 to %1 for %2").arg(records.size()).arg(datPath)};
  const SchemeRecord& scheme = records[size_t(n) - 1];

  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  const ColorizeResult r = colorizeFile(in.path(), out.path(), scheme, view == QLatin1String("modes"), progress);
  switch (r.status) {
    case ColorizeResult::Done: break;
    case ColorizeResult::NoInput: throw ToolError{ExitFailed, QStringLiteral("cannot read %1").arg(opt.positional().at(0))};
    case ColorizeResult::LineEndsRefused: throw ToolError{ExitFailed, lineEndsMessage()};
    case ColorizeResult::Cancelled: throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")};
    case ColorizeResult::Failed: throw ToolError{ExitFailed, colorizeErrorMessage(*r.error)};
  }
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
