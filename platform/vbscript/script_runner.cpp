/*
 * Runs a script file against plain streams and reports its outcome as an exit status. The script's
 * dialogs go through StreamUi, and a failed AddCode is turned into a message on the error stream.
 */
#include "platform/vbscript/script_runner.h"

#include <QFile>
#include <istream>
#include <ostream>
#include <string>

#include "platform/vbscript/lexer.h"
#include "platform/vbscript/script_control.h"

namespace qv::vbs {

int StreamUi::msgBox(const QString& prompt, int, const QString&) {
  out_ << prompt.toStdString() << '\n';
  out_.flush();
  return 1;  // vbOK
}

// Title and default text are not used. An empty line is an empty answer, while a failed read
// cancels.
std::optional<QString> StreamUi::inputBox(const QString& prompt, const QString&, const QString&) {
  out_ << prompt.toStdString() << '\n';
  out_.flush();
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  // getline removes only the line feed, so input with CR LF endings still carries the CR.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromStdString(line);
}

int runScriptFile(const QString& path, int timeoutMs, std::istream& in, std::ostream& out, std::ostream& err) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    err << path.toStdString() << ": cannot read the file: " << file.errorString().toStdString() << '\n';
    return 2;
  }
  // Script files are read as bytes, one character per byte.
  QString code = QString::fromLatin1(file.readAll());
  file.close();

  // Declared before the control, so it is destroyed after it and the control's pointer to it stays
  // valid.
  StreamUi ui(in, out);
  ScriptControl control;
  control.setUiHost(&ui);
  control.setTimeout(timeoutMs);
  if (control.AddCode(code)) return 0;

  const ScriptControlError& e = control.Error();
  QString text = e.Text();
  // When the error brings no source text, the file is lexed again just for its line starts; the
  // tokens and any lexer error are ignored.
  if (text.isEmpty() && e.Line() > 0) {
    Lexer lexer(code);
    std::vector<Token> tokens;
    LexError le;
    lexer.run(tokens, le);
    text = sourceLine(code, lexer.lineStarts(), e.Line());
  }
  // Flushed first so that the script's output comes before the error message if both streams share
  // a terminal.
  out.flush();
  err << path.toStdString() << '(' << e.Line() << ", " << e.Column() << ") " << e.Source().toStdString() << ' '
      << e.Number() << ": " << e.Description().toStdString() << '\n';
  if (!text.isEmpty()) err << "    " << text.toStdString() << '\n';
  return 1;
}

}  // namespace qv::vbs
