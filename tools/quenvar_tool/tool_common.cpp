/*
 * Carries a command from its arguments to its finished output. Options sorts the arguments,
 * ToolWorld and schemeOption find the scheme data, and InputFile and OutputFile turn the file
 * arguments, "-" included, into real paths a pass can open. The pass writes to the path of the
 * OutputFile, and only commit brings the result to the target. A stop signal just sets one shared
 * flag, which the copy loops, commit and the progress object poll. Failures travel as ToolError,
 * which holds the exit code and the message.
 */
#include "tools/quenvar_tool/tool_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/pass_files.h"
#include "app/program_folder.h"
#include "app/vb_error.h"
#include "coloring/scheme_file.h"

namespace qv::tool {

namespace {

// A signal handler may do very little, so it only writes this flag, whose type the language allows
// there. Nothing clears it again: once a stop is asked for, every later check sees it.
volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) { g_stop = 1; }

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Copies a file to an open descriptor; false with errno set on failure.
bool copyToFd(const QString& from, int fd) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray buf(1 << 16, Qt::Uninitialized);
  for (;;) {
    if (stopRequested()) {
      errno = EINTR;
      return false;
    }
    const qint64 n = in.read(buf.data(), buf.size());
    if (n < 0) return false;
    if (n == 0) return true;
    // write may take fewer bytes than it was given, so the loop goes on from the first unwritten
    // byte until the whole block is out.
    for (qint64 done = 0; done < n;) {
      const ssize_t w = ::write(fd, buf.constData() + done, size_t(n - done));
      if (w < 0) {
        // An interrupted write is tried again unless the signal was a stop. In that case the copy
        // ends and commit reports the run as cancelled.
        if (errno == EINTR && !stopRequested()) continue;
        return false;
      }
      done += w;
    }
  }
}

[[noreturn]] void throwStopped() { throw ToolError{ExitCancelled, QStringLiteral("Operation canceled by user.")}; }

}  // namespace

// ---- Options -----------------------------------------------------------------

Options::Options(const QStringList& args, const QStringList& valueOptions, const QStringList& flags) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) { help_ = true; continue; }
    // A lone "-" is positional because it names standard input or output. A word with a single
    // dash, other than -h, is positional too.
    if (a == QLatin1String("-") || !a.startsWith(QLatin1String("--"))) { positional_ << a; continue; }
    // Everything after a bare "--" is positional, so a file whose name starts with two dashes can
    // still be given.
    if (a == QLatin1String("--")) { positional_ << args.mid(i + 1); break; }
    QString name = a.mid(2);
    QString value;
    bool hasValue = false;
    // The split is at the first equals sign: "--comment=a=b" gives the name comment and the value
    // a=b. "--comment=" gives an empty value, which still counts as set for has().
    const qsizetype eq = name.indexOf(QLatin1Char('='));
    if (eq >= 0) { value = name.mid(eq + 1); name = name.left(eq); hasValue = true; }
    if (valueOptions.contains(name)) {
      if (!hasValue) {
        if (i + 1 >= args.size()) throw ToolError{ExitUsage, QStringLiteral("option --%1 needs a value").arg(name)};
        // The next argument is taken as the value whatever it looks like, so "--start -5" works.
        // Raising i keeps it from being read again as an argument of its own.
        value = args.at(++i);
      }
      // An option given twice keeps its last value.
      values_[name] = value;
    } else if (flags.contains(name) && !hasValue) {
      values_[name] = QStringLiteral("1");
    } else {
      // A flag written with a value, such as "--progress=1", ends here too, because flags are
      // accepted only without an equals sign.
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
  // toInt refuses an empty text, trailing letters as in "10x" and numbers beyond the range of int,
  // and all of these end as a usage error.
  bool ok = false;
  const int v = value(name).toInt(&ok);
  if (!ok) throw ToolError{ExitUsage, QStringLiteral("--%1 needs a whole number").arg(name)};
  return v;
}

std::string latin1Value(const Options& opt, const QString& name, const QString& fallback) {
  const QString v = opt.value(name, fallback);
  for (const QChar ch : v)
    if (ch.unicode() > 255)
      throw ToolError{ExitUsage, QStringLiteral("--%1 holds a character outside Latin-1").arg(name)};
  return passText(v);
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

// ---- The program folder and the scheme ----------------------------------------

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
  // scope_ is declared after app_, so it is destroyed first, while the App it was built on still
  // exists. Keep that order of the members.
  scope_ = std::make_unique<AppScope>(app_);
}

SchemeRecord schemeOption(const Options& opt, const ToolWorld& world) {
  const int n = opt.intValue(QStringLiteral("scheme"), 1);
  const QString path = QDir(world.dataDir()).filePath(QStringLiteral("Zolmira.dat"));
  std::vector<SchemeRecord> records;
  try {
    records = readSchemeFile(path);
  } catch (const VbError& e) {
    throw ToolError{ExitFailed, QStringLiteral("cannot read %1: %2").arg(path, e.description)};
  }
  // The test for n < 1 is needed for 0, which would pass the size test and then index before the
  // first record. With an empty file every number is refused.
  if (n < 1 || size_t(n) > records.size())
    throw ToolError{ExitUsage, QStringLiteral("--scheme is 1 to %1 for %2").arg(records.size()).arg(path)};
  return records[size_t(n) - 1];
}

