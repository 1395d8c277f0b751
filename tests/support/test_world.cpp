/*
 * Gives one test its own program folder, settings folder and program state. The constructor
 * redirects XDG_CONFIG_HOME and fills the folder before it creates the AppScope over the state.
 * The destructor ends that scope first and then restores the environment.
 */
#include "tests/support/test_world.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qv::test {

QString shippedDataDir() { return QStringLiteral(QUENVAR_TEST_PROGRAM_DIR); }
QString fixturesDir() { return QStringLiteral(QUENVAR_TEST_FIXTURES_DIR); }

TestWorld::TestWorld(bool withData) {
  // Whether the variable was set is kept apart from its value, so that an unset one is removed
  // again and not left behind empty.
  hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  oldConfig_ = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
  if (withData) {
    const QDir src(shippedDataDir());
    QDirIterator it(src.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QFileInfo fi(f);
      if (fi.isExecutable()) continue;  // the programs themselves stay behind
      // The relative path keeps subfolders: "sub/a.dat" lands in "sub" of the temporary folder.
      // QFile::copy creates no folders, hence the mkpath before it.
      const QString rel = src.relativeFilePath(f);
      const QString dst = QDir(program_.path()).filePath(rel);
      QDir().mkpath(QFileInfo(dst).absolutePath());
      QFile::copy(f, dst);
    }
  }
  app_.setProgramFolder(program_.path());
  app_.CurrentRecord = 1;
  scope_ = std::make_unique<AppScope>(app_);
}

TestWorld::~TestWorld() {
  scope_.reset();
  if (hadConfig_) qputenv("XDG_CONFIG_HOME", oldConfig_);
  else qunsetenv("XDG_CONFIG_HOME");
}

QString TestWorld::programDir() const { return program_.path() + QLatin1Char('/'); }
QString TestWorld::path(const QString& name) const { return programDir() + name; }
QString TestWorld::configDir() const { return config_.path(); }

QString TestWorld::write(const QString& name, const QByteArray& bytes) const {
  const QString p = QFileInfo(name).isAbsolute() ? name : path(name);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return p;
}

QByteArray TestWorld::read(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty result as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace qv::test
