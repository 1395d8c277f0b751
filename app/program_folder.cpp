#include "app/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace qv {

QString installedDataFolder(const QString& exeFolder) {
  const QDir bin(exeFolder);
  if (bin.dirName() != QLatin1String("bin")) return QString();
  const QString share = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/quenvar")));
  return QFileInfo::exists(share + QStringLiteral("/Zolmira.dat")) ? share : QString();
}

QString perUserProgramFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/Zolmira");
}

bool fillProgramFolder(const QString& shipped, const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  const QDir src(shipped);
  QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = QDir(folder).filePath(src.relativeFilePath(from));
    if (QFileInfo::exists(to)) continue;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QFile::copy(from, to))
      QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  }
  return true;
}

QString resolveProgramFolder(const QString& exeFolder) {
  if (::access(QFile::encodeName(exeFolder).constData(), W_OK) == 0) return exeFolder;
  const QString shipped = installedDataFolder(exeFolder);
  if (shipped.isEmpty()) return exeFolder;
  const QString mine = perUserProgramFolder();
  if (!fillProgramFolder(shipped, mine)) return exeFolder;
  return mine;
}

}  // namespace qv
