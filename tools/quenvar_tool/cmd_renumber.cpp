#include "app/pass_files.h"
#include "app/vb_error.h"
#include "tools/quenvar_tool/tool_common.h"
#include "transforms/renumber.h"

namespace qv::tool {

namespace {

std::string latin1Option(const Options& opt, const QString& name, const QString& fallback) {
  const QString v = opt.value(name, fallback);
  for (const QChar ch : v)
    if (ch.unicode() > 255) throw ToolError{ExitUsage, QStringLiteral("--%1 holds a character outside Latin-1").arg(name)};
  return passText(v);
}

}  // namespace

int runRenumber(const QStringList& args) {
  const Options opt(args,
                    {QStringLiteral("start"), QStringLiteral("step"), QStringLiteral("method"), QStringLiteral("char"),
                     QStringLiteral("skip"), QStringLiteral("comment"), QStringLiteral("lines")},
                    {QStringLiteral("progress")});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool renumber [--start N] [--step N] [--method 0|1|2] [--char C]\n"
        "                             [--skip CHARS] [--comment C] [--lines A:B] [--progress] IN OUT\n"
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
        "  --comment C  the comment character (default \"(\"; empty: no comments)\n"
        "  --lines A:B  number only lines A to B (from 1); the others are copied\n"
        "A sequence word alone on its line is removed. A number leaving the 32-bit\n"
        "range fails the run. Every line ends in CR LF."));
    return ExitOk;
  }
  if (opt.positional().size() != 2) throw ToolError{ExitUsage, QStringLiteral("needs IN and OUT (see --help)")};

  RenumberOptions o;
  o.start = opt.intValue(QStringLiteral("start"), 100);
  o.step = opt.intValue(QStringLiteral("step"), 1);
  const int method = opt.intValue(QStringLiteral("method"), 2);
  if (method < 0 || method > 2) throw ToolError{ExitUsage, QStringLiteral("--method is 0, 1 or 2")};
  o.method = int16_t(method);
  o.seqChr = latin1Option(opt, QStringLiteral("char"), QStringLiteral("N"));
  if (o.seqChr.size() != 1 || o.seqChr == " ") throw ToolError{ExitUsage, QStringLiteral("--char is one character")};
  o.skipChars = latin1Option(opt, QStringLiteral("skip"), QStringLiteral("%"));
  // The comment string is trimmed, as the scheme's comment field is.
  o.commentChars = latin1Option(opt, QStringLiteral("comment"), QStringLiteral("("));
  while (!o.commentChars.empty() && o.commentChars.back() == ' ') o.commentChars.pop_back();
  while (!o.commentChars.empty() && o.commentChars.front() == ' ') o.commentChars.erase(0, 1);
  if (opt.has(QStringLiteral("lines"))) {
    const QStringList ab = opt.value(QStringLiteral("lines")).split(QLatin1Char(':'));
    bool okA = false, okB = false;
    const int a = ab.size() == 2 ? ab.at(0).toInt(&okA) : 0;
    const int b = ab.size() == 2 ? ab.at(1).toInt(&okB) : 0;
    if (!okA || !okB || a < 1 || b < a) throw ToolError{ExitUsage, QStringLiteral("--lines is A:B with 1 <= A <= B")};
    o.firstLine = a;
    o.lastLine = b;
  }

  const InputFile in(opt.positional().at(0));
  OutputFile out(opt.positional().at(1));
  StderrProgress progress(opt.has(QStringLiteral("progress")));
  try {
    if (!RenumberLines(in.path(), out.path(), o, progress)) return ExitCancelled;
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("Unable to renumber file. %1").arg(e.description)};
  }
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
