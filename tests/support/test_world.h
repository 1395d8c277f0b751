#pragma once
// A test's own world: a temporary program folder (with the shipped data copied
// in when asked), the settings file in a temporary XDG_CONFIG_HOME, a fresh
// program state and the recording dialogs and launcher.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/app_state.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/recording_launcher.h"

namespace qv::test {

class TestWorld {
 public:
  // withData: copy the shipped data files (from the build's program folder)
  // into the temporary program folder.
  explicit TestWorld(bool withData = true);
  ~TestWorld();

  QString programDir() const;       // ends in "/"
  QString path(const QString& name) const;  // a file in the program folder
  QString configDir() const;
  App& state() { return app_; }
  RecordingDialogs& dialogs() { return dialogs_; }
  RecordingLauncher& launcher() { return launcher_; }

  // Writes bytes to a file below the program folder (folders created).
  QString write(const QString& name, const QByteArray& bytes) const;
  static QByteArray read(const QString& path);

 private:
  QTemporaryDir program_;
  QTemporaryDir config_;
  QByteArray oldConfig_;
  bool hadConfig_ = false;
  App app_;
  std::unique_ptr<AppScope> scope_;
  RecordingDialogs dialogs_;
  RecordingLauncher launcher_;
};

// The build's program folder with the shipped data (bin/).
QString shippedDataDir();
// tests/fixtures in the source tree.
QString fixturesDir();

}  // namespace qv::test
