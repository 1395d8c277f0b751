#pragma once
// Starting outside programs. Programs are always started with an argument
// list, never through a shell, so no file name can change what is run.

#include <QString>
#include <QStringList>

namespace qv {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts the program without waiting for it. False (with a reason) when it
  // could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments,
                             QString* error = nullptr) = 0;
  // Opens a file or URL with the desktop's opener.
  virtual bool openDocument(const QString& pathOrUrl, QString* error = nullptr) = 0;
};

class QtLauncher : public Launcher {
 public:
  bool startDetached(const QString& program, const QStringList& arguments, QString* error) override;
  bool openDocument(const QString& pathOrUrl, QString* error) override;
};

Launcher& launcher();
void setLauncher(Launcher* l);

// Splits a parameter text into arguments the way a shell splits words:
// blanks separate, single and double quotes group, a backslash outside single
// quotes takes the next character literally. Nothing is expanded.
QStringList splitArguments(const QString& text);

}  // namespace qv
