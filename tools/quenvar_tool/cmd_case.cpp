/*
 * Applies one case conversion to a whole file: the mode word selects a function, the input is read
 * into memory, converted and written out in one piece. Problems leave as a ToolError that carries
 * the exit code, and the output is committed only after the last write has succeeded.
 */
#include <QFile>

#include "editor/editing_commands.h"
#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

// Select All and a case command of the Edit menu, on a plain program. The
// file is read whole, as the editor holds a document.
int runCase(const QStringList& args) {
  const Options opt(args, {}, {});
  if (opt.helpRequested()) {
    printOut(QStringLiteral(
        "Usage: quenvar-tool case upper|lower|title IN OUT\n"
        "Changes the case of the whole program, as Select All and then Upper Case,\n"
        "Lower Case or Title Case of the editor's Edit menu: every character, comments\n"
        "included; line ends and every other byte stay as they are. A letter whose\n"
        "other case is not a Latin-1 character (the y with diaeresis, the sharp s)\n"
        "keeps its case.\n"
        "title: each word's first letter upper case, the rest lower case.\n"
        "IN is a plain program (the text command turns an RTF document into one).\n"
        "%1").arg(exitCodesHelp()));
    return ExitOk;
  }
  if (opt.positional().size() != 3) throw ToolError{ExitUsage, QStringLiteral("needs upper|lower|title, IN and OUT (see --help)")};
  const QString mode = opt.positional().at(0);
  // A null pointer stands for an unknown mode, so a wrong word is refused before a file is
  // touched.
  QString (*form)(const QString&) = mode == QLatin1String("upper")   ? &UpperCaseText
                                     : mode == QLatin1String("lower") ? &LowerCaseText
                                     : mode == QLatin1String("title") ? &ProperCase
                                                                      : nullptr;
  if (!form) throw ToolError{ExitUsage, QStringLiteral("the first argument is upper, lower or title, not '%1'").arg(mode)};
  const InputFile in(opt.positional().at(1));
  QFile f(in.path());
  // The file is opened by in.path(), while the message quotes the argument as the user typed it.
  if (!f.open(QIODevice::ReadOnly))
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(opt.positional().at(1), f.errorString())};
  QByteArray data = f.readAll();
  // readAll() returns what it got up to an error without reporting it. Without this test a partly
  // read program would be written as if it were whole.
  if (f.error() != QFileDevice::NoError)
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(opt.positional().at(1), f.errorString())};
  f.close();
  // Latin-1 gives one character for each byte and the same byte back, so what the conversion
  // leaves alone is unchanged.
  data = form(QString::fromLatin1(data)).toLatin1();
  OutputFile out(opt.positional().at(2));
  QFile o(out.path());
  // The tests run left to right and stop at the first failure. flush() is among them because
  // write() may only fill a buffer, and a full disk can show up later.
  if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(data) != data.size() || !o.flush())
    throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(opt.positional().at(2), o.errorString())};
  o.close();
  out.commit();
  return ExitOk;
}

}  // namespace qv::tool
