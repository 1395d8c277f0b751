#pragma once
// Runs a script file outside the editor (the quenvar-script tool): MsgBox
// writes its prompt to the output and answers OK, InputBox writes its
// prompt and reads a line of input (end of input cancels), and an error is
// written to the error stream as "FILE(LINE, COLUMN) SOURCE NUMBER:
// DESCRIPTION" followed by the source line.

#include <QString>
#include <iosfwd>

#include "platform/vbscript/host.h"

namespace qv::vbs {

class StreamUi : public UiHost {
 public:
  StreamUi(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  int msgBox(const QString& prompt, int buttons, const QString& title) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

// Returns the exit status: 0 when the script ran to its end, 1 after a
// compile or runtime error, 2 when the file cannot be read.
int runScriptFile(const QString& path, int timeoutMs, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qv::vbs
