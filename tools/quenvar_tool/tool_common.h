#pragma once
// Shared plumbing of quenvar-tool: option parsing, the program folder, the
// scheme a command takes its comment characters and look from, and the input
// and output files of a pass ("-" for standard input and output; an output
// file is written beside its target and moved into place only on success).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/progress.h"
#include "coloring/scheme_record.h"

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

// The option's text (or fallback) as Latin-1 bytes, the bytes of the files;
// a character outside Latin-1 is a usage error.
std::string latin1Value(const Options& opt, const QString& name, const QString& fallback = QString());

// --lines A:B (from 1, A <= B); without it every line.
void lineRange(const Options& opt, int32_t& firstLine, int32_t& lastLine);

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

// Scheme --scheme N (default 1) of the data file in the world's data folder.
SchemeRecord schemeOption(const Options& opt, const ToolWorld& world);

// The comment string of a plain-text pass: --comment C when given, else the
// comment character of the scheme (--scheme, --data), as the editor takes it
// from the window's scheme. Trimmed either way.
QString commentOption(const Options& opt);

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
//
// A file target is replaced in one rename after the new content is synced to
// disk; it keeps its permissions, and a symbolic link stays a link whose
// target gets the new content. A target that is not a regular file (a pipe, a
// terminal, /dev/stdout) is written like standard output.
class OutputFile {
 public:
  explicit OutputFile(const QString& spec);
  ~OutputFile();
  QString path() const { return path_; }
  // Refused once the run was asked to stop (SIGINT, SIGTERM): the target is
  // then left as it was.
  void commit();

 private:
  bool streamed_ = false;  // copied to a stream at commit, no rename
  QString target_;         // the file a rename replaces, or the stream to write
  QString path_;
  QTemporaryDir temp_;
  bool committed_ = false;
};

// SIGINT, SIGTERM and SIGHUP ask the running pass to stop at its next
// progress point instead of killing the process, so that no half-written
// temporary file is left beside the target.
void installStopSignals();
bool stopRequested();

// Progress to standard error when asked (--progress), else silent. Answers
// the pass's poll with the stop signals.
class StderrProgress : public Progress {
 public:
  explicit StderrProgress(bool verbose) : verbose_(verbose) {}
  void start(int64_t total) override;
  void report(int64_t done) override;
  bool cancelled() override;

 private:
  bool verbose_;
  int64_t total_ = 0;
  int lastPercent_ = -1;
};

void printErr(const QString& text);
void printOut(const QString& text);

// The lines every command's --help ends with. partialOutput: the command may
// write its output and still end with 1 (an error it skipped and remembered).
QString exitCodesHelp(bool partialOutput = false);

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
int runText(const QStringList& args);
int runCase(const QStringList& args);

}  // namespace qv::tool
