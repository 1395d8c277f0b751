#pragma once
// The test stand-in for starting programs: records each start and opens
// nothing.
#include <vector>

#include "platform/launcher.h"

namespace qv::test {

class RecordingLauncher : public Launcher {
 public:
  struct Start {
    QString program;
    QStringList arguments;
    bool document = false;  // opened with the desktop's opener
  };
  RecordingLauncher() : previous_(&launcher()) { setLauncher(this); }
  ~RecordingLauncher() override { setLauncher(previous_); }

  bool startDetached(const QString& program, const QStringList& arguments, QString* error) override {
    starts.push_back({program, arguments, false});
    if (!succeed && error) *error = QStringLiteral("could not start");
    return succeed;
  }
  bool openDocument(const QString& path, QString* error) override {
    starts.push_back({path, {}, true});
    if (!succeed && error) *error = QStringLiteral("could not open");
    return succeed;
  }

  std::vector<Start> starts;
  bool succeed = true;

 private:
  Launcher* previous_;
};

}  // namespace qv::test
