#include "tools/quenvar_tool/tool_common.h"

#include "app/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace qv::tool {

Options::Options(const QStringList& args, const QStringList& valueOptions, const QStringList& flags) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) { help_ = true; continue; }
    if (a == QLatin1String("-") || !a.startsWith(QLatin1String("--"))) { positional_ << a; continue; }
    if (a == QLatin1String("--")) { positional_ << args.mid(i + 1); break; }
    QString name = a.mid(2);
    QString value;
    bool hasValue = false;
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) { value = name.mid(eq + 1); name = name.left(eq); hasValue = true; }
    if (valueOptions.contains(name)) {
      if (!hasValue) {
        if (i + 1 >= args.size()) throw ToolError{ExitUsage, QStringLiteral("option --%1 needs a value").arg(name)};
        value = args.at(++i);
      }
      values_[name] = value;
    } else if (flags.contains(name) && !hasValue) {
      values_[name] = QStringLiteral("1");
    } else {
      throw ToolError{ExitUsage, QStringLiteral("unknown option --%1").arg(name)};
    }
  }
}

bool Options::has(const QString& name) const { return values_.count(name) > 0; }

QString Options::value(const QString& name, const QString& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

int Options::intValue(const QString& name, int fallback) const {
  if (!has(name)) return fallback;
  bool ok = false;
  const int v = value(name).toInt(&ok);
  if (!ok) throw ToolError{ExitUsage, QStringLiteral("--%1 needs a whole number").arg(name)};
  return v;
}

ToolWorld::ToolWorld(const QString& dataDir) {
  // By default the schemes of the program folder: beside the tool, or for an
  // installed tool the user's own copy (else the installed data).
  dataDir_ = dataDir.isEmpty() ? toolDataFolder(QCoreApplication::applicationDirPath())
                               : QFileInfo(dataDir).absoluteFilePath();
  if (!QFileInfo(dataDir_).isDir()) throw ToolError{ExitUsage, QStringLiteral("no such folder: %1").arg(dataDir_)};
  // The working files go to a private folder; the data file stays the shipped one.
  app_.setProgramFolder(temp_.path());
  app_.DatFile = QDir(dataDir_).filePath(QStringLiteral("Zolmira.dat"));
  app_.CurrentRecord = 1;
  scope_ = std::make_unique<AppScope>(app_);
}

InputFile::InputFile(const QString& spec) {
  if (spec != QLatin1String("-")) {
    if (!QFileInfo(spec).isFile()) throw ToolError{ExitFailed, QStringLiteral("cannot read %1").arg(spec)};
    path_ = spec;
    return;
  }
  path_ = temp_.filePath(QStringLiteral("stdin"));
  QFile out(path_);
  QFile in;
  if (!out.open(QIODevice::WriteOnly) || !in.open(stdin, QIODevice::ReadOnly))
    throw ToolError{ExitFailed, QStringLiteral("cannot read standard input")};
  QByteArray buf(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(buf.data(), buf.size());
    if (n <= 0) break;
    if (out.write(buf.constData(), n) != n) throw ToolError{ExitFailed, QStringLiteral("cannot buffer standard input")};
  }
}

OutputFile::OutputFile(const QString& spec) : spec_(spec) {
  if (spec == QLatin1String("-")) {
    path_ = temp_.filePath(QStringLiteral("stdout"));
  } else {
    const QFileInfo fi(spec);
    if (!fi.absoluteDir().exists()) throw ToolError{ExitFailed, QStringLiteral("no such folder for %1").arg(spec)};
    path_ = fi.absoluteDir().filePath(QStringLiteral(".%1.quenvar-tool.%2").arg(fi.fileName()).arg(::getpid()));
  }
}

OutputFile::~OutputFile() {
  if (!committed_ && spec_ != QLatin1String("-")) QFile::remove(path_);
}

void OutputFile::commit() {
  if (spec_ == QLatin1String("-")) {
    QFile in(path_);
    QFile out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
      throw ToolError{ExitFailed, QStringLiteral("cannot write standard output")};
    QByteArray buf(1 << 16, Qt::Uninitialized);
    for (;;) {
      const qint64 n = in.read(buf.data(), buf.size());
      if (n <= 0) break;
      if (out.write(buf.constData(), n) != n) throw ToolError{ExitFailed, QStringLiteral("cannot write standard output")};
    }
    out.flush();
  } else {
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(spec_).constData()) != 0)
      throw ToolError{ExitFailed, QStringLiteral("cannot write %1").arg(spec_)};
  }
  committed_ = true;
}

void StderrProgress::start(int64_t total) { total_ = total; }

void StderrProgress::report(int64_t done) {
  if (verbose_ && total_ > 0) std::fprintf(stderr, "\r%3d%%", int(done * 100 / total_));
}

void printErr(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void printOut(const QString& text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

const std::vector<Command>& commands() {
  static const std::vector<Command> table = {
      {QStringLiteral("colorize"), QStringLiteral("color a program by modes or by codes (RTF out)"), runColorize},
      {QStringLiteral("junk"), QStringLiteral("strip characters outside printable ASCII, repair line ends"), runJunk},
      {QStringLiteral("spaces"), QStringLiteral("add or remove spaces between words"), runSpaces},
      {QStringLiteral("renumber"), QStringLiteral("renumber the sequence words"), runRenumber},
      {QStringLiteral("replace"), QStringLiteral("replace all or highlight all (RTF out)"), runReplace},
      {QStringLiteral("operate"), QStringLiteral("arithmetic on address values (RTF out)"), runOperate},
  };
  return table;
}

}  // namespace qv::tool
