#include "tools/quenvar_tool/rtf_pass_options.h"

#include <QDir>

#include "app/pass_files.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"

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
      "  --progress   show the progress on standard error");
}

void lineRange(const Options& opt, int32_t& firstLine, int32_t& lastLine) {
  firstLine = 1;
  lastLine = INT32_MAX;
  if (!opt.has(QStringLiteral("lines"))) return;
  const QStringList ab = opt.value(QStringLiteral("lines")).split(QLatin1Char(':'));
  bool okA = false, okB = false;
  const int a = ab.size() == 2 ? ab.at(0).toInt(&okA) : 0;
  const int b = ab.size() == 2 ? ab.at(1).toInt(&okB) : 0;
  if (!okA || !okB || a < 1 || b < a) throw ToolError{ExitUsage, QStringLiteral("--lines is A:B with 1 <= A <= B")};
  firstLine = a;
  lastLine = b;
}

std::string latin1Value(const Options& opt, const QString& name) {
  const QString v = opt.value(name);
  for (const QChar ch : v)
    if (ch.unicode() > 255)
      throw ToolError{ExitUsage, QStringLiteral("--%1 holds a character outside Latin-1").arg(name)};
  return passText(v);
}

RtfPassPieces schemePieces(const Options& opt, const ToolWorld& world) {
  const int n = opt.intValue(QStringLiteral("scheme"), 1);
  const QString path = QDir(world.dataDir()).filePath(QStringLiteral("Zolmira.dat"));
  std::vector<SchemeRecord> records;
  try {
    records = readSchemeFile(path);
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(path, e.description)};
  }
  if (n < 1 || size_t(n) > records.size())
    throw ToolError{ExitUsage, QStringLiteral("--scheme is 1 to %1 for %2").arg(records.size()).arg(path)};
  return rtfPassPieces(records[size_t(n) - 1]);
}

int64_t progressLineCount(const Options& opt, const QString& path) {
  if (!opt.has(QStringLiteral("progress"))) return 0;
  return std::max<int64_t>(0, CountLines(path).lines);
}

int finishRtfPass(const PassOutcome& outcome, OutputFile& out, const QString& failurePhrase) {
  switch (outcome.status) {
    case PassOutcome::BadLineEnds:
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
  if (outcome.error) {
    printErr(QStringLiteral("The error %1 %2 %3")
                 .arg(outcome.error->number)
                 .arg(outcome.error->description, failurePhrase));
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace qv::tool