QString commentOption(const Options& opt) {
  QString comment;
  if (opt.has(QStringLiteral("comment"))) {
    // Going through latin1Value makes a character above 255 a usage error here. With --comment
    // given, neither the data folder nor the scheme file is looked at.
    comment = QString::fromLatin1(latin1Value(opt, QStringLiteral("comment")));
  } else {
    const ToolWorld world(opt.value(QStringLiteral("data")));
    comment = commentCharacter(schemeOption(opt, world));
  }
  return comment.trimmed();
}

// ---- Input and output ------------------------------------------------------------

InputFile::InputFile(const QString& spec) {
  if (spec != QLatin1String("-")) {
    if (!QFileInfo(spec).isFile()) throw ToolError{ExitFailed, QStringLiteral("cannot read %1").arg(spec)};
    // A named file is read where it lies, without a copy.
    path_ = spec;
    return;
  }
  // The buffered copy lives in temp_, so the InputFile must outlive the pass that reads its path.
  path_ = temp_.filePath(QStringLiteral("stdin"));
  QFile out(path_);
  if (!temp_.isValid() || !out.open(QIODevice::WriteOnly))
    throw ToolError{ExitFailed, QStringLiteral("cannot buffer standard input: %1").arg(out.errorString())};
  QByteArray buf(1 << 16, Qt::Uninitialized);
  for (;;) {
    // A stop signal interrupts the wait for input (no restart of the read).
    const ssize_t n = ::read(STDIN_FILENO, buf.data(), size_t(buf.size()));
    // The stop flag is checked before the result of the read, so that a stop wins over both an
    // interrupted read and data that has just arrived.
    if (stopRequested()) throwStopped();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ToolError{ExitFailed, QStringLiteral("cannot read standard input: %1").arg(errnoText(errno))};
    if (n == 0) break;
    if (out.write(buf.constData(), n) != n)
      throw ToolError{ExitFailed, QStringLiteral("cannot buffer standard input: %1").arg(out.errorString())};
  }
  // QFile holds back small writes, so a full disk may show only at this flush. The pass opens the
  // file by its path and must find all of it there.
  if (!out.flush()) throw ToolError{ExitFailed, QStringLiteral("cannot buffer standard input: %1").arg(out.errorString())};
}

OutputFile::OutputFile(const QString& spec) {
  if (spec == QLatin1String("-")) {
    streamed_ = true;
    path_ = temp_.filePath(QStringLiteral("stdout"));
    return;
  }
  QFileInfo fi(spec);
  target_ = fi.absoluteFilePath();
  if (fi.isSymLink()) {
    // The link stays; the file it leads to gets the new content.
    const QString resolved = fi.canonicalFilePath();
    // canonicalFilePath is empty when the link leads to a file that does not exist yet. The link's
    // own target is then used, so that the file is created there and the link stays.
    target_ = resolved.isEmpty() ? QFileInfo(fi.symLinkTarget()).absoluteFilePath() : resolved;
    // The checks below must judge the file that will be written, not the link.
    fi = QFileInfo(target_);
  }
  if (fi.isDir()) throw ToolError{ExitFailed, QStringLiteral("%1 is a folder").arg(spec)};
  if (fi.exists() && !fi.isFile()) {
    // A pipe, a terminal or a device: written as it is, never replaced.
    streamed_ = true;
    path_ = temp_.filePath(QStringLiteral("out"));
    return;
  }
  const QDir folder = fi.absoluteDir();
  if (!folder.exists()) throw ToolError{ExitFailed, QStringLiteral("no such folder for %1").arg(spec)};
  // Creating and renaming files needs write permission on the folder, whatever the permissions of
  // the target itself are.
  if (::access(QFile::encodeName(folder.path()).constData(), W_OK) != 0) {
    // No temporary file can go beside the target; a writable file is then
    // overwritten in place once the pass has succeeded.
    if (!fi.exists() || !fi.isWritable()) throw ToolError{ExitFailed, QStringLiteral("cannot write %1").arg(spec)};
    streamed_ = true;
    path_ = temp_.filePath(QStringLiteral("out"));
    return;
  }
  // The temporary file shares the target's folder because rename cannot move a file to another
  // file system. The process number keeps two runs apart: out.rtf written by process 4711 becomes
  // .out.rtf.quenvar-tool.4711.
  path_ = folder.filePath(QStringLiteral(".%1.quenvar-tool.%2").arg(fi.fileName()).arg(::getpid()));
}

OutputFile::~OutputFile() {
  // A streamed result lies in temp_, which removes its own folder. Only a file beside the target
  // has to be deleted here, and only when no rename has moved it away.
  if (!committed_ && !streamed_) QFile::remove(path_);
}

