#pragma once
// Shared plumbing of quenvar-tool: option parsing, the program folder, and the
// input and output files of a pass ("-" for standard input and output; an
// output file is written beside its target and renamed only on success).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/app_state.h"
#include "app/progress.h"

namespace qv::tool {

// Exit codes of every command.
enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitCancelled = 3 };

// A thrown failure of a command: the message goes to standard error.
struct ToolError {
  int exitCode;
  QString message;
};

class Options {
 public:
  // valueOptions take a value ("--start 10" or "--start=10"); flags do not.
  Options(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);
  bool has(const QString& name) const;
  QString value(const QString& name, const QString& fallback = QString()) const;
  int intValue(const QString& name, int fallback) const;
  const QStringList& positional() const { return positional_; }
  bool helpRequested() const { return help_; }

 private:
  std::map<QString, QString> values_;
  QStringList positional_;
  bool help_ = false;
};

// A program folder for one run: the shipped data of --data DIR (or of the
// tool's own folder), with the working files in a private temporary folder so
// the editor's settings and working files are never touched.
class ToolWorld {
 public:
  explicit ToolWorld(const QString& dataDir);
  App& state() { return app_; }
  QString dataDir() const { return dataDir_; }

 private:
  QTemporaryDir temp_;
  QString dataDir_;
  App app_;
  std::unique_ptr<AppScope> scope_;
};

// The input of a pass as a file path: standard input is first copied to a
// temporary file.
class InputFile {
 public:
  explicit InputFile(const QString& spec);
  QString path() const { return path_; }

 private:
  QTemporaryDir temp_;
  QString path_;
};

// The output of a pass: the pass writes path(); commit() moves it into place
// (or copies it to standard output). Without commit() the target is untouched.
class OutputFile {
 public:
  explicit OutputFile(const QString& spec);
  ~OutputFile();
  QString path() const { return path_; }
  void commit();

 private:
  QString spec_;
  QString path_;
  QTemporaryDir temp_;
  bool committed_ = false;
};

// Progress to standard error when asked (--progress), else silent.
class StderrProgress : public Progress {
 public:
  explicit StderrProgress(bool verbose) : verbose_(verbose) {}
  void start(int64_t total) override;
  void report(int64_t done) override;

 private:
  bool verbose_;
  int64_t total_ = 0;
};

void printErr(const QString& text);
void printOut(const QString& text);

// The commands, each in its own file.
using CommandFn = std::function<int(const QStringList& args)>;
struct Command {
  QString name;
  QString summary;
  CommandFn run;
};
const std::vector<Command>& commands();

int runColorize(const QStringList& args);
int runJunk(const QStringList& args);
int runSpaces(const QStringList& args);
int runRenumber(const QStringList& args);
int runReplace(const QStringList& args);
int runOperate(const QStringList& args);

}  // namespace qv::tool
