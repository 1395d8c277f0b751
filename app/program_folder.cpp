#include "app/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace qv {

namespace {

const QString kDatName = QStringLiteral("Zolmira.dat");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool holdsData(const QString& folder) { return QFileInfo(QDir(folder).filePath(kDatName)).isFile(); }

bool writable(const QString& folder) { return ::access(native(folder).constData(), W_OK) == 0; }

QString systemError(const QString& what, const QString& path) {
  return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The files of a program folder that belong to the program rather than to the
// user: the manual and the read-me. Everything else (schemes, lists, snippets,
// macros, samples) is the user's once copied.
bool isDocumentation(const QString& relative) {
  return relative == QLatin1String("Readme.txt") || relative.startsWith(QLatin1String("help/"));
}

bool sameContent(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size()) return false;
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  while (!fa.atEnd()) {
    if (fa.read(1 << 16) != fb.read(1 << 16)) return false;
  }
  return true;
}

// Copies one file. An existing target is replaced only through a rename, so
// it is never left half written.
QString copyFile(const QString& from, const QString& to) {
  const QString folder = QFileInfo(to).absolutePath();
  if (!QDir().mkpath(folder)) return systemError(QStringLiteral("cannot make folder"), folder);
  const QString part = to + QStringLiteral(".part");
  QFile::remove(part);
  if (!QFile::copy(from, part)) return QStringLiteral("cannot copy %1 to %2").arg(from, folder);
  QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (std::rename(native(part).constData(), native(to).constData()) != 0) {
    const QString e = systemError(QStringLiteral("cannot write"), to);
    QFile::remove(part);
    return e;
  }
  return QString();
}

// The working files of a program folder: a portable copy may hold those of
// its last run, which are not data.
bool isWorkingFile(const QString& relative) {
  static const QStringList names = {"TEMP1.TXT", "TEMP2.TXT",    "TEMP3.TXT",     "Grafx.TXT",
                                    "PrintRTF.RTF", "UNDO.RTF", "sampletext.rtf"};
  return names.contains(relative);
}

// Calls visit(path, relative) for every shipped data file. The programs and
// working files of a portable copy stay behind.
template <typename Visit>
void forEachShippedFile(const QString& shipped, Visit visit) {
  const QDir root(shipped);
  QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = root.relativeFilePath(path);
    if (it.fileInfo().isExecutable() || isWorkingFile(relative)) continue;
    visit(path, relative);
  }
}

// The first start: the whole copy is built in a hidden folder beside the
// target and then renamed into place. Returns true when `folder` exists
// afterwards (also when another start made it at the same time).
bool makeFreshCopy(const QString& shipped, const QString& folder, QString& problem) {
  const QFileInfo target(folder);
  const QString base = target.absolutePath();
  if (!QDir().mkpath(base)) {
    problem = systemError(QStringLiteral("cannot make folder"), base);
    return false;
  }
  QTemporaryDir staging(base + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
  if (!staging.isValid()) {
    problem = QStringLiteral("cannot make a folder in %1: %2").arg(base, staging.errorString());
    return false;
  }
  // The shipped folders come along even when empty (the macro folder).
  QDirIterator dirs(shipped, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (dirs.hasNext() && problem.isEmpty()) {
    const QString made = QDir(staging.path()).filePath(QDir(shipped).relativeFilePath(dirs.next()));
    if (!QDir().mkpath(made)) problem = systemError(QStringLiteral("cannot make folder"), made);
  }
  forEachShippedFile(shipped, [&](const QString& path, const QString& relative) {
    if (!problem.isEmpty()) return;
    problem = copyFile(path, QDir(staging.path()).filePath(relative));
  });
  if (!problem.isEmpty()) return false;  // the staging folder goes with `staging`
  if (std::rename(native(staging.path()).constData(), native(folder).constData()) == 0) {
    staging.setAutoRemove(false);
    return true;
  }
  if (QFileInfo(folder).isDir()) return true;  // made by another start meanwhile
  problem = systemError(QStringLiteral("cannot make folder"), folder);
  return false;
}

}  // namespace

QString installedDataFolder(const QString& exeFolder) {
  const QDir bin(exeFolder);
  if (bin.dirName() != QLatin1String("bin")) return QString();
  const QString share = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/quenvar")));
  return holdsData(share) ? share : QString();
}

QString perUserProgramFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
      if (const passwd* pw = ::getpwuid(::getuid())) home = QFile::decodeName(pw->pw_dir);
    }
    base = home + QStringLiteral("/.local/share");
  }
  return QDir::cleanPath(base + QStringLiteral("/Zolmira"));
}

QString fillProgramFolder(const QString& shipped, const QString& folder) {
  QString problem;
  if (!QFileInfo::exists(folder)) {
    if (!makeFreshCopy(shipped, folder, problem)) return problem;
    if (holdsData(folder)) return problem;
  }
  if (!QFileInfo(folder).isDir()) return QStringLiteral("%1 is not a folder").arg(folder);
  // An existing folder is the user's. Only a folder that has lost its scheme
  // data file gets the shipped files it lacks (the user's own stay as they
  // are); the documentation always follows the shipped version.
  const bool lostData = !holdsData(folder);
  forEachShippedFile(shipped, [&](const QString& path, const QString& relative) {
    const QString to = QDir(folder).filePath(relative);
    const bool exists = QFileInfo::exists(to);
    QString e;
    if (!exists && (lostData || isDocumentation(relative))) e = copyFile(path, to);
    else if (exists && isDocumentation(relative) && !sameContent(path, to)) e = copyFile(path, to);
    if (problem.isEmpty()) problem = e;
  });
  return problem;
}

ProgramFolder resolveProgramFolder(const QString& exeFolder) {
  QString shipped;
  if (holdsData(exeFolder)) {
    if (writable(exeFolder)) return {exeFolder, QString()};
    shipped = exeFolder;  // a portable copy the user cannot write
  } else {
    shipped = installedDataFolder(exeFolder);
    if (shipped.isEmpty()) return {exeFolder, QString()};  // the start reports the missing data
  }
  const QString mine = perUserProgramFolder();
  const QString problem = fillProgramFolder(shipped, mine);
  if (!QFileInfo(mine).isDir()) return {exeFolder, problem};
  return {mine, problem};
}

QString toolDataFolder(const QString& exeFolder) {
  if (holdsData(exeFolder)) return exeFolder;
  const QString installed = installedDataFolder(exeFolder);
  if (installed.isEmpty()) return exeFolder;
  const QString mine = perUserProgramFolder();
  return holdsData(mine) ? mine : installed;
}

}  // namespace qv