void OutputFile::commit() {
  // This comes before the target is opened or renamed over, so a stop up to this point leaves it
  // untouched.
  if (stopRequested()) throwStopped();
  if (streamed_) {
    int fd = STDOUT_FILENO;
    if (!target_.isEmpty()) {
      // There is no O_CREAT because the constructor takes this path only for a target that exists.
      // O_TRUNC matters for a regular file in a folder without write permission; a pipe or
      // terminal ignores it.
      fd = ::open(QFile::encodeName(target_).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd < 0) throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(target_, errnoText(errno))};
    }
    const QString name = target_.isEmpty() ? QStringLiteral("standard output") : target_;
    const bool ok = copyToFd(path_, fd);
    // errno is saved at once because close may overwrite it before the message is built.
    const int err = errno;
    if (fd != STDOUT_FILENO) ::close(fd);
    // copyToFd reports a stop as a failure with EINTR, so the flag is asked first to give the
    // cancelled exit code instead of a write error.
    if (!ok && stopRequested()) throwStopped();
    if (!ok) throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(name, errnoText(err))};
    committed_ = true;
    return;
  }
  // Synced before the rename, so that a crash right after it cannot leave an
  // empty or partly written file under the target's name.
  const QByteArray tmp = QFile::encodeName(path_);
  const QByteArray dst = QFile::encodeName(target_);
  const int fd = ::open(tmp.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(target_, errnoText(errno))};
  struct stat st {};
  // The new file takes over the mode of the one it replaces, with 07777 dropping the file type
  // bits. When the target does not exist yet, stat fails and the temporary file keeps its own
  // mode.
  if (::stat(dst.constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  const bool synced = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!synced) throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(target_, errnoText(err))};
  // rename swaps the content in one step, so a reader finds either the old file or the new one. If
  // it fails, committed_ is still false and the destructor removes the temporary file.
  if (std::rename(tmp.constData(), dst.constData()) != 0)
    throw ToolError{ExitFailed, QStringLiteral("cannot write %1: %2").arg(target_, errnoText(errno))};
  committed_ = true;
}

// ---- Stopping and progress ----------------------------------------------------------

void installStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait for standard input ends at once
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
  // A closed pipe on standard output is a write error, reported and cleaned
  // up like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
}

bool stopRequested() { return g_stop != 0; }

void StderrProgress::start(int64_t total) { total_ = total; }

void StderrProgress::report(int64_t done) {
  // The test of total_ also guards the division below.
  if (!verbose_ || total_ <= 0) return;
  // Integer division rounds down, so 199 of 200 gives 99 and only a full count gives 100. The cap
  // holds when done runs past the total.
  const int percent = int(std::min<int64_t>(100, done * 100 / total_));
  // Printing only on a change keeps frequent reports from flooding the terminal, and makes
  // repeated reports of 100 end the line just once.
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  std::fprintf(stderr, "\r%3d%%", percent);
  if (percent == 100) std::fputc('\n', stderr);
}

bool StderrProgress::cancelled() { return stopRequested(); }

void printErr(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void printOut(const QString& text) { std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData()); }

QString exitCodesHelp(bool partialOutput) {
  QString s = QStringLiteral(
      "IN and OUT may be \"-\" for standard input and output. OUT is replaced only\n"
      "when the command succeeds (it keeps its permissions; a link stays a link).\n"
      "Exit codes: 0 done; 1 the pass failed, the message is on standard error and\n"
      "OUT is left as it was; 2 wrong usage; 3 stopped by SIGINT, SIGTERM or SIGHUP,\n"
      "OUT left as it was.");
  if (partialOutput)
    s += QStringLiteral(
        "\nAn error the pass skips (a value that overflows) is reported at the end:\n"
        "OUT is then written and the exit code is 1.");
  return s;
}

const std::vector<Command>& commands() {
  // Built on the first call, so the table does not depend on the order in which the globals of
  // different files are set up.
  static const std::vector<Command> table = {
      {QStringLiteral("colorize"), QStringLiteral("color a program by modes or by codes (RTF out)"), runColorize},
      {QStringLiteral("junk"), QStringLiteral("strip characters outside printable ASCII, repair line ends"), runJunk},
      {QStringLiteral("spaces"), QStringLiteral("add or remove spaces between words"), runSpaces},
      {QStringLiteral("renumber"), QStringLiteral("renumber the sequence words"), runRenumber},
      {QStringLiteral("replace"), QStringLiteral("replace all or highlight all (RTF out)"), runReplace},
      {QStringLiteral("operate"), QStringLiteral("arithmetic on address values (RTF out)"), runOperate},
      {QStringLiteral("case"), QStringLiteral("upper, lower or title case of the whole program"), runCase},
      {QStringLiteral("text"), QStringLiteral("the plain text of an RTF document (what Save As TXT writes)"), runText},
  };
  return table;
}

}  // namespace qv::tool
